// CAnimalEnt's own part of the interchange (OPSX) files: the declarations of the notes
// and of the field the other program keeps for wins, the breeder's and owner's names as
// groups, the notes; and on import the titles, the breeder's and owner's names and the
// notes made from the raw values.
#include "fields/ent_config.h"
#include "fields/field_family_support.h"
#include "fields/import_opsx_cached_record.h"
#include "fields/opsx_writer.h"
#include "foundation/string_lists.h"
#include "records/animal_ent.h"
#include "records/contact_ent.h"
#include "storage/ent_owner.h"

namespace {

// Each contact link's names go under four numbers from its base: the full name, the
// title, the forenames and the surname.
struct ContactNameNumbers {
    EField nLink;
    int nBase;
};
const ContactNameNumbers kContactNames[] = {{a_refcontact_breeder, 630}, {a_refcontact_owner, 634}};

enum : int {
    kFidTitle = 520,
    kFidNotesText = 803,
    kFidNotes = 804,
    kFidWin = 807,
};

CString TrimmedText(const COpsxImportRow& row)
{
    CString strText = row.strText;
    strText.Trim();
    return strText;
}

// The contact's surname with its title and forenames when not empty, for the link.
void AddContactName(CImportOPSXCachedRecord& values, EField nLink, const CString& strSurname, const CString& strTitle,
                    const CString& strForenames)
{
    values.AddText(c_str_surname, strSurname, nLink);
    if (!strTitle.IsEmpty())
        values.AddText(c_str_title, strTitle, nLink);
    if (!strForenames.IsEmpty())
        values.AddText(c_str_forename, strForenames, nLink);
}

} // namespace

BOOL CAnimalEnt::WriteOpsxFields(COpsxWriter& writer) const
{
    return writer.WriteLine("<field name='Win' fid='%d' type='string'/>", int(kFidWin)) &&
           writer.WriteLine("<field name='Notes' fid='%d' type='string'/>", int(kFidNotes));
}

BOOL CAnimalEnt::WriteOpsxRecord(COpsxWriter& writer) const
{
    CEntOwner* pOwner = GetOwnerRegister();
    for (const ContactNameNumbers& names : kContactNames) {
        const DWORD nContact = GetRefField(names.nLink);
        if (pOwner == nullptr || nContact == NO_RECORD)
            continue;
        const int nContactRegister = GetConfig()->GetLinkTargetReg(GetConfig()->GetLinkSlotOfField(names.nLink));
        const auto* pContact = dynamic_cast<const CContactEnt*>(pOwner->LoadRecord(nContactRegister, nContact));
        if (pContact == nullptr)
            continue;
        const CString strSurname = pContact->GetTextField(c_str_surname);
        if (strSurname.IsEmpty())
            continue;
        const CString strTitle = pContact->GetTextField(c_str_title);
        const CString strForenames = pContact->GetTextField(c_str_forename);
        if (!writer.WriteLine("<g>"))
            return FALSE;
        writer.ChangeDepth(2);
        const BOOL bWritten =
            writer.WriteField(names.nBase, "", EscapeXmlText(pContact->GetFullName()).GetString()) &&
            (strTitle.IsEmpty() || writer.WriteField(names.nBase + 1, "", EscapeXmlText(strTitle).GetString())) &&
            (strForenames.IsEmpty() ||
             writer.WriteField(names.nBase + 2, "", EscapeXmlText(strForenames).GetString())) &&
            writer.WriteField(names.nBase + 3, "", EscapeXmlText(strSurname).GetString());
        writer.ChangeDepth(-2);
        if (!bWritten || !writer.WriteLine("</g>"))
            return FALSE;
    }
    const CString strNotes = GetTextField(g_strmulti_notes);
    return strNotes.IsEmpty() || writer.WriteField(int(kFidNotes), "", EscapeXmlText(strNotes).GetString());
}

BOOL CAnimalEnt::MergeImportedValues(const COpsxImporter* pImporter, CImportOPSXCachedRecord& values,
                                     const std::vector<COpsxImportRow>& rows) const
{
    if (!CEnt::MergeImportedValues(pImporter, values, rows))
        return FALSE;

    // The titles not marked short, all of them. The field table has already put the
    // last title of the file into the record; the joined titles take its place, and a
    // record whose titles are all short keeps that one.
    CString strTitles;
    for (const COpsxImportRow& row : rows) {
        if (row.nFid != kFidTitle)
            continue;
        const CString strText = TrimmedText(row);
        if (strText.IsEmpty() || row.strShort == "1")
            continue;
        if (!strTitles.IsEmpty())
            strTitles += ", ";
        strTitles += strText;
    }
    if (!strTitles.IsEmpty())
        values.AddText(a_str_title, strTitles);

    // A surname with the title and forenames of its group, before any full name: the
    // first name met for a link wins.
    for (const COpsxImportRow& row : rows) {
        for (const ContactNameNumbers& names : kContactNames) {
            if (row.nFid != names.nBase + 3)
                continue;
            const CString strSurname = TrimmedText(row);
            if (strSurname.IsEmpty() || values.HoldsValue(c_str_surname, names.nLink))
                continue;
            CString strTitle;
            CString strForenames;
            for (const COpsxImportRow& part : rows) {
                if (part.nGroup != row.nGroup)
                    continue;
                if (part.nFid == names.nBase + 1 && strTitle.IsEmpty())
                    strTitle = TrimmedText(part);
                else if (part.nFid == names.nBase + 2 && strForenames.IsEmpty())
                    strForenames = TrimmedText(part);
            }
            AddContactName(values, names.nLink, strSurname, strTitle, strForenames);
        }
    }
    for (const COpsxImportRow& row : rows) {
        for (const ContactNameNumbers& names : kContactNames) {
            if (row.nFid != names.nBase)
                continue;
            const CString strFullName = TrimmedText(row);
            // A link already named by its surname group takes nothing from the full name.
            if (strFullName.IsEmpty() || values.HoldsValue(c_str_surname, names.nLink))
                continue;
            CString strSurname;
            CString strTitle;
            CString strForenames;
            if (SplitContactName(strFullName, &strSurname, &strTitle, &strForenames) && !strSurname.IsEmpty())
                AddContactName(values, names.nLink, strSurname, strTitle, strForenames);
        }
    }

    // Both kinds of notes, in the order of the file, one per line.
    CString strNotes;
    for (const COpsxImportRow& row : rows) {
        if (row.nFid != kFidNotesText && row.nFid != kFidNotes)
            continue;
        const CString strText = TrimmedText(row);
        if (strText.IsEmpty())
            continue;
        if (!strNotes.IsEmpty())
            strNotes += "\r\n";
        strNotes += strText;
    }
    if (!strNotes.IsEmpty())
        values.AddText(g_strmulti_notes, strNotes);
    return TRUE;
}
