/*
 * Keeps a register's forms or templates in two maps, texts and image indexes, that share the same
 * names, and fills them with built-in entries from the template table and the library. An empty
 * text is the central convention: it marks a built-in entry whose content GetFormText makes on
 * request. AddBuiltInObjects enters such names, Serialize leaves them out when templates are
 * stored, and RemoveBuiltInReferences drops them. The table and the library are reached through
 * the register's configuration, and without one nothing built-in is offered.
 */
#include "forms/form_map_mgr.h"

#include "boxes/box.h"
#include "fields/ent_config.h"
#include "forms/doc_form.h"
#include "forms/form_template.h"
#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "platform/core/archive.h"
#include "storage/reg.h"
#include "ui/my_dialog.h"

#include <memory>

IMPLEMENT_DYNAMIC(CFormMapMgr, CRegConfigObjectMapMgr)

namespace {

// The template table's entry of a form name (its form name, else its title); -1 when none.
int FindEntry(const CEntConfig& config, int nKind, LPCTSTR pszName)
{
    // Form names are searched through the whole table before any title is looked at, so a later
    // entry with a matching form name wins over an earlier one with a matching title.
    const int nCount = config.GetFormTemplateEntryCount(nKind);
    for (int i = 0; i < nCount; ++i) {
        CString strFormName;
        config.GetFormTemplateInfo(nKind, i, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   &strFormName);
        if (strFormName == pszName)
            return i;
    }
    for (int i = 0; i < nCount; ++i) {
        CString strTitle;
        config.GetFormTemplateInfo(nKind, i, &strTitle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (strTitle == pszName)
            return i;
    }
    return -1;
}

} // namespace

CString NormaliseLibraryFormText(const CString& strText)
{
    CDocForm form;
    // A text that cannot be read is passed back untouched, rather than replaced by what a
    // half-read form would save.
    if (!form.LoadFromString(strText))
        return strText;
    CString& strWatermark = form.m_data.m_strWatermarkFile;
    if (!strWatermark.IsEmpty() && IsRelativePath(strWatermark))
        strWatermark = CombinePath(GetInstallFolder(), strWatermark);
    for (int i = 0; i < form.GetBoxCount(); ++i)
        form.GetBox(i)->ExpandFilePaths();
    return form.SaveToString();
}

CFormMapMgr::CFormMapMgr(int nTemplateKind, BOOL bIsForms, UINT nHashSize)
    : CRegConfigObjectMapMgr(nHashSize), m_nTemplateKind(nTemplateKind), m_bIsForms(bIsForms)
{}

const CEntConfig* CFormMapMgr::GetConfig() const
{
    return GetRegister() != nullptr ? GetRegister()->GetConfig() : nullptr;
}

void CFormMapMgr::Serialize(CArchive& ar)
{
    // Loading, and storing the user's forms, need no preparation; only storing templates goes on
    // to the trimming below.
    if (!ar.IsStoring() || m_bIsForms) {
        CRegConfigObjectMapMgr::Serialize(ar);
        return;
    }
    // Unchanged built-in templates are never written.
    const CNamedStringMap texts = GetTexts();
    // Full copies of both maps, because the live ones are trimmed for the base class to write and
    // must afterwards hold the empty entries again.
    const CNamedIntMap values = GetValues();
    CStringArray empty;
    POSITION pos = values.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        int nValue = 0;
        values.GetNextAssoc(pos, strName, nValue);
        CString strText;
        // Catches names that have an image index but no text at all, as well as those with an
        // empty text. The second loop adds names that are in the texts map only. A name found by
        // both is listed twice, which does no harm because removing an absent key has no effect.
        if (!texts.Lookup(strName, strText) || strText.IsEmpty())
            empty.Add(strName);
    }
    pos = texts.GetStartPosition();
    while (pos != nullptr) {
        CString strName, strText;
        texts.GetNextAssoc(pos, strName, strText);
        if (strText.IsEmpty())
            empty.Add(strName);
    }
    for (INT_PTR i = 0; i < empty.GetSize(); ++i) {
        GetTexts().RemoveKey(empty[i]);
        GetValues().RemoveKey(empty[i]);
    }
    try {
        CRegConfigObjectMapMgr::Serialize(ar);
    } catch (...) {
        // A failed write must not cost the collection its built-in entries, so both maps are put
        // back before the exception goes on.
        GetTexts() = texts;
        GetValues() = values;
        throw;
    }
    GetTexts() = texts;
    GetValues() = values;
}

