// The sample kennel changed through the program's own windows (an animal's sheet, a new
// animal, a litter with its kids) with autosaves, saves and Save As in between, in
// several orders: after each sequence the database is saved and opened again, and every
// value of every record and every index reads back as it was before the save, with no
// damage reported on the way.
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "document/kn_doc_cmds.h"
#include "fields/field_ids.h"
#include "foundation/date_format.h"
#include "foundation/term_expansion.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/property_sheet.h"
#include "records/add_litter_dlg.h"
#include "records/animal_ancestors_page.h"
#include "records/animal_ent_pages.h"
#include "records/animal_parents.h"
#include "records/contact_ent_sheet.h"
#include "records/ents_dlg.h"
#include "tests/app/kennel_contents.h"
#include "tests/app/sample_kennel.h"
#include "tests/app/sheet_pages.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

CRegView* MainRecordView(CMainFrame* frame)
{
    CViewManager* manager = frame != nullptr ? frame->GetDocViewManager() : nullptr;
    return manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
}

CKnDoc* OpenDatabase(CMainFrame* frame) { return dynamic_cast<CKnDoc*>(frame->GetActiveDocument()); }

void Send(CMainFrame* frame, UINT id)
{
    frame->SendMessage(WM_COMMAND, id, 0);
    AfxPumpUntilIdle();
}

// The name and sex typed on the General page; parents (and their parents) picked on the
// Ancestors page, which stores the grandparents in the parents' own records. A parent the
// page's lists would not offer the animal (one of the wrong sex, a descendant) is not
// picked: the animal keeps the one it has.
void FillSheet(CWnd* sheet, const std::string& name, int sex, DWORD sire, DWORD dam, DWORD nRecord = NO_RECORD)
{
    if (sire != NO_RECORD) {
        // A new animal's sheet may have no Ancestors page: its parents are left out then.
        auto* ancestors = dynamic_cast<CAnimalEntAncestorsPage*>(SheetPage(sheet, "An&cestors"));
        CReg& animals = OpenDatabase(static_cast<CMainFrame*>(AfxGetMainWnd()))->GetAnimals();
        if (ancestors != nullptr) {
            if (CheckAnimalParent(animals, nRecord, sire, TRUE) == ANIMAL_PARENTS_OK)
                ancestors->m_ancestors[ANCESTOR_SIRE].SetRecord(sire);
            if (CheckAnimalParent(animals, nRecord, dam, FALSE) == ANIMAL_PARENTS_OK)
                ancestors->m_ancestors[ANCESTOR_DAM].SetRecord(dam);
            ancestors->m_ancestors[3].SetRecord((sire + 3) % 30);
            ancestors->m_ancestors[26].SetRecord((dam + 6) % 30);
        }
    }
    CWnd* general = SheetPage(sheet, "&General");
    EXPECT_NE(general, nullptr);
    if (general == nullptr)
        return;
    general->SetDlgItemText(IDC_ANIMAL_NAME, name.c_str());
    Press(general, IDC_ANIMAL_SEX + sex);
    // The breeder and owner moved among the sample's people, and a few texts changed.
    if (auto* page = dynamic_cast<CAnimalEntGeneralPage_Sx*>(general); page != nullptr && sire != NO_RECORD) {
        page->m_breeder.SetRecord((sire + dam) % 10);
        page->m_owner.SetRecord((sire * 3 + 1) % 10);
        general->SetDlgItemText(IDC_ANIMAL_REGNO, ("RN " + name).c_str());
        general->SetDlgItemText(IDC_ANIMAL_TATTOO, sex == 0 ? "" : "T 77");
        general->SetDlgItemText(IDC_ANIMAL_BREED, sex == 0 ? "Boer" : "Sahelian Dwarf");
    }
}

void UpdateAnimal(CMainFrame* frame, DWORD nRecord, const std::string& name, int sex, DWORD sire, DWORD dam)
{
    CRegView* view = MainRecordView(frame);
    ASSERT_NE(view, nullptr);
    view->SelectRecordInIndex(nRecord, nullptr);
    AfxPumpUntilIdle();
    ASSERT_EQ(view->GetCurrentRecordNo(), nRecord);
    AfxPushModalAnswer("Animal Details", [=](CWnd* sheet) {
        FillSheet(sheet, name, sex, sire, dam, nRecord);
        return PressOk(sheet);
    });
    Send(frame, ID_RECORD_UPDATE);
    CReg& animals = OpenDatabase(frame)->GetAnimals();
    EXPECT_STREQ(animals.GetFieldText(nRecord, a_str_name), name.c_str());
    EXPECT_EQ(animals.GetEnt(nRecord)->GetRefField(a_refcontact_owner), (sire * 3 + 1) % 10);
}

