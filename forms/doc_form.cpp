#include "forms/doc_form.h"

#include "forms/doc_form_properties_sheet.h"

#include "boxes/box.h"
#include "document/reg_doc_settings.h"
#include "foundation/colour_codes.h"
#include "foundation/string_array_codec.h"
#include "foundation/term_expansion.h"
#include "storage/field_name_lookup_scope.h"
#include "storage/reg.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CDocForm, CForm)

namespace {

// The form part of the text: a list of the single item "a".
CString FormPartText()
{
    CStringArray items;
    items.Add("a");
    return EncodeStringArray(items);
}

BOOL ReadFormPart(const CString& strText)
{
    CStringArray items;
    return DecodeStringArray(strText, items) && items.GetSize() == 1 && items[0] == "a";
}

// A box count: decimal digits only, and no more boxes than items could hold.
BOOL ReadBoxCount(const CString& strText, int& nCount)
{
    if (strText.IsEmpty() || strText.GetLength() > 9)
        return FALSE;
    for (int i = 0; i < strText.GetLength(); ++i)
        if (strText[i] < '0' || strText[i] > '9')
            return FALSE;
    nCount = std::atoi(strText);
    return TRUE;
}

} // namespace

CDocForm::CDocForm() : m_nTemplateFlag(0), m_nNextBoxId(1), m_bIdIndexValid(FALSE)
{
    m_boxes.SetSize(0, BOX_ARRAY_GROWTH);
    ClearLayoutResults();
}

CDocForm::CDocForm(const CDocForm& other)
    : CForm(other), CBoxLayoutValues(), m_nTemplateFlag(0), m_nNextBoxId(1), m_bIdIndexValid(FALSE)
{
    m_boxes.SetSize(0, BOX_ARRAY_GROWTH);
    CopyFrom(other);
}

CDocForm::~CDocForm() = default;

CCloneableObject* CDocForm::Clone() const { return new CDocForm(*this); }

void CDocForm::CopyFrom(const CDocForm& other)
{
    if (this == &other)
        return;
    m_data.CopyFrom(other.m_data);
    m_nTemplateFlag = other.m_nTemplateFlag;
    m_strResolvedWatermarkFile = other.m_strResolvedWatermarkFile;
    m_boxes.CopyClones(other.m_boxes);
    m_nNextBoxId = other.m_nNextBoxId;
    m_idIndex.RemoveAll();
    m_bIdIndexValid = other.m_bIdIndexValid;
    if (m_bIdIndexValid) {
        POSITION pos = other.m_idIndex.GetStartPosition();
        while (pos != nullptr) {
            int nId = 0, nIndex = 0;
            other.m_idIndex.GetNextAssoc(pos, nId, nIndex);
            m_idIndex.SetAt(nId, nIndex);
        }
    }
    ClearLayoutResults();
}

BOOL CDocForm::IsEqual(const CCloneableObject* other) const
{
    const auto* pOther = dynamic_cast<const CDocForm*>(other);
    if (pOther == nullptr || pOther->GetImageIndex() != GetImageIndex() || !m_data.IsEqual(pOther->m_data) ||
        m_strResolvedWatermarkFile != pOther->m_strResolvedWatermarkFile)
        return FALSE;
    return ObjectArraysEqual(m_boxes, pOther->m_boxes);
}

void CDocForm::Reset()
{
    m_data.Reset();
    m_nTemplateFlag = 0;
    m_strResolvedWatermarkFile.Empty();
    m_boxes.DeleteAll();
    m_nNextBoxId = 1;
    DropIdIndex();
    ClearLayoutResults();
}

CString CDocForm::SaveToString() const
{
    CStringArray items;
    items.Add("b");
    items.Add(FormPartText());
    items.Add(m_data.SaveToString());
    items.Add(TriStateToLetter(m_nTemplateFlag));
    CString strCount;
    strCount.Format("%d", GetBoxCount());
    items.Add(strCount);
    for (int i = 0; i < GetBoxCount(); ++i) {
        const CBox* pBox = GetBox(i);
        items.Add(CString(pBox->GetKindLetter()) + pBox->SaveToString());
    }
    return EncodeStringArray(items);
}

BOOL CDocForm::LoadFromString(const char* text)
{
    Reset();
    if (ReadText(text) && AllReferencesExist())
        return TRUE;
    // Never half-read: what a faulty text gave so far is dropped.
    Reset();
    return FALSE;
}

BOOL CDocForm::ReadText(const char* text)
{
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() == 0)
        return FALSE;
    const BOOL bVersionA = items[0] == "a";
    if (!bVersionA && items[0] != "b")
        return FALSE;
    const int nFixed = bVersionA ? 4 : 5;
    if (items.GetSize() < nFixed)
        return FALSE;
    if (!ReadFormPart(items[1]) || !m_data.LoadFromString(items[2]))
        return FALSE;
    if (!bVersionA && !ParseTriState(items[3], &m_nTemplateFlag))
        return FALSE;
    int nCount = 0;
    if (!ReadBoxCount(items[nFixed - 1], nCount) || items.GetSize() != nCount + nFixed)
        return FALSE;
    return ReadBoxes(items, nFixed, nCount);
}

