/*
 * Answers the questions of an import from queues filled beforehand, one for each kind. An override
 * that is given a question's text stores it and then calls Next, which takes the front answer of
 * the queue or the default it was passed. Warnings, notes, failures and run messages are only
 * collected. Answers must be queued before their question comes, since an empty queue falls back
 * at once.
 */
#include "interchange/scripted_import_decisions.h"

#include "fields/ent_config.h"
#include "foundation/message_answers.h"

#include <numeric>

namespace {

// A clash answer keeps "same for all" above the choice.
constexpr int kSameForAllBit = 0x100;

} // namespace

void CScriptedImportDecisions::AnswerClash(int nChoice, BOOL bSameForAll)
{
    // The flag shares one int with the choice, so a choice must stay below 0x100: choice 2 for all
    // is stored as 0x102, and ResolveClash splits it again.
    Answer(QUESTION_CLASH, nChoice | (bSameForAll ? kSameForAllBit : 0));
}

int CScriptedImportDecisions::AskedCount() const { return std::accumulate(m_asked.begin(), m_asked.end(), 0); }

int CScriptedImportDecisions::Next(EQuestion nQuestion, int nDefault)
{
    // Counted before the queue is looked at, so a question answered by default counts too.
    ++m_asked[size_t(nQuestion)];
    std::deque<int>& answers = m_answers[size_t(nQuestion)];
    if (answers.empty())
        return nDefault;
    const int nAnswer = answers.front();
    answers.pop_front();
    return nAnswer;
}

int CScriptedImportDecisions::ResolveAmbiguousRecord(const CString& strQuestion)
{
    m_questions.Add(strQuestion);
    return Next(QUESTION_AMBIGUOUS_RECORD, IDCANCEL);
}

int CScriptedImportDecisions::ResolveAmbiguousLink(const CString& strQuestion)
{
    m_questions.Add(strQuestion);
    return Next(QUESTION_AMBIGUOUS_LINK, IDCANCEL);
}

BOOL CScriptedImportDecisions::ResolveSameWayAgain(const CString& strQuestion)
{
    m_questions.Add(strQuestion);
    return Next(QUESTION_SAME_WAY_AGAIN, FALSE) != FALSE;
}

DWORD CScriptedImportDecisions::ChooseRecord(const CImportRecordChoice& choice)
{
    m_questions.Add(choice.strPrompt);
    const int nAnswer = Next(QUESTION_CHOOSE_RECORD, int(NO_RECORD));
    return nAnswer == CHOOSE_INITIAL_RECORD ? choice.nInitialRecord : DWORD(nAnswer);
}

BOOL CScriptedImportDecisions::ResolveClash(const CString& strPrompt, int& nChoice, BOOL& bSameForAll)
{
    m_questions.Add(strPrompt);
    const int nAnswer = Next(QUESTION_CLASH, -1);
    // A negative answer, such as the default, leaves both outputs untouched.
    if (nAnswer < 0)
        return FALSE;
    nChoice = nAnswer & ~kSameForAllBit;
    bSameForAll = (nAnswer & kSameForAllBit) != 0;
    return TRUE;
}

int CScriptedImportDecisions::ResolveDecodeError(const CString& strQuestion, BOOL bStepping)
{
    m_questions.Add(strQuestion);
    const int nAnswer = Next(QUESTION_DECODE_ERROR, IMPORT_DECODE_EXAMINE);
    // What the dialog does not offer while stepping cannot be chosen.
    if (bStepping && (nAnswer == IMPORT_DECODE_IGNORE_ONCE || nAnswer == IMPORT_DECODE_IGNORE_ALL))
        return IMPORT_DECODE_EXAMINE;
    return nAnswer;
}

BOOL CScriptedImportDecisions::DisplayImportedColumns() { return Next(QUESTION_IMPORTED_COLUMNS, TRUE) != FALSE; }

void CScriptedImportDecisions::Warn(const char*, const CString& strText) { m_warnings.Add(strText); }

void CScriptedImportDecisions::ReportFailure(const CException& exception)
{
    m_failures.Add(exception.GetMessageText());
}

void CScriptedImportDecisions::Inform(const char*, const CString& strText) { m_notes.Add(strText); }

void CScriptedImportDecisions::ShowRunMessages(CRegDocBase&, const CString& strCaption, const CStringArray& messages)
{
    // A later call replaces the caption, while the messages add up.
    m_strRunMessagesCaption = strCaption;
    m_runMessages.Append(messages);
}

void CScriptedImportDecisions::ShowImportProgress(LPCTSTR pszText, LPCTSTR, BOOL)
{
    m_progressSteps.Add(pszText != nullptr ? pszText : "");
}

BOOL CScriptedImportDecisions::ShowAddAllProgress(int, BOOL, BOOL)
{
    // Counted before the comparison, so reports are numbered from 1: with the cancel set at 3, the
    // first two calls return FALSE and the third TRUE.
    ++m_nAddAllReports;
    return m_nAddAllReports == m_nCancelAtAddAllReport;
}
