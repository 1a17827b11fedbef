// Contact titles: the standard titles filling only an empty list, what a title stores,
// titles kept in the database file, and their list dialog (New without an editor, the
// wider set of characters, Duplicate and Update never offered).
#include "document/config_objects_dlg.h"
#include "document/kn_doc.h"
#include "document/kn_doc_cmds.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "document/sample_data.h"
#include "foundation/program_globals.h"
#include "foundation/string_array_codec.h"
#include "foundation/string_lists.h"
#include "foundation/text_utilities.h"
#include "platform/gui/modal_answers.h"
#include "records/contact_title.h"
#include "records/contact_title_map_mgr.h"
#include "storage/ent.h"
#include "tests/document/config_test_kind.h"
#include "tests/document/doc_test_util.h"
#include "tests/support/window_pictures.h"
#include "ui/keyboard_letters.h"
#include "ui/list_or_combo_ref.h"

#include <set>
#include <vector>

namespace {

// Walking the map gives the names in no promised order, so they are sorted before tests compare
// them with literal lists. Compare looks at character codes, so capitals come before small
// letters: "Dr", "Mr", "mr".
std::vector<CString> Names(const CConfigObjectMapMgr& titles)
{
    std::vector<CString> names;
    POSITION pos = titles.GetTexts().GetStartPosition();
    while (pos != nullptr) {
        CString name, text;
        titles.GetTexts().GetNextAssoc(pos, name, text);
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return names;
}

// Uses the program's own array codec, so the texts made here are well formed and differ from a
// title's text in their elements alone. An empty list gives the encoding of an array with no
// elements, which is not the same case as an empty string.
CString Encoded(std::vector<const char*> items)
{
    CStringArray array;
    for (const char* item : items)
        array.Add(item);
    return EncodeStringArray(array);
}

TEST(ContactTitles, TheSampleContactsTitlesAreTitlesOfTheProgramAndOfANewDatabase)
{
    // A full name written out by an export is split into its parts again on import by
    // the program's title words; the database's list offers them in the contact sheet.
    FillContactTitles();
    // The document starts without titles; NotifyLoaded is the step that puts the standard ones in,
    // so it has to come before the HasObject checks.
    CKnDoc doc;
    doc.NotifyLoaded();
    CConfigObjectMapMgr& titles = *doc.GetContactTitles();
    std::set<std::string> seen;
    for (int nCountry : {44, 33, 1}) {
        for (const auto& [strKey, strValue] : BuildSampleContactTable(nCountry)) {
            // The table mixes many fields. Just the keys ending in "Name" hold a full name, stored
            // as title, forenames and surname with "^" between them.
            if (strKey.Right(4) != "Name")
                continue;
            CString strTitle, strForenames, strSurname;
            SplitFullName(strValue, strTitle, strForenames, strSurname);
            if (strTitle.IsEmpty())
                continue;
            seen.insert(strTitle.GetString());
            // The lookup works on a copy, so comparing the two afterwards shows that the sample
            // already uses the spelling the lookup leaves behind.
            CString strWord = strTitle;
            EXPECT_TRUE(LookupTitleWord(strWord)) << strTitle.GetString();
            EXPECT_STREQ(strTitle, strWord);
            EXPECT_TRUE(titles.HasObject(strTitle)) << strTitle.GetString();
            // Joins the parts with spaces as an export would: "Mr^John^Smith" becomes "Mr John
            // Smith", which must split back into the same three parts.
            const CString strFullName = strTitle + " " + strForenames + " " + strSurname;
            CString strSplitSurname, strSplitTitle, strSplitForenames;
            // This function hands back the surname first, then title and forenames, unlike
            // SplitFullName above. Mixing up the order would still compile, since all three are
            // strings.
            ASSERT_TRUE(SplitContactName(strFullName, &strSplitSurname, &strSplitTitle, &strSplitForenames));
            EXPECT_EQ(strValue, strSplitTitle + "^" + strSplitForenames + "^" + strSplitSurname);
        }
    }
    // Names without a title are skipped in the loop, so this set proves that the loop really
    // checked something. "Mlle" is in no sample contact and is therefore looked up separately
    // below.
    EXPECT_EQ((std::set<std::string>{"Dr", "Mme", "Mr", "Mrs", "Ms"}), seen);
    for (const char* pszTitle : {"Mme", "Mlle"})
        EXPECT_TRUE(titles.HasObject(pszTitle)) << pszTitle;
}

TEST(ContactTitles, TheStandardTitlesFillOnlyAnEmptyList)
{
    CKnDoc doc;
    doc.NotifyLoaded();
    CConfigObjectMapMgr& titles = *doc.GetContactTitles();
    const std::vector<CString> standard = Names(titles);
    // A name is a key of the map, so a repeated title cannot raise the count; 23 is the number of
    // different names.
    ASSERT_EQ(23u, standard.size()) << "\"Lady\" once";
    EXPECT_EQ(1, std::count(standard.begin(), standard.end(), CString("Lady")));
    for (const char* name : {"Mr", "Mr. & Mrs.", "Mr and Mrs", "Professor", "Captain"})
        EXPECT_TRUE(titles.HasObject(name)) << name;
    // A title has no content besides its name, so one default object supplies the text expected
    // for all 23 entries.
    const CContactTitle title;
    for (const CString& name : standard) {
        CString text;
        int value = 0;
        ASSERT_TRUE(titles.GetTexts().Lookup(name, text));
        ASSERT_TRUE(titles.GetValues().Lookup(name, value));
        EXPECT_STREQ(title.SaveToString(), text) << LPCTSTR(name);
        EXPECT_EQ(-1, value) << LPCTSTR(name);
    }
    EXPECT_FALSE(doc.IsModified()) << "adding the standard titles changes nothing of the user's";

    // A list the user cut down to one title stays so when the database is read again.
    titles.RemoveAll();
    // One entry is enough to keep the standard titles out: after the reload NotifyLoaded finds a
    // list that isn't empty and leaves it alone.
    titles.SetObject("Herr", title.SaveToString(), -1);
    const Bytes oneTitle = StoreDocument(doc);
    CKnDoc reopened;
    ASSERT_EQ(0, LoadDocument(reopened, oneTitle).id);
    reopened.NotifyLoaded();
    EXPECT_EQ(std::vector<CString>{"Herr"}, Names(*reopened.GetContactTitles()));

    // An empty list gets all of them back.
    titles.RemoveAll();
    // The document is stored with no titles at all. That state can't be told from a list never
    // filled, so the reload brings back the full set, equal to the one read at the start.
    CKnDoc emptied;
    ASSERT_EQ(0, LoadDocument(emptied, StoreDocument(doc)).id);
    emptied.NotifyLoaded();
    EXPECT_EQ(standard, Names(*emptied.GetContactTitles()));
}

TEST(ContactTitles, ATitleLoadsOnlyFromItsOwnText)
{
    struct Case {
        const char* what;
        CString text;
        BOOL loads;
    };
    const Case cases[] = {
        {"its own text", CContactTitle().SaveToString(), TRUE},
        {"empty", "", FALSE},
        {"another element", Encoded({"b"}), FALSE},
        {"two elements", Encoded({"a", "a"}), FALSE},
        {"no elements", Encoded({}), FALSE},
        {"not encoded", "a", FALSE},
        {"garbage", "\x01\xff\x7f", FALSE},
    };
    for (const Case& c : cases) {
        // A new title for each text keeps an earlier successful load from hiding a failed one. The
        // object value must be -1 whether the load worked or not.
        CContactTitle title;
        EXPECT_EQ(c.loads, title.LoadFromString(c.text)) << c.what;
        EXPECT_EQ(-1, title.m_nObjectValue) << c.what;
    }
    CContactTitle title;
    // Null is tried outside the table because a CString member can't hold a null pointer; it would
    // turn into the empty text already tested.
    EXPECT_FALSE(title.LoadFromString(nullptr));
    // Any two titles are equal; a title edits without showing anything.
    std::unique_ptr<CCloneableObject> copy(title.Clone());
    EXPECT_TRUE(title.IsEqual(copy.get()));
    EXPECT_TRUE(title.Edit(nullptr, "caption", TRUE, nullptr, 0));
    EXPECT_TRUE(title.GetDescription().IsEmpty());
}

TEST(ContactTitles, NamesInOtherLettersAreTwoTitlesInTheFile)
{
    CKnDoc doc;
    const CString text = CContactTitle().SaveToString();
    // NotifyLoaded is not called on either document here, so the lists hold exactly these three
    // names and no standard titles.
    doc.GetContactTitles()->SetObject("Mr", text, -1);
    doc.GetContactTitles()->SetObject("mr", text, -1);
    doc.GetContactTitles()->SetObject("Dr. & Mrs. (Ret'd) #2 @home", text, -1);
    CKnDoc reopened;
    ASSERT_EQ(0, LoadDocument(reopened, StoreDocument(doc)).id);
    EXPECT_EQ((std::vector<CString>{"Dr. & Mrs. (Ret'd) #2 @home", "Mr", "mr"}), Names(*reopened.GetContactTitles()));
    // The names alone would not show a lost text or value, so both maps are compared whole.
    EXPECT_TRUE(doc.GetContactTitles()->GetTexts() == reopened.GetContactTitles()->GetTexts());
    EXPECT_TRUE(doc.GetContactTitles()->GetValues() == reopened.GetContactTitles()->GetValues());
}

class ContactTitlesDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Answers left in the queue by an earlier test could be taken by this test's dialogs, so
        // the queue is emptied before and after.
        AfxClearModalAnswers();
        m_doc.NotifyLoaded();
        // Starts from an unmodified document, so that a later IsModified can be put down to the
        // dialog alone.
        m_doc.SetModifiedFlag(FALSE);
    }
    void TearDown() override { AfxClearModalAnswers(); }

