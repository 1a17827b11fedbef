// The animal and contact sheets driven headless through the register's add and update:
// adding stamps the creation, an update without a change stores nothing, leaving the sex
// unset is asked about, the sheet flags fix what they name, every field of the General
// pages comes back as typed, the drop-down lists offer the names in use, and every page
// is kept as a picture with its text unclipped and its tab order as laid out.
#include "record_ui/record_commands.h"
#include "records/animal_ancestors_page.h"
#include "records/animal_ent_pages.h"
#include "records/animal_ent_sheet.h"
#include "records/contact_ent_sheet.h"
#include "records/ent_common_pages.h"

#include "foundation/date_format.h"
#include "foundation/locale_info.h"
#include "storage/reg_doc_base.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/records/records_test_util.h"
#include "tests/support/command_image_pixels.h"
#include "tests/support/hover_hint.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include "platform/gui/paint_dc.h"
#include "ui/keyboard_letters.h"
#include "ui/my_property_sheet.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cctype>
#include <ctime>
#include <memory>

namespace animal_sheet_test {

// An unchecked cast, valid because the callers pass the window that a scripted action receives for
// a property sheet.
CPropertySheet* AsSheet(CWnd* pWnd) { return static_cast<CPropertySheet*>(pWnd); }
// Activates page n and returns whichever page is active afterwards. A page may refuse to be left,
// as the sex question shows, and then this is the old page and not page n.
CWnd* Page(CWnd* pSheet, int n)
{
    AsSheet(pSheet)->SetActivePage(n);
    return AsSheet(pSheet)->GetActivePage();
}

// The local calendar date, for comparison with the creation and update stamps. tm_year counts from
// 1900 and tm_mon from 0, so 124 and 0 become January 2024.
CDate Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Reads the entries of the drop-down list in list order; the text in the edit part is not
// included.
std::vector<CString> ComboItems(CWnd* pPage, int nId)
{
    std::vector<CString> items;
    CComboBox* pCombo = static_cast<CComboBox*>(pPage->GetDlgItem(nId));
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        CString text;
        pCombo->GetLBText(i, text);
        items.push_back(text);
    }
    return items;
}

// Looks for a whole entry with the same case, so "Mr" is not found in a list that holds just
// "Mrs".
BOOL Contains(const std::vector<CString>& items, const char* pszText)
{
    return std::find(items.begin(), items.end(), CString(pszText)) != items.end();
}

// The ids of the controls Tab visits from the first one, once round.
std::vector<int> TabOrder(CWnd* pPage)
{
    std::vector<int> order;
    // Passing null asks for the first tab stop. If the page has none, the loop does not start and
    // the result is empty.
    CWnd* pFirst = pPage->GetNextDlgTabItem(nullptr);
    for (CWnd* pItem = pFirst; pItem != nullptr;) {
        order.push_back(pItem->GetDlgCtrlID());
        pItem = pPage->GetNextDlgTabItem(pItem);
        // The walk is a ring and ends on return to its first control. The limit of 200 ends it too
        // if the ring closes on a later control and the first is never met again.
        if (pItem == pFirst || order.size() > 200)
            break;
    }
    return order;
}

// The ids of the template's controls that take the focus with Tab, in template order:
// the first radio button of a group only.
std::vector<int> TemplateTabStops(CWnd* pPage)
{
    std::vector<int> order;
    // Child windows are walked in sibling order, which is the order in which the template created
    // them. Hidden and disabled controls are left out because Tab skips them as well, and
    // including them would make the comparison with TabOrder fail.
    for (CWnd* pChild = pPage->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT))
        if ((pChild->GetStyle() & WS_TABSTOP) && pChild->IsWindowVisible() && pChild->IsWindowEnabled())
            order.push_back(pChild->GetDlgCtrlID());
    return order;
}

// The page kept as a picture, with no label cut short and Tab going round as laid out.
void CheckPage(CWnd* pSheet, CWnd* pPage, const std::string& strName)
{
    // The picture is kept before the checks, so it is there to look at when one of them fails.
    KeepPicture(pSheet, strName);
    const std::vector<std::string> clipped = ClippedTexts(pPage);
    // Names just the first clipped text. The emptiness test in the message is needed because
    // front() must not be called on an empty vector.
    EXPECT_TRUE(clipped.empty()) << strName << ": " << (clipped.empty() ? "" : clipped.front());
    EXPECT_EQ(TemplateTabStops(pPage), TabOrder(pPage)) << strName;
}

// Drives the modal sheets without a user. A test first queues an action under the title of the
// window it expects, then makes the register call that opens it; the action runs while the sheet
// is open and its return value says how the sheet is to end. Results needed later are copied into
// locals of the test, because the sheet's controls are reachable only inside the action.
class AnimalSheet : public RecordsTest, protected CModalWindowsGuard {
protected:
    static void SetUpTestSuite()
    {
        // The base setup has to be called by hand, since this static function hides it. The date
        // formats are global, so the defaults are filled in just when no earlier suite has set
        // them; the birth date is typed and parsed with this format.
        RecordsTest::SetUpTestSuite();
        if (g_strDataEntryDateFormat.IsEmpty())
            SetDefaultDateFormats();
    }
    void SetUp() override
    {
        // Gives each test a new database holding one male animal, Blaze, so records and stamps
        // from one test cannot reach another.
        m_pDoc = NewDatabase();
        m_nBlaze = AddAnimal(*m_pDoc, "Blaze", 1);
    }
    CReg& animals() { return m_pDoc->GetAnimals(); }
    CReg& contacts() { return m_pDoc->GetContacts(); }
    // The register's add, the sheet worked by the action; the new record or NO_RECORD.
    DWORD AddThroughSheet(const std::function<int(CWnd*)>& action, DWORD dwFlags = 0)
    {
        // Must come before the register call: that call opens the sheet and does not return until
        // it has closed, so an action queued afterwards would be too late.
        AfxPushModalAnswer("New Animal", action);
        std::unique_ptr<CRegDocBatchUpdate> pBatch;
        // Keeps NO_RECORD unless the call writes a new record number, which is how callers tell a
        // stored animal from an abandoned one.
        DWORD nNew = NO_RECORD;
        NewEntFromTemplate(animals(), nullptr, nullptr, dwFlags, 0, pBatch, &nNew);
        return nNew;
    }
    // Works like AddThroughSheet on a record that exists, under the title "Animal Details". The
    // result tells whether something was stored, not whether OK was pressed: OK without a change
    // gives FALSE.
    BOOL UpdateThroughSheet(DWORD nRecord, const std::function<int(CWnd*)>& action, DWORD dwFlags = 0)
    {
        AfxPushModalAnswer("Animal Details", action);
        std::unique_ptr<CRegDocBatchUpdate> pBatch;
        return ShowRecordDetails(animals(), nRecord, dwFlags, 0, pBatch);
    }
    CEnt* Stored(CReg& reg, DWORD nRecord) { return reg.GetEnt(nRecord); }

