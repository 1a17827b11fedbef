/*
 * Builds a register's form hierarchy on request through a replaceable creator function and keeps
 * it until reset.
 */
#include "storage/reg.h"

CHierarchy* (*CReg::s_pfnCreateFormHierarchy)(CReg* pReg) = nullptr;

void CReg::BuildFormHierarchy()
{
    // An empty hierarchy does not count as built, so the creator is tried again.
    if (m_pFormHierarchy != nullptr && !m_pFormHierarchy->m_nodes.empty())
        return;
    m_pFormHierarchy.reset(s_pfnCreateFormHierarchy != nullptr ? s_pfnCreateFormHierarchy(this) : nullptr);
    if (m_pFormHierarchy == nullptr)
        m_pFormHierarchy = std::make_unique<CHierarchy>();
}

CHierarchy* CReg::GetFormHierarchy()
{
    BuildFormHierarchy();
    return m_pFormHierarchy.get();
}

void CReg::ResetFormHierarchy() { m_pFormHierarchy.reset(); }
