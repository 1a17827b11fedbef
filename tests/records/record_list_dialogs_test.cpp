// Record list dialogs and adding a litter: "Breeders/Owners" with its buttons enabled by
// the selection and the focus where the user starts, deleting from the list; "Add
// Litter" with the selected animal preset by its sex and its three checks; the litter's
// own list over an index that lives as long as the dialog, whose new kids start with
// the litter's parents, date and the dam's owner.
#include "document/kn_doc.h"
#include "foundation/date_format.h"
#include "foundation/term_expansion.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/window_api.h"
#include "platform/gui/work_area.h"
#include "records/add_litter_dlg.h"
#include "records/animal_ent_litter_mates_dlg.h"
#include "records/animal_ent_pages.h"
#include "records/ents_dlg.h"
#include "records/kn_doc_record_cmds.h"
#include "records/litter_mates_index.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/records/records_test_util.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "tests/ui/column_texts_cut.h"
#include "ui/keyboard_letters.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the record dialogs through their real windows and checks what they show, refuse and
// store. A test that opens a window first pushes an answer keyed by a text, then opens the dialog
// by a command or DoModal; the answer's callback inspects and works the window while that modal
// call is still running. An answer must be pushed before the step that opens its window, because
// that step returns only once the window is done. Callbacks report through locals captured by
// reference, which are checked after the call. The document class declared here reports whatever
// record a test puts in its field as the active place, and the fixture below builds the family the
// tests share.
class CPlaceDoc : public CKnDoc {
public:
    // Fills in the place even when nothing is selected; the return value alone tells the caller
    // whether to use it. The register is fixed, so a test picks the active animal just by setting
    // m_nSelected.
    BOOL GetActivePlace(CRegDocHistoryElt& place) override
    {
        place.m_nRegister = 1;
        place.m_nRecord = m_nSelected;
        return m_nSelected != NO_RECORD;
    }
    DWORD m_nSelected = NO_RECORD;
};

// The birth date of the stored litter, and a whole one: year, month and day are all set, unlike
// the date in the last test.
const CDate kSpring(2020, 3, 1);

// Holds a family chosen so that both sexes and an animal with no sex given are at hand, plus one
// finished litter of two. It is rebuilt before every test, so deletions and updates in one test do
// not reach another.
class RecordListDialogs : public RecordsTest, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        pDoc = std::make_unique<CPlaceDoc>();
        FinishOpening(*pDoc);
        // The contact has to exist before the dam, whose owner link takes this record number.
        nOwner = AddContact(*pDoc, "Mrs", "Hester", "Quillfeather");
        nSire = AddAnimal(*pDoc, "Sire", 1);
        nDam = StoreNew(*pDoc, pDoc->GetAnimals(), [&](CEnt& ent) {
            ent.SetTextField(a_str_name, "Dam");
            ent.SetBOOLField(a_flag_male, FALSE);
            ent.SetRefField(a_refcontact_owner, nOwner);
        });
        // Added without a sex, so it can be preset neither as father nor as mother. It has no
        // owner either, which the test of a new kid's defaults relies on.
        nUnknown = AddAnimal(*pDoc, "Unknown");
        // Both kids share sire, dam and birth date, the three values a litter dialog is built
        // with. That is why a litter of these parents on kSpring counts 2.
        for (const char* pszName : {"Ash", "Birch"})
            StoreNew(*pDoc, pDoc->GetAnimals(), [&](CEnt& ent) {
                ent.SetTextField(a_str_name, pszName);
                ent.SetRefField(a_refanimal_father, nSire);
                ent.SetRefField(a_refanimal_mother, nDam);
                ent.SetDateField(a_date_birth, kSpring);
            });
        // Storing the records above counts as changes to the document; the flag is cleared so that
        // a test starts from an unmodified one.
        pDoc->SetModifiedFlag(FALSE);
    }
    static BOOL IsEnabled(CWnd* pDlg, int nId) { return ::IsWindowEnabled(::GetDlgItem(pDlg->GetSafeHwnd(), nId)); }
    // SendMessage returns only after the dialog has handled the click, including any message box
    // or dialog the click opens. Answers for those have to be pushed before this is called.
    static void Press(CWnd* pDlg, int nId) { pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0); }

    std::unique_ptr<CPlaceDoc> pDoc;
    DWORD nOwner = NO_RECORD, nSire = NO_RECORD, nDam = NO_RECORD, nUnknown = NO_RECORD;
};

