#include "interchange/interchange_layer.h"

#include "document/document_hooks.h"
#include "document/kn_doc.h"
#include "document/kn_doc_import_cmds.h"
#include "document/locate_database_dlg.h"
#include "fields/text_field_val.h"
#include "interchange/export_opsx_dlg.h"
#include "interchange/import_commands.h"
#include "interchange/import_lookup_tables.h"
#include "interchange/import_opsx_dlg.h"
#include "interchange/import_text_file_dlg.h"
#include "interchange/import_text_file_layout_map_mgr.h"

void InstallInterchangeLayer()
{
    CTextFieldVal::s_pfnLookupImportText = &LookupImportText;
    InstallImportLayoutCollectionKind();
    CKnDoc::s_pfnImportTextOnNewDatabase = &ImportTextOnNewDatabase;
    CKnDocImportCmd::s_pfnRunImport = &RunKnDocImport;
    CLocateDatabaseDlg::s_pfnImportFromDatabase = &ImportFromDatabase;
    CDocumentHooks& hooks = GetDocumentHooks();
    hooks.pfnExportToKennora = &RunOpsxExport;
    hooks.pfnImportFromKennora = &RunOpsxImport;
}
