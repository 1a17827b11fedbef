// CRecordScopeChoice: the choice, in a dialog's combo box, of the records an operation
// applies to: the selected record only, the records of the current index, or every
// record of the register.
#pragma once

#include "platform/core/afx.h"

class CComboBox;
class CEntScope;
class CReg;
class CRegIndex;

class CRecordScopeChoice {
public:
    enum : int {
        KIND_CURRENT_RECORD = 2,
        KIND_INDEX = 3,
        KIND_ALL_RECORDS = 4,
    };

    CRecordScopeChoice(CReg* pReg, const CRegIndex* pIndex, DWORD nCurrentRecord, BOOL bOfferCurrent = TRUE,
                       BOOL bShowCounts = TRUE, BOOL bSayAll = TRUE);

    // The choices' texts and kinds, in the order offered.
    void GetChoices(CStringArray& texts, CDWordArray& kinds) const;
    // Fills the combo box and selects the chosen kind (the first offered when the chosen
    // one is not offered); Read takes the selected entry's kind.
    void Fill(CComboBox* pBox);
    void Read(CComboBox* pBox);
    // The records of the chosen kind.
    void MakeScope(CEntScope& scope) const;

    CReg* m_pReg;
    const CRegIndex* m_pIndex;
    DWORD m_nCurrentRecord;
    BOOL m_bOfferCurrent;
    BOOL m_bShowCounts;
    BOOL m_bSayAll;
    int m_nKind;
};
