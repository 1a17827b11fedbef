// CContactEnt's own part of the interchange (OPSX) files: the full name, and on import
// the name parts split from it and the address made from the address parts.
#include "fields/field_family_support.h"
#include "fields/import_opsx_cached_record.h"
#include "fields/opsx_importer.h"
#include "fields/opsx_writer.h"
#include "foundation/string_lists.h"
#include "records/contact_ent.h"

namespace {

enum : int {
    kFidFullName = 201,
    kFidCountry = 211,
};
// The address parts, in the order the address is composed from them.
const int kAddressPartFids[6] = {206, 207, 208, 209, 210, 212};

// The trimmed text of the last value of that number (a later value replaces an earlier
// one); empty when there is none.
CString LastText(const std::vector<COpsxImportRow>& rows, int nFid)
{
    CString strText;
    for (const COpsxImportRow& row : rows) {
        if (row.nFid == nFid) {
            strText = row.strText;
            strText.Trim();
        }
    }
    return strText;
}

} // namespace

BOOL CContactEnt::WriteOpsxFields(COpsxWriter& writer) const
{
    return writer.WriteLine("<field name='Full Name' fid='%d' type='string'/>", int(kFidFullName));
}

BOOL CContactEnt::WriteOpsxRecord(COpsxWriter& writer) const
{
    return writer.WriteLine("<f fid='%d'>%s</f>", int(kFidFullName), EscapeXmlText(GetFullName()).GetString());
}

BOOL CContactEnt::MergeImportedValues(const COpsxImporter* pImporter, CImportOPSXCachedRecord& values,
                                      const std::vector<COpsxImportRow>& rows) const
{
    if (!CEnt::MergeImportedValues(pImporter, values, rows))
        return FALSE;

    const CString strFullName = LastText(rows, kFidFullName);
    CString strSurname;
    CString strTitle;
    CString strForenames;
    if (!values.HoldsValue(c_str_surname) && !strFullName.IsEmpty() &&
        SplitContactName(strFullName, &strSurname, &strTitle, &strForenames)) {
        values.AddText(c_str_surname, strSurname);
        if (!strForenames.IsEmpty() && !values.HoldsValue(c_str_forename))
            values.AddText(c_str_forename, strForenames);
        if (!strTitle.IsEmpty() && !values.HoldsValue(c_str_title))
            values.AddText(c_str_title, strTitle);
    }

    if (pImporter != nullptr) {
        CString parts[6];
        for (int i = 0; i < 6; ++i)
            parts[i] = LastText(rows, kAddressPartFids[i]);
        CString strAddress;
        CString strCountry;
        pImporter->ComposeImportedAddress(parts, LastText(rows, kFidCountry), strAddress, strCountry);
        if (!strAddress.IsEmpty() && !values.HoldsValue(c_strmulti_addr))
            values.AddText(c_strmulti_addr, strAddress);
        if (!strCountry.IsEmpty() && !values.HoldsValue(c_str_country))
            values.AddText(c_str_country, strCountry);
    }
    return TRUE;
}
