// Configuration data imported from another database file (replace, select, merge) and
// reset to the built-in set, kind by kind, with the file chosen, the questions answered
// and the objects selected from a script; files that are no database change nothing.
#include "document/collection_kinds.h"
#include "document/kn_doc.h"
#include "document/kn_doc_map_mgr.h"
#include "document/reg_config_object_map_mgr.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "document/select_import_config_items_dlg.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/modal_answers.h"
#include "tests/document/doc_test_util.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_pictures.h"
#include "ui/list_or_combo_ref.h"

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

// Printer/paper configurations with one built-in object, added back whenever missing.
class CBuiltInPrinterConfigs : public CRegDocConfigObjectMapMgr {
public:
    void AddBuiltInObjects(CObject*) override
    {
        // An object already stored under this name is left as it is. The expected tables below
        // rely on the text "built in" and the value 0 to recognise it.
        if (!HasObject("Standard"))
            SetObject("Standard", "built in", 0);
    }
};

// Form templates whose built-in "Pedigree" is kept without text until it is changed
// (its text is generated).
class CBuiltInFormTemplates : public CRegConfigObjectMapMgr {
public:
    CBuiltInFormTemplates() : CRegConfigObjectMapMgr(TEMPLATE_HASH_SIZE) {}
    void AddBuiltInObjects(CObject*) override
    {
        // The value 1 tells a template added back here from the one with value 9 that the reset
        // test stores under the same name.
        if (!HasObject("Pedigree"))
            SetObject("Pedigree", "", 1);
    }
};

using Objects = std::map<CString, std::pair<CString, int>>;

// A collection keeps texts and values in two maps under the same names. They are joined here into
// one sorted map, so that comparisons do not depend on the order in which the collection is
// walked.
Objects ObjectsOf(const CConfigObjectMapMgr& collection)
{
    Objects objects;
    POSITION pos = collection.GetTexts().GetStartPosition();
    while (pos != nullptr) {
        CString name, text;
        collection.GetTexts().GetNextAssoc(pos, name, text);
        // Stays when a name has a text but no value, and so shows up as a mismatch; -1 would not
        // do, as the contact titles really use it.
        int value = -99;
        collection.GetValues().Lookup(name, value);
        objects[name] = {text, value};
    }
    return objects;
}

// What one selection dialog showed.
struct CSelectionSeen {
    CString caption;
    std::vector<CString> items;
};

