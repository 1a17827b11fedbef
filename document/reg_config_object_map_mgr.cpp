/*
 * Marks the database modified when a register's collection changes; without a register or its
 * document, nothing happens.
 */
#include "document/reg_config_object_map_mgr.h"

#include "storage/reg.h"
#include "storage/reg_doc_base.h"

IMPLEMENT_DYNAMIC(CRegConfigObjectMapMgr, CConfigObjectMapMgr)

void CRegConfigObjectMapMgr::SetModified(CObject*)
{
    if (m_pRegister != nullptr && m_pRegister->GetDocument() != nullptr)
        m_pRegister->GetDocument()->SetModifiedFlag(TRUE);
}
