#include "storage/reg.h"
#include "storage/reg_errors.h"

void CReg::NoteDamaged(DWORD nRecord, const char* pszText)
{
    // Marked before it is reported: whatever the report sets going reads the record
    // quietly, so one damaged record can never report itself again and again.
    if (!m_damaged.insert(nRecord).second)
        return;
    m_damageToShow.emplace_back(nRecord, CString(pszText != nullptr ? pszText : ""));
    ReportDamagedRecord(*this, nRecord, pszText);
}

std::vector<std::pair<DWORD, CString>> CReg::TakeDamageToShow()
{
    std::vector<std::pair<DWORD, CString>> taken;
    taken.swap(m_damageToShow);
    return taken;
}

void CReg::ForgetDamage(DWORD nRecord)
{
    m_damaged.erase(nRecord);
    std::erase_if(m_damageToShow,
                  [nRecord](const std::pair<DWORD, CString>& damage) { return damage.first == nRecord; });
}