    // The answer must be queued first, because RunObjectsDlg does not return until the dialog
    // closes. The callback runs while the dialog is up, and its result either ends the dialog or,
    // with AFX_MODAL_KEEP_OPEN, leaves that to the dialog itself.
    BOOL RunDialog(std::function<int(CConfigObjectsDlg&)> user)
    {
        AfxPushModalAnswer("Configure Contact Titles",
                           [user](CWnd* wnd) { return user(*dynamic_cast<CConfigObjectsDlg*>(wnd)); });
        return m_doc.GetContactTitles()->RunObjectsDlg(&m_doc, nullptr, "Mr");
    }
    // Sends the dialog the message a pressed button would send. The button's own state is not
    // consulted, which is why tests check Enabled separately. SendMessage returns after the
    // handler has finished, including any dialog that the handler opens.
    static void Click(CWnd& dialog, UINT id)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(dialog.GetDlgItem(id)->GetSafeHwnd()));
    }
    static void Select(CConfigObjectsDlg& dialog, const char* name)
    {
        CListOrComboRef list(&dialog.m_list);
        for (int i = 0; i < list.GetCount(); ++i)
            if (dialog.GetItemName(i) == name)
                list.SetCurSel(i);
        // Setting the selection from code sends no notification, so the dialog is told by hand;
        // otherwise its buttons would still reflect the previous item. A name not in the list
        // leaves the selection as it was.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CONFIG_OBJECTS_LIST, LBN_SELCHANGE),
                           LPARAM(dialog.m_list.GetSafeHwnd()));
    }
    static BOOL Enabled(CWnd& dialog, UINT id) { return dialog.GetDlgItem(id)->IsWindowEnabled(); }

    CKnDoc m_doc;
};