TEST_F(RecordListDialogs, BreedersAndOwnersListsEveryContactWithItsButtons)
{
    // Together with the owner from SetUp this makes two contacts, so one is left to be selected
    // after the other is deleted.
    AddContact(*pDoc, "Mr", "Tobias", "Fenwright");
    BOOL bChecked = FALSE;
    AfxPushModalAnswer("Breeders/Owners", [&](CWnd* pDlg) {
        auto* pList = static_cast<CRegIndexColumnListWnd*>(
            CWnd::FromHandlePermanent(::GetDlgItem(pDlg->GetSafeHwnd(), IDC_ENTS_LIST)));
        // Compares pointers: the list has to show the table's own index, not another one with
        // equal content.
        EXPECT_EQ(pList->GetIndex(), pDoc->GetContacts().FindIndexByName("d-uniq"));
        EXPECT_EQ(pList->GetIndex()->GetCount(), 2);
        EXPECT_EQ(::GetFocus(), pList->GetSafeHwnd());
        const QImage picture = GrabPicture(*pDlg, "breeders_owners");
        EXPECT_FALSE(picture.isNull());
        // Deleting the selected contact asks first; the contact that takes its row is
        // chosen next.
        pList->SetCurSel(0);
        // Selecting from code is followed by an explicit notification and refresh, so the button
        // checks below read states worked out for row 0.
        pList->NotifyParent();
        static_cast<CMyDialog*>(pDlg)->RefreshControls();
        EXPECT_TRUE(IsEnabled(pDlg, IDC_ENTS_DELETE));
        EXPECT_TRUE(IsEnabled(pDlg, IDC_ENTS_UPDATE));
        // Read before the deletion, because afterwards this contact has moved up from row 1 to row
        // 0 and row 1 no longer exists.
        const DWORD nSecond = pList->GetRecordNoAt(1);
        AfxPushModalAnswer("permanently", IDYES);
        Press(pDlg, IDC_ENTS_DELETE);
        EXPECT_EQ(pList->GetIndex()->GetCount(), 1);
        // The index count shows only that the row has gone; the allocation map shows that the
        // record itself was given up in the table.
        EXPECT_EQ(pDoc->GetContacts().GetAllocationMap().GetCount(), 1);
        EXPECT_EQ(static_cast<CEntsDlg*>(pDlg)->GetSelectedRecord(), nSecond);
        static_cast<CMyDialog*>(pDlg)->RefreshControls();
        for (int nId : {IDC_ENTS_ADD, IDC_ENTS_DUPLICATE, IDC_ENTS_UPDATE, IDC_ENTS_DELETE})
            EXPECT_TRUE(IsEnabled(pDlg, nId)) << nId;
        // Set as the last step, so the check after the command fails if the dialog never opened or
        // the callback ended early.
        bChecked = TRUE;
        return IDCANCEL;
    });
    CKnDocContactsCmd command(pDoc.get(), ID_ANIMAL_BREEDERS_OWNERS, CMDKIND_PLAIN);
    command.DoIfEnabled();
    EXPECT_TRUE(bChecked);
}

TEST_F(RecordListDialogs, AnEmptyListStartsOnAdd)
{
    // A separate database is needed, since the fixture's document already holds a contact.
    auto pEmpty = NewDatabase();
    BOOL bChecked = FALSE;
    AfxPushModalAnswer("Breeders/Owners", [&](CWnd* pDlg) {
        // With no row to select, the focus goes to the button for adding, not to the list as in
        // the test above.
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(pDlg->GetSafeHwnd(), IDC_ENTS_ADD));
        for (int nId : {IDC_ENTS_DUPLICATE, IDC_ENTS_UPDATE, IDC_ENTS_DELETE})
            EXPECT_FALSE(IsEnabled(pDlg, nId)) << nId;
        bChecked = TRUE;
        return IDCANCEL;
    });
    CEntsWithUniqueIndexDlg dialog(IDD_BREEDERS_OWNERS, nullptr, &pEmpty->GetContacts());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(bChecked);
}

