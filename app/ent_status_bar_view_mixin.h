// CEntStatusBarViewMixin: what a view of the record display knows of the record view's
// selection - the register, its current index and the selected record - handed over by
// the record view whenever its selection changes.
#pragma once

#include "platform/core/win_types.h"

class CReg;
class CRegIndex;

class CEntStatusBarViewMixin {
public:
    static constexpr DWORD NO_RECORD = 0x100000;

    CEntStatusBarViewMixin() = default;
    virtual ~CEntStatusBarViewMixin() = default;
    CEntStatusBarViewMixin(const CEntStatusBarViewMixin&) = delete;
    CEntStatusBarViewMixin& operator=(const CEntStatusBarViewMixin&) = delete;

    // The first call with a register attaches the view to it (its full update).
    void SetStatus(CReg* pRegister, CRegIndex* pIndex, DWORD nRecord);
    // A register, an index and a record the register holds that is not damaged.
    BOOL HasValidRecord() const;
    // The selected record is held but damaged: it is not shown.
    BOOL HasDamagedRecord() const;

    virtual void OnAttach() {}
    virtual void OnRecordChanged() {}

    CReg* m_pStatusRegister = nullptr;
    CRegIndex* m_pStatusIndex = nullptr;
    DWORD m_nStatusRecord = NO_RECORD;
};
