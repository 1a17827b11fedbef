// What the import tests share: a new database with the program's record types, the
// test format's dialog made for it, the message boxes answered by a script, and reading
// back what a run stored.
#pragma once

#include "document/collection_kinds.h"
#include "document/kn_doc.h"
#include "document/kn_doc_import_cmds.h"
#include "document/locate_database_dlg.h"
#include "fields/field_val.h"
#include "foundation/program_globals.h"
#include "interchange/import_ids.h"
#include "interchange/import_run.h"
#include "interchange/scripted_import_decisions.h"
#include "platform/gui/list_box.h"
#include "platform/gui/modal_answers.h"
#include "storage/reg_index.h"
#include "tests/document/doc_test_util.h"
#include "tests/import_engine/record_types_database.h"
#include "tests/interchange/import_test_format.h"
#include "tests/records/records_test_util.h"
#include "tests/support/modal_windows_guard.h"
#include "ui/radio_question_dlg.h"

#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ImportTest : public RecordsTest {
protected:
    void SetUp() override
    {
        CImportDlg::s_bLegalWarningShown = TRUE;
        // The program's titles, which split full contact names (its start-up fills them).
        if (g_aContactTitles.GetSize() == 0)
            FillContactTitles();
        m_pDoc = NewDatabase();
    }

    // The test format over the database, its window made.
    std::unique_ptr<CTestImportDlg> MakeImport(std::vector<TestPass> passes, int nRegister = 1)
    {
        auto pDlg = std::make_unique<CTestImportDlg>(*m_pDoc, std::move(passes), nRegister);
        pDlg->CreateWindowForTests();
        return pDlg;
    }

    CKnDoc& Doc() { return *m_pDoc; }
    CReg& Animals() { return m_pDoc->GetAnimals(); }
    CReg& Contacts() { return m_pDoc->GetContacts(); }

    // The record of that name in the register's "d-uniq" index (the first), or NO_RECORD.
    static DWORD FindByText(CReg& reg, EField nField, const char* pszText)
    {
        return FindRecordByText(reg, nField, pszText);
    }
    DWORD Animal(const char* pszName) { return FindByText(Animals(), a_str_name, pszName); }
    DWORD Contact(const char* pszSurname) { return FindByText(Contacts(), c_str_surname, pszSurname); }
    int AnimalCount() { return Animals().GetAllocationMap().GetCount(); }
    int ContactCount() { return Contacts().GetAllocationMap().GetCount(); }
    // The name of the animal a link of an animal points to ("" when not set).
    std::string LinkedName(DWORD nAnimal, EField nLink) { return LinkedRecordName(Animals(), nAnimal, nLink); }
    // Every record of the index in order is a record of the register, each once.
    static bool IndexIsSound(CReg& reg, const char* pszIndex)
    {
        const CRegIndex* pIndex = reg.FindIndexByName(pszIndex);
        if (pIndex == nullptr || pIndex->GetCount() != reg.GetAllocationMap().GetCount())
            return false;
        std::vector<DWORD> seen;
        for (int i = 0; i < pIndex->GetCount(); ++i) {
            const DWORD n = pIndex->GetEntNo(i);
            if (!reg.IsAllocated(n) || std::find(seen.begin(), seen.end(), n) != seen.end())
                return false;
            seen.push_back(n);
        }
        return true;
    }

    std::unique_ptr<CKnDoc> m_pDoc;
    // Checks for unexpected windows before the database above closes, as each test ends.
    CModalWindowsGuard m_modalWindows;
};

// A register's records as texts of their fields (links as the linked record's name),
// keyed by the record's name.
inline std::map<std::string, std::map<int, std::string>> RecordTexts(CReg& reg, EField nNameField,
                                                                     const std::vector<EField>& fields)
{
    std::map<std::string, std::map<int, std::string>> texts;
    const CRegMap& map = reg.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1)) {
        CEnt* pEnt = reg.GetEnt(n);
        std::map<int, std::string>& values = texts[pEnt->GetFieldText(nNameField).GetString()];
        for (EField nField : fields) {
            CReg* pLinked = reg.GetLinkedRegister(nField);
            if (pLinked != nullptr) {
                const DWORD nTarget = pEnt->GetRefField(nField);
                const EField nTargetName = pLinked == &reg ? nNameField : c_str_surname;
                values[int(nField)] =
                    nTarget < NO_RECORD ? pLinked->GetEnt(nTarget)->GetFieldText(nTargetName).GetString() : "";
            } else {
                const CFieldVal* pValue = pEnt->GetFieldVal(nField);
                values[int(nField)] = pValue != nullptr ? pValue->GetCanonicalText().GetString() : "";
            }
        }
    }
    return texts;
}

// The bytes of a file ("" when it cannot be read).
inline std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Takes back what InstallInterchangeLayer installed for the import commands, so that the
// next test finds the program without its imports.
inline void UninstallImportHooks()
{
    InstallDocumentInterchangeLayer(nullptr);
    CCollectionKinds::SetRegCreator(REG_COLLECTION_IMPORT_LAYOUTS, nullptr);
}

// The texts of a list box of a dialog, in order.
inline std::vector<std::string> DialogListTexts(CWnd& dialog, int nId)
{
    std::vector<std::string> texts;
    auto* pList = static_cast<CListBox*>(dialog.GetDlgItem(nId));
    for (int i = 0; pList != nullptr && i < pList->GetCount(); ++i) {
        CString strText;
        pList->GetText(i, strText);
        texts.push_back(strText.GetString());
    }
    return texts;
}