BOOL CDocForm::ReadBoxes(const CStringArray& items, int nFirst, int nCount)
{
    int nGreatestId = 0;
    for (int i = 0; i < nCount; ++i) {
        const CString& strItem = items[nFirst + i];
        if (strItem.GetLength() < 2)
            return FALSE;
        CBox* pBox = CreateBoxOfKind(strItem[0]);
        if (pBox == nullptr)
            return FALSE;
        m_boxes.Add(pBox);
        if (!pBox->LoadFromString(LPCTSTR(strItem) + 1))
            return FALSE;
        nGreatestId = std::max(nGreatestId, pBox->m_data.m_nId);
    }
    m_nNextBoxId = std::max(1, nGreatestId + 1);
    return TRUE;
}

BOOL CDocForm::AllReferencesExist()
{
    BuildIdIndex();
    BOOL bAllExist = TRUE;
    for (int i = 0; i < GetBoxCount() && bAllExist; ++i) {
        CDWordArray ids;
        GetBox(i)->m_data.GetReferencedBoxIds(ids);
        for (INT_PTR k = 0; k < ids.GetSize() && bAllExist; ++k)
            if (ids[k] != 0 && IndexOfBoxId(int(ids[k])) < 0)
                bAllExist = FALSE;
    }
    DropIdIndex();
    return bAllExist;
}

BOOL CDocForm::EditProperties(CWnd* pParent, const char* pszCaption, CObject* pOwner, BOOL bIsForm, UINT nFlags)
{
    // A single group opens under its own caption; the whole sheet under the caller's.
    CString strCaption = pszCaption != nullptr && *pszCaption != '\0' ? pszCaption
                         : bIsForm                                    ? "Form Properties"
                                                                      : "Template Properties";
    if ((nFlags & FORM_PROPS_PRINTER_PAPER) != 0) {
        nFlags &= ~UINT(FORM_PROPS_WATERMARK | FORM_PROPS_PAGE_BORDER);
        strCaption = bIsForm ? "Configure Printer/Paper" : "Template - Printer/Paper";
    } else if ((nFlags & FORM_PROPS_WATERMARK) != 0) {
        nFlags &= ~UINT(FORM_PROPS_PAGE_BORDER);
        strCaption = bIsForm ? "Configure Watermark" : "Template - Watermark";
    } else if ((nFlags & FORM_PROPS_PAGE_BORDER) != 0) {
        strCaption = bIsForm ? "Configure Page Border" : "Template - Page Border";
    }
    CDocFormPropertiesSheet sheet(dynamic_cast<CReg*>(pOwner), *this, bIsForm, nFlags, strCaption, pParent);
    if (sheet.DoModal() != IDOK)
        return FALSE;
    CopyFrom(sheet.m_form);
    SetImageIndex(sheet.m_nImageIndex);
    return TRUE;
}

// ---- boxes

int CDocForm::AddBox(CBox* pBox)
{
    pBox->m_data.m_nId = m_nNextBoxId++;
    m_boxes.Add(pBox);
    if (m_bIdIndexValid)
        m_idIndex.SetAt(pBox->m_data.m_nId, GetBoxCount() - 1);
    return pBox->m_data.m_nId;
}

void CDocForm::DeleteBox(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetBoxCount())
        return;
    delete GetBox(nIndex);
    m_boxes.RemoveAt(nIndex);
    DropIdIndex();
}

int CDocForm::IndexOfBoxId(int nId) const
{
    if (m_bIdIndexValid) {
        int nIndex = -1;
        return m_idIndex.Lookup(nId, nIndex) ? nIndex : -1;
    }
    for (int i = 0; i < GetBoxCount(); ++i)
        if (GetBox(i)->m_data.m_nId == nId)
            return i;
    return -1;
}

CBox* CDocForm::GetBoxById(int nId, int* pnIndex) const
{
    const int nIndex = IndexOfBoxId(nId);
    if (pnIndex != nullptr)
        *pnIndex = nIndex;
    return nIndex >= 0 ? GetBox(nIndex) : nullptr;
}

CBox* CDocForm::GetBoxByName(LPCTSTR pszName, int* pnIndex) const
{
    for (int i = 0; i < GetBoxCount(); ++i)
        if (GetBox(i)->m_data.m_strName == (pszName != nullptr ? pszName : "")) {
            if (pnIndex != nullptr)
                *pnIndex = i;
            return GetBox(i);
        }
    if (pnIndex != nullptr)
        *pnIndex = -1;
    return nullptr;
}

CSimpleTextBox* CDocForm::GetTextBox() const { return dynamic_cast<CSimpleTextBox*>(GetBoxByName("Text")); }