    std::unique_ptr<CKnDoc> m_pDoc;
    DWORD m_nBlaze = NO_RECORD;
};

// Types a name, picks male and presses OK, then reads the stored record. The creation date is
// compared with today, while the creation time is only required to be present because its exact
// value cannot be foretold. The update date has to stay empty on a new record.
TEST_F(AnimalSheet, AddingAnAnimalStoresItWithItsCreationStamped)
{
    const DWORD nNew = AddThroughSheet([&](CWnd* pSheet) {
        CWnd* pGeneral = Page(pSheet, 0);
        pGeneral->SetDlgItemText(IDC_ANIMAL_NAME, "Dancer");
        // The sex radio buttons have consecutive ids: the base id is female and base + 1 is male.
        Press(pGeneral, IDC_ANIMAL_SEX + 1);
        return PressOk(pSheet);
    });
    // Stops here if nothing was stored, as the lines below would otherwise look up NO_RECORD.
    ASSERT_NE(NO_RECORD, nNew);
    CEnt* pStored = Stored(animals(), nNew);
    EXPECT_STREQ("Dancer", pStored->GetTextField(a_str_name));
    EXPECT_TRUE(pStored->GetBOOLField(a_flag_male));
    EXPECT_TRUE(pStored->GetDateField(g_date_created) == Today());
    EXPECT_FALSE(pStored->IsFieldMissing(g_tod_created));
    EXPECT_TRUE(pStored->IsFieldMissing(g_date_updated));
}

TEST_F(AnimalSheet, AnUpdateWithoutAChangeStoresAndStampsNothing)
{
    // Clears whatever adding Blaze left in the flag, so a modified document at the end can only
    // come from the sheet.
    m_pDoc->SetModifiedFlag(FALSE);
    const BOOL bStored = UpdateThroughSheet(m_nBlaze, [&](CWnd* pSheet) {
        // Visits the pages from last to first, so each one is shown and then left, and OK is
        // pressed with page 0 active. Merely opening a page must not count as a change.
        for (int n = AsSheet(pSheet)->GetPageCount() - 1; n >= 0; --n)
            Page(pSheet, n);
        return PressOk(pSheet);
    });
    EXPECT_FALSE(bStored);
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_TRUE(Stored(animals(), m_nBlaze)->IsFieldMissing(g_date_updated));
}

// Three attempts to go on with the sex unset: changing the page and pressing OK, both answered No,
// and OK answered Yes. After No the sheet must be open on its first page; after Yes the animal is
// stored with the sex missing, not as female.
TEST_F(AnimalSheet, LeavingTheSexUnsetIsAskedAndOnlyYesStoresIt)
{
    const char kQuestion[] = "You have not set the sex of this animal.\n\nDid you mean to leave the sex undefined?";
    int nActiveAfterTab = -1, nActiveAfterOk = -1;
    BOOL bOpenAfterNo = FALSE;
    const DWORD nNew = AddThroughSheet([&](CWnd* pSheet) {
        Page(pSheet, 0)->SetDlgItemText(IDC_ANIMAL_NAME, "Mystery");
        // An answer is queued ahead of each attempt because the question opens inside the call
        // that follows and is used up by it.
        AfxPushModalAnswer(kQuestion, IDNO);
        // A refused page change is recorded as 0 and an accepted one as the index then active,
        // which would be 2. The 0 expected below thus means that the sheet stayed where it was.
        nActiveAfterTab = AsSheet(pSheet)->SetActivePage(2) ? AsSheet(pSheet)->GetActiveIndex() : 0;
        AfxPushModalAnswer(kQuestion, IDNO);
        // OK is sent as a plain command and not through PressOk, because the sheet is expected to
        // stay open and the action still has work to do.
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        bOpenAfterNo = pSheet->IsWindowVisible();
        nActiveAfterOk = AsSheet(pSheet)->GetActiveIndex();
        AfxPushModalAnswer(kQuestion, IDYES);
        return PressOk(pSheet);
    });
    EXPECT_EQ(0, nActiveAfterTab);
    EXPECT_TRUE(bOpenAfterNo);
    EXPECT_EQ(0, nActiveAfterOk);
    ASSERT_NE(NO_RECORD, nNew);
    EXPECT_TRUE(Stored(animals(), nNew)->IsFieldMissing(a_flag_male));
}

