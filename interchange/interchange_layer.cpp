#include "interchange/interchange_layer.h"

#include "fields/text_field_val.h"
#include "interchange/import_lookup_tables.h"

void InstallInterchangeLayer() { CTextFieldVal::s_pfnLookupImportText = &LookupImportText; }