// The document under test starts with two printer configurations, one text style and one contact
// title. "Shared" and "Heading" also exist in the database FillSource makes, with other texts and
// values, while the remaining names are on one side only; the result of an import therefore tells
// for each name which side won.
class ConfigDataImport : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        AfxGetAnsweredModalTexts().RemoveAll();
        // The creators are set before any document is made, so that the document under test and
        // the source databases get the collections defined above.
        CCollectionKinds::SetDocCreator(DOC_COLLECTION_PRINTER_CONFIGS,
                                        []() -> CRegDocConfigObjectMapMgr* { return new CBuiltInPrinterConfigs; });
        CCollectionKinds::SetRegCreator(REG_COLLECTION_FORM_TEMPLATES,
                                        [](int) -> CRegConfigObjectMapMgr* { return new CBuiltInFormTemplates; });
        m_doc = std::make_unique<CKnDoc>();
        m_doc->NotifyLoaded();
        Collection(KNDOC_MAPMGR_PRINTER_CONFIGS).SetObject("Mine", "my paper", 4);
        Collection(KNDOC_MAPMGR_PRINTER_CONFIGS).SetObject("Shared", "my version", 5);
        Collection(KNDOC_MAPMGR_TEXT_STYLES).SetObject("Heading", "mine", 10);
        // Leaves "Dr" as the only title, whatever the document began with, so that a reset to the
        // standard titles can be noticed.
        Collection(KNDOC_MAPMGR_CONTACT_TITLES).RemoveAll();
        Collection(KNDOC_MAPMGR_CONTACT_TITLES).SetObject("Dr", "a", -1);
        // Cleared last, so that a later IsModified speaks only of the import or reset being
        // tested.
        m_doc->SetModifiedFlag(FALSE);
    }
    void TearDown() override
    {
        // The document is destroyed while the test's creators are still in place; they are taken
        // away afterwards so that documents of other tests do not get these collections.
        m_doc.reset();
        CCollectionKinds::SetDocCreator(DOC_COLLECTION_PRINTER_CONFIGS, nullptr);
        CCollectionKinds::SetRegCreator(REG_COLLECTION_FORM_TEMPLATES, nullptr);
        for (const std::string& path : m_files)
            std::remove(path.c_str());
    }

    // The kind must be a single one: for a group GetMapMgr gives null, which is dereferenced here.
    CConfigObjectMapMgr& Collection(int kind) const { return *m_doc->GetMapMgr(kind); }

    // A database file made by `fill` on a new database, with the stored flags given.
    std::string SourceFile(const std::function<void(CKnDoc&)>& fill, DWORD flags = 0)
    {
        // NotifyLoaded is not called on the source, unlike on the document under test; the
        // selection test accordingly finds no "Standard" among its objects. Each call writes the
        // same file name again, so a test has one source at a time.
        CKnDoc source;
        fill(source);
        source.SetFlags(flags);
        return WriteScratch("source.stx", StoreDocument(source));
    }
    std::string WriteScratch(const char* name, const Bytes& bytes)
    {
        const std::string path = ScratchPath(name);
        WriteFileBytes(path, bytes);
        // Remembered for TearDown. A path written several times is listed several times, and
        // removing it again then just fails without effect.
        m_files.push_back(path);
        return path;
    }

    // The import question: the test notes its text and picks an answer (0 replace,
    // 1 select) with OK, or cancels (-1).
    static void AnswerImportQuestion(int answer, CString* text = nullptr, QImage* picture = nullptr)
    {
        // The callback runs after this function has returned, so it copies its parameters; what
        // `text` and `picture` point to must live until the import is done.
        AfxPushModalAnswer("Do you want to:", [=](CWnd* wnd) {
            if (text != nullptr)
                wnd->GetDlgItemText(IDC_IMPORT_CONFIG_TEXT, *text);
            if (picture != nullptr)
                *picture = GrabPicture(*wnd, "import_config_question");
            if (answer < 0)
                return IDCANCEL;
            wnd->CheckRadioButton(IDC_IMPORT_CONFIG_ALL, IDC_IMPORT_CONFIG_SELECT,
                                  answer == 0 ? IDC_IMPORT_CONFIG_ALL : IDC_IMPORT_CONFIG_SELECT);
            // OK goes through the dialog's own command handling, so it reads the radio buttons
            // itself, and the callback then adds no result of its own.
            wnd->SendMessage(WM_COMMAND, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
    }

    // The next selection dialog: noted in `seen`, `names` selected, ended by `button`
    // (IDOK, IDCANCEL or IDC_CANCEL_ALL).
    static void AnswerSelection(std::vector<CSelectionSeen>& seen, std::vector<CString> names, int button,
                                QImage* picture = nullptr)
    {
        // The names are copied because the caller's list is a temporary that is gone when the
        // dialog opens; `seen` is taken by reference and must outlive the import.
        AfxPushModalAnswer("Please select the configuration item", [&seen, names, button, picture](CWnd* wnd) {
            // Casting to a reference throws when another kind of window comes up under this title,
            // so a wrong dialog cannot pass unnoticed.
            auto& dialog = dynamic_cast<CSelectImportConfigItemsDlg&>(*wnd);
            CSelectionSeen shown;
            dialog.GetWindowText(shown.caption);
            CListOrComboRef list(&dialog.m_list);
            for (int i = 0; i < list.GetCount(); ++i) {
                shown.items.push_back(list.GetItemText(i));
                // The list allows several selections, so each matching row is switched on by
                // itself; a name the list does not have selects nothing.
                for (const CString& name : names)
                    if (shown.items.back() == name)
                        dialog.m_list.SendMessage(LB_SETSEL, TRUE, i);
            }
            // Noted before the dialog is ended, so cancelled dialogs count in `seen` too.
            seen.push_back(shown);
            if (picture != nullptr)
                *picture = GrabPicture(dialog, "select_import_config_items");
            // Cancel is simply returned as the result, while OK and Cancel All are sent as clicks
            // so that the dialog's own handlers run.
            if (button == IDCANCEL)
                return IDCANCEL;
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                               LPARAM(dialog.GetDlgItem(button)->GetSafeHwnd()));
            return AFX_MODAL_KEEP_OPEN;
        });
    }

    std::unique_ptr<CKnDoc> m_doc;
    std::vector<std::string> m_files;
};

// A source database holding other printer configurations, text styles and titles.
void FillSource(CKnDoc& source)
{
    // "Shared" and "Heading" differ from the fixture's objects in both text and value, so a mix of
    // the two sides would be noticed as well.
    source.GetPrinterConfigs()->SetObject("Theirs", "their paper", 7);
    source.GetPrinterConfigs()->SetObject("Shared", "their version", 8);
    source.GetTextStyles()->SetObject("Heading", "theirs", 20);
    source.GetTextStyles()->SetObject("Footer", "small", 21);
    source.GetContactTitles()->SetObject("Sheriff", "a", -1);
}

TEST_F(ConfigDataImport, KindsExpandInTheirOrder)
{
    struct Case {
        int kind;
        std::vector<int> leaves;
        BOOL formTemplates;
    };
    // The leaves are given as plain numbers to fix their order: the templates 13 and 19 and the
    // forms 15 and 21 come out of their groups in the same order as out of ALL. An unknown kind,
    // -1 or the count itself, gives no leaves.
    const Case cases[] = {
        {KNDOC_MAPMGR_ALL, {7, 8, 9, 10, 16, 11, 17, 13, 19, 15, 21}, TRUE},
        {KNDOC_MAPMGR_ALL_DOC_FORM_TEMPLATES, {13, 19}, TRUE},
        {KNDOC_MAPMGR_ALL_FORMS, {15, 21}, FALSE},
        {KNDOC_MAPMGR_ANIMAL_ALL_FORM_TEMPLATES, {13}, TRUE},
        {KNDOC_MAPMGR_CONTACT_ALL_FORMS, {21}, FALSE},
        {KNDOC_MAPMGR_TEXT_STYLES, {8}, FALSE},
        {KNDOC_MAPMGR_COUNT, {}, FALSE},
        {-1, {}, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<int> leaves;
        // Neither TRUE nor FALSE, so the comparison fails if the call leaves it unset.
        BOOL formTemplates = -1;
        CKnDoc::ExpandMapMgrKinds(leaves, c.kind, &formTemplates);
        EXPECT_EQ(c.leaves, leaves);
        EXPECT_EQ(c.formTemplates, formTemplates);
        EXPECT_EQ(!c.leaves.empty(), CKnDoc::HasMapMgrKinds(c.kind));
        for (int leaf : leaves)
            EXPECT_NE(nullptr, m_doc->GetMapMgr(leaf)) << leaf;
        // Holds for groups and unknown kinds. The text styles expand to just themselves and are
        // skipped; a group with a single leaf, such as the contact forms with 21, is still a
        // group.
        if (c.leaves != std::vector<int>{c.kind}) {
            EXPECT_EQ(nullptr, m_doc->GetMapMgr(c.kind)) << "a group or no kind has no collection";
        }
    }
    EXPECT_STREQ("Contact Titles", CKnDoc::GetMapMgrName(KNDOC_MAPMGR_CONTACT_TITLES));
    EXPECT_STREQ("Animal Record Text File Export Layouts", CKnDoc::GetMapMgrName(KNDOC_MAPMGR_ANIMAL_EXPORT_LAYOUTS));
    EXPECT_STREQ("", CKnDoc::GetMapMgrName(KNDOC_MAPMGR_COUNT));
    // Every command id names its kind; others none.
    for (const CKnDocMapMgrCommand& command : KNDOC_MAPMGR_COMMANDS) {
        EXPECT_EQ(command.nKind, GetMapMgrKindOfCommand(command.nImportId));
        EXPECT_EQ(command.nKind, GetMapMgrKindOfCommand(command.nResetId));
    }
    // An id that is in no row of the command table.
    EXPECT_EQ(-1, GetMapMgrKindOfCommand(33054));
}

TEST_F(ConfigDataImport, ReplaceTakesTheSourceAndAddsBackTheBuiltIns)
{
    const std::string path = SourceFile(FillSource);
    // The source holds other text styles, so an import that went beyond the requested kind would
    // change this copy.
    const Objects textStyles = ObjectsOf(Collection(KNDOC_MAPMGR_TEXT_STYLES));
    CBoxScript boxes({IDYES});
    CString question;
    QImage picture;
    // The import runs its dialogs inside the call, so the file and the answer to the question must
    // both be queued beforehand.
    AfxPushFileDialogAnswer(path.c_str());
    AnswerImportQuestion(0, &question, &picture);
    m_doc->ImportConfigData(KNDOC_MAPMGR_PRINTER_CONFIGS);

    EXPECT_EQ(CString("Importing Printer/Paper Configurations from ") + path.c_str(), question);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ("You will lose all customisations and additions you have made to this configuration data, as it will be "
              "overwritten.\n\nAre you really sure you want to do this?",
              boxes.texts[0]);
    // The second button is the default, so pressing Enter at once does not confirm the loss.
    EXPECT_EQ(UINT(MB_DEFBUTTON2), boxes.types[0] & MB_DEFMASK);
    // What this database had alone is gone; the built-in object is back.
    const Objects expected = {
        {"Theirs", {"their paper", 7}}, {"Shared", {"their version", 8}}, {"Standard", {"built in", 0}}};
    EXPECT_EQ(expected, ObjectsOf(Collection(KNDOC_MAPMGR_PRINTER_CONFIGS)));
    EXPECT_EQ(textStyles, ObjectsOf(Collection(KNDOC_MAPMGR_TEXT_STYLES))) << "other kinds stay";
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(InkPixels(picture, QRect(10, 10, 300, 30)), 50) << "the question's text shows";
}

TEST_F(ConfigDataImport, DecliningAnyQuestionChangesNothing)
{
    const std::string path = SourceFile(FillSource);
    // The stored bytes stand for the whole document, so a change in a kind the test does not name
    // is caught too.
    const Bytes before = StoreDocument(*m_doc);
    struct Case {
        const char* what;
        const char* file; // null: the file dialog is cancelled
        int question;     // -1 cancelled, 0 replace
        std::deque<int> boxes;
        size_t boxesShown;
    };
    const Case cases[] = {
        {"file dialog", nullptr, 0, {}, 0},
        {"question", path.c_str(), -1, {}, 0},
        {"replace warning", path.c_str(), 0, {IDNO}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBoxScript boxes(c.boxes);
        AfxPushFileDialogAnswer(c.file != nullptr ? c.file : "");
        // With the file dialog cancelled the question does not come up; an answer queued for it
        // would be left over and spoil the count of 0 below.
        if (c.file != nullptr)
            AnswerImportQuestion(c.question);
        m_doc->ImportConfigData(KNDOC_MAPMGR_ALL);
        EXPECT_EQ(c.boxesShown, boxes.texts.size());
        EXPECT_EQ(before, StoreDocument(*m_doc));
        EXPECT_FALSE(m_doc->IsModified());
        EXPECT_EQ(0, AfxGetModalAnswerCount());
        AfxClearModalAnswers();
    }
}

TEST_F(ConfigDataImport, SelectOffersEveryCollectionInOrder)
{
    const std::string path = SourceFile(FillSource);
    std::vector<CSelectionSeen> seen;
    QImage picture;
    CBoxScript boxes;
    AfxPushFileDialogAnswer(path.c_str());
    AnswerImportQuestion(1);
    // The answers are taken in the order they are queued, so they must follow the order of the
    // kinds: these three and the eight below make the eleven leaves of ALL.
    AnswerSelection(seen, {"Theirs"}, IDOK);            // printer/paper configurations
    AnswerSelection(seen, {"Heading"}, IDOK, &picture); // text styles: one in both
    // "Sheriff" is selected but the dialog is cancelled, which drops this kind only: the eight
    // dialogs after it still come.
    AnswerSelection(seen, {"Sheriff"}, IDCANCEL);       // contact titles: skipped
    for (int i = 0; i < 8; ++i)
        AnswerSelection(seen, {}, IDOK); // the registers' collections, empty
    m_doc->ImportConfigData(KNDOC_MAPMGR_ALL);

    EXPECT_TRUE(boxes.texts.empty()) << "no warning when selecting";
    std::vector<int> leaves;
    CKnDoc::ExpandMapMgrKinds(leaves, KNDOC_MAPMGR_ALL, nullptr);
    ASSERT_EQ(leaves.size(), seen.size());
    for (size_t i = 0; i < leaves.size(); ++i)
        EXPECT_EQ("Select Import Configuration Data - " + CKnDoc::GetMapMgrName(leaves[i]), seen[i].caption) << i;
    EXPECT_EQ((std::vector<CString>{"Shared", "Theirs"}), seen[0].items) << "the source's objects, sorted";
    EXPECT_EQ((std::vector<CString>{"Footer", "Heading"}), seen[1].items);
    EXPECT_TRUE(seen[4].items.empty());

    const Objects printers = {{"Mine", {"my paper", 4}},
                              {"Shared", {"my version", 5}},
                              {"Standard", {"built in", 0}},
                              {"Theirs", {"their paper", 7}}};
    EXPECT_EQ(printers, ObjectsOf(Collection(KNDOC_MAPMGR_PRINTER_CONFIGS)));
    // "Footer" was offered but not selected, so it is not copied; "Heading" goes from the value 10
    // to 20. "Shared" above keeps 5 for the same reason, as only "Theirs" was chosen.
    const Objects styles = {{"Heading", {"theirs", 20}}};
    EXPECT_EQ(styles, ObjectsOf(Collection(KNDOC_MAPMGR_TEXT_STYLES))) << "a name in both takes the source's";
    EXPECT_FALSE(Collection(KNDOC_MAPMGR_CONTACT_TITLES).HasObject("Sheriff"));
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(InkPixels(picture, QRect(15, 35, 200, 30)), 50) << "the list shows its names";
}

TEST_F(ConfigDataImport, CancelAllStopsAndKeepsWhatWasCopied)
{
    const std::string path = SourceFile(FillSource);
    std::vector<CSelectionSeen> seen;
    AfxPushFileDialogAnswer(path.c_str());
    AnswerImportQuestion(1);
    AnswerSelection(seen, {"Theirs"}, IDOK);
    // The selected "Heading" is dropped along with the rest: Cancel All copies nothing from the
    // dialog it is pressed in.
    AnswerSelection(seen, {"Heading"}, IDC_CANCEL_ALL);
    m_doc->ImportConfigData(KNDOC_MAPMGR_ALL);
    // Two of eleven dialogs were shown. What the first one copied is not undone, so the document
    // counts as modified.
    EXPECT_EQ(2u, seen.size());
    EXPECT_TRUE(Collection(KNDOC_MAPMGR_PRINTER_CONFIGS).HasObject("Theirs"));
    EXPECT_EQ((Objects{{"Heading", {"mine", 10}}}), ObjectsOf(Collection(KNDOC_MAPMGR_TEXT_STYLES)));
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(0, AfxGetModalAnswerCount());
}

TEST_F(ConfigDataImport, ASourceThatAsksForItIsMergedWithoutQuestions)
{
    // The flag is stored in the source file, and it is the file being read that decides on
    // merging, not the importing document.
    const std::string path = SourceFile(FillSource, CRegDoc::FLAG_NO_OLD_BUILD_INFO);
    CBoxScript boxes;
    AfxPushFileDialogAnswer(path.c_str());
    m_doc->ImportConfigData(KNDOC_MAPMGR_PRINTER_CONFIGS);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    // A merge lies between the other two ways: "Mine" stays, which a replace would have removed,
    // and "Shared" changes from 5 to 8, which a selection does only when asked.
    const Objects expected = {{"Mine", {"my paper", 4}},
                              {"Shared", {"their version", 8}},
                              {"Standard", {"built in", 0}},
                              {"Theirs", {"their paper", 7}}};
    EXPECT_EQ(expected, ObjectsOf(Collection(KNDOC_MAPMGR_PRINTER_CONFIGS)));
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(ConfigDataImport, FilesThatAreNoDatabaseChangeNothing)
{
    CKnDoc source;
    FillSource(source);
    const Bytes good = StoreDocument(source);
    // Only the first byte differs from a good file, so nothing but the check at the start can turn
    // it down.
    Bytes badMagic = good;
    badMagic[0] = 0x12;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message; // how the report begins
    };
    const std::string text = "Name,Sire,Dam\nRex,,\n";
    const Case cases[] = {
        {"empty file", {}, "Corrupt file (Stirpex document expected) (1)"},
        {"text file", Bytes(text.begin(), text.end()), "Corrupt file (Stirpex document expected) (1)"},
        {"wrong magic", badMagic, "Corrupt file (Stirpex document expected) (1)"},
        {"cut short", Bytes(good.begin(), good.begin() + long(good.size() / 2)),
         "Unexpected end of file while reading"},
    };
    const Bytes before = StoreDocument(*m_doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteScratch("not-a-database.stx", c.bytes);
        CBoxScript boxes;
        AfxPushFileDialogAnswer(path.c_str());
        // Queued although it must not be used: the count of 1 below proves that the question did
        // not come up. It is cleared after each case, so the next one starts with an empty queue
        // again.
        AnswerImportQuestion(0);
        m_doc->ImportConfigData(KNDOC_MAPMGR_ALL);
        ASSERT_EQ(1u, boxes.texts.size()) << "the open reports the file once";
        // Position 0 means the report begins with the message; what follows it is left open.
        EXPECT_EQ(0u, boxes.texts[0].find(c.message)) << boxes.texts[0];
        EXPECT_EQ(1, AfxGetModalAnswerCount()) << "no question about a file that did not open";
        AfxClearModalAnswers();
        EXPECT_EQ(before, StoreDocument(*m_doc));
        EXPECT_FALSE(m_doc->IsModified());
    }
}

TEST_F(ConfigDataImport, ResetEmptiesAKindAndAddsTheBuiltInsBack)
{
    struct Case {
        int kind;
        Objects after;
    };
    // "Mine" and "Shared" are both gone after the reset. The text styles have no built-in objects
    // here, so that kind ends up empty.
    const Case cases[] = {
        {KNDOC_MAPMGR_PRINTER_CONFIGS, {{"Standard", {"built in", 0}}}},
        {KNDOC_MAPMGR_TEXT_STYLES, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The titles hold only "Dr", so a reset that reached them by mistake would show at once.
        const Objects titles = ObjectsOf(Collection(KNDOC_MAPMGR_CONTACT_TITLES));
        // The case before left the document modified.
        m_doc->SetModifiedFlag(FALSE);
        CBoxScript boxes({IDYES});
        m_doc->ResetConfigData(c.kind);
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ("You are about to reset the following configuration data:\n\n   " +
                      std::string(CKnDoc::GetMapMgrName(c.kind)) +
                      "\n\nto their default settings - i.e. what they are when you create a new animal "
                      "database.\n\nYou will lose all customisations and additions you have made.\n\nAre you sure "
                      "you want to do this?",
                  boxes.texts[0]);
        EXPECT_EQ(UINT(MB_DEFBUTTON2), boxes.types[0] & MB_DEFMASK);
        EXPECT_EQ(c.after, ObjectsOf(Collection(c.kind)));
        EXPECT_EQ(titles, ObjectsOf(Collection(KNDOC_MAPMGR_CONTACT_TITLES)));
        EXPECT_TRUE(m_doc->IsModified());
    }
}

TEST_F(ConfigDataImport, ResetOfEverythingKeepsChangedTemplatesUnlessAskedNot)
{
    // These references are used across all three resets, so they count on a reset refilling the
    // collections in place and not putting new ones there.
    CConfigObjectMapMgr& templates = Collection(KNDOC_MAPMGR_ANIMAL_DOC_FORM_TEMPLATES);
    CConfigObjectMapMgr& contactTemplates = Collection(KNDOC_MAPMGR_CONTACT_DOC_FORM_TEMPLATES);
    CConfigObjectMapMgr& forms = Collection(KNDOC_MAPMGR_ANIMAL_DOC_FORMS);
    struct Case {
        const char* what;
        int answer;
        Objects animalTemplates;
        BOOL formsLeft;
    };
    // A template without text counts as unchanged: with No, "Pedigree" is removed and added back,
    // going from 9 to 1, while "Mine" has a text and stays. Yes drops both and adds only
    // "Pedigree" again. Cancel leaves everything alone, so the 9 remains.
    const Case cases[] = {
        {"customised kept", IDNO, {{"Mine", {"my layout", 3}}, {"Pedigree", {"", 1}}}, FALSE},
        {"all templates", IDYES, {{"Pedigree", {"", 1}}}, FALSE},
        {"cancelled", IDCANCEL, {{"Mine", {"my layout", 3}}, {"Pedigree", {"", 9}}}, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied first, because the case before may have left its own result. In the other two
        // collections setting the one object again is enough.
        templates.RemoveAll();
        templates.SetObject("Pedigree", "", 9); // never changed: its text is generated
        templates.SetObject("Mine", "my layout", 3);
        contactTemplates.SetObject("Letter", "my letter", 2);
        forms.SetObject("Card", "a form", 4);
        m_doc->SetModifiedFlag(FALSE);
        // The first answer agrees to the reset, the second is for the question about customised
        // templates.
        CBoxScript boxes({IDYES, c.answer});
        m_doc->ResetConfigData(KNDOC_MAPMGR_ALL);
        ASSERT_EQ(2u, boxes.texts.size());
        EXPECT_EQ("Do you want to reset form templates that you have customised or added as well?", boxes.texts[1]);
        EXPECT_EQ(UINT(MB_YESNOCANCEL), boxes.types[1] & MB_TYPEMASK);
        EXPECT_EQ(UINT(MB_DEFBUTTON2), boxes.types[1] & MB_DEFMASK);
        EXPECT_EQ(c.animalTemplates, ObjectsOf(templates));
        // Forms are not covered by the second question: "Card" goes with No as well as with Yes,
        // and only Cancel keeps it.
        EXPECT_EQ(c.formsLeft, forms.HasObject("Card"));
        // The contact template has a text, so it counts as customised and stays unless the answer
        // is Yes.
        EXPECT_EQ(c.answer != IDYES, contactTemplates.HasObject("Letter"));
        EXPECT_EQ(c.answer != IDCANCEL, m_doc->IsModified());
        if (c.answer != IDCANCEL) {
            EXPECT_EQ((Objects{{"Standard", {"built in", 0}}}), ObjectsOf(Collection(KNDOC_MAPMGR_PRINTER_CONFIGS)));
        }
    }
}

TEST_F(ConfigDataImport, DeclinedResetChangesNothing)
{
    const Bytes before = StoreDocument(*m_doc);
    CBoxScript boxes({IDNO});
    m_doc->ResetConfigData(KNDOC_MAPMGR_ALL);
    // No to the first question ends the reset, so the one about customised templates is not asked.
    EXPECT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(before, StoreDocument(*m_doc));
    EXPECT_FALSE(m_doc->IsModified());
}

// The contact titles have no menu items; their command ids work all the same.
TEST_F(ConfigDataImport, CommandsWithoutMenuItemsWork)
{
    // Goes through the whole table, so the kinds without menu items are tested like the others.
    for (const CKnDocMapMgrCommand& command : KNDOC_MAPMGR_COMMANDS) {
        EXPECT_TRUE(CKnDocMapMgrImportCmd(m_doc.get(), command.nImportId, 0).IsEnabled());
        EXPECT_TRUE(CKnDocMapMgrResetCmd(m_doc.get(), command.nResetId, 0).IsEnabled());
    }
    {
        // The reset asks one question. The block ends this script before the import below, which
        // merges without asking.
        CBoxScript boxes({IDYES});
        EXPECT_TRUE(m_doc->OnCmdMsg(33089, CN_COMMAND, nullptr, nullptr));
        // The fixture's single "Dr" has given way to the standard set.
        EXPECT_EQ(23, Collection(KNDOC_MAPMGR_CONTACT_TITLES).GetCount()) << "the standard titles are back";
    }
    const std::string path = SourceFile(FillSource, CRegDoc::FLAG_NO_OLD_BUILD_INFO);
    AfxPushFileDialogAnswer(path.c_str());
    EXPECT_TRUE(m_doc->OnCmdMsg(33038, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(Collection(KNDOC_MAPMGR_CONTACT_TITLES).HasObject("Sheriff"));
    // The 23 standard titles and "Sheriff": the merge added to the collection and did not replace
    // it.
    EXPECT_EQ(24, Collection(KNDOC_MAPMGR_CONTACT_TITLES).GetCount());
}

} // namespace
