/*
 * Turns rows of texts into stored records: each text has its terms expanded, is converted by the
 * kind of its field and set on a new record, which is then inserted or discarded. A link field
 * looks its target up by name in the uniqueness index of the other register and adds one when none
 * is found, before the row itself is checked. The whole batch runs in one change period, opened
 * here only when the document has none open.
 */
#include "storage/records_from_texts.h"

#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/field_val.h"
#include "fields/text_field_val.h"
#include "foundation/colour_codes.h"
#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "foundation/string_lists.h"
#include "foundation/string_splitting.h"
#include "foundation/term_expansion.h"
#include "foundation/time_of_day.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"

#include <functional>
#include <memory>

namespace {

// Terms may expand to texts with terms of their own; a cycle of terms stops here.
CString ExpandAllTerms(const char* pszText, const CNamedStringMap* pTerms)
{
    CString strText(pszText);
    for (int nRound = 0; nRound < 16 && strText.Find('~') >= 0; ++nRound) {
        CString strExpanded;
        if (pTerms != nullptr)
            ExpandTerms(strText, strExpanded, pTerms, &GetTerminologyMap(), '~', '~');
        else
            strExpanded = ExpandTermsText(strText);
        // A round that changes nothing ends the loop early, since further rounds would give the
        // same text.
        if (strExpanded == strText)
            break;
        strText = strExpanded;
    }
    return strText;
}

// The first record of the uniqueness index that meets the condition.
DWORD FindInUniquenessIndex(CReg* pRegister, const CEntMatchData& condition)
{
    const CRegIndex* pIndex = pRegister->FindIndexByName("d-uniq");
    // Without this index nothing is found, and the callers then add a new record.
    if (pIndex == nullptr)
        return NO_RECORD;
    const int nPosition = pIndex->FindFirstMatch(condition, 0, NO_RECORD, 0);
    return nPosition >= 0 ? pIndex->GetEntNo(nPosition) : NO_RECORD;
}

// Adds the equals condition of a text field's value (not set for an empty text).
void AppendTextEquals(CReg* pRegister, EField nField, const CString& strText, CEntMatchData& condition)
{
    std::unique_ptr<CFieldVal> pValue(pRegister->GetConfig()->NewFieldVal(nField));
    if (CTextFieldVal* pText = dynamic_cast<CTextFieldVal*>(pValue.get())) {
        pText->SetTextValue(strText);
        pText->AppendEqualsCondition(condition);
    }
}

// Makes, fills and inserts a record in one go. ValidateBeforeInsert is not called here, so the
// callers check the name first. The number is read before InsertEnt, while the object is still in
// this function's hands.
DWORD StoreNewRecord(CReg* pRegister, const std::function<void(CEnt&)>& fill)
{
    CEnt* pEnt = pRegister->AddNewEnt(nullptr, nullptr);
    if (pEnt == nullptr)
        return NO_RECORD;
    fill(*pEnt);
    pEnt->StampCreated();
    const DWORD n = DWORD(pEnt->GetRecordNumber());
    pRegister->InsertEnt(pEnt);
    return n;
}

// "\," is a comma and "," a line break, except inside parentheses, which stay whole;
// lines are trimmed and joined with CR LF.
CString AddressFromText(const CString& strText)
{
    CString strLines = strText;
    // Escaped commas are parked as the character 1 so that the loop does not take them for line
    // breaks. "1 High St\, Flat 2,Leeds (N, W)" becomes the lines "1 High St, Flat 2" and "Leeds
    // (N, W)".
    strLines.Replace("\\,", "\x01");
    int nDepth = 0;
    for (int i = 0; i < strLines.GetLength(); ++i) {
        const char ch = strLines[i];
        // A stray closing parenthesis does not take the depth below 0, where later commas would no
        // longer break the line.
        if (ch == '(')
            ++nDepth;
        else if (ch == ')' && nDepth > 0)
            --nDepth;
        else if (ch == ',' && nDepth == 0)
            strLines.SetAt(i, '\n');
    }
    strLines.Replace('\x01', ',');
    CStringArray lines;
    SplitStringPacked(strLines, &lines, '\n', SPLIT_KEEPEMPTY, 0, '(', ')');
    TrimStringArray(lines);
    return JoinStringRange(lines, "\r\n");
}

// Sets one field from its text, choosing the conversion by the field lists of the configuration. A
// date, amount, time or flag that does not parse leaves its field as it was. bPicture is set here
// but not reset, so it adds up over the columns of a row.
void SetFieldFromText(CReg* pRegister, CEnt& ent, EField nField, const CString& strText, BOOL& bPicture)
{
    const CEntConfig* pConfig = pRegister->GetConfig();
    // The full name is split over three fields, so it is handled before the HasField test, which
    // asks for a single field.
    if (nField == x_fullcontactname) {
        CString strTitle, strForename, strSurname;
        SplitFullName(strText, strTitle, strForename, strSurname);
        ent.SetTextField(c_str_title, strTitle);
        ent.SetTextField(c_str_forename, strForename);
        ent.SetTextField(c_str_surname, strSurname);
        return;
    }
    if (!ent.HasField(nField))
        return;
    if (pConfig->GetRefFields().Find(nField) >= 0) {
        const int nTarget = pConfig->GetLinkTargetReg(pConfig->GetLinkSlotOfField(nField));
        CReg* pTarget = pRegister->GetRegisterAt(nTarget);
        if (pTarget == nullptr)
            return;
        // A target at register position 0 is searched by contact name, any other by animal name.
        // The linked record may be added and stored here.
        const DWORD nLinked =
            nTarget == 0 ? FindOrAddContactByName(pTarget, strText) : FindOrAddAnimalByName(pTarget, strText);
        if (nLinked < NO_RECORD)
            ent.SetRefField(nField, nLinked);
    } else if (nField == c_strmulti_addr)
        ent.SetTextField(nField, AddressFromText(strText));
    else if (pConfig->GetTextFields().Find(nField) >= 0) {
        ent.SetTextField(nField, strText);
        bPicture = bPicture || nField == a_strpath_picture;
    } else if (pConfig->GetDateFields().Find(nField) >= 0) {
        CDate date;
        if (ParseDate(date, strText, "dd/mm/yyyy", TRUE))
            ent.SetDateField(nField, date);
    } else if (pConfig->GetCurrencyFields().Find(nField) >= 0) {
        CCurrencyAmount amount;
        if (amount.Parse(strText, "X.Y", "-X.Y") && amount.HasValue())
            ent.SetCurrencyField(nField, amount);
    } else if (pConfig->GetTimeFields().Find(nField) >= 0) {
        CTimeOfDay time;
        if (time.Parse(strText) && time.HasTime())
            ent.SetTimeField(nField, time);
    } else if (pConfig->GetBoolFields().Find(nField) >= 0) {
        int nValue = 0;
        // A third state, above 1, is not a flag value and leaves the field as it was.
        if (ParseTriState(strText, &nValue) && nValue <= 1)
            ent.SetBOOLField(nField, nValue);
    }
}

} // namespace

