/*
 * Keeps a register's text export layouts and supplies the dialog that lists them. The map manager
 * names the kind, merges in the standard layouts held by the register's CEntConfig, and reports
 * which names are fixed or internal. The list dialog edits through a scratch layout that it ties
 * to its register. InstallExportLayoutCollectionKind hands the document a creator for these
 * collections, and GetExportLayoutCollection finds one again in a register under the same index.
 */
#include "interchange/export_text_file_layout_map_mgr.h"

#include "document/collection_kinds.h"
#include "document/config_object_kind.h"
#include "fields/ent_config.h"
#include "interchange/export_ids.h"
#include "interchange/export_text_file_layout.h"
#include "storage/reg.h"

#include <cctype>

IMPLEMENT_DYNAMIC(CExportTextFileLayoutMapMgr, CRegConfigObjectMapMgr)

namespace {

CRegConfigObjectMapMgr* CreateExportLayouts(int) { return new CExportTextFileLayoutMapMgr; }

// Null both for a collection without a register and for a register without a configuration, so
// callers test once.
const CEntConfig* ConfigOf(const CRegConfigObjectMapMgr& collection)
{
    return collection.GetRegister() != nullptr ? collection.GetRegister()->GetConfig() : nullptr;
}

} // namespace

CExportTextFileLayoutsDlg::CExportTextFileLayoutsDlg(CReg* pReg, CWnd* pParent)
    : CRegConfigObjectsDlg(pReg, IDD_EXPORT_TEXT_FILE_LAYOUTS, pParent, 0)
{
    m_pKindClass = RUNTIME_CLASS(CExportTextFileLayout);
    m_strButtonWord = "Layout";
    m_strCaptionFormat = LayoutsCaptionFormat(pReg);
}

CString CaptionRecords(const CReg* pReg)
{
    CString strRecords = pReg != nullptr && pReg->GetConfig() != nullptr ? pReg->GetConfig()->m_strPlural : CString();
    // SetAt needs a character to write to, so an empty plural is left alone; the cast keeps
    // toupper defined for letters above 127. "animals" becomes "Animals".
    if (!strRecords.IsEmpty())
        strRecords.SetAt(0, char(toupper(static_cast<unsigned char>(strRecords[0]))));
    return strRecords;
}

CString LayoutsCaptionFormat(const CReg* pReg)
{
    const CString strRecords = CaptionRecords(pReg);
    return strRecords.IsEmpty() ? CString("Configure %s") : "Configure %s for " + strRecords;
}

void CExportTextFileLayoutsDlg::OnScratchObjectCreated()
{
    if (auto* pLayout = dynamic_cast<CExportTextFileLayout*>(GetScratchObject()))
        pLayout->m_pDescriptionRegister = m_pRegister;
}

CExportTextFileLayoutMapMgr::CExportTextFileLayoutMapMgr()
{
    m_strKindName = "Export Layout";
    m_strKindNamePlural = "Export Layouts";
    m_strHelpText =
        "An 'export layout' describes a file format for use when exporting to text files. You can control the format "
        "of the file and say what data is included.\r\n\r\nEach record type can have many text file export layouts "
        "associated with it.\r\n\r\nTo ~customise~ the text file export layouts, select 'Advanced' from the Configure "
        "menu, then select 'Text File Export Layouts'";
    InstallConfigObjectKind<CExportTextFileLayout>(*this);
}

void CExportTextFileLayoutMapMgr::AddBuiltInObjects(CObject* pOwner)
{
    // An owner that is a register decides alone, even when its configuration is null; the
    // collection's own register is used only when the owner is no CReg.
    auto* pReg = dynamic_cast<CReg*>(pOwner);
    const CEntConfig* pConfig = pReg != nullptr ? pReg->GetConfig() : ConfigOf(*this);
    if (pConfig == nullptr)
        return;
    POSITION pos = pConfig->m_layouts.GetStartPosition();
    while (pos != nullptr) {
        CString strName, strText;
        pConfig->m_layouts.GetNextAssoc(pos, strName, strText);
        // A layout already held under the name wins, so a changed copy is not overwritten and a
        // repeated call adds nothing twice.
        if (HasObject(strName))
            continue;
        CExportTextFileLayout layout;
        // Parsing serves to drop text that is no layout and to obtain the object value stored
        // beside the text.
        if (layout.LoadFromString(strText))
            SetObject(strName, strText, layout.m_nObjectValue);
    }
}

void CExportTextFileLayoutMapMgr::GetFixedNames(CStringArray& names) const
{
    CRegConfigObjectMapMgr::GetFixedNames(names);
    if (const CEntConfig* pConfig = ConfigOf(*this))
        names.Append(pConfig->m_layoutNames);
}

void CExportTextFileLayoutMapMgr::GetInternalNames(CStringArray& names) const
{
    GetFixedNames(names);
    if (const CEntConfig* pConfig = ConfigOf(*this))
        names.Append(pConfig->m_layoutNames2);
}

CConfigObjectsDlg* CExportTextFileLayoutMapMgr::CreateObjectsDlg(CWnd* pParent, CObject* pOwner)
{
    CReg* pReg = dynamic_cast<CReg*>(pOwner);
    if (pReg == nullptr)
        pReg = GetRegister();
    auto* pDialog = new CExportTextFileLayoutsDlg(pReg, pParent);
    pDialog->m_strKindName = m_strKindName;
    pDialog->m_strKindNamePlural = m_strKindNamePlural;
    pDialog->m_strHelpText = m_strHelpText;
    return pDialog;
}

CExportTextFileLayoutMapMgr* GetExportLayoutCollection(CReg* pReg)
{
    // The index is checked first because a register may have fewer collections than this one
    // needs.
    if (pReg == nullptr || REG_COLLECTION_EXPORT_LAYOUTS >= pReg->GetCollectionCount())
        return nullptr;
    return dynamic_cast<CExportTextFileLayoutMapMgr*>(pReg->GetCollection(REG_COLLECTION_EXPORT_LAYOUTS));
}

void InstallExportLayoutCollectionKind()
{
    CCollectionKinds::SetRegCreator(REG_COLLECTION_EXPORT_LAYOUTS, &CreateExportLayouts);
}
