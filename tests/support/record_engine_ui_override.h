// Puts a test's own answers in place of the record engine's user interface
// (storage/record_engine_ui.h) for the holder's lifetime; what the test leaves unset
// goes to the one installed before (the stand-in when none was).
#pragma once

#include "storage/record_engine_ui.h"

#include <functional>

class CRecordEngineUiOverride : public CRecordEngineUi {
public:
    CRecordEngineUiOverride() : m_pPrevious(InstallRecordEngineUi(this)) {}
    ~CRecordEngineUiOverride() override { InstallRecordEngineUi(m_pPrevious); }
    CRecordEngineUiOverride(const CRecordEngineUiOverride&) = delete;
    CRecordEngineUiOverride& operator=(const CRecordEngineUiOverride&) = delete;

    std::function<BOOL(int nRecords)> askLengthySearch;
    std::function<void(const char* pszText)> reportDuplicates;
    std::function<void(const char* pszText)> reportDataCorruption;
    std::function<void(CReg& reg, DWORD nRecord, const char* pszText)> reportDamagedRecord;

    void BeginBusy() override { Previous().BeginBusy(); }
    void EndBusy() override { Previous().EndBusy(); }
    void BeginLongJob(const char* pszText) override { Previous().BeginLongJob(pszText); }
    void EndLongJob() override { Previous().EndLongJob(); }
    BOOL AskLengthySearch(int nRecords) override
    {
        return askLengthySearch ? askLengthySearch(nRecords) : Previous().AskLengthySearch(nRecords);
    }
    void ReportDuplicates(const char* pszText) override
    {
        reportDuplicates ? reportDuplicates(pszText) : Previous().ReportDuplicates(pszText);
    }
    void ReportDataCorruption(const char* pszText) override
    {
        reportDataCorruption ? reportDataCorruption(pszText) : Previous().ReportDataCorruption(pszText);
    }
    void ReportDamagedRecord(CReg& reg, DWORD nRecord, const char* pszText) override
    {
        reportDamagedRecord ? reportDamagedRecord(reg, nRecord, pszText)
                            : Previous().ReportDamagedRecord(reg, nRecord, pszText);
    }

private:
    CRecordEngineUi& Previous()
    {
        static CRecordEngineUi standIn;
        return m_pPrevious != nullptr ? *m_pPrevious : standIn;
    }

    CRecordEngineUi* m_pPrevious;
};