// A row of an animal: name, sex and status, sire and dam names.
inline TestRow AnimalRow(const char* pszName, const char* pszSex = "", const char* pszSire = "",
                         const char* pszDam = "")
{
    TestRow row;
    row.cells.push_back(Cell(a_str_name, pszName));
    if (*pszSex != '\0')
        row.cells.push_back(Cell(x_sexandstatus, pszSex));
    if (*pszSire != '\0')
        row.cells.push_back(LinkCell(a_refanimal_father, a_str_name, pszSire));
    if (*pszDam != '\0')
        row.cells.push_back(LinkCell(a_refanimal_mother, a_str_name, pszDam));
    return row;
}

inline TestPass AnimalPass(std::vector<TestRow> rows) { return TestPass{1, std::move(rows)}; }

// Imports the animal rows into the database in automatic mode, with no questions.
inline void RunAnimalRows(CKnDoc& doc, const std::vector<TestRow>& rows)
{
    CTestRowsSource source({AnimalPass(rows)});
    CScriptedImportDecisions decisions;
    CImportOptions options;
    CImportRun run(&doc, &source, &decisions);
    source.m_pRun = &run;
    run.m_pOptions = &options;
    run.m_nRegisterIndex = 1;
    run.m_bAutomatic = TRUE;
    run.Run(nullptr);
}

// Contact cells: title, forenames, surname (an empty text is a column left empty) and
// phone; nullptr leaves the column out.
inline TestRow ContactRow(const char* pszTitle, const char* pszForenames, const char* pszSurname,
                          const char* pszPhone = nullptr)
{
    TestRow row;
    row.nRegister = 0;
    const std::pair<EField, const char*> cells[] = {{c_str_title, pszTitle},
                                                    {c_str_forename, pszForenames},
                                                    {c_str_surname, pszSurname},
                                                    {c_strtel_phone, pszPhone}};
    for (const auto& [nField, pszText] : cells)
        if (pszText != nullptr)
            row.cells.push_back(Cell(nField, pszText));
    return row;
}


// Answers the next "Importing Clash" with a choice (2 to 6) and OK.
inline void AnswerClash(int nChoice, bool bSameForAll = false)
{
    AfxPushModalAnswer("Importing Clash", [=](CWnd* pDlg) {
        pDlg->CheckRadioButton(IDC_IMPORT_CLASH_FIRST, IDC_IMPORT_CLASH_LAST,
                               IDC_IMPORT_CLASH_FIRST + UINT(nChoice - IMPORT_RESOLVE_MERGE_IMPORTED));
        pDlg->CheckDlgButton(IDC_IMPORT_CLASH_SAME_FOR_ALL, bSameForAll ? 1 : 0);
        pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
}

inline void AnswerSelection(bool bOk)
{
    AfxPushModalAnswer("Resolve Ambiguity", [=](CWnd* pDlg) {
        pDlg->SendDlgItemMessage(bOk ? IDOK : IDCANCEL, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
}

// The text of a dialog's item, and whether the item is enabled.
inline std::string DialogItemText(CWnd& dialog, int nId)
{
    CString strText;
    dialog.GetDlgItemText(nId, strText);
    return strText.GetString();
}
inline bool IsDialogItemEnabled(CWnd& dialog, int nId)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog.GetSafeHwnd(), nId)) != 0;
}

class PassTest : public ImportTest {
protected:
    void TearDown() override
    {
        m_pPass.reset();
        if (m_pDoc != nullptr && Doc().IsInTransaction())
            Doc().EndTransaction(FALSE);
        m_pDlg.reset();
        ImportTest::TearDown();
    }
    // A pass over the rows inside a change period, as the run opens it, at its first
    // record.
    void Start(std::vector<TestRow> rows, int nRegister = 1, bool bPrompt = false, bool bAutomatic = false)
    {
        m_pPass.reset();
        m_pDlg = MakeImport({TestPass{nRegister, std::move(rows)}}, nRegister);
        m_pDlg->m_options.m_bPromptToResolveAmbiguities = bPrompt;
        m_pDlg->GetRun().m_bAutomatic = bAutomatic;
        Doc().BeginTransaction(1);
        m_pDlg->OpenSource(nullptr);
        m_pDlg->SelectPass(0);
        m_pPass = m_pDlg->MakePass(m_pDlg->GetRun());
        BOOL bError = FALSE;
        ASSERT_TRUE(m_pPass->ReadFirstRecord(bError));
        PassDlg().ShowCurrentRecord();
    }
    // The step on the current record; when it is done the next record is read.
    BOOL Step()
    {
        const BOOL bDone = m_pPass->ImportCurrentRecord();
        if (bDone) {
            m_pPass->ClearCurrentRecord();
            BOOL bError = FALSE;
            m_pPass->ReadNextRecord(bError);
        }
        return bDone;
    }
    // The pass ends completed: the queues are processed and the change committed.
    void Finish()
    {
        EXPECT_TRUE(m_pPass->ProcessQueues());
        m_pPass.reset();
        Doc().EndTransaction(TRUE);
    }
    std::string Text(CReg& reg, DWORD nRecord, EField nField)
    {
        return nRecord == NO_RECORD ? "<none>" : std::string(reg.GetEnt(nRecord)->GetFieldText(nField));
    }

    // The "Importing" dialog that shows the pass (the pass owns it).
    CImportingDlg& PassDlg() const { return *m_pDlg->m_pImportingDlg; }

    std::unique_ptr<CTestImportDlg> m_pDlg;
    std::unique_ptr<CImportPass> m_pPass;
};
