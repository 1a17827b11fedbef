#include "document/document_hooks.h"

CDocumentHooks& GetDocumentHooks()
{
    static CDocumentHooks hooks;
    return hooks;
}

void ReloadStyleConfigs(CReg* pRegister)
{
    if (GetDocumentHooks().pfnReloadStyleConfigs != nullptr)
        GetDocumentHooks().pfnReloadStyleConfigs(pRegister);
}