DWORD FindOrAddAnimalByName(CReg* pAnimals, LPCTSTR pszName)
{
    if (pAnimals == nullptr || pszName == nullptr || *pszName == '\0')
        return NO_RECORD;
    CEntMatchData condition;
    AppendTextEquals(pAnimals, a_str_name, pszName, condition);
    const DWORD nFound = FindInUniquenessIndex(pAnimals, condition);
    if (nFound < NO_RECORD)
        return nFound;
    return StoreNewRecord(pAnimals, [pszName](CEnt& ent) { ent.SetTextField(a_str_name, pszName); });
}

DWORD FindOrAddContactByName(CReg* pContacts, LPCTSTR pszFullName)
{
    CString strTitle, strForename, strSurname;
    SplitFullName(pszFullName, strTitle, strForename, strSurname);
    // Only the surname is required: "^Ann^" is refused, "^^Smith" is accepted.
    if (pContacts == nullptr || strSurname.IsEmpty())
        return NO_RECORD;
    CEntMatchData condition;
    AppendTextEquals(pContacts, c_str_title, strTitle, condition);
    AppendTextEquals(pContacts, c_str_forename, strForename, condition);
    AppendTextEquals(pContacts, c_str_surname, strSurname, condition);
    const DWORD nFound = FindInUniquenessIndex(pContacts, condition);
    if (nFound < NO_RECORD)
        return nFound;
    return StoreNewRecord(pContacts, [&](CEnt& ent) {
        ent.SetTextField(c_str_title, strTitle);
        ent.SetTextField(c_str_forename, strForename);
        ent.SetTextField(c_str_surname, strSurname);
    });
}

void AddRecordsFromFieldTexts(CReg* pRegister, const EField* pFields, int nFields, const char* const* ppTexts,
                              int nRecords, CDWordArray* pNewRecords, const CNamedStringMap* pTerms)
{
    if (pNewRecords != nullptr)
        pNewRecords->RemoveAll();
    if (pRegister == nullptr || pRegister->GetConfig() == nullptr)
        return;
    CRegDocBase* pDoc = pRegister->GetDocument();
    const BOOL bOwnPeriod = pDoc != nullptr && !pDoc->IsChangeOpen();
    // Only a period opened here is closed here; one already open stays with its owner.
    if (bOwnPeriod)
        pDoc->BeginChange(0);
    for (int nRow = 0; nRow < nRecords; ++nRow) {
        CEnt* pEnt = pRegister->AddNewEnt(nullptr, nullptr);
        // Stays NO_RECORD when no record could be made or its checks fail, so pNewRecords keeps
        // one entry per row, in row order.
        DWORD nStored = NO_RECORD;
        if (pEnt != nullptr) {
            BOOL bPicture = FALSE;
            for (int nColumn = 0; nColumn < nFields; ++nColumn) {
                // The texts lie row by row: with 3 fields, row 1 column 2 is entry 5.
                const char* pszText = ppTexts[nRow * nFields + nColumn];
                if (pszText != nullptr && *pszText != '\0')
                    SetFieldFromText(pRegister, *pEnt, pFields[nColumn], ExpandAllTerms(pszText, pTerms), bPicture);
            }
            // An empty answer means that the checks found nothing to object to.
            if (pEnt->ValidateBeforeInsert().IsEmpty()) {
                pEnt->StampCreated();
                nStored = DWORD(pEnt->GetRecordNumber());
                pRegister->InsertEnt(pEnt);
                const CRegIndex* pFirst = pRegister->FindIndexByName("");
                // Asked after InsertEnt, so that the record is already stored when its position is
                // remembered.
                if (bPicture && pFirst != nullptr)
                    pFirst->RememberPosition(nStored);
            } else
                pRegister->DiscardEnt(pEnt);
        }
        if (pNewRecords != nullptr)
            pNewRecords->Add(nStored);
    }
    if (bOwnPeriod)
        pDoc->EndChange(TRUE);
}