TEST_F(RecordListDialogs, AddLitterPresetsTheSelectedAnimalBySex)
{
    // One selected animal and the parents the dialog must then show. The dam gives {NO_RECORD,
    // nDam}, the sire gives {nSire, NO_RECORD}, and the animal without a sex leaves both empty.
    struct Case {
        DWORD nSelected;
        DWORD nFather;
        DWORD nMother;
    };
    const Case cases[] = {{nDam, NO_RECORD, nDam}, {nSire, nSire, NO_RECORD}, {nUnknown, NO_RECORD, NO_RECORD}};
    for (const Case& test : cases) {
        pDoc->m_nSelected = test.nSelected;
        DWORD nFather = 0, nMother = 0;
        AfxPushModalAnswer(ExpandTermsText("Add ~Litter~"), [&](CWnd* pDlg) {
            auto* pDialog = static_cast<CAddLitterDlg*>(pDlg);
            // The parents are copied out while the dialog is open, as its fields can be read only
            // inside this callback.
            nFather = pDialog->m_father.GetRecord();
            nMother = pDialog->m_mother.GetRecord();
            return IDCANCEL;
        });
        CKnDocAddLitterCmd command(pDoc.get(), ID_ANIMAL_ADD_LITTER, CMDKIND_PLAIN);
        command.DoIfEnabled();
        EXPECT_EQ(nFather, test.nFather);
        EXPECT_EQ(nMother, test.nMother);
        // Cancelling must leave no transaction open, or the next round of the loop would start
        // inside it.
        EXPECT_FALSE(pDoc->IsInTransaction());
    }
}

// With the dam selected the mother is preset and the father is empty. The first OK therefore stops
// at the missing date, the second at the father, the third at the mother once she is cleared, and
// the fourth goes on to the litter's list.
TEST_F(RecordListDialogs, AddLitterChecksTheDateTheFatherAndTheMotherInTurn)
{
    pDoc->m_nSelected = nDam;
    CStringArray warnings;
    BOOL bLitterShown = FALSE;
    AfxPushModalAnswer(ExpandTermsText("Add ~Litter~"), [&](CWnd* pDlg) {
        auto* pDialog = static_cast<CAddLitterDlg*>(pDlg);
        GrabPicture(*pDlg, "add_litter");
        // Pushes the answer for the expected box and only then presses OK, since the press does
        // not return until the box is answered. An entry is added only when the box opens, so
        // three entries at the end mean three boxes.
        const auto pressOk = [&](const char* pszExpected) {
            AfxPushModalAnswer(pszExpected, [&](CWnd* pBox) {
                CString strText;
                pBox->GetWindowText(strText);
                warnings.Add(pszExpected);
                return IDOK;
            });
            Press(pDlg, IDOK);
        };
        pressOk("date is required");
        // The date goes in as text through the control, as a user would type it, in the data entry
        // format if one is set and in the locale's short of that.
        pDlg->SetDlgItemText(IDC_ADD_LITTER_DATE,
                             FormatDate(kSpring, g_strDataEntryDateFormat.IsEmpty() ? GetLocaleDateFormat(FALSE)
                                                                                    : g_strDataEntryDateFormat));
        pressOk(ExpandTermsText("You must specify the ~father~."));
        pDialog->m_father.SetRecord(nSire);
        // The mother was preset from the selected dam, so she has to be removed for the third
        // check to be reached.
        pDialog->m_mother.Clear();
        pressOk(ExpandTermsText("You must specify the ~mother~."));
        pDialog->m_mother.SetRecord(nDam);
        AfxPushModalAnswer(ExpandTermsText("~Litter~ Mates"), [&](CWnd* pMates) {
            auto* pLitter = static_cast<CAnimalEntLitterMatesDlg*>(pMates);
            // The two are Ash and Birch, found by their parents and birth date; nothing was added
            // by this dialog.
            EXPECT_EQ(pLitter->m_pIndex->GetCount(), 2);
            // While the dialog is open its index can be found by name among the animals' indexes;
            // the same lookup after the command has to give null.
            EXPECT_NE(pDoc->GetAnimals().FindIndexByName(LITTER_MATES_INDEX_NAME), nullptr);
            CString strText;
            pMates->GetDlgItemText(IDC_LITTER_MATES_TEXT, strText);
            EXPECT_GE(strText.Find("Sire x Dam, "), 0) << strText.GetString();
            // A leftover placeholder would mean that the title was shown without its values filled
            // in.
            EXPECT_EQ(strText.Find("%s"), -1);
            GrabPicture(*pMates, "litter_mates");
            bLitterShown = TRUE;
            return IDCANCEL;
        });
        Press(pDlg, IDOK);
        // No result is forced from here: the dialog's own handling of OK decides when it closes.
        return AFX_MODAL_KEEP_OPEN;
    });
    CKnDocAddLitterCmd command(pDoc.get(), ID_ANIMAL_ADD_LITTER, CMDKIND_PLAIN);
    command.DoIfEnabled();
    EXPECT_EQ(warnings.GetSize(), 3);
    EXPECT_TRUE(bLitterShown);
    // The litter's index went with its dialog.
    EXPECT_EQ(pDoc->GetAnimals().FindIndexByName(LITTER_MATES_INDEX_NAME), nullptr);
    EXPECT_FALSE(pDoc->IsInTransaction());
}