void CFormMapMgr::AddBuiltInObjects(CObject*)
{
    const CEntConfig* pConfig = GetConfig();
    if (pConfig == nullptr)
        return;
    // Forms are filled in only when there are none, so a built-in form that the user has deleted
    // does not come back while any other form remains.
    if (m_bIsForms) {
        if (GetCount() > 0)
            return;
    } else {
        // Dropping the empty entries first lets those that are no longer available disappear.
        // Templates with a text of their own stay, and the HasObject tests below keep them from
        // being overwritten.
        RemoveBuiltInReferences(FALSE);
    }
    const int nEntries = pConfig->GetFormTemplateEntryCount(m_nTemplateKind);
    for (int i = 0; i < nEntries; ++i) {
        CString strTitle, strFormName;
        DWORD dwFlags = 0;
        pConfig->GetFormTemplateInfo(m_nTemplateKind, i, &strTitle, nullptr, nullptr, nullptr, nullptr, &dwFlags,
                                     nullptr, &strFormName);
        const CString strName = m_bIsForms ? strFormName : strTitle;
        if (strName.IsEmpty() || !CEntConfig::IsFormTemplateAvailable(dwFlags) || HasObject(strName))
            continue;
        int nImageIndex = -1;
        CString strText;
        // Forms ask for the full text. Templates pass bit 0 and get the image index alone, so
        // their text stays empty and marks an unchanged built-in entry.
        GetBuiltInFormText(m_bIsForms ? 0 : 1, i, nImageIndex, strText);
        SetObject(strName, strText, nImageIndex);
    }
    const int nRows = pConfig->CountLibraryForms(m_nTemplateKind);
    for (int i = 0; i < nRows; ++i) {
        CString strName, strDisplayName;
        int nImageIndex = -1;
        DWORD dwFlags = 0;
        pConfig->GetLibraryForm(m_nTemplateKind, i, &strName, nullptr, &nImageIndex, &strDisplayName, &dwFlags);
        const CString& strKey = m_bIsForms ? strDisplayName : strName;
        if (strKey.IsEmpty() || !CEntConfig::IsFormTemplateAvailable(dwFlags) || HasObject(strKey))
            continue;
        // In both sorts of collection a library row is entered by name only; GetFormText reads its
        // text when it is wanted.
        SetObject(strKey, "", nImageIndex);
    }
}