TEST_F(AnimalSheet, TheFlagsFixTheSexOwnerBreederAndBirthDateAndPickTheIcon)
{
    // Combines the flags in one run, since they concern different parts of the sheet: four lock
    // controls, one picks the icon and one drops a page.
    const DWORD kFixed = ENTSHEET_SEX_FIXED | ENTSHEET_OWNER_FIXED | ENTSHEET_BREEDER_FIXED |
                         ENTSHEET_BIRTH_DATE_FIXED | ENTSHEET_SIRE_ICON | ENTSHEET_NO_ANCESTORS;
    std::vector<BOOL> enabled;
    int nPages = 0;
    UINT nIcon = 0;
    UpdateThroughSheet(
        m_nBlaze,
        [&](CWnd* pSheet) {
            CWnd* pGeneral = Page(pSheet, 0);
            // The first nine ids are controls that the flags lock: the three sex buttons, the
            // birth date with its button, and the breeder and owner links, each with its button at
            // base + 3. Status and name come last as controls that must stay enabled. The expected
            // list below follows this order.
            for (int nId : {IDC_ANIMAL_SEX, IDC_ANIMAL_SEX + 1, IDC_ANIMAL_SEX + 2, IDC_ANIMAL_BIRTH,
                            IDC_ANIMAL_BIRTH_BUTTON, IDC_ANIMAL_BREEDER, IDC_ANIMAL_BREEDER + 3, IDC_ANIMAL_OWNER,
                            IDC_ANIMAL_OWNER + 3, IDC_ANIMAL_STATUS, IDC_ANIMAL_NAME})
                enabled.push_back(ItemEnabled(pGeneral, nId));
            nPages = AsSheet(pSheet)->GetPageCount();
            nIcon = dynamic_cast<CAnimalEntSheet*>(pSheet)->m_nSmallIconId;
            return IDCANCEL;
        },
        kFixed);
    EXPECT_EQ((std::vector<BOOL>{FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, TRUE}), enabled);
    // The sheet has five pages without flags, as the page picture test shows; leaving out the
    // ancestors makes four.
    EXPECT_EQ(4, nPages);
    EXPECT_EQ(UINT(IDI_NEW_SIRE), nIcon);

    // A second run with the dam flag alone. It overwrites nIcon, so the sire result has to be
    // checked before it.
    UpdateThroughSheet(
        m_nBlaze,
        [&](CWnd* pSheet) {
            nIcon = dynamic_cast<CAnimalEntSheet*>(pSheet)->m_nSmallIconId;
            return IDCANCEL;
        },
        ENTSHEET_DAM_ICON);
    EXPECT_EQ(UINT(IDI_NEW_DAM), nIcon);
}

// One text field of the General page with two values: pszFirst is stored before the sheet opens
// and must be shown, pszSecond is typed and must be stored. The two differ in each row, so a field
// that is not written back is noticed.
struct GeneralText {
    int nId;
    EField nField;
    const char* pszFirst;
    const char* pszSecond;
};

// The values mix digits, units, slashes, dots and commas, such as "1,5 t" and "SB 2/2024". They
// have to come back character for character, so weight, height and length may not be treated as
// numbers.
const GeneralText kGeneralTexts[] = {
    {IDC_ANIMAL_NAME, a_str_name, "Blaze", "Blaze of Glory"},
    {IDC_ANIMAL_STUD_BOOK, a_str_studbookno, "SB-1", "SB 2/2024"},
    {IDC_ANIMAL_TITLE, a_str_title, "Ch", "Gr Ch"},
    {IDC_ANIMAL_BREED, a_str_breed, "Arab", "Welsh Cob"},
    {IDC_ANIMAL_VARIETY, a_str_variety, "Grey", "Chestnut roan"},
    {IDC_ANIMAL_TATTOO, a_str_tattoo, "T1", "T-99"},
    {IDC_ANIMAL_WEIGHT, a_str_weight, "450 kg", "1,5 t"},
    {IDC_ANIMAL_HEIGHT, a_str_height, "15.2 hh", "16 hh"},
    {IDC_ANIMAL_LENGTH, a_str_length, "2 m", "210 cm"},
    {IDC_ANIMAL_REGNO, a_str_regno, "R1", "GB 0001"},
    {IDC_ANIMAL_DNA, a_str_dnaprofile, "AA BB", "CC-DD"},
    {IDC_ANIMAL_CAGE, a_str_cage, "Stable 1", "Paddock 3"},
};

