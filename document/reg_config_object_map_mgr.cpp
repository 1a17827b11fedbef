#include "document/reg_config_object_map_mgr.h"

#include "document/reg_doc.h"

IMPLEMENT_DYNAMIC(CRegConfigObjectMapMgr, CConfigObjectMapMgr)

void CRegConfigObjectMapMgr::SetModified(CObject*)
{
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag(TRUE);
}
