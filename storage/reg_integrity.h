// CRegIntegrityCheck: the check and repair of a database's registers (the Repair
// Database command, and the repair the background index verification asks for). Five
// phases: damaged records, references and required fields, relinking, indexes, final
// adjustments; each runs over every register in order before the next, and again while
// a register removes records. Each repair is a line of the log ("E" and the text); the
// progress report (optional) shows each phase and its weight; nothing else is shown.
//
// A check works on one register's clusters, allocation map and indexes directly (it is
// a friend of CReg) and lives as long as its caller wants: one phase, or the whole run.
#pragma once

#include "platform/core/afx.h"

#include <vector>

class CProgressReport;
class CReg;

class CRegIntegrityCheck {
public:
    static constexpr int PHASE_COUNT = 5;
    // How often one phase of the check runs while registers keep removing records.
    static constexpr int MAX_PHASE_RUNS = 10;

    explicit CRegIntegrityCheck(CReg& reg);

    // The five phases over the registers in order, collecting one log line per repair. A
    // phase in which a register removed records runs again, at most MAX_PHASE_RUNS times;
    // a warning line says when it stopped there.
    static void RunCheckAndRepair(const std::vector<CReg*>& registers, CProgressReport* pProgress, CStringArray& log);

    // ---- the register's share of a phase
    // Shows the phase's text in the progress window (phases 0 damaged records,
    // 1 references, 2 relinking, 3 indexes, 4 final adjustments).
    void ReportIntegrityPhase(int nPhase, CProgressReport* pProgress) const;
    // Runs one phase of the check and repair over the register, appending a line to the
    // log for every repair. bGoOn becomes FALSE when the user cancelled the progress
    // window; bChanged TRUE when the phase deleted records whose numbers other records
    // may still name (the phase is then run again).
    void RunIntegrityPhase(int nPhase, CProgressReport* pProgress, BOOL& bGoOn, BOOL& bChanged, CStringArray& log);
    // The progress weight of the phases before nPhase and of all five.
    void GetPhaseWeights(int nPhase, int& nBefore, int& nTotal) const;

private:
    void CheckForDamagedRecords(CProgressReport* pProgress, CStringArray& log);
    // Clears links to records that do not exist and deletes records whose required
    // fields are empty; TRUE when it deleted records.
    BOOL CheckReferences(CProgressReport* pProgress, CStringArray& log);
    // Gives every record its back references again.
    void Relink(CProgressReport* pProgress);
    // Takes a record out during the check (its number released, its object deleted).
    void RemoveDuringCheck(DWORD nRecord);

    CReg& m_reg;
};