TEST_F(ContactTitlesDialog, TheDatabasesCommandOpensTheList)
{
    CString selected = "?";
    AfxPushModalAnswer("Configure Contact Titles", [&](CWnd* wnd) {
        selected = dynamic_cast<CConfigObjectsDlg*>(wnd)->GetSelectedName();
        return IDCANCEL;
    });
    EXPECT_TRUE(m_doc.OnCmdMsg(ID_CONFIGURE_CONTACT_TITLES, CN_COMMAND, nullptr, nullptr));
    EXPECT_STREQ("Captain", selected) << "no title is chosen beforehand: the list starts on its first";
    // the hidden debug menu's check is answered and changes nothing
    EXPECT_TRUE(m_doc.OnCmdMsg(ID_ASSERT_DOCUMENT_VALID, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(ContactTitlesDialog, TitlesAreAddedRenamedAndDeletedWithoutAnEditor)
{
    CBoxScript boxes;
    CString listLabel, count;
    // Each flag starts as the opposite of what is expected below, so a callback that never ran
    // would fail the test.
    BOOL duplicate = TRUE, update = TRUE, rename = FALSE, remove = FALSE, noteShown = TRUE, descriptionShown = TRUE;
    QImage picture;
    ASSERT_TRUE(RunDialog([&](CConfigObjectsDlg& dialog) {
        // The label is reached as the window just before the list, not through an id.
        dialog.GetDlgItem(IDC_CONFIG_OBJECTS_LIST)->GetWindow(GW_HWNDPREV)->GetWindowText(listLabel);
        dialog.GetDlgItemText(IDC_CONFIG_OBJECTS_COUNT, count);
        noteShown = dialog.GetDlgItem(IDC_CONFIG_OBJECTS_NOTE)->IsWindowVisible();
        descriptionShown = dialog.GetDlgItem(IDC_CONFIG_OBJECTS_DESCRIPTION) != nullptr;
        duplicate = Enabled(dialog, IDC_CONFIG_OBJECTS_DUPLICATE);
        update = Enabled(dialog, IDC_CONFIG_OBJECTS_UPDATE);
        rename = Enabled(dialog, IDC_CONFIG_OBJECTS_RENAME);
        remove = Enabled(dialog, IDC_CONFIG_OBJECTS_DELETE);
        picture = GrabPicture(dialog, "contact_titles_dlg");
        // A title in other letters is refused; the wider set of characters is allowed.
        AnswerTextDialog("New Contact Title", "mR");
        AnswerTextDialog("New Contact Title", "Mr & Mrs (Ret'd) #2");
        // One click uses both queued answers: "mR" clashes with "Mr" and brings up the refusal
        // box, then the second name is accepted. Both must be queued before the click.
        Click(dialog, IDC_CONFIG_OBJECTS_NEW);
        EXPECT_STREQ("Mr & Mrs (Ret'd) #2", dialog.GetSelectedName()) << "a new title is selected";
        // "Mr" renamed, then "Sir" deleted.
        Select(dialog, "Mr");
        AnswerTextDialog("Rename Contact Title", "Mister");
        Click(dialog, IDC_CONFIG_OBJECTS_RENAME);
        Select(dialog, "Sir");
        Click(dialog, IDC_CONFIG_OBJECTS_DELETE);
        // OK closes the dialog by its own handler, so the callback returns the keep-open value and
        // adds no second result.
        dialog.SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    }));
    EXPECT_STREQ("Existing contact titles:", TextAsShown(listLabel));
    EXPECT_STREQ("23 contact titles", count);
    EXPECT_FALSE(noteShown) << "no title is internal";
    EXPECT_FALSE(descriptionShown);
    EXPECT_FALSE(duplicate);
    EXPECT_FALSE(update);
    EXPECT_TRUE(rename);
    EXPECT_TRUE(remove);
    // The single box belongs to the refused "mR"; the rename and the deletion show none.
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ("There is already a contact title with the name 'mR'.\n\nPlease choose a different name.",
              boxes.texts[0]);

    CConfigObjectMapMgr& titles = *m_doc.GetContactTitles();
    EXPECT_TRUE(titles.HasObject("Mr & Mrs (Ret'd) #2"));
    EXPECT_TRUE(titles.HasObject("Mister"));
    EXPECT_FALSE(titles.HasObject("Mr"));
    EXPECT_FALSE(titles.HasObject("Sir"));
    // 23 titles, plus one added, minus "Sir", is 23 again; the rename does not change the count.
    EXPECT_EQ(23, titles.GetCount());
    CString text;
    ASSERT_TRUE(titles.GetTexts().Lookup("Mr & Mrs (Ret'd) #2", text));
    EXPECT_STREQ(CContactTitle().SaveToString(), text);
    EXPECT_TRUE(m_doc.IsModified());

    ASSERT_FALSE(picture.isNull());
    // The rectangle is 200 by 60 pixels inside the list. The picture was taken before the changes,
    // and a list that drew no rows would leave it nearly blank.
    EXPECT_GT(InkPixels(picture, QRect(15, 35, 200, 60)), 100) << "the list shows the titles";
}

} // namespace
