#include "interchange/interchange_layer.h"

#include "document/document_hooks.h"
#include "fields/text_field_val.h"
#include "interchange/export_opsx_dlg.h"
#include "interchange/export_text_file_layout_map_mgr.h"
#include "interchange/import_commands.h"
#include "interchange/import_lookup_tables.h"
#include "interchange/import_opsx_dlg.h"
#include "interchange/import_run.h"
#include "interchange/import_text_file_dlg.h"
#include "interchange/import_text_file_layout_map_mgr.h"

namespace {

// What this layer does for the documents layer.
class CDatabaseInterchangeLayer : public CDocumentInterchangeLayer {
public:
    void ExportToKennora(CKnDoc* pDoc, CWnd* pParent, CRegIndex* pIndex, DWORD nCurrentRecord) override
    {
        RunOpsxExport(pDoc, pParent, pIndex, nCurrentRecord);
    }
    void ImportFromKennora(CKnDoc* pDoc, CWnd* pParent) override { RunOpsxImport(pDoc, pParent); }
    BOOL RunImport(CKnDoc* pDoc, int nImport) override { return RunKnDocImport(pDoc, nImport); }
    BOOL ImportFromDatabase(CKnDoc* pDoc, const char* pszPath, CWnd* pParent) override
    {
        return ::ImportFromDatabase(pDoc, pszPath, pParent);
    }
    BOOL ImportTextOnNewDatabase(CKnDoc* pDoc, int nRegister) override
    {
        return ::ImportTextOnNewDatabase(pDoc, nRegister);
    }
};

} // namespace

void InstallInterchangeLayer()
{
    CTextFieldVal::s_pfnLookupImportText = &LookupImportText;
    CImportRun::s_pfnClearLookupTables = &ClearImportLookupTables;
    InstallImportLayoutCollectionKind();
    static CDatabaseInterchangeLayer s_documentInterchange;
    InstallDocumentInterchangeLayer(&s_documentInterchange);
    InstallExportLayoutCollectionKind();
}
