// The search-and-replace setting base of the field-value family.
#pragma once

#include "fields/field_ids.h"
#include "fields/field_kind.h"
#include "foundation/cloneable_object.h"
#include "foundation/currency_amount.h"
#include "foundation/date.h"
#include "foundation/time_of_day.h"

class CFieldVal;
class CReg;

// The settings record that a replace editor fills: the field, then one section per
// family, so that each family's entries survive switching between fields.
struct CFieldReplaceSettings {
    EField m_nField = field_none;

    struct CFindPart {
        int m_nMode = 2; // 0 the condition holds, 1 any value, 2 not set
        BOOL m_bClear = FALSE;
    };
    struct CCountSection : CFindPart {
        int m_nKind = 0;
        int m_nMatchNumber = 0;
        int m_nNewNumber = 0;
    } m_count;
    struct CTimeSection : CFindPart {
        int m_nKind = 0;
        CTimeOfDay m_matchTime;
        CTimeOfDay m_newTime;
    } m_time;
    struct CDateSection : CFindPart {
        int m_nKind = 0;
        CDate m_findDate;
        CDate m_newDate;
    } m_date;
    struct CCurrencySection : CFindPart {
        int m_nOperator = 0;
        CCurrencyAmount m_findAmount;
        CCurrencyAmount m_newAmount;
    } m_currency;
    struct CFlagSection : CFindPart {
        BOOL m_bFindSetting = FALSE;
        BOOL m_bNewSetting = FALSE;
    } m_flag;
    struct CTextSection : CFindPart {
        int m_nMatchFlags = 4;
        CString m_strMatch;
        BOOL m_bReplaceMatching = FALSE;
        CString m_strReplacement;
        BOOL m_bAllOccurrences = FALSE;
        CString m_strOverwrite;
    } m_text;
};

class CFieldReplaceData : public CCloneableObject {
    DECLARE_DYNAMIC(CFieldReplaceData)
public:
    CFieldReplaceData();
    explicit CFieldReplaceData(EField nField);
    ~CFieldReplaceData() override;

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    virtual void InitFromValue(const CFieldVal* pValue) = 0;
    virtual void GetSettings(CFieldReplaceSettings& settings) const;
    virtual void SetSettings(const CFieldReplaceSettings& settings);
    // The family, which picks the setting's editor in the documents layer.
    virtual EFieldKind GetKind() const;

    EField m_nField;
};
