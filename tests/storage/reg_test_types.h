// A record type of the register tests: a field of every stored kind, a tokenised name,
// two links into its own register, and a register holding it.
#pragma once

#include "fields/ent_compare_data.h"
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_errors.h"
#include "tests/storage/archive_test_util.h"
#include "tests/support/record_engine_ui_override.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTestRecord : public CEnt {
    DECLARE_DYNCREATE(CTestRecord)
public:
    CEnt* Clone() const override
    {
        CTestRecord* pCopy = new CTestRecord;
        pCopy->SetConfig(GetConfig());
        pCopy->ResetValues();
        pCopy->CopyFrom(*this);
        return pCopy;
    }
    void SetUpRegister(CReg*) override {}
    CRegTransientState* CreateTransientState(CReg* pRegister) const override
    {
        return s_pfnCreateState != nullptr ? s_pfnCreateState(pRegister) : CEnt::CreateTransientState(pRegister);
    }
    // The transient state a test wants (the base one when not set).
    static CRegTransientState* (*s_pfnCreateState)(CReg* pRegister);
};

// Builds the dictionary: type byte 0x81; name (tokenised, required and unique) and user
// text 1; flags 1-5; birth date; time created; currency 1; father and mother linking
// into register 0; count 1; with bHistory the history field.
void BuildTestConfig(CEntConfig& config, BOOL bTokeniseName = TRUE, BOOL bHistory = FALSE);

// One register at position 0 over the test record type.
class CTestRegister {
public:
    explicit CTestRegister(BOOL bTokeniseName = TRUE, BOOL bHistory = FALSE);
    ~CTestRegister();

    // A new record with a name (and optional count), stored; answers its number.
    DWORD Add(const char* pszName, int nCount = 1000000000);
    // A record ("Sire", 12) packed in the first cluster, its packed bytes then
    // naming another record type: the first read of it must report the damage.
    DWORD AddDamagedRecord();
    CTestRecord* NewRecord() const;

    CEntConfig config;
    CReg reg;
    std::vector<CReg*> list;
};

// Generated records with every kind of field (names from a dozen words, notes, flags,
// dates, times, amounts, fathers, counts); clusters are packed as they fill.
void GenerateRecords(CTestRegister& t, int nRecords);

// Generated records whose links stand in their targets' back references, with an
// immediate "d-uniq" index by name, a deferred one by count and, when asked, a deferred
// one by name; each index is built.
void GenerateLinkedRecordsWithIndexes(CTestRegister& t, int nRecords, BOOL bByName);

// Replaces the stop box for the life of the object and records the texts shown.
class CCorruptionRecorder {
public:
    CCorruptionRecorder();
    // The texts of every report, of damaged data and of damaged records alike.
    static std::vector<std::string>& Texts();
    // The numbers of the damaged records reported, in order.
    static std::vector<DWORD>& DamagedRecords();

private:
    CRecordEngineUiOverride m_ui;
};
