#include "interchange/import_text_file_layout_map_mgr.h"

#include "document/collection_kinds.h"
#include "document/config_object_kind.h"
#include "foundation/term_expansion.h"
#include "interchange/import_text_file_layout.h"
#include "interchange/import_text_file_layout_dlg.h"
#include "storage/reg.h"

IMPLEMENT_DYNAMIC(CImportTextFileLayoutMapMgr, CRegConfigObjectMapMgr)

namespace {

CRegConfigObjectMapMgr* CreateImportLayouts(int) { return new CImportTextFileLayoutMapMgr; }

} // namespace

CImportTextFileLayoutMapMgr::CImportTextFileLayoutMapMgr() : CRegConfigObjectMapMgr(DEFAULT_HASH_SIZE)
{
    m_strKindName = "Import Layout";
    m_strKindNamePlural = "Import Layouts";
    m_strHelpText = "A text file 'import layout' describes a format for the lines of a text file for importation into "
                    "~AppName~. You can control the format of the file and say what data is included.\r\n\r\nEach "
                    "record type can have many text file import layouts associated with it.\r\n\r\nTo ~customise~ "
                    "the import layouts, select 'Advanced' from the Configure menu, then select 'Text File Import "
                    "Layouts'.";
    InstallConfigObjectKind<CImportTextFileLayout>(*this);
}

CConfigObjectsDlg* CImportTextFileLayoutMapMgr::CreateObjectsDlg(CWnd* pParent, CObject* pOwner)
{
    CReg* pReg = dynamic_cast<CReg*>(pOwner);
    if (pReg == nullptr)
        pReg = GetRegister();
    auto* pDialog = new CImportTextFileLayoutsDlg(pReg, pParent);
    pDialog->m_strKindName = m_strKindName;
    pDialog->m_strKindNamePlural = m_strKindNamePlural;
    pDialog->m_strHelpText = ExpandTermsText(m_strHelpText);
    return pDialog;
}

CImportTextFileLayoutMapMgr* GetImportLayouts(CReg* pReg)
{
    if (pReg == nullptr || REG_COLLECTION_IMPORT_LAYOUTS >= pReg->GetCollectionCount())
        return nullptr;
    return dynamic_cast<CImportTextFileLayoutMapMgr*>(pReg->GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
}

void InstallImportLayoutCollectionKind()
{
    CCollectionKinds::SetRegCreator(REG_COLLECTION_IMPORT_LAYOUTS, &CreateImportLayouts);
}
