/*
 * Supplies the texts for errors met while reading or changing registers, and routes reports of
 * damaged data. Numbered messages are handed to string registrars during static initialization, so
 * that code elsewhere can raise an error by its id alone. Corruption reports take one of two
 * paths, chosen at the moment of the call: to the innermost living catcher, or to the user
 * interface when there is none. The catchers form a chain through a pointer shared by the whole
 * file, which each one replaces when built and puts back when destroyed.
 */
#include "storage/reg_errors.h"

#include "platform/core/win_resource.h"
#include "storage/record_engine_ui.h"

// The extern declarations in the header give these constants external linkage; without that
// include a const pointer would be local to this file and its users would not link.
const char* const DATA_CORRUPTION_UNPACKING_ENTRY_INSUFFICIENT =
    "Data corruption error (unpacking entry - insufficient data)";
const char* const DATA_CORRUPTION_UNPACKING_ENTRY = "Data corruption error (unpacking entry)";
const char* const DATA_CORRUPTION_UNPACKING_FIELD = "Data corruption error (unpacking field)";
const char* const DATA_CORRUPTION_BACKREF_COUNT = "Data corruption error (determining backref count)";

// CReg::CommitEditedEnt picks between the two paging texts: PAGING_WRITE_HEADER gives the first,
// and every other outcome except PAGING_OK gives the second.
static AfxStringRegistrar s_messages[] = {
    {IDS_PAGING_WRITE_HEADER,
     "paging error[1]\n\nThe earlier versions of the changed records could not be written to a temporary file "
     "(is the temporary folder full?). The change cannot go on and is undone."},
    {IDS_PAGING_WRITE_BODY,
     "paging error[2]\n\nThe earlier versions of the changed records could not be written to a temporary file "
     "(is the temporary folder full?). The change cannot go on and is undone."},
    {IDS_ENTRY_NO_ARRAY_RANGE, "File requires Windows 95/NT version of application (entry no. array)"},
    {IDS_REG_MAP_TOO_LARGE, "File requires Windows 95/NT version of application (register allocation map)"},
    {IDS_INVALID_CLUSTER, "Corrupt file (invalid cluster)"},
    {IDS_INVALID_REGISTER_PARAMS, "Corrupt file (invalid register parameters)"},
    {IDS_INVALID_REG_MAP_PARAMS, "Corrupt file (invalid register allocation map parameters)"},
    {IDS_CLUSTER_EXPECTED, "Corrupt file (cluster expected)"},
    {IDS_ENTRY_COMPARE_DATA_EXPECTED, "Corrupt file (entry compare data expected)"},
    {IDS_ENTRY_MATCH_DATA_EXPECTED, "Corrupt file (entry match data expected)"},
    {IDS_ENTRY_NO_ARRAY_EXPECTED, "Corrupt file (entry no. array expected)"},
    {IDS_REGISTER_EXPECTED, "Corrupt file (register expected)"},
    {IDS_REG_INDEX_EXPECTED, "Corrupt file (register index expected)"},
    {IDS_REG_MAP_EXPECTED, "Corrupt file (register allocation map expected)"},
    {IDS_TRANSIENT_STATE_EXPECTED, "Corrupt file (reg. transient state expected)"},
    {IDS_UNSUPPORTED_CLUSTER, "Corrupt file (unsupported cluster format)"},
    {IDS_UNSUPPORTED_ENTRY_COMPARE_DATA, "Corrupt file (unsupported entry compare data format)"},
    {IDS_UNSUPPORTED_ENTRY_MATCH_DATA, "Corrupt file (unsupported entry match data format)"},
    {IDS_UNSUPPORTED_ENTRY_NO_ARRAY, "Corrupt file (unsupported entry no. array format)"},
    {IDS_UNSUPPORTED_REGISTER, "Corrupt file (unsupported register format)"},
    {IDS_UNSUPPORTED_REG_INDEX, "Corrupt file (unsupported register index format)"},
    {IDS_UNSUPPORTED_REG_MAP, "Corrupt file (unsupported register allocation map format)"},
    {IDS_UNSUPPORTED_TRANSIENT_STATE, "Corrupt file (unsupported reg. transient state format)"},
    {IDS_UNSUPPORTED_SAVED_SEARCH, "Corrupt file (unsupported saved search format)"},
    {IDS_REF_FIELD_MATCH_EXPECTED, "Corrupt file (reference field match data expected)"},
    {IDS_UNSUPPORTED_REF_FIELD_MATCH, "Corrupt file (unsupported reference field match data format)"},
    {IDS_REF_FIELD_COMPARE_EXPECTED, "Corrupt file (reference field comparison data expected)"},
    {IDS_UNSUPPORTED_REF_FIELD_COMPARE, "Corrupt file (unsupported reference field comparison data format)"},
    {IDS_DYNREF_FIELD_MATCH_EXPECTED, "Corrupt file (dynamic reference field match data expected)"},
    {IDS_UNSUPPORTED_DYNREF_FIELD_MATCH, "Corrupt file (unsupported dynamic reference field match data format)"},
    {IDS_DYNREF_FIELD_COMPARE_EXPECTED, "Corrupt file (dynamic reference field comparison data expected)"},
    {IDS_UNSUPPORTED_DYNREF_FIELD_COMPARE, "Corrupt file (unsupported dynamic reference field comparison data format)"},
    {IDS_INDEX_COLUMN_EXPECTED, "Corrupt file (index column definition expected)"},
    {IDS_UNSUPPORTED_INDEX_COLUMN, "Corrupt file (unsupported index column definition)"},
    {IDS_INDEX_COLUMN_CORRUPTED, "Corrupt file (index column definition corrupted)"},
};

namespace {

// Head of the chain of living catchers, null when there is none.
CDataCorruptionCatcher* s_pCatcher = nullptr;

} // namespace

void ReportDataCorruption(const char* pszText)
{
    // With a catcher in place this returns to the code that met the damage, which then runs on, so
    // the owner of the catcher has to ask HasCaught afterwards.
    if (s_pCatcher != nullptr)
        s_pCatcher->Catch(pszText);
    else
        GetRecordEngineUi().ReportDataCorruption(pszText);
}

// Does not consult the catcher: a damaged record goes to the user interface even while one lives,
// and leaves its HasCaught unchanged.
void ReportDamagedRecord(CReg& reg, DWORD nRecord, const char* pszText)
{
    GetRecordEngineUi().ReportDamagedRecord(reg, nRecord, pszText);
}

// The outer catcher is saved in the initializer, before the body overwrites the head of the chain.
CDataCorruptionCatcher::CDataCorruptionCatcher() : m_pOuter(s_pCatcher) { s_pCatcher = this; }

// Catchers must end in the reverse order of their creation, as local objects do, also when an
// exception unwinds them. With B built inside A, B's end makes A current again, but what B caught
// is not passed on to A.
CDataCorruptionCatcher::~CDataCorruptionCatcher() { s_pCatcher = m_pOuter; }

void CDataCorruptionCatcher::Catch(const char* pszText)
{
    // Later reports are dropped once a text is held. A null or empty text is replaced by a general
    // one, because HasCaught tells a catch by the string not being empty.
    if (m_strFirst.IsEmpty())
        m_strFirst = pszText != nullptr && *pszText != '\0' ? pszText : "Data corruption error";
}