void CFormMapMgr::GetFixedNames(CStringArray& names) const
{
    CRegConfigObjectMapMgr::GetFixedNames(names);
    const CEntConfig* pConfig = GetConfig();
    if (m_bIsForms || pConfig == nullptr)
        return;
    // Titles are added without a look at the availability flags, so an entry that
    // AddBuiltInObjects passes over still has its name reserved here.
    for (int i = 0; i < pConfig->GetFormTemplateEntryCount(m_nTemplateKind); ++i) {
        CString strTitle;
        pConfig->GetFormTemplateInfo(m_nTemplateKind, i, &strTitle, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
        names.Add(strTitle);
    }
}

void CFormMapMgr::GetInternalNames(CStringArray& names) const
{
    GetFixedNames(names);
    const CEntConfig* pConfig = GetConfig();
    if (m_bIsForms || pConfig == nullptr)
        return;
    for (int i = 0; i < pConfig->CountLibraryForms(m_nTemplateKind); ++i) {
        CString strName;
        pConfig->GetLibraryForm(m_nTemplateKind, i, &strName, nullptr, nullptr, nullptr, nullptr);
        names.Add(strName);
    }
}

void CFormMapMgr::GetBuiltInFormText(UINT nFlags, int nPosition, int& nImageIndex, CString& strText) const
{
    // Set before the first test, so that each early return leaves a defined result: no image and
    // no text.
    nImageIndex = -1;
    strText.Empty();
    const CEntConfig* pConfig = GetConfig();
    if (pConfig == nullptr)
        return;
    CString strTemplateName, strLayoutName, strPrinterConfig;
    DWORD nStyle = 0;
    pConfig->GetFormTemplateInfo(m_nTemplateKind, nPosition, nullptr, &strTemplateName, &strLayoutName, &nStyle,
                                 &strPrinterConfig, nullptr, nullptr, nullptr);
    CFormTemplate* pTemplate = FindFormTemplate(pConfig, m_nTemplateKind, strTemplateName);
    if (pTemplate == nullptr)
        return;
    if (nFlags & 1) {
        nImageIndex = pTemplate->GetLayoutImageIndex(strLayoutName);
        return;
    }
    // The template's dialog, not shown, carries the entry's choices.
    std::unique_ptr<CMyDlgOrSheetMixin> pDialog(
        pTemplate->CreateTemplateDlg(GetRegister(), strLayoutName, int(nStyle), nullptr, TRUE));
    // The entry's last text has two uses. For some templates it is a parameter of the layout and
    // goes into BuildForm; for the others it names a printer configuration, which is written into
    // the finished form below.
    const BOOL bParameter = pTemplate->IsEntryTextLayoutParameter();
    pTemplate->BuildForm(0, GetRegister(), pDialog.get(), strText, nImageIndex, bParameter ? strPrinterConfig : "");
    if (bParameter || strPrinterConfig.IsEmpty())
        return;
    // The result is plain text, so the printer configuration can be set only by loading the text
    // into a fresh form and saving it again. If the form is of another class or does not load, the
    // text stays as the template built it.
    std::unique_ptr<CForm> pForm(pTemplate->CreateForm());
    auto* pDocForm = dynamic_cast<CDocForm*>(pForm.get());
    if (pDocForm != nullptr && pDocForm->LoadFromString(strText)) {
        pDocForm->m_data.m_strPrinterConfigName = strPrinterConfig;
        strText = pDocForm->SaveToString();
    }
}

BOOL CFormMapMgr::GetBuiltInFormTextByName(UINT nFlags, LPCTSTR pszName, int& nImageIndex, CString& strText) const
{
    nImageIndex = -1;
    strText.Empty();
    const CEntConfig* pConfig = GetConfig();
    // A missing configuration is treated like an unknown name: both give -1 and so FALSE.
    const int nPosition = pConfig != nullptr ? FindEntry(*pConfig, m_nTemplateKind, pszName) : -1;
    if (nPosition < 0)
        return FALSE;
    GetBuiltInFormText(nFlags, nPosition, nImageIndex, strText);
    return TRUE;
}

CString CFormMapMgr::GetFormText(LPCTSTR pszName) const
{
    CString strText;
    // A stored but empty text counts as not stored and leads on to the built-in sources.
    if (GetTexts().Lookup(pszName, strText) && !strText.IsEmpty())
        return strText;
    int nImageIndex = -1;
    // An entry in the template table ends the search even if its text comes out empty; the library
    // is asked only for names the table does not know.
    if (GetBuiltInFormTextByName(0, pszName, nImageIndex, strText))
        return strText;
    const CEntConfig* pConfig = GetConfig();
    if (pConfig == nullptr)
        return CString();
    // The search has to use the same name that AddBuiltInObjects took as the key, which differs
    // between forms and templates.
    const int nRow = m_bIsForms ? pConfig->FindLibraryFormByAltName(m_nTemplateKind, pszName)
                                : pConfig->FindLibraryFormByName(m_nTemplateKind, pszName);
    if (nRow < 0)
        return CString();
    pConfig->GetLibraryForm(m_nTemplateKind, nRow, nullptr, &strText, nullptr, nullptr, nullptr);
    return m_nTemplateKind == 0 ? NormaliseLibraryFormText(strText) : strText;
}

BOOL CFormMapMgr::RemoveName(LPCTSTR pszName)
{
    CString strText;
    int nValue = 0;
    // Worked out before the removal, which would make both lookups fail. The name is removed from
    // each map regardless of the result, so FALSE can also mean that it was in just one.
    const BOOL bInBoth = GetTexts().Lookup(pszName, strText) && GetValues().Lookup(pszName, nValue);
    GetTexts().RemoveKey(pszName);
    GetValues().RemoveKey(pszName);
    return bInBoth;
}

void CFormMapMgr::RemoveBuiltInReferences(BOOL bAll)
{
    if (bAll) {
        RemoveAll();
        return;
    }
    // The names are collected first and removed afterwards, since removing entries during the walk
    // could invalidate the position.
    CStringArray empty;
    POSITION pos = GetTexts().GetStartPosition();
    while (pos != nullptr) {
        CString strName, strText;
        GetTexts().GetNextAssoc(pos, strName, strText);
        if (strText.IsEmpty())
            empty.Add(strName);
    }
    for (INT_PTR i = 0; i < empty.GetSize(); ++i)
        RemoveName(empty[i]);
}
