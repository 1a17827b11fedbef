// Message ids of the errors raised while reading a register and its parts (their
// texts are string resources), thrown as prompt exceptions with a detail code.
#pragma once

#include "platform/core/win_string.h"
#include "platform/core/win_types.h"

class CReg;

enum : UINT {
    IDS_ENTRY_NO_ARRAY_RANGE = 8000,
    IDS_REG_MAP_TOO_LARGE = 8001,
    IDS_INVALID_CLUSTER = 8007,
    IDS_INVALID_REGISTER_PARAMS = 8015,
    IDS_INVALID_REG_MAP_PARAMS = 8018,
    IDS_CLUSTER_EXPECTED = 8032,
    IDS_ENTRY_COMPARE_DATA_EXPECTED = 8039,
    IDS_ENTRY_MATCH_DATA_EXPECTED = 8040,
    IDS_ENTRY_NO_ARRAY_EXPECTED = 8041,
    IDS_REGISTER_EXPECTED = 8055,
    IDS_REG_INDEX_EXPECTED = 8058,
    IDS_REG_MAP_EXPECTED = 8060,
    IDS_TRANSIENT_STATE_EXPECTED = 8061,
    IDS_UNSUPPORTED_CLUSTER = 8073,
    IDS_UNSUPPORTED_ENTRY_COMPARE_DATA = 8082,
    IDS_UNSUPPORTED_ENTRY_MATCH_DATA = 8083,
    IDS_UNSUPPORTED_ENTRY_NO_ARRAY = 8084,
    IDS_UNSUPPORTED_REGISTER = 8098,
    IDS_UNSUPPORTED_REG_INDEX = 8101,
    IDS_UNSUPPORTED_REG_MAP = 8103,
    IDS_UNSUPPORTED_TRANSIENT_STATE = 8104,
    IDS_UNSUPPORTED_SAVED_SEARCH = 8105,
    // Ids of the texts that have no fixed number of their own, chosen clear of the
    // numbered ones.
    IDS_REF_FIELD_MATCH_EXPECTED = 8140,
    IDS_UNSUPPORTED_REF_FIELD_MATCH = 8141,
    IDS_REF_FIELD_COMPARE_EXPECTED = 8142,
    IDS_UNSUPPORTED_REF_FIELD_COMPARE = 8143,
    IDS_DYNREF_FIELD_MATCH_EXPECTED = 8144,
    IDS_UNSUPPORTED_DYNREF_FIELD_MATCH = 8145,
    IDS_DYNREF_FIELD_COMPARE_EXPECTED = 8146,
    IDS_UNSUPPORTED_DYNREF_FIELD_COMPARE = 8147,
    IDS_INDEX_COLUMN_EXPECTED = 8148,
    IDS_UNSUPPORTED_INDEX_COLUMN = 8149,
    IDS_INDEX_COLUMN_CORRUPTED = 8150,
    // A pre-change version could not be written to the paging file.
    IDS_PAGING_WRITE_HEADER = 8160,
    IDS_PAGING_WRITE_BODY = 8161,
};

// Texts shown in the stop box when packed data in memory turns out damaged.
extern const char* const DATA_CORRUPTION_UNPACKING_ENTRY_INSUFFICIENT;
extern const char* const DATA_CORRUPTION_UNPACKING_ENTRY;
extern const char* const DATA_CORRUPTION_UNPACKING_FIELD;
extern const char* const DATA_CORRUPTION_BACKREF_COUNT;

// Shows a data-corruption text in the stop box (which ends the program once it is
// closed), through the user interface installed above the engine (record_engine_ui.h);
// without it nothing is shown. A catcher (below) keeps it instead.
void ReportDataCorruption(const char* pszText);

// A record whose stored bytes failed to read, met for the first time (CReg::NoteDamaged):
// the record stays in the database, is read as far as it goes and is shown as damaged,
// and the user is told once and pointed to the check and repair. The documents layer
// installs the report at start-up; without it nothing is shown. It is called where the
// read happened (a paint, say) and must not open a window there.
void ReportDamagedRecord(CReg& reg, DWORD nRecord, const char* pszText);

// While one lives, corruption reports are kept instead of shown: a save that meets
// damaged data fails with the first report's text, the old file stays and the program
// goes on with the user's changes. Catchers nest; the innermost keeps the reports.
class CDataCorruptionCatcher {
public:
    CDataCorruptionCatcher();
    ~CDataCorruptionCatcher();
    CDataCorruptionCatcher(const CDataCorruptionCatcher&) = delete;
    CDataCorruptionCatcher& operator=(const CDataCorruptionCatcher&) = delete;

    BOOL HasCaught() const { return !m_strFirst.IsEmpty(); }
    // The text of the first report caught.
    const CString& GetFirstText() const { return m_strFirst; }

private:
    friend void ReportDataCorruption(const char* pszText);
    void Catch(const char* pszText);

    CDataCorruptionCatcher* m_pOuter;
    CString m_strFirst;
};