// Works in two halves within one opening of the sheet: first what the page shows of a filled
// record, then new values for the same fields. The shown values are copied out and checked after
// closing, followed by the stored record.
TEST_F(AnimalSheet, EveryFieldOfTheGeneralPageComesBackAsTyped)
{
    const DWORD nBreeder = AddContact(*m_pDoc, "Mrs", "Ann", "Ash");
    const DWORD nOwner = AddContact(*m_pDoc, "Mr", "Bob", "Birch");
    const std::string strPicture = PicturePath("animal-sheet-photo.png");
    // Writes a real image file, because the page is expected to load and show the photo and a mere
    // path would not do.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    ASSERT_TRUE(picture.save(QString::fromStdString(strPicture)));
    Update(*m_pDoc, animals(), m_nBlaze, [&](CEnt& ent) {
        for (const GeneralText& text : kGeneralTexts)
            ent.SetTextField(text.nField, text.pszFirst);
        ent.SetBOOLField(a_flag_entire, TRUE);
        ent.SetDateField(a_date_birth, CDate(2019, 4, 30));
        ent.SetRefField(a_refcontact_breeder, nBreeder);
        ent.SetTextField(a_strpath_picture, strPicture.c_str());
    });

    std::vector<CString> shown;
    CString sexShownAs, breederShown, ownerShown;
    BOOL bEntireChecked = FALSE, bPhotoShown = FALSE;
    CDate birthShown;
    const BOOL bStored = UpdateThroughSheet(m_nBlaze, [&](CWnd* pSheet) {
        CWnd* pGeneral = Page(pSheet, 0);
        // The cast gives access to the page's photo and owner members, which cannot be reached by
        // control id alone.
        auto* pPage = static_cast<CAnimalEntGeneralPage_Sx*>(pGeneral);
        for (const GeneralText& text : kGeneralTexts)
            shown.push_back(ItemText(pGeneral, text.nId));
        sexShownAs = ItemText(pGeneral, IDC_ANIMAL_SEX + 1);
        bEntireChecked = pGeneral->IsDlgButtonChecked(IDC_ANIMAL_STATUS + 1) == BST_CHECKED;
        breederShown = ItemText(pGeneral, IDC_ANIMAL_BREEDER);
        bPhotoShown = pPage->m_photo.HasPicture() && pPage->m_photo.IsWindowVisible();
        // The shown date is parsed back with the data entry format, so the test holds whatever
        // that format is.
        ParseDate(birthShown, ItemText(pGeneral, IDC_ANIMAL_BIRTH), g_strDataEntryDateFormat, FALSE);
        CheckPage(pSheet, pGeneral, "animal-sheet-general-filled");
        EXPECT_TRUE(ButtonShowsCommandImage(*pGeneral, IDC_ANIMAL_PICTURE_BROWSE, 120, "animal-sheet-general-browse"))
            << "the picture file's browse button shows a picture";

        for (const GeneralText& text : kGeneralTexts)
            pGeneral->SetDlgItemText(text.nId, text.pszSecond);
        // The status buttons follow the pattern of the sex buttons: the base id is the "no" side
        // and base + 1, seen checked above, is entire. Pressing the base id therefore turns the
        // flag off.
        Press(pGeneral, IDC_ANIMAL_STATUS);
        pGeneral->SetDlgItemText(IDC_ANIMAL_BIRTH, FormatDate(CDate(2020, 1, 2), g_strDataEntryDateFormat));
        // The button at base + 1 empties the link, so the stored breeder must be missing at the
        // end. The owner goes the other way, from empty to a contact, which covers both
        // directions.
        Press(pGeneral, IDC_ANIMAL_BREEDER + 1);
        pPage->m_owner.SetRecord(nOwner);
        ownerShown = ItemText(pGeneral, IDC_ANIMAL_OWNER);
        // Emptying the path has to leave the field missing in the record, as the check below
        // demands.
        pGeneral->SetDlgItemText(IDC_ANIMAL_PICTURE, "");
        return PressOk(pSheet);
    });
    for (size_t i = 0; i < std::size(kGeneralTexts); ++i)
        EXPECT_STREQ(kGeneralTexts[i].pszFirst, shown[i]) << kGeneralTexts[i].nId;
    // Each choice has a letter of its own.
    EXPECT_STREQ("Male", TextAsShown(sexShownAs));
    EXPECT_NE(0, MarkedLetter(sexShownAs));
    EXPECT_TRUE(bEntireChecked);
    EXPECT_STREQ(contacts().GetRecordName(nBreeder), breederShown);
    EXPECT_STREQ(contacts().GetRecordName(nOwner), ownerShown);
    EXPECT_TRUE(bPhotoShown);
    EXPECT_TRUE(birthShown == CDate(2019, 4, 30));

    EXPECT_TRUE(bStored);
    CEnt* pStored = Stored(animals(), m_nBlaze);
    for (const GeneralText& text : kGeneralTexts)
        EXPECT_STREQ(text.pszSecond, pStored->GetTextField(text.nField)) << text.nId;
    EXPECT_FALSE(pStored->GetBOOLField(a_flag_entire));
    // The sex was shown but not touched, so it must survive the update unchanged.
    EXPECT_TRUE(pStored->GetBOOLField(a_flag_male));
    EXPECT_TRUE(pStored->GetDateField(a_date_birth) == CDate(2020, 1, 2));
    EXPECT_TRUE(pStored->IsFieldMissing(a_refcontact_breeder));
    EXPECT_EQ(nOwner, pStored->GetRefField(a_refcontact_owner));
    EXPECT_TRUE(pStored->IsFieldMissing(a_strpath_picture));
    EXPECT_TRUE(pStored->GetDateField(g_date_updated) == Today());
}

// A breeder's and an owner's full names, as long as the sample kennel's, show whole in
// their link fields.
TEST_F(AnimalSheet, LongBreederAndOwnerNamesShowWhole)
{
    const DWORD nBreeder = AddContact(*m_pDoc, "Mrs", "Hester", "Quillfeather");
    const DWORD nOwner = AddContact(*m_pDoc, "Mr", "Tobias", "Fenwright");
    Update(*m_pDoc, animals(), m_nBlaze, [&](CEnt& ent) {
        ent.SetRefField(a_refcontact_breeder, nBreeder);
        ent.SetRefField(a_refcontact_owner, nOwner);
    });
    // Measures each name in the link's own font against the width available. A text 150 pixels
    // wide in a client area of 160 gives 150 - (160 - 4) = -6, so it fits; a positive number is
    // the count of pixels missing.
    std::vector<std::pair<std::string, int>> room; // the text, the room it lacks
    UpdateThroughSheet(m_nBlaze, [&](CWnd* pSheet) {
        CWnd* pGeneral = Page(pSheet, 0);
        for (int nId : {IDC_ANIMAL_BREEDER, IDC_ANIMAL_OWNER}) {
            CWnd* pLink = pGeneral->GetDlgItem(nId);
            CString text;
            pLink->GetWindowText(text);
            CRect rect;
            pLink->GetClientRect(&rect);
            CClientDC dc(pLink);
            // The DC does not start with the control's font. Without this selection the widths
            // would be those of another font.
            CFont* pOld = dc.SelectObject(pLink->GetFont());
            // the text inside the link's sunken frame
            room.emplace_back(LPCTSTR(text), dc.GetTextExtent(text).cx - (rect.Width() - 4));
            dc.SelectObject(pOld);
        }
        CheckPage(pSheet, pGeneral, "animal-sheet-general-long-names");
        return IDCANCEL;
    });
    ASSERT_EQ(room.size(), 2u);
    // Compares the displayed text with the contact's record name, so a name shortened before it
    // was measured cannot pass as fitting.
    EXPECT_EQ(room[0].first, std::string(LPCTSTR(contacts().GetRecordName(nBreeder))));
    for (const auto& [text, lacking] : room)
        EXPECT_LE(lacking, 0) << text << " lacks " << lacking << " pixels";
}

// A picture path that leads nowhere is a question and not an error. No keeps the sheet open; Yes
// stores the path as typed, even though there is no such file.
TEST_F(AnimalSheet, APictureThatCannotBeFoundIsAskedAbout)
{
    BOOL bOpenAfterNo = FALSE;
    CString browseTitle;
    UpdateThroughSheet(m_nBlaze, [&](CWnd* pSheet) {
        auto* pPage = static_cast<CAnimalEntGeneralPage_Sx*>(AsSheet(pSheet)->GetActivePage());
        browseTitle = pPage->m_pictureBrowse.m_strTitle;
        pPage->SetDlgItemText(IDC_ANIMAL_PICTURE, "no-such-picture.jpg");
        AfxPushModalAnswer("does not exist.\n\nDo you wish to continue?", IDNO);
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // The flag is set while the sheet's modal loop is to go on. Reading it here shows whether
        // OK ended the sheet, before the second answer is queued.
        bOpenAfterNo = (pSheet->m_nFlags & WF_CONTINUEMODAL) != 0;
        AfxPushModalAnswer("does not exist.\n\nDo you wish to continue?", IDYES);
        return PressOk(pSheet);
    });
    EXPECT_TRUE(browseTitle.IsEmpty());
    EXPECT_TRUE(bOpenAfterNo);
    EXPECT_STREQ("no-such-picture.jpg", Stored(animals(), m_nBlaze)->GetTextField(a_strpath_picture));
}