void AddAnimal(CMainFrame* frame, const std::string& name, int sex, DWORD sire, DWORD dam)
{
    CReg& animals = OpenDatabase(frame)->GetAnimals();
    const int nBefore = animals.GetAllocationMap().GetCount();
    AfxPushModalAnswer("New Animal", [=](CWnd* sheet) {
        FillSheet(sheet, name, sex, sire, dam);
        return PressOk(sheet);
    });
    Send(frame, ID_RECORD_ADD);
    EXPECT_EQ(animals.GetAllocationMap().GetCount(), nBefore + 1);
}

// The parent Add Litter would take for a litter: the record asked for, else the next one
// its lists offer (Add Litter refuses a father recorded as female, a mother as male).
DWORD LitterParent(CReg& animals, DWORD nRecord, BOOL bFather)
{
    for (DWORD n = nRecord; n < nRecord + 1000; ++n)
        if (animals.IsAllocated(n) && CheckAnimalParent(animals, NO_RECORD, n, bFather) == ANIMAL_PARENTS_OK)
            return n;
    return nRecord;
}

// A litter of two kids of the sire and dam, added from the litter's own list.
void AddLitter(CMainFrame* frame, DWORD sire, DWORD dam, const std::string& name)
{
    CReg& animals = OpenDatabase(frame)->GetAnimals();
    const int nBefore = animals.GetAllocationMap().GetCount();
    sire = LitterParent(animals, sire, TRUE);
    dam = LitterParent(animals, dam, FALSE);
    AfxPushModalAnswer(ExpandTermsText("Add ~Litter~"), [&](CWnd* pDlg) {
        auto* dialog = static_cast<CAddLitterDlg*>(pDlg);
        const CString format =
            g_strDataEntryDateFormat.IsEmpty() ? GetLocaleDateFormat(FALSE) : g_strDataEntryDateFormat;
        pDlg->SetDlgItemText(IDC_ADD_LITTER_DATE, FormatDate(CDate(2020, 5, 3), format));
        dialog->m_father.SetRecord(sire);
        dialog->m_mother.SetRecord(dam);
        AfxPushModalAnswer(ExpandTermsText("~Litter~ Mates"), [&](CWnd* pMates) {
            for (int k = 0; k < 2; ++k) {
                const std::string kid = name + " " + std::to_string(k);
                AfxPushModalAnswer("New Animal", [kid, k](CWnd* sheet) {
                    FillSheet(sheet, kid, k % 2, NO_RECORD, NO_RECORD);
                    return PressOk(sheet);
                });
                Press(pMates, IDC_ENTS_ADD);
            }
            return IDCANCEL;
        });
        Press(pDlg, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    Send(frame, ID_ANIMAL_ADD_LITTER);
    EXPECT_EQ(animals.GetAllocationMap().GetCount(), nBefore + 2);
}

// Two people added in the Breeders/Owners list, each through its own sheet.
void AddContacts(CMainFrame* frame, const std::string& name)
{
    CReg& contacts = OpenDatabase(frame)->GetContacts();
    const int nBefore = contacts.GetAllocationMap().GetCount();
    AfxPushModalAnswer("Breeders/Owners", [&](CWnd* pList) {
        for (int k = 0; k < 2; ++k) {
            const std::string surname = name + " " + std::to_string(k);
            AfxPushModalAnswer("New ", [surname](CWnd* sheet) {
                CWnd* general = SheetPage(sheet, "&General");
                EXPECT_NE(general, nullptr);
                if (general != nullptr) {
                    general->SetDlgItemText(IDC_CONTACT_TITLE, "Ms");
                    general->SetDlgItemText(IDC_CONTACT_FORENAMES, "Ada");
                    general->SetDlgItemText(IDC_CONTACT_SURNAME, surname.c_str());
                }
                return PressOk(sheet);
            });
            Press(pList, IDC_ENTS_ADD);
        }
        return IDCANCEL;
    });
    Send(frame, ID_ANIMAL_BREEDERS_OWNERS);
    EXPECT_EQ(contacts.GetAllocationMap().GetCount(), nBefore + 2);
}

enum class Step {
    Update,   // a few animals changed in their sheets: name, sex, parents, grandparents
    Add,      // a new animal with its parents
    Litter,   // a litter of two kids
    Contacts, // two new breeders or owners
    Autosave, // the autosave command, as the idle timer sends it
    Save,
    SaveAs, // Save As to a new name
    Reopen, // the file opened again without a save first
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

const Sequence kSequences[] = {
    {"the sample saved and reopened", {}},
    {"updates, autosave, more updates", {Step::Update, Step::Autosave, Step::Update}},
    {"autosave then save", {Step::Update, Step::Autosave, Step::Save, Step::Update}},
    {"save as then autosave", {Step::Update, Step::SaveAs, Step::Update, Step::Autosave}},
    {"reopened after an autosave without a save",
     {Step::Update, Step::Add, Step::Autosave, Step::Reopen, Step::Update}},
    {"litters and new animals between autosaves",
     {Step::Litter, Step::Autosave, Step::Add, Step::Update, Step::Autosave, Step::Litter, Step::Update}},
    {"everything twice",
     {Step::Update, Step::Add, Step::Litter, Step::Autosave, Step::Save, Step::Update, Step::Add, Step::Litter,
      Step::SaveAs, Step::Autosave, Step::Update}},
};

void Reopen(const std::string& path)
{
    AfxPushModalAnswer("To save the database at any point", IDOK);
    ASSERT_NE(StartedProgram().OpenDocumentFile(path.c_str()), nullptr);
    AfxPumpUntilIdle();
}

TEST(SaveSequences, EveryValueReadsBackAfterEachSequence)
{
    CorruptionsNoted corruptions;
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        NotedCorruptions().clear();
        CMainFrame* frame = OpenSampleKennel();
        ASSERT_NE(frame, nullptr);
        std::string path = SampleScratch("sample.gzk");
        std::remove(path.c_str());
        AfxPushFileDialogAnswer(path.c_str());
        Send(frame, ID_FILE_SAVE);
        Reopen(path);
        int nStep = 0;
        for (const Step step : sequence.steps) {
            const std::string tag = std::to_string(++nStep);
            switch (step) {
                case Step::Update:
                    for (DWORD n = DWORD(nStep % 3); n < 30; n += 4)
                        UpdateAnimal(frame, n, "Changed " + tag + " " + std::to_string(n), int(n + nStep) % 2,
                                     (n + 5 * nStep) % 30, (n + 7 * nStep + 1) % 30);
                    break;
                case Step::Add: AddAnimal(frame, "Newcomer " + tag, nStep % 2, DWORD(nStep), DWORD(nStep + 9)); break;
                case Step::Litter: AddLitter(frame, DWORD(nStep + 2), DWORD(nStep + 5), "Kid " + tag); break;
                case Step::Contacts: AddContacts(frame, "Person " + tag); break;
                case Step::Autosave: Send(frame, ID_FILE_AUTOSAVE); break;
                case Step::Save: Send(frame, ID_FILE_SAVE); break;
                case Step::SaveAs:
                    path = SampleScratch(("renamed" + tag + ".gzk").c_str());
                    AfxPushFileDialogAnswer(path.c_str());
                    Send(frame, ID_FILE_SAVE_AS);
                    break;
                case Step::Reopen: Reopen(path); break;
            }
            // The list as the user sees it after every step.
            frame->UpdateWindow();
            GrabPicture(*frame, "save_sequence_step");
            EXPECT_EQ(NotedCorruptions(), std::vector<std::string>()) << "step " << tag;
        }
        // The values straight from the packed records, as the lists read them: reading
        // them unpacks nothing, so that the save meets the records as the edits left them.
        const KennelContents before = ContentsOf(*OpenDatabase(frame), false);
        OpenDatabase(frame)->SetModifiedFlag(TRUE);
        Send(frame, ID_FILE_SAVE);
        EXPECT_FALSE(OpenDatabase(frame)->IsModified());
        EXPECT_EQ(Differences(before, ContentsOf(*OpenDatabase(frame), false)), "") << "after the save";
        Reopen(path);
        EXPECT_EQ(std::string(OpenDatabase(frame)->GetPathName()), path);
        EXPECT_EQ(Differences(before, ContentsOf(*OpenDatabase(frame), false)), "") << "reopened";
        // And every record whole.
        const KennelContents whole = ContentsOf(*OpenDatabase(frame));
        EXPECT_EQ(Differences(whole, ContentsOf(*OpenDatabase(frame))), "");
        EXPECT_EQ(NotedCorruptions(), std::vector<std::string>());
        OpenDatabase(frame)->SetModifiedFlag(FALSE);
    }
}

} // namespace

namespace {

// Whether the index holds each record once and in its order.
std::string IndexFaults(CReg& reg, const CRegIndex& index)
{
    std::set<DWORD> seen;
    for (int k = 0; k < index.GetCount(); ++k) {
        const DWORD n = index.GetEntNo(k);
        if (!seen.insert(n).second)
            return std::to_string(n) + " listed twice";
        if (k > 0 && index.GetSortOrder().Compare(*reg.GetEnt(index.GetEntNo(k - 1)), *reg.GetEnt(n), &reg) > 0)
            return std::to_string(n) + " out of order at " + std::to_string(k);
    }
    return "";
}

// The user renames an animal, turns to the Ancestors page (which takes the typed name
// into the record under edit) and makes its sire new with the New button: the new sire
// takes its place in the index of unique names by the other animals' stored names, and
// the index reads back the same from the saved file.
TEST(SaveSequences, ANewSireMadeInARenamedAnimalsSheetTakesItsPlaceInTheIndexOfNames)
{
    CorruptionsNoted corruptions;
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    // The background check of the indexes reports here instead of ending the program.
    void (*const pfnPreviousDuplicates)(const char*) = CRegIndex::s_pfnReportDuplicates;
    CRegIndex::s_pfnReportDuplicates = [](const char* pszText) { NotedCorruptions().emplace_back(pszText); };
    CReg& animals = OpenDatabase(frame)->GetAnimals();
    CRegIndex* pUnique = animals.FindIndexByName("d-uniq");
    ASSERT_NE(pUnique, nullptr);
    ASSERT_EQ(IndexFaults(animals, *pUnique), "");
    // The animal every search of the index compares with first, renamed to sort first.
    const DWORD nRenamed = pUnique->GetEntNo((pUnique->GetCount() - 1) / 2);
    CRegView* view = MainRecordView(frame);
    ASSERT_NE(view, nullptr);
    view->SelectRecordInIndex(nRenamed, nullptr);
    AfxPumpUntilIdle();
    ASSERT_EQ(view->GetCurrentRecordNo(), nRenamed);
    AfxPushModalAnswer("Animal Details", [](CWnd* sheet) {
        CWnd* general = SheetPage(sheet, "&General");
        EXPECT_NE(general, nullptr);
        if (general != nullptr)
            general->SetDlgItemText(IDC_ANIMAL_NAME, "Aaron's Choice");
        CWnd* ancestors = SheetPage(sheet, "An&cestors");
        EXPECT_NE(ancestors, nullptr);
        if (ancestors != nullptr) {
            AfxPushModalAnswer("New Animal", [](CWnd* newSheet) {
                CWnd* page = SheetPage(newSheet, "&General");
                EXPECT_NE(page, nullptr);
                if (page != nullptr)
                    page->SetDlgItemText(IDC_ANIMAL_NAME, "Abbot's Pride");
                return PressOk(newSheet);
            });
            Press(ancestors, IDC_ANCESTOR_FIRST + 4 * ANCESTOR_SIRE + 3);
        }
        return PressOk(sheet);
    });
    Send(frame, ID_RECORD_UPDATE);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    ASSERT_EQ(animals.GetAllocationMap().GetCount(), 31);
    EXPECT_STREQ(animals.GetFieldText(nRenamed, a_str_name), "Aaron's Choice");
    const DWORD nSire = animals.GetEnt(nRenamed)->GetRefField(a_refanimal_father);
    EXPECT_STREQ(animals.GetFieldText(nSire, a_str_name), "Abbot's Pride");
    EXPECT_EQ(IndexFaults(animals, *pUnique), "");
    EXPECT_EQ(pUnique->GetEntNo(0), nRenamed);
    EXPECT_EQ(pUnique->GetEntNo(1), nSire);
    GrabPicture(*frame, "new_sire_from_renamed_animal");

    const std::string path = SampleScratch("new_sire.gzk");
    AfxPushFileDialogAnswer(path.c_str());
    Send(frame, ID_FILE_SAVE);
    Reopen(path);
    CReg& reopened = OpenDatabase(frame)->GetAnimals();
    EXPECT_EQ(IndexFaults(reopened, *reopened.FindIndexByName("d-uniq")), "");
    EXPECT_EQ(NotedCorruptions(), std::vector<std::string>());
    OpenDatabase(frame)->SetModifiedFlag(FALSE);
    CRegIndex::s_pfnReportDuplicates = pfnPreviousDuplicates;
}

} // namespace
