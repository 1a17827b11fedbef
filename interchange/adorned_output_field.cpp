/*
 * Keeps a code with parameters, a label and a text, and turns them into output, a heading or a
 * list entry. With a code, the output is a tag built from code and parameters; without one, it is
 * the plain text. GetHeading and GetListText take the code's name from GetCodeLabel, which looks
 * it up through the CReg passed in. SaveToString and LoadFromString carry the whole state as one
 * encoded string.
 */
#include "interchange/adorned_output_field.h"

#include "fields/ent_config.h"
#include "foundation/string_array_codec.h"
#include "interchange/adorned_output_field_dlg.h"
#include "storage/reg.h"

IMPLEMENT_DYNCREATE(CAdornedOutputField, CCloneableObject)

namespace {

// NULL and "" both clear the member, so the setters accept either.
void AssignText(CString& strMember, const char* pszText)
{
    if (pszText == nullptr || *pszText == '\0')
        strMember.Empty();
    else
        strMember = pszText;
}

} // namespace

CAdornedOutputField::CAdornedOutputField(const CAdornedOutputField& other)
    : CCloneableObject(), m_strCode(other.m_strCode), m_strLabel(other.m_strLabel), m_strText(other.m_strText)
{
    // CStringArray has no copy constructor, so the parameters are copied here. A new member also
    // has to be added to operator=, IsEqual, Reset and the two string functions.
    m_parameters.Copy(other.m_parameters);
}

CAdornedOutputField& CAdornedOutputField::operator=(const CAdornedOutputField& other)
{
    if (this != &other) {
        m_strCode = other.m_strCode;
        m_parameters.Copy(other.m_parameters);
        m_strLabel = other.m_strLabel;
        m_strText = other.m_strText;
    }
    return *this;
}

CCloneableObject* CAdornedOutputField::Clone() const { return new CAdornedOutputField(*this); }

// The cast gives NULL for a NULL pointer or an object of another class, and both compare as
// unequal. Parameters have to match in order as well as in content.
BOOL CAdornedOutputField::IsEqual(const CCloneableObject* pOther) const
{
    const auto* pField = dynamic_cast<const CAdornedOutputField*>(pOther);
    if (pField == nullptr || m_strCode != pField->m_strCode || m_strLabel != pField->m_strLabel ||
        m_strText != pField->m_strText || m_parameters.GetSize() != pField->m_parameters.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < m_parameters.GetSize(); ++i)
        if (m_parameters[i] != pField->m_parameters[i])
            return FALSE;
    return TRUE;
}

void CAdornedOutputField::Reset()
{
    m_strCode.Empty();
    m_parameters.RemoveAll();
    m_strLabel.Empty();
    m_strText.Empty();
}

CString CAdornedOutputField::SaveToString() const
{
    CStringArray items;
    items.Add("b");
    items.Add(m_strCode);
    // The parameters are encoded into a single item, so the outer list has five items however many
    // there are.
    items.Add(EncodeStringArray(m_parameters));
    items.Add(m_strLabel);
    items.Add(m_strText);
    return EncodeStringArray(items);
}

// Reads two forms: "b" with five items, and "a" with three, which has no label or text and leaves
// them empty. The object is cleared first, so a failed load leaves it empty rather than with its
// earlier content.
BOOL CAdornedOutputField::LoadFromString(const char* pszText)
{
    Reset();
    CStringArray items;
    if (pszText == nullptr || !DecodeStringArray(pszText, items) || items.GetSize() == 0)
        return FALSE;
    const BOOL bFormB = items[0] == "b" && items.GetSize() == 5;
    const BOOL bFormA = items[0] == "a" && items.GetSize() == 3;
    if ((!bFormA && !bFormB) || !DecodeStringArray(items[2], m_parameters)) {
        // Drops any parameters the failed decoding may have left behind.
        Reset();
        return FALSE;
    }
    m_strCode = items[1];
    if (bFormB) {
        m_strLabel = items[3];
        m_strText = items[4];
    }
    return TRUE;
}

// A field known to `pReg` comes first, then a label from its configuration. Without a code or a
// `pReg`, or when neither lookup succeeds, the name is "Custom".
CString CAdornedOutputField::GetCodeLabel(CReg* pReg) const
{
    if (pReg != nullptr && !m_strCode.IsEmpty()) {
        const EField nField = pReg->FindFieldByKey(m_strCode);
        if (nField != field_none)
            return pReg->GetFieldShortLabel(nField);
        CString strLabel;
        if (pReg->GetConfig() != nullptr && pReg->GetConfig()->m_fieldLabels.Lookup(m_strCode, strLabel))
            return strLabel;
    }
    return "Custom";
}

// A code named "Birth" with the label "Born" is listed as "Birth ('Born')".
CString CAdornedOutputField::GetListText(CReg* pReg) const
{
    CString strText = GetCodeLabel(pReg);
    if (!m_strLabel.IsEmpty())
        strText += " ('" + m_strLabel + "')";
    return strText;
}

// The dialog's field is copied back only after OK; any other ending returns FALSE without that
// copy.
BOOL CAdornedOutputField::Edit(CWnd* pParent, CReg* pReg, BOOL)
{
    CAdornedOutputFieldDlg dialog(*this, pReg, pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    *this = dialog.m_field;
    return TRUE;
}

CString CAdornedOutputField::GetHeading(CReg* pReg) const
{
    return m_strLabel.IsEmpty() ? GetCodeLabel(pReg) : m_strLabel;
}

// Code "X" with parameters "1" and "2" gives "<X,1,2>", and without parameters "<X>". The stored
// text is ignored while a code is set.
CString CAdornedOutputField::GetOutputText() const
{
    if (m_strCode.IsEmpty())
        return m_strText;
    CString strText = "<" + m_strCode;
    for (INT_PTR i = 0; i < m_parameters.GetSize(); ++i)
        strText += "," + m_parameters[i];
    return strText + ">";
}

void CAdornedOutputField::SetCode(const char* pszCode) { AssignText(m_strCode, pszCode); }
void CAdornedOutputField::SetLabel(const char* pszLabel) { AssignText(m_strLabel, pszLabel); }
void CAdornedOutputField::SetText(const char* pszText) { AssignText(m_strText, pszText); }