// The litter's parents go through the records' parents operation: a father recorded as
// female or a mother recorded as male is refused on OK, the dialog kept open at that
// parent. A litter's animals are new, so a parent descended from the other (the dam's
// son as sire) is a breeder's choice, not a circle, and is taken.
TEST_F(RecordListDialogs, AddLitterRefusesAParentOfTheWrongSex)
{
    // A male whose parents are the fixture's sire and dam. He serves first as a mother of the
    // wrong sex and then as a sire mated to his own dam.
    const DWORD nSon = AddAnimal(*pDoc, "Son", 1, nSire, nDam);
    // Nothing is preset, so both parents are exactly what the test sets.
    pDoc->m_nSelected = NO_RECORD;
    std::vector<std::string> warnings;
    std::vector<int> focus;
    CString strLitter;
    AfxPushModalAnswer(ExpandTermsText("Add ~Litter~"), [&](CWnd* pDlg) {
        auto* pDialog = static_cast<CAddLitterDlg*>(pDlg);
        pDlg->SetDlgItemText(IDC_ADD_LITTER_DATE,
                             FormatDate(kSpring, g_strDataEntryDateFormat.IsEmpty() ? GetLocaleDateFormat(FALSE)
                                                                                    : g_strDataEntryDateFormat));
        const auto pressOk = [&](const CString& strExpected) {
            AfxPushModalAnswer(strExpected, [&](CWnd* pBox) {
                CString strText;
                pBox->GetWindowText(strText);
                warnings.emplace_back(strExpected.GetString());
                return IDOK;
            });
            Press(pDlg, IDOK);
            // Read after the box has closed, so it tells which control the refused OK left the
            // user at.
            focus.push_back(::GetDlgCtrlID(::GetFocus()));
        };
        // The dam stands in both fields but is wrong only as father, so the refusal has to name
        // the father.
        pDialog->m_father.SetRecord(nDam);
        pDialog->m_mother.SetRecord(nDam);
        pressOk(ExpandTermsText("The ~father~ chosen is recorded as female."));
        GrabPicture(*pDlg, "add_litter_female_father");
        pDialog->m_father.SetRecord(nSire);
        // The sire is now right and the son is the male mother, so the check passes the father and
        // stops at the mother.
        pDialog->m_mother.SetRecord(nSon);
        pressOk(ExpandTermsText("The ~mother~ chosen is recorded as male."));
        pDialog->m_father.SetRecord(nSon);
        pDialog->m_mother.SetRecord(nDam);
        AfxPushModalAnswer(ExpandTermsText("~Litter~ Mates"), [&](CWnd* pMates) {
            pMates->GetDlgItemText(IDC_LITTER_MATES_TEXT, strLitter);
            return IDCANCEL;
        });
        Press(pDlg, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    CKnDocAddLitterCmd command(pDoc.get(), ID_ANIMAL_ADD_LITTER, CMDKIND_PLAIN);
    command.DoIfEnabled();
    const std::vector<std::string> expected = {
        ExpandTermsText("The ~father~ chosen is recorded as female.").GetString(),
        ExpandTermsText("The ~mother~ chosen is recorded as male.").GetString()};
    EXPECT_EQ(expected, warnings);
    // Stops the test here if an entry is missing, because the lines below index the vector and
    // would read past its end.
    ASSERT_EQ(2u, focus.size());
    EXPECT_EQ(focus[0], IDC_ADD_LITTER_FATHER);
    EXPECT_EQ(focus[1], IDC_ADD_LITTER_MOTHER);
    EXPECT_GE(strLitter.Find("Son x Dam, "), 0) << strLitter.GetString();
    EXPECT_FALSE(pDoc->IsInTransaction());
}

// A kid added to a litter whose sire was since recorded as female gets neither parent
// from the litter, and the user is told why.
TEST_F(RecordListDialogs, ANewKidTakesNoParentsTheParentsOperationRefuses)
{
    // The dialog is built while the sire is still male and his sex is changed afterwards. The
    // refusal must therefore come from a check made when the defaults are asked for, not from one
    // made at construction.
    CAnimalEntLitterMatesDlg dialog(&pDoc->GetAnimals(), nSire, nDam, kSpring);
    Update(*pDoc, pDoc->GetAnimals(), nSire, [](CEnt& ent) { ent.SetBOOLField(a_flag_male, FALSE); });
    BOOL bTold = FALSE;
    AfxPushModalAnswer(ExpandTermsText("The ~father~ chosen is recorded as female."), [&](CWnd*) {
        bTold = TRUE;
        return IDOK;
    });
    CFieldValArray presets;
    // Called without showing the dialog; the message box it opens is taken by the answer pushed
    // above.
    dialog.GetNewRecordDefaults(presets);
    EXPECT_TRUE(bTold);
    // The clone of the prototype is a blank animal owned by this test. Loading the presets into it
    // shows which fields a new kid would start with, without storing a record.
    auto pKid = std::unique_ptr<CEnt>(pDoc->GetAnimals().GetPrototype()->Clone());
    pKid->LoadFromAdapter(presets);
    EXPECT_TRUE(pKid->IsFieldMissing(a_refanimal_father));
    // The mother is fit, yet she is dropped too: the parents are taken as a pair or not at all.
    // The date and the dam's owner below do not depend on that and still arrive.
    EXPECT_TRUE(pKid->IsFieldMissing(a_refanimal_mother));
    EXPECT_EQ(pKid->GetDateField(a_date_birth), kSpring);
    EXPECT_EQ(pKid->GetRefField(a_refcontact_owner), nOwner);
}

TEST_F(RecordListDialogs, ANewKidStartsWithTheLittersValuesAndTheDamsOwner)
{
    CAnimalEntLitterMatesDlg dialog(&pDoc->GetAnimals(), nSire, nDam, kSpring);
    CFieldValArray presets;
    dialog.GetNewRecordDefaults(presets);
    auto pKid = std::unique_ptr<CEnt>(pDoc->GetAnimals().GetPrototype()->Clone());
    pKid->LoadFromAdapter(presets);
    EXPECT_EQ(pKid->GetDateField(a_date_birth), kSpring);
    EXPECT_EQ(pKid->GetRefField(a_refanimal_father), nSire);
    EXPECT_EQ(pKid->GetRefField(a_refanimal_mother), nDam);
    // The dam has only an owner recorded, and that one contact becomes both breeder and owner of
    // the kid.
    EXPECT_EQ(pKid->GetRefField(a_refcontact_breeder), nOwner);
    EXPECT_EQ(pKid->GetRefField(a_refcontact_owner), nOwner);

    // A dam without an owner leaves both links unset.
    CAnimalEntLitterMatesDlg other(&pDoc->GetAnimals(), nSire, nUnknown, kSpring);
    CFieldValArray otherPresets;
    other.GetNewRecordDefaults(otherPresets);
    // Of the five values checked above, the breeder and owner links fall away, leaving the date,
    // the father and the mother.
    EXPECT_EQ(otherPresets.GetSize(), 3);
}

// A litter of parents with long names, before any of its animals is added: the window
// widens until its title shows whole on its line, the list below widening with it and the
// buttons staying clear at their right.
TEST_F(RecordListDialogs, ALongLitterTitleShowsWhole)
{
    // A fixed work area gives the window known room to widen in, so the result does not depend on
    // the screen the test runs on.
    RECT desktop = {0, 0, 1600, 1000};
    ::SystemParametersInfo(SPI_SETWORKAREA, 0, &desktop, 0);
    // Used as a scope guard, not as an owner: the pointer only has to be non-null for the deleter
    // to run, and the deleter resets the work area however the test ends.
    const std::unique_ptr<void, void (*)(void*)> screenAgain(
        &desktop, [](void*) { ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0); });
    const DWORD nLongSire = AddAnimal(*pDoc, "Champion Larkspur Bracken Of The Western Hills", 1);
    const DWORD nLongDam = AddAnimal(*pDoc, "Grand Champion Thornbury Mallow Of Eastern Vale", 0);
    BOOL bChecked = FALSE;
    AfxPushModalAnswer(ExpandTermsText("~Litter~ Mates"), [&](CWnd* pDlg) {
        CWnd* pText = pDlg->GetDlgItem(IDC_LITTER_MATES_TEXT);
        CWnd* pList = pDlg->GetDlgItem(IDC_ENTS_LIST);
        CWnd* pAdd = pDlg->GetDlgItem(IDC_ENTS_ADD);
        EXPECT_TRUE(pText != nullptr && pList != nullptr && pAdd != nullptr);
        // ASSERT macros return void and cannot be used in a callback that returns a value, so a
        // missing control is handled by leaving early. bChecked then stays FALSE and the test
        // fails instead of using a null pointer.
        if (pText == nullptr || pList == nullptr || pAdd == nullptr)
            return IDCANCEL;
        CString strTitle;
        pText->GetWindowText(strTitle);
        EXPECT_GE(strTitle.Find("Western Hills x Grand Champion"), 0) << strTitle.GetString();
        int nTitleWidth = 0;
        {
            // The title is measured in the control's own font. The former font is selected back
            // before the device context goes out of scope, as the control's font does not belong
            // to it.
            CClientDC dc(pText);
            CFont* pOld = dc.SelectObject(pText->GetFont());
            nTitleWidth = dc.GetTextExtent(TextAsShown(strTitle)).cx;
            dc.SelectObject(pOld);
        }
        // Turns screen positions into the dialog's client coordinates, so that the controls can be
        // compared with each other and looked up in the picture.
        const auto placeOf = [pDlg](CWnd* pControl) {
            CRect rect;
            pControl->GetWindowRect(&rect);
            pDlg->ScreenToClient(&rect);
            return rect;
        };
        const CRect text = placeOf(pText), list = placeOf(pList), add = placeOf(pAdd);
        EXPECT_GE(text.Width(), nTitleWidth) << "the title on one line";
        EXPECT_EQ(text.right, list.right) << "the list as wide as its title";
        EXPECT_LT(list.right, add.left) << "the buttons clear of the list";
        CRect window;
        pDlg->GetWindowRect(&window);
        // However long the title, widening must not push the window out of the work area at either
        // side.
        EXPECT_GE(window.left, desktop.left);
        EXPECT_LE(window.right, desktop.right);
        // The title's last character is drawn where the text ends.
        const QImage picture = GrabPicture(*pDlg, "litter_mates_long_title");
        EXPECT_FALSE(picture.isNull());
        int nRightmostInk = -1;
        const QRect band(text.left, text.top, text.Width(), text.Height());
        // The commonest colour in the title's band is taken as its background; pixels that differ
        // from it count as ink.
        const QRgb background = CommonColour(picture, band);
        // Scans one-pixel columns from the right and stops at the first with ink. If the band is
        // blank the value stays -1 and the check below fails.
        for (int x = band.right(); x >= band.left() && nRightmostInk < 0; --x)
            if (InkPixels(picture, QRect(x, band.top(), 1, band.height()), background) > 0)
                nRightmostInk = x;
        // Allows eight pixels of slack at the end. With the text starting at 12 and a title 600
        // wide, ink has to reach at least x = 604; a title cut short or wrapped would end sooner.
        EXPECT_GE(nRightmostInk, text.left + nTitleWidth - 8);
        bChecked = TRUE;
        return IDCANCEL;
    });
    CAnimalEntLitterMatesDlg dialog(&pDoc->GetAnimals(), nLongSire, nLongDam, CDate(2021, 6, 12));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(bChecked);
}

// The litter's list shows first, and whole, what was just typed for each of its animals
// (name, sex, sire and dam); its title names the young as the terminology does, whatever
// the kind of animal, and has the letter that leads to the list.
TEST_F(RecordListDialogs, TheLittersListShowsItsUsualColumnsWholeAndNamesItsYoungByTheTerms)
{
    RECT desktop = {0, 0, 1600, 1000};
    ::SystemParametersInfo(SPI_SETWORKAREA, 0, &desktop, 0);
    const std::unique_ptr<void, void (*)(void*)> screenAgain(
        &desktop, [](void*) { ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0); });
    const int nOwn = LITTER_MATES_OWN_COLUMNS;
    std::vector<std::string> headings;
    // The -1 stays if the callback never runs and 0 if there are no columns. The check that
    // nNeeded is above 0 catches both, where comparing it with nShown alone would let them pass.
    int nNeeded = -1, nShown = 0;
    CString strTitle;
    AfxPushModalAnswer(ExpandTermsText("~Litter~ Mates"), [&](CWnd* pDlg) {
        // Lets waiting window messages be handled first, so the widths are read after the layout
        // has settled.
        PumpEventsFor(50);
        pDlg->GetDlgItemText(IDC_LITTER_MATES_TEXT, strTitle);
        auto* pLitter = static_cast<CAnimalEntLitterMatesDlg*>(pDlg);
        CRect client;
        pLitter->m_list.GetClientRect(&client);
        nShown = client.Width();
        nNeeded = 0;
        for (int j = 0; j < nOwn && j < int(pLitter->m_list.m_aColumns.GetSize()); ++j) {
            const CColumnListWndElt& column = pLitter->m_list.m_aColumns[j];
            // A column takes its text width plus both margins: margins of 4 and a width of 90 need
            // 98 pixels. The sum over the litter's own columns must fit the client width.
            nNeeded += column.m_cxLeftMargin + column.m_cx + column.m_cxRightMargin;
            headings.emplace_back(column.m_strTitle.GetString());
        }
        GrabPicture(*pDlg, "litter_mates_columns");
        return IDCANCEL;
    });
    CAnimalEntLitterMatesDlg dialog(&pDoc->GetAnimals(), nSire, nDam, kSpring);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_GT(nNeeded, 0);
    EXPECT_LE(nNeeded, nShown) << "the litter's own columns need no scrolling";
    EXPECT_EQ((std::vector<std::string>{"Name", "Sex", std::string(ExpandTermsText("~Father~")),
                                        std::string(ExpandTermsText("~Mother~"))}),
              headings);
    // The built-in term for the young, as a breeder's terminology leaves it.
    EXPECT_EQ(0, TextAsShown(strTitle).Find("Pups for 'Sire x Dam, ")) << strTitle.GetString();
    // The title's marked letter comes from the term for the young, here the first letter of
    // "Pups".
    EXPECT_EQ('P', MarkedLetter(strTitle));
}

// A new litter's list opens empty: each animal added brings its texts, and the window
// widens for them as they come, so that what was typed for it shows whole.
TEST_F(RecordListDialogs, TheLittersListWidensForTheAnimalsAddedToIt)
{
    RECT desktop = {0, 0, 1600, 1000};
    ::SystemParametersInfo(SPI_SETWORKAREA, 0, &desktop, 0);
    const std::unique_ptr<void, void (*)(void*)> screenAgain(
        &desktop, [](void*) { ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0); });
    // The names are long on purpose: a window sized for an empty list would not have to be wide
    // enough for them.
    const char* const kSire = "CH Larkspur Bracken Of Westerhill";
    const char* const kDam = "Larkspur Alder Of Thornbury Vale";
    const char* const kKid = "Larkspur Kestrel Of Westerhill";
    const DWORD nFather = AddAnimal(*pDoc, kSire, 1);
    const DWORD nMother = AddAnimal(*pDoc, kDam, 0);
    std::vector<std::string> cut;
    int nRows = -1;
    AfxPushModalAnswer(ExpandTermsText("~Litter~ Mates"), [&](CWnd* pDlg) {
        PumpEventsFor(50);
        // This answer is for the sheet that the Add button opens, so it is pushed while the
        // litter's list is open and before that button is pressed.
        AfxPushModalAnswer(ExpandTermsText("New ~Animal~"), [&](CWnd* pSheet) {
            auto* sheet = static_cast<CPropertySheet*>(pSheet);
            // The first page is made active before its controls are filled in, because
            // GetActivePage is what the next lines work on.
            sheet->SetActivePage(0);
            sheet->GetActivePage()->SetDlgItemText(IDC_ANIMAL_NAME, kKid);
            ::Press(sheet->GetActivePage(), IDC_ANIMAL_SEX);
            return PressOk(pSheet);
        });
        Press(pDlg, IDC_ENTS_ADD);
        // The sheet is closed by now; pumping again gives the window time to widen for the new row
        // before anything is measured.
        PumpEventsFor(50);
        auto* pLitter = static_cast<CAnimalEntLitterMatesDlg*>(pDlg);
        nRows = pLitter->m_list.GetItemCount();
        // The texts expected in the new row, in column order: name, sex, father, mother. The
        // parents come from the litter, as only the name and sex were entered.
        const CString own[] = {kKid, "", kSire, kDam};
        // Looks at the single row and gives an empty text for columns beyond the litter's own.
        // Findings marked as being about a title are left out, so only cell texts cut short are
        // collected.
        for (const std::string& text : ColumnTextsCut(pLitter->m_list, 1, [&](int, int nColumn) {
                 return nColumn < LITTER_MATES_OWN_COLUMNS ? own[nColumn] : CString();
             }))
            if (text.find(": ") != std::string::npos && text.find(": the title") == std::string::npos)
                cut.push_back(text);
        CRect client;
        pLitter->m_list.GetClientRect(&client);
        int nNeeded = 0;
        for (int j = 0; j < LITTER_MATES_OWN_COLUMNS; ++j) {
            const CColumnListWndElt& column = pLitter->m_list.m_aColumns[j];
            nNeeded += column.m_cxLeftMargin + column.m_cx + column.m_cxRightMargin;
        }
        EXPECT_LE(nNeeded, client.Width()) << "the litter's own columns need no scrolling";
        GrabPicture(*pDlg, "litter_mates_after_add");
        return IDCANCEL;
    });
    CAnimalEntLitterMatesDlg dialog(&pDoc->GetAnimals(), nFather, nMother, CDate(2024, 4, 2));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The one row is the kid just added; -1 would mean that the callback never got that far.
    EXPECT_EQ(1, nRows);
    // The message is built only when the check fails, so front() is called only on a vector that
    // has an entry.
    EXPECT_TRUE(cut.empty()) << cut.front();
}

TEST_F(RecordListDialogs, ALitterWithoutAWholeDateEndsAtOnce)
{
    // Day 0 leaves the date without a day. No answer is pushed, because the dialog has to end by
    // itself, with a result other than the IDCANCEL of a dialog the user closes.
    CAnimalEntLitterMatesDlg dialog(&pDoc->GetAnimals(), nSire, nDam, CDate(2020, 3, 0));
    EXPECT_EQ(dialog.DoModal(), 3);
}

} // namespace
