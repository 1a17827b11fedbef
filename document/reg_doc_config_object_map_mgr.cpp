/*
 * Passes a change in one of the document's collections on to the document's modified flag; the
 * base resets no objects.
 */
#include "document/reg_doc_config_object_map_mgr.h"

#include "document/reg_doc.h"

IMPLEMENT_DYNAMIC(CRegDocConfigObjectMapMgr, CConfigObjectMapMgr)
IMPLEMENT_DYNAMIC(CKnDocConfigObjectMapMgr, CRegDocConfigObjectMapMgr)

void CRegDocConfigObjectMapMgr::ResetUnusableObjects(CStringArray&) {}

void CRegDocConfigObjectMapMgr::SetModified(CObject*)
{
    // Null until SetDocument is called.
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag(TRUE);
}
