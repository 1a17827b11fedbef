#include "document/document_hooks.h"

CDocumentHooks& GetDocumentHooks()
{
    static CDocumentHooks hooks;
    return hooks;
}