TEST_F(AnimalSheet, TheDropDownListsOfferTheNamesInUse)
{
    // A second animal supplies the title, breed and variety. Blaze, whose sheet is opened, was
    // added with just a name and a sex, so the entries cannot come from the record being edited.
    StoreNew(*m_pDoc, animals(), [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Comet");
        ent.SetTextField(a_str_title, "Ch");
        ent.SetTextField(a_str_breed, "Arab");
        ent.SetTextField(a_str_variety, "Grey");
    });
    std::vector<CString> titles, breeds, varieties, refilled;
    CString typedBreed;
    UpdateThroughSheet(m_nBlaze, [&](CWnd* pSheet) {
        CWnd* pGeneral = Page(pSheet, 0);
        titles = ComboItems(pGeneral, IDC_ANIMAL_TITLE);
        breeds = ComboItems(pGeneral, IDC_ANIMAL_BREED);
        varieties = ComboItems(pGeneral, IDC_ANIMAL_VARIETY);
        // filled again from other lists, the typed text kept
        auto* pPage = static_cast<CAnimalEntGeneralPage_Sx*>(pGeneral);
        // "Shetland" is in neither of the lists used for the refill, so it can remain in the edit
        // part only if the refill preserves the typed text.
        pGeneral->SetDlgItemText(IDC_ANIMAL_BREED, "Shetland");
        CStringArray first, second;
        first.Add("Welsh");
        second.Add("Arab");
        second.Add("Barb");
        pPage->RefillComboFromStrings(&pPage->m_breedCombo, &first, &second);
        refilled = ComboItems(pGeneral, IDC_ANIMAL_BREED);
        typedBreed = ItemText(pGeneral, IDC_ANIMAL_BREED);
        return IDCANCEL;
    });
    // The old entries are gone and the new ones keep their order, first list before second,
    // unsorted: "Welsh" stays ahead of "Arab".
    EXPECT_EQ((std::vector<CString>{"Welsh", "Arab", "Barb"}), refilled);
    EXPECT_STREQ("Shetland", typedBreed);
    EXPECT_TRUE(Contains(titles, "Ch"));
    EXPECT_TRUE(Contains(breeds, "Arab"));
    EXPECT_TRUE(Contains(varieties, "Grey"));
}

TEST_F(AnimalSheet, EveryPageIsShownWholeWithItsTabOrder)
{
    UpdateThroughSheet(m_nBlaze, [&](CWnd* pSheet) {
        const char* kNames[] = {"animal-sheet-general", "animal-sheet-ancestors", "animal-sheet-notes",
                                "animal-sheet-user-fields", "animal-sheet-admin"};
        // An EXPECT is needed inside the action: the ASSERT macros return without a value, which a
        // lambda returning int does not allow. The loop is therefore bounded by the number of
        // names as well as by the number of pages.
        EXPECT_EQ(int(std::size(kNames)), AsSheet(pSheet)->GetPageCount());
        for (int n = 0; n < AsSheet(pSheet)->GetPageCount() && n < int(std::size(kNames)); ++n)
            CheckPage(pSheet, Page(pSheet, n), kNames[n]);
        return IDCANCEL;
    });
}

// The animal's own pages show no hover hints, a contact's General page does; the help of
// every control stays registered for "What's This?", and each radio button of the sex and
// status groups carries its group's help.
TEST_F(AnimalSheet, TheAnimalsPagesShowNoHoverHintsAndEachRadioButtonHasItsGroupsHelp)
{
    // bActive starts as TRUE and the texts start empty, so a sheet whose action did not run fails
    // the checks at the end instead of passing by default.
    struct Seen {
        BOOL bActive = TRUE;
        std::string hint;
        CString help;
    };
    Seen general, ancestors, contact;
    std::vector<CString> sexHelp, statusHelp;
    UpdateThroughSheet(m_nBlaze, [&](CWnd* pSheet) {
        auto* pGeneral = static_cast<CMyPropertyPage*>(Page(pSheet, 0));
        general = {pGeneral->m_toolTip.IsActive(), HoverHint(pGeneral->GetDlgItem(IDC_ANIMAL_NAME)),
                   pGeneral->m_toolTip.GetDlgItemToolText(pGeneral, IDC_ANIMAL_NAME)};
        // Reads the help of the three buttons in each group, whose ids run on from the group's
        // base id.
        for (int i = 0; i < 3; ++i) {
            sexHelp.push_back(pGeneral->m_toolTip.GetDlgItemToolText(pGeneral, IDC_ANIMAL_SEX + i));
            statusHelp.push_back(pGeneral->m_toolTip.GetDlgItemToolText(pGeneral, IDC_ANIMAL_STATUS + i));
        }
        auto* pAncestors = static_cast<CMyPropertyPage*>(Page(pSheet, 1));
        ancestors = {pAncestors->m_toolTip.IsActive(), HoverHint(pAncestors->GetDlgItem(IDC_ANCESTORS_MISSING)),
                     pAncestors->m_toolTip.GetDlgItemToolText(pAncestors, IDC_ANCESTORS_MISSING)};
        return IDCANCEL;
    });
    // The contact sheet is opened directly, because AddThroughSheet is tied to the animal register
    // and its title. The action cancels, so null is passed for the new record's number.
    AfxPushModalAnswer("New Contact", [&](CWnd* pSheet) {
        auto* pGeneral = static_cast<CMyPropertyPage*>(Page(pSheet, 0));
        contact = {pGeneral->m_toolTip.IsActive(), HoverHint(pGeneral->GetDlgItem(IDC_CONTACT_TITLE)),
                   pGeneral->m_toolTip.GetDlgItemToolText(pGeneral, IDC_CONTACT_TITLE)};
        return IDCANCEL;
    });
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    NewEntFromTemplate(contacts(), nullptr, nullptr, 0, 0, pBatch, nullptr);

    for (const Seen* pSeen : {&general, &ancestors}) {
        EXPECT_FALSE(pSeen->bActive);
        EXPECT_EQ("", pSeen->hint);
        EXPECT_FALSE(pSeen->help.IsEmpty());
    }
    EXPECT_TRUE(contact.bActive);
    EXPECT_NE("", contact.hint) << "the hover hints of a contact's page show";
    EXPECT_FALSE(contact.help.IsEmpty());
    ASSERT_EQ(3u, sexHelp.size());
    EXPECT_FALSE(sexHelp[0].IsEmpty());
    EXPECT_FALSE(statusHelp[0].IsEmpty());
    // The groups must differ from each other; otherwise one common text for the six buttons would
    // satisfy the two comparisons below.
    EXPECT_NE(sexHelp[0], statusHelp[0]);
    EXPECT_EQ(std::vector<CString>(3, sexHelp[0]), sexHelp);
    EXPECT_EQ(std::vector<CString>(3, statusHelp[0]), statusHelp);
}