CSimpleTextBox* CDocForm::MarkTextBox()
{
    CSimpleTextBox* pBox = GetTextBox();
    if (pBox != nullptr)
        pBox->m_textData.m_bDropBlankLines = 1;
    return pBox;
}

void CDocForm::SetTextBoxText(LPCTSTR pszText)
{
    if (CSimpleTextBox* pBox = GetTextBox())
        pBox->m_textData.m_strText = ExpandTermsText(pszText != nullptr ? pszText : "");
}

void CDocForm::BuildIdIndex()
{
    m_idIndex.RemoveAll();
    for (int i = 0; i < GetBoxCount(); ++i)
        m_idIndex.SetAt(GetBox(i)->m_data.m_nId, i);
    m_bIdIndexValid = TRUE;
}

void CDocForm::DropIdIndex()
{
    m_idIndex.RemoveAll();
    m_bIdIndexValid = FALSE;
}

CBox* CDocForm::GetWidestChartBox() const
{
    CBox* pWidest = nullptr;
    for (int i = 0; i < GetBoxCount(); ++i) {
        CBox* pBox = GetBox(i);
        if (pBox->GetKindLetter() == 'r' && (pWidest == nullptr || pBox->m_rect.Width() > pWidest->m_rect.Width()))
            pWidest = pBox;
    }
    return pWidest;
}

// ---- output

void CDocForm::PrepareForRecord(CReg* pContext, DWORD nRecord)
{
    // The boxes of one page name many of the same fields.
    CFieldNameLookupScope names;
    for (int i = 0; i < GetBoxCount(); ++i)
        GetBox(i)->PrepareForRecord(pContext, nRecord);
    if (m_data.m_nWatermarkSource == 1) {
        m_strResolvedWatermarkFile = m_data.m_strWatermarkFile;
        return;
    }
    // The field code is written like any other, with or without its angle brackets.
    CString strCode = m_data.m_strWatermarkField;
    if (!strCode.IsEmpty() && strCode.Find('<') < 0)
        strCode = "<" + strCode + ">";
    m_strResolvedWatermarkFile =
        pContext != nullptr ? pContext->ExpandFieldTemplate(nRecord, strCode, "", "") : CString();
}

BOOL CDocForm::GetPrintTimeParameters(CReg* pContext, DWORD nRecord, CWnd*, LPCTSTR pszCaption, BOOL bQueryOnly)
{
    BOOL bWantsPages = FALSE;
    for (int i = 0; i < GetBoxCount(); ++i)
        bWantsPages = bWantsPages || GetBox(i)->WantsOptionsPage() || GetBox(i)->WantsOtherRecordsPage();
    if (bQueryOnly)
        return bWantsPages;
    // No box kind adds items to a page, so nothing is shown: every box adds its items
    // with no container, then reads them back.
    for (int i = 0; i < GetBoxCount(); ++i)
        if (!GetBox(i)->SetUpOutputOptions(pContext, this, nRecord, nullptr, 0, pszCaption))
            return FALSE;
    for (int i = 0; i < GetBoxCount(); ++i)
        if (!GetBox(i)->TakeOutputOptions(pContext, this, nRecord, nullptr, 0, pszCaption))
            return FALSE;
    return TRUE;
}

BOOL CDocForm::AnyBoxHasProperty(CBoxPropertyChoices& choices, DWORD nSpare, DWORD nSpareToo)
{
    for (int i = 0; i < GetBoxCount(); ++i)
        if (GetBox(i)->DescribeOutputOption(choices, nSpare, nSpareToo))
            return TRUE;
    return FALSE;
}

void CDocForm::SetBoxProperty(CReg* pContext, LPCTSTR pszName, int nValue)
{
    for (int i = 0; i < GetBoxCount(); ++i)
        GetBox(i)->SetOutputOption(pContext, pszName, nValue);
}

DWORD CDocForm::GetRememberedOption(const CRegDocSettings& settings, int nRegister, const CBoxPropertyChoices& choices)
{
    const int nCount = int(std::min(choices.m_choiceTexts.GetSize(), choices.m_choiceValues.GetSize()));
    DWORD nCurrent = 0;
    if (nCount > 0)
        nCurrent =
            choices.m_choiceValues[choices.m_nCurrent >= 0 && choices.m_nCurrent < nCount ? choices.m_nCurrent : 0];
    return settings.GetViewOption(nRegister, choices.m_strName, nCurrent);
}

BOOL CDocForm::ApplyRememberedOption(CReg* pContext, const CRegDocSettings& settings)
{
    CBoxPropertyChoices choices;
    if (pContext == nullptr || !AnyBoxHasProperty(choices) || choices.m_choiceTexts.GetSize() == 0)
        return FALSE;
    SetBoxProperty(pContext, choices.m_strName,
                   int(GetRememberedOption(settings, pContext->GetRegisterPosition(), choices)));
    return TRUE;
}
