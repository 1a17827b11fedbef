#include "interchange/interchange_layer.h"

#include "document/document_hooks.h"
#include "fields/text_field_val.h"
#include "interchange/export_opsx_dlg.h"
#include "interchange/import_lookup_tables.h"
#include "interchange/import_opsx_dlg.h"

void InstallInterchangeLayer()
{
    CTextFieldVal::s_pfnLookupImportText = &LookupImportText;
    CDocumentHooks& hooks = GetDocumentHooks();
    hooks.pfnExportToKennora = &RunOpsxExport;
    hooks.pfnImportFromKennora = &RunOpsxImport;
}