// Goes through the sheet by key presses: Alt and a letter for each choice, Ctrl+Tab for the next
// page and Enter for OK. A second run checks that Escape throws away what was typed.
TEST_F(AnimalSheet, TheKeyboardChoosesTheSexAndStatusMovesThroughThePagesAndEndsTheSheet)
{
    int nAfterCtrlTab = -1;
    BOOL bFemale = FALSE, bNeutered = FALSE;
    UpdateThroughSheet(m_nBlaze, [&](CWnd* pSheet) {
        // Starts with the focus outside the radio groups, so the focus check in the loop proves
        // that the key moved it there.
        pSheet->GetDlgItem(IDOK)->SetFocus();
        // Alt with a choice's own letter chooses it; then Ctrl+Tab to the next page, then Enter
        CWnd* pGeneral = AsSheet(pSheet)->GetActivePage();
        for (const int nChoice : {IDC_ANIMAL_SEX, IDC_ANIMAL_STATUS}) {
            CString strChoice;
            pGeneral->GetDlgItemText(nChoice, strChoice);
            const char letter = MarkedLetter(strChoice);
            EXPECT_TRUE(letter >= 'A' && letter <= 'Z') << strChoice.GetString();
            // Skips the key press when there is no usable letter, since the sum below would give a
            // key code outside A to Z. The failure has already been recorded.
            if (letter < 'A' || letter > 'Z')
                continue;
            // Turns the marked letter into a key code by its distance from A: an F is 5 letters
            // on, which gives Qt::Key_F.
            EXPECT_TRUE(PressKeyIn("Animal Details", Qt::Key_A + (letter - 'A'), Qt::AltModifier));
            PumpEventsFor(50);
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(pGeneral->GetSafeHwnd(), nChoice)) << strChoice.GetString();
        }
        bFemale = pGeneral->IsDlgButtonChecked(IDC_ANIMAL_SEX) == BST_CHECKED;
        bNeutered = pGeneral->IsDlgButtonChecked(IDC_ANIMAL_STATUS) == BST_CHECKED;
        EXPECT_TRUE(PressKeyIn("Animal Details", Qt::Key_Tab, Qt::ControlModifier));
        nAfterCtrlTab = AsSheet(pSheet)->GetActiveIndex();
        // Puts the focus in a field of the second page, so Enter has to reach OK from there and
        // not from a focused OK button.
        AsSheet(pSheet)->GetActivePage()->GetDlgItem(IDC_ANCESTORS_MISSING)->SetFocus();
        EXPECT_TRUE(PressKeyIn("Animal Details", Qt::Key_Return));
        PumpEventsFor(50);
        // If the key did not end the sheet, IDABORT closes it and the checks below fail instead of
        // the test waiting for ever. If it did, the sheet has its result already and the action
        // leaves that alone.
        return (pSheet->m_nFlags & WF_CONTINUEMODAL) ? IDABORT : AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_TRUE(bFemale);
    EXPECT_TRUE(bNeutered);
    EXPECT_EQ(1, nAfterCtrlTab);
    EXPECT_FALSE(Stored(animals(), m_nBlaze)->GetBOOLField(a_flag_male));
    EXPECT_FALSE(Stored(animals(), m_nBlaze)->GetBOOLField(a_flag_entire));

    UpdateThroughSheet(m_nBlaze, [&](CWnd* pSheet) {
        AsSheet(pSheet)->GetActivePage()->SetDlgItemText(IDC_ANIMAL_NAME, "Typed but cancelled");
        // No answer is queued for a question here: one typed name is cancelled directly, unlike
        // the next test, where a contact was added from within the sheet.
        EXPECT_TRUE(PressKeyIn("Animal Details", Qt::Key_Escape));
        PumpEventsFor(50);
        return (pSheet->m_nFlags & WF_CONTINUEMODAL) ? IDABORT : AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_STREQ("Blaze", Stored(animals(), m_nBlaze)->GetTextField(a_str_name));
}

// Opens one modal sheet from another. The contact made from the breeder link must appear in it at
// once, and cancelling the animal afterwards asks for confirmation: No keeps the sheet open, and
// Yes closes it with the animal's breeder still missing.
TEST_F(AnimalSheet, ANewBreederIsAddedFromItsLinkAndCancellingThenAsksFirst)
{
    CString breederShown;
    BOOL bOpenAfterNo = FALSE;
    UpdateThroughSheet(m_nBlaze, [&](CWnd* pSheet) {
        CWnd* pGeneral = AsSheet(pSheet)->GetActivePage();
        // Queued while the outer action is running, for the sheet that the button press opens.
        // That press returns after the inner sheet has closed, so the link can be read straight
        // away.
        AfxPushModalAnswer("New Contact", [&](CWnd* pNew) {
            AsSheet(pNew)->GetActivePage()->SetDlgItemText(IDC_CONTACT_SURNAME, "Rowan");
            return PressOk(pNew);
        });
        Press(pGeneral, IDC_ANIMAL_BREEDER + 3);
        breederShown = ItemText(pGeneral, IDC_ANIMAL_BREEDER);
        const char kQuestion[] =
            "You are about to lose possibly extensive changes.\n\nAre you sure you want to cancel?";
        AfxPushModalAnswer(kQuestion, IDNO);
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        // Recorded between the two attempts, because after the second one the flag can no longer
        // tell what the first did.
        bOpenAfterNo = (pSheet->m_nFlags & WF_CONTINUEMODAL) != 0;
        AfxPushModalAnswer(kQuestion, IDYES);
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return (pSheet->m_nFlags & WF_CONTINUEMODAL) ? IDABORT : AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_STREQ("Rowan", breederShown);
    EXPECT_TRUE(bOpenAfterNo);
    EXPECT_TRUE(Stored(animals(), m_nBlaze)->IsFieldMissing(a_refcontact_breeder));
}

// ---------------------------------------------------------------- contacts

struct ContactText {
    // Needs one value per field, unlike GeneralText, because the contact is new and there is no
    // earlier text to be shown.
    int nId;
    EField nField;
    const char* pszText;
};

// The address contains a line break as an edit control holds it, carriage return and line feed,
// and must be stored in the same form.
const ContactText kContactTexts[] = {
    {IDC_CONTACT_TITLE, c_str_title, "Dr"},
    {IDC_CONTACT_FORENAMES, c_str_forename, "Mary Ann"},
    {IDC_CONTACT_SURNAME, c_str_surname, "Oakley-Smith"},
    {IDC_CONTACT_PHONE, c_strtel_phone, "+44 1234 567890"},
    {IDC_CONTACT_COUNTRY, c_str_country, "New Zealand"},
    {IDC_CONTACT_EMAIL, c_stremail_email, "mary@example.org"},
    {IDC_CONTACT_ADDRESS, c_strmulti_addr, "1 High Street\r\nAshby"},
    {IDC_CONTACT_FAX, c_strtel_fax, "01234 1"},
    {IDC_CONTACT_MOBILE, c_strtel_mobile, "07700 900000"},
    {IDC_CONTACT_WEB, c_strwebsite_website, "www.example.org"},
};

TEST_F(AnimalSheet, AContactIsAddedWithEveryFieldAndTheCountriesOffered)
{
    // The preferences are shared by the whole process. The list is emptied first so that exactly
    // the two countries below are offered, and again after the sheet has closed so that other
    // tests do not find them.
    GetEntPagePreferences().countries.RemoveAll();
    GetEntPagePreferences().countries.Add("France");
    GetEntPagePreferences().countries.Add("New Zealand");
    // An existing contact is needed for the title list, which offers titles in use; the new
    // contact's own title is "Dr".
    AddContact(*m_pDoc, "Prof", "Ian", "Yew");
    std::vector<CString> countries, titles;
    CString defaultCountry;
    AfxPushModalAnswer("New Contact", [&](CWnd* pSheet) {
        CWnd* pGeneral = Page(pSheet, 0);
        countries = ComboItems(pGeneral, IDC_CONTACT_COUNTRY);
        titles = ComboItems(pGeneral, IDC_CONTACT_TITLE);
        defaultCountry = static_cast<CContactEntGeneralPage_Sx*>(pGeneral)->m_countryCombo.m_strDefaultText;
        for (const ContactText& text : kContactTexts)
            pGeneral->SetDlgItemText(text.nId, text.pszText);
        const char* kNames[] = {"contact-sheet-general", "contact-sheet-notes", "contact-sheet-user-fields",
                                "contact-sheet-admin"};
        EXPECT_EQ(int(std::size(kNames)), AsSheet(pSheet)->GetPageCount());
        // The pages are visited after the texts have been typed, so the stored values also show
        // that typed text survives changing pages.
        for (int n = 0; n < AsSheet(pSheet)->GetPageCount() && n < int(std::size(kNames)); ++n)
            CheckPage(pSheet, Page(pSheet, n), kNames[n]);
        return PressOk(pSheet);
    });
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    DWORD nNew = NO_RECORD;
    NewEntFromTemplate(contacts(), nullptr, nullptr, 0, 0, pBatch, &nNew);
    GetEntPagePreferences().countries.RemoveAll();

    EXPECT_EQ((std::vector<CString>{"France", "New Zealand"}), countries);
    EXPECT_TRUE(Contains(titles, "Prof"));
    // The default country comes from the locale, not from the preference list.
    EXPECT_STREQ(GetLocaleCountryName(), defaultCountry);
    ASSERT_NE(NO_RECORD, nNew);
    CEnt* pStored = Stored(contacts(), nNew);
    for (const ContactText& text : kContactTexts)
        EXPECT_STREQ(text.pszText, pStored->GetTextField(text.nField)) << text.nId;
    EXPECT_TRUE(pStored->GetDateField(g_date_created) == Today());
}

// Letters typed where the focus of the window is, each with its own case, as the window
// system delivers them.
void TypeIn(const char* pszWindowTitle, const char* pszText)
{
    // A failed ASSERT leaves just this helper and not the test that called it; the caller's own
    // check of the shown text then fails as well.
    QWidget* pWindow = VisibleWindowTitled(pszWindowTitle);
    ASSERT_NE(pWindow, nullptr);
    pWindow->activateWindow();
    QCoreApplication::processEvents();
    for (const char* pc = pszText; *pc != '\0'; ++pc) {
        // The focus widget is looked up again for each letter, so a letter goes to where the focus
        // is at that moment.
        QWidget* pFocus = pWindow->focusWidget();
        ASSERT_NE(pFocus, nullptr);
        // Meant for letters alone: the key code is counted from A, so 'r' becomes Key_R while the
        // event's text keeps the lower case. The cast is needed because toupper is undefined for
        // negative values other than EOF.
        const int nKey = Qt::Key_A + (toupper(static_cast<unsigned char>(*pc)) - 'A');
        QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, QString(QChar(*pc)));
        QCoreApplication::sendEvent(pFocus, &press);
        QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, QString(QChar(*pc)));
        QCoreApplication::sendEvent(pFocus, &release);
        // Lets the control finish its reaction to one letter, such as completing the text from its
        // list, before the next arrives.
        AfxPumpUntilIdle();
    }
}

// A title typed beside a longer one in the list ("Mr" beside "Mrs") is stored as typed,
// whether the breeder tabs on and presses OK or ends the sheet with Enter.
TEST_F(AnimalSheet, ATitleTypedBesideALongerOneIsStoredAsTyped)
{
    // Puts "Mrs" in the title list, so typing "Mr" meets a longer entry that begins with the same
    // letters. Without it the test would prove nothing.
    AddContact(*m_pDoc, "Mrs", "Hester", "Quillfeather");
    struct Ending {
        int nKey;
        const char* pszSurname;
        bool bEndsTheSheet; // Enter presses OK
    } const endings[] = {{Qt::Key_Tab, "Reed", false}, {Qt::Key_Return, "Rook", true}};
    // Both endings run on the same database, so the surnames differ to tell the two new contacts
    // apart.
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.pszSurname);
        CString shown, afterKey;
        bool bEnded = false;
        AfxPushModalAnswer("New Contact", [&](CWnd* pSheet) {
            CWnd* pGeneral = Page(pSheet, 0);
            EXPECT_TRUE(Contains(ComboItems(pGeneral, IDC_CONTACT_TITLE), "Mrs"));
            // The surname is filled in before the title gets the focus, so the ending key arrives
            // straight after the typed title.
            pGeneral->SetDlgItemText(IDC_CONTACT_SURNAME, ending.pszSurname);
            pGeneral->GetDlgItem(IDC_CONTACT_TITLE)->SetFocus();
            TypeIn("New Contact", "Mr");
            shown = ItemText(pGeneral, IDC_CONTACT_TITLE);
            KeepPicture(pSheet, "contact-sheet-title-typed");
            EXPECT_TRUE(PressKeyIn("New Contact", ending.nKey));
            PumpEventsFor(50);
            // Enter ends the sheet inside the key press, and then the action must return without
            // using the page again. After Tab the sheet is still open, so the title is read once
            // more and OK is pressed.
            bEnded = !(pSheet->m_nFlags & WF_CONTINUEMODAL);
            if (bEnded)
                return AFX_MODAL_KEEP_OPEN;
            afterKey = ItemText(pGeneral, IDC_CONTACT_TITLE);
            EXPECT_STREQ("Mr", afterKey);
            return PressOk(pSheet);
        });
        std::unique_ptr<CRegDocBatchUpdate> pBatch;
        DWORD nNew = NO_RECORD;
        NewEntFromTemplate(contacts(), nullptr, nullptr, 0, 0, pBatch, &nNew);
        EXPECT_STREQ("Mr", shown);
        EXPECT_EQ(ending.bEndsTheSheet, bEnded);
        ASSERT_NE(NO_RECORD, nNew);
        EXPECT_STREQ("Mr", Stored(contacts(), nNew)->GetTextField(c_str_title));
        EXPECT_STREQ(ending.pszSurname, Stored(contacts(), nNew)->GetTextField(c_str_surname));
    }
}

// The address's text, all selected when the breeder passed through it, shows no selection
// once the focus is back in the title.
TEST_F(AnimalSheet, TheAddressShowsNoSelectionWhileTheTitleHasTheFocus)
{
    // Starts at -1, so an action that did not run cannot be mistaken for a count of no highlighted
    // pixels.
    int nHighlighted = -1, nInk = 0;
    AfxPushModalAnswer("New Contact", [&](CWnd* pSheet) {
        CWnd* pGeneral = Page(pSheet, 0);
        pGeneral->SetDlgItemText(IDC_CONTACT_ADDRESS, "Riverside Surgery\r\nSallowford\r\nWexbury");
        CWnd* pAddress = pGeneral->GetDlgItem(IDC_CONTACT_ADDRESS);
        pAddress->SetFocus();
        // From 0 to -1 selects the whole text, as tabbing into the field does. It has to happen
        // while the address has the focus, before the title takes it.
        pAddress->SendMessage(EM_SETSEL, 0, -1);
        pGeneral->GetDlgItem(IDC_CONTACT_TITLE)->SetFocus();
        AfxPumpUntilIdle();
        const QImage picture = GrabPicture(*pSheet, "contact-sheet-address-unfocused");
        CRect rcAddress;
        pAddress->GetWindowRect(&rcAddress);
        // The window rectangle is in screen coordinates, but the picture is of the sheet, so it is
        // converted before pixels are read. The deflation below then keeps the field's frame out
        // of the count.
        pSheet->ScreenToClient(&rcAddress);
        rcAddress.DeflateRect(3, 3);
        const QRect area(rcAddress.left, rcAddress.top, rcAddress.Width(), rcAddress.Height());
        // A COLORREF keeps red in its lowest byte while QRgb keeps blue there, so the colour is
        // rebuilt component by component.
        const QRgb highlight =
            QColor(GetRValue(::GetSysColor(COLOR_HIGHLIGHT)), GetGValue(::GetSysColor(COLOR_HIGHLIGHT)),
                   GetBValue(::GetSysColor(COLOR_HIGHLIGHT)))
                .rgb();
        nHighlighted = 0;
        // The bounds are inclusive because QRect's bottom() and right() name the last row and
        // column: a top of 10 with a height of 5 gives a bottom of 14.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (ColourDistance(picture.pixel(x, y), highlight) < 24)
                    ++nHighlighted;
        nInk = InkPixels(picture, area);
        return IDCANCEL;
    });
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    DWORD nNew = NO_RECORD;
    NewEntFromTemplate(contacts(), nullptr, nullptr, 0, 0, pBatch, &nNew);
    EXPECT_EQ(0, nHighlighted);
    // An area without text would also have no highlighted pixels; requiring ink shows that the
    // address really was drawn.
    EXPECT_GT(nInk, 100) << "the address is shown";
}

} // namespace animal_sheet_test
