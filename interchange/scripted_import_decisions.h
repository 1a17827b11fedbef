// CScriptedImportDecisions: the decisions of an import run that nobody watches (a test,
// a benchmark, an unattended import). Each kind of question takes its answers in turn
// from a script; once the script has none left, a question is answered as a careful
// user would answer it unseen: nothing is merged or linked by guess (the record stops
// the run), a text that does not decode stops it too, and the imported fields get their
// columns. Every question, warning and note is kept, so that the caller can say what the
// run asked; progress is counted, and the run can be cancelled at a given report.
#pragma once

#include "interchange/import_decisions.h"

#include <array>
#include <deque>

class CScriptedImportDecisions : public CImportDecisions {
public:
    enum EQuestion : int {
        QUESTION_AMBIGUOUS_RECORD,
        QUESTION_AMBIGUOUS_LINK,
        QUESTION_SAME_WAY_AGAIN,
        QUESTION_CHOOSE_RECORD,
        QUESTION_CLASH,
        QUESTION_DECODE_ERROR,
        QUESTION_IMPORTED_COLUMNS,
        QUESTION_KINDS,
    };
    // A ChooseRecord answer: the record the choice selects first.
    static constexpr int CHOOSE_INITIAL_RECORD = -1;

    // The next answer to a kind of question: a message-box answer (IDYES ...), a record
    // number or CHOOSE_INITIAL_RECORD, a TRUE/FALSE, an EImportDecodeAnswer.
    void Answer(EQuestion nQuestion, int nAnswer) { m_answers[size_t(nQuestion)].push_back(nAnswer); }
    // The next clash answered with a choice (an EImportResolve) and "same for all".
    void AnswerClash(int nChoice, BOOL bSameForAll = FALSE);

    // Questions of a kind asked, and of every kind.
    int AskedCount(EQuestion nQuestion) const { return m_asked[size_t(nQuestion)]; }
    int AskedCount() const;

    int ResolveAmbiguousRecord(const CString& strQuestion) override;
    int ResolveAmbiguousLink(const CString& strQuestion) override;
    BOOL ResolveSameWayAgain(const CString& strQuestion) override;
    DWORD ChooseRecord(const CImportRecordChoice& choice) override;
    BOOL ResolveClash(const CString& strPrompt, int& nChoice, BOOL& bSameForAll) override;
    int ResolveDecodeError(const CString& strQuestion, BOOL bStepping) override;
    BOOL DisplayImportedColumns() override;
    void Warn(const char* pszPromptKey, const CString& strText) override;
    void Inform(const char* pszPromptKey, const CString& strText) override;
    void ReportFailure(const CException& exception) override;
    void ShowRunMessages(CRegDocBase& doc, const CString& strCaption, const CStringArray& messages) override;
    void ShowImportProgress(LPCTSTR pszText, LPCTSTR pszNote, BOOL bBar = FALSE) override;
    void CloseImportProgress() override {}
    CProgressReport* GetImportProgressReport() override { return nullptr; }
    BOOL ShowAddAllProgress(int nProcessed, BOOL bShowCount = TRUE, BOOL bPump = TRUE) override;
    void CloseAddAllProgress() override {}

    // The texts asked, warned and noted, in order.
    CStringArray m_questions;
    CStringArray m_warnings;
    CStringArray m_notes;
    // The failures that ended a pass, as their texts.
    CStringArray m_failures;
    // The run's errors and warnings as they were shown, with their caption.
    CStringArray m_runMessages;
    CString m_strRunMessagesCaption;
    // The long steps shown ("Linking", "Building record indexes").
    CStringArray m_progressSteps;
    // Reports of an automatic run's progress so far; the run is cancelled at this one
    // (0: never).
    int m_nAddAllReports = 0;
    int m_nCancelAtAddAllReport = 0;

private:
    // The next scripted answer of the kind, counted as asked; nDefault when none is left.
    int Next(EQuestion nQuestion, int nDefault);

    std::array<std::deque<int>, QUESTION_KINDS> m_answers;
    std::array<int, QUESTION_KINDS> m_asked{};
};
