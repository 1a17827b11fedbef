#include "interchange/import_text_file_layout.h"

#include "fields/field_array.h"
#include "interchange/import_field_list.h"
#include "interchange/import_text_file_layout_dlg.h"
#include "interchange/import_text_item.h"
#include "interchange/text_record_reader.h"
#include "storage/reg.h"

#include "foundation/colour_codes.h"
#include "foundation/number_text.h"
#include "foundation/string_array_codec.h"
#include "foundation/text_utilities.h"

#include <memory>

IMPLEMENT_DYNCREATE(CImportTextFileLayout, CConfigObject)

CImportTextFileLayout::CImportTextFileLayout()
    : m_bDelimited(TRUE), m_nDelimiterKind(1), m_nQuoteKind(0), m_bIgnoreHeaderLine(TRUE)
{
    Reset();
}

CImportTextFileLayout::CImportTextFileLayout(const CImportTextFileLayout& other) : CConfigObject(other)
{
    CopySettingsFrom(other);
}

CImportTextFileLayout& CImportTextFileLayout::operator=(const CImportTextFileLayout& other)
{
    if (this != &other) {
        CConfigObject::operator=(other);
        CopySettingsFrom(other);
    }
    return *this;
}

void CImportTextFileLayout::CopySettingsFrom(const CImportTextFileLayout& other)
{
    m_bDelimited = other.m_bDelimited;
    m_nDelimiterKind = other.m_nDelimiterKind;
    m_strOtherDelimiter = other.m_strOtherDelimiter;
    m_nQuoteKind = other.m_nQuoteKind;
    m_strOtherQuote = other.m_strOtherQuote;
    m_items.Copy(other.m_items);
    m_bIgnoreHeaderLine = other.m_bIgnoreHeaderLine;
}

CCloneableObject* CImportTextFileLayout::Clone() const { return new CImportTextFileLayout(*this); }

BOOL CImportTextFileLayout::IsEqual(const CCloneableObject* pOther) const
{
    const auto* pLayout = dynamic_cast<const CImportTextFileLayout*>(pOther);
    if (pLayout == nullptr || m_nObjectValue != pLayout->m_nObjectValue ||
        (m_bDelimited != 0) != (pLayout->m_bDelimited != 0) || m_nDelimiterKind != pLayout->m_nDelimiterKind ||
        m_strOtherDelimiter != pLayout->m_strOtherDelimiter || m_nQuoteKind != pLayout->m_nQuoteKind ||
        m_strOtherQuote != pLayout->m_strOtherQuote ||
        (m_bIgnoreHeaderLine != 0) != (pLayout->m_bIgnoreHeaderLine != 0) ||
        m_items.GetSize() != pLayout->m_items.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
        if (m_items[i] != pLayout->m_items[i])
            return FALSE;
    return TRUE;
}

void CImportTextFileLayout::Reset()
{
    m_nObjectValue = RESET_OBJECT_VALUE;
    m_bDelimited = TRUE;
    m_nDelimiterKind = 1;
    m_strOtherDelimiter.Empty();
    m_nQuoteKind = 0;
    m_strOtherQuote.Empty();
    m_items.RemoveAll();
    m_bIgnoreHeaderLine = TRUE;
}

CString CImportTextFileLayout::SaveToString() const
{
    CStringArray entries;
    entries.Add("b");
    entries.Add(TriStateToLetter(m_bDelimited == 0 ? 0 : m_bDelimited == 1 ? 1 : 2));
    entries.Add(FormatInt(m_nDelimiterKind));
    entries.Add(m_strOtherDelimiter);
    entries.Add(FormatInt(m_nQuoteKind));
    entries.Add(m_strOtherQuote);
    entries.Add(EncodeStringArray(m_items));
    entries.Add(TriStateToLetter(m_bIgnoreHeaderLine == 0 ? 0 : m_bIgnoreHeaderLine == 1 ? 1 : 2));
    return EncodeStringArray(entries);
}

BOOL CImportTextFileLayout::LoadFromString(const char* pszText)
{
    const int nObjectValue = m_nObjectValue;
    Reset();
    m_nObjectValue = nObjectValue;
    CStringArray entries;
    if (pszText == nullptr || !DecodeStringArray(pszText, entries) || entries.GetSize() == 0)
        return FALSE;
    const BOOL bFormA = entries[0] == "a" && entries.GetSize() == 7;
    const BOOL bFormB = entries[0] == "b" && entries.GetSize() == 8;
    if (!bFormA && !bFormB)
        return FALSE;
    int nDelimited = 0;
    if (!ParseTriState(entries[1], &nDelimited))
        return FALSE;
    m_bDelimited = nDelimited;
    if (!ParseInt(entries[2], &m_nDelimiterKind))
        return FALSE;
    m_strOtherDelimiter = entries[3];
    if (!ParseInt(entries[4], &m_nQuoteKind))
        return FALSE;
    m_strOtherQuote = entries[5];
    if (entries[6].IsEmpty() || !DecodeStringArray(entries[6], m_items))
        return FALSE;
    if (bFormB) {
        int nHeader = 0;
        if (!ParseTriState(entries[7], &nHeader))
            return FALSE;
        m_bIgnoreHeaderLine = nHeader;
    }
    return TRUE;
}

BOOL CImportTextFileLayout::Edit(CWnd* pParent, const char* pszCaption, BOOL bNew, CObject* pOwner, int)
{
    auto* pReg = dynamic_cast<CReg*>(pOwner);
    if (pReg == nullptr)
        return FALSE;
    CImportTextFileLayoutDlg dialog(pReg, *this, pszCaption, pParent, bNew);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    m_nObjectValue = dialog.m_layout.m_nObjectValue;
    CopySettingsFrom(dialog.m_layout);
    return TRUE;
}

CString CImportTextFileLayout::GetDescription() const
{
    CString strText;
    if (!m_bDelimited) {
        strText = "Fixed-width columns";
    } else {
        const TCHAR chDelimiter = CTextRecordReader::DelimiterOf(m_nDelimiterKind, m_strOtherDelimiter);
        if (chDelimiter == '\t')
            strText = "Tab-separated";
        else if (chDelimiter == ',')
            strText = "Comma-separated";
        else if (chDelimiter == 0)
            strText = "One column";
        else
            strText.Format("Separated by '%c'", chDelimiter);
        const TCHAR chQuote = CTextRecordReader::QuoteOf(m_nQuoteKind, m_strOtherQuote);
        if (chQuote == '"')
            strText += ", values in double quotes";
        else if (chQuote != 0)
            strText.AppendFormat(", values between %c", chQuote);
    }
    strText += m_bIgnoreHeaderLine ? ", first line skipped" : ", no header line";
    if (m_pDescriptionRegister == nullptr) {
        strText.AppendFormat(", %d %s", int(m_items.GetSize()), m_items.GetSize() == 1 ? "column" : "columns");
        return strText;
    }
    CFieldArray allowed;
    BuildImportFieldList(allowed, *m_pDescriptionRegister);
    CString strColumns;
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
        std::unique_ptr<CImportTextItem> pItem =
            CImportTextItem::FromString(m_items[i], *m_pDescriptionRegister, allowed);
        if (pItem == nullptr)
            continue;
        if (!strColumns.IsEmpty())
            strColumns += ", ";
        strColumns += pItem->GetDescription(0, *m_pDescriptionRegister, TRUE);
    }
    return strColumns.IsEmpty() ? strText : strText + ": " + strColumns;
}
