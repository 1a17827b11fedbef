// The list dialog of a kind of configuration object, driven as a user would: what it
// shows, New, Duplicate, Update, Rename and Delete with their rules and messages, the
// fixed and internal objects, the maximum count, the keyboard, and what the collection
// takes back on OK and Cancel.
#include "document/kn_doc.h"
#include "tests/document/config_test_kind.h"
#include "tests/document/doc_test_util.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <vector>

namespace {

// Each test starts from four objects and an unmarked document. "Fixed" and "Internal" are the
// names this kind guards; "Alpha" and "beta" are ordinary ones. A test sets up its answers and its
// editor, RunDialog drives the real dialog, and the checks after it look at the collection, the
// selected name and the document's mark.
class ConfigObjectsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestSettingsTemplate();
        AfxClearModalAnswers();
        m_settings.SetDocument(&m_doc);
        m_settings.Store("Fixed", "fixed", 1);
        m_settings.Store("Internal", "inside", 2);
        m_settings.Store("Alpha", "first", 3);
        m_settings.Store("beta", "second", 4);
        // Cleared after the objects are stored, so that a mark seen later was made by the dialog.
        m_doc.SetModifiedFlag(FALSE);
        CTestSetting::Editor() = nullptr;
    }
    void TearDown() override
    {
        // The editor function may refer to locals of the finished test and must not be left for
        // the next one.
        CTestSetting::Editor() = nullptr;
        AfxClearModalAnswers();
    }

    // Runs the list dialog; `user` acts in it and answers how it ends.
    BOOL RunDialog(std::function<int(CConfigObjectsDlg&)> user, const char* initialName = "")
    {
        // RunObjectsDlg returns when the dialog has closed, so the answer has to be queued before
        // the call. The way the dialog ends decides the outcome: TRUE comes back after OK, even
        // without changes, and FALSE after Cancel.
        AfxPushModalAnswer("Configure Test Settings",
                           [user](CWnd* wnd) { return user(*dynamic_cast<CConfigObjectsDlg*>(wnd)); });
        return m_settings.RunObjectsDlg(&m_doc, &m_selected, initialName);
    }

    // Sends the notification straight to the dialog, whether or not the button is enabled. A
    // handler is therefore reached even where a user could not press the button, which the test of
    // the guarded objects relies on.
    static void Click(CWnd& dialog, UINT id)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(dialog.GetDlgItem(id)->GetSafeHwnd()));
    }
    // Returns the texts as shown, in list order and with the * mark; GetItemName gives the name
    // without it.
    static std::vector<CString> Items(CConfigObjectsDlg& dialog)
    {
        std::vector<CString> items;
        CListOrComboRef list(&dialog.m_list);
        for (int i = 0; i < list.GetCount(); ++i)
            items.push_back(list.GetItemText(i));
        return items;
    }
    static void Select(CConfigObjectsDlg& dialog, const char* name)
    {
        // Goes by the bare name, so "Fixed" finds the item shown as "Fixed*". Setting the
        // selection from code sends no notification, so LBN_SELCHANGE is sent by hand; without it
        // the buttons and the description would stay those of the former item.
        CListOrComboRef list(&dialog.m_list);
        for (int i = 0; i < list.GetCount(); ++i)
            if (dialog.GetItemName(i) == name)
                list.SetCurSel(i);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CONFIG_OBJECTS_LIST, LBN_SELCHANGE),
                           LPARAM(dialog.m_list.GetSafeHwnd()));
    }
    // OK pressed as the user would: the dialog takes its data first.
    static int PressOK(CWnd& dialog)
    {
        // The IDOK handler ends the dialog with its own result, and the returned code leaves that
        // result as it is.
        dialog.SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    }
    static BOOL Enabled(CConfigObjectsDlg& dialog, UINT id) { return dialog.GetDlgItem(id)->IsWindowEnabled(); }
    static CString Text(CWnd& dialog, UINT id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
    CString Word(const char* name) const
    {
        // A name that is missing, or whose text does not load, reads as "(none)", which differs
        // from the words the tests expect.
        CTestSetting setting;
        return setting.LoadFromMap(m_settings.GetTexts(), name) ? setting.m_strWord : CString("(none)");
    }
    int Value(const char* name) const
    {
        // Lookup leaves its argument alone when the name is missing, so -99 means there is no such
        // object; no test stores that value.
        int value = -99;
        m_settings.GetValues().Lookup(name, value);
        return value;
    }

    CKnDoc m_doc;
    CTestSettingMapMgr m_settings;
    CString m_selected;
};

TEST_F(ConfigObjectsDialog, ShowsTheKindItsObjectsAndTheirMarks)
{
    CString caption, listLabel, note, newButton, updateButton, count, description, descriptionLabel, selected;
    std::vector<CString> items;
    BOOL noteShown = FALSE;
    QImage picture;
    // Control texts are copied inside the answer because the windows no longer exist after the
    // dialog returns.
    ASSERT_FALSE(RunDialog(
        [&](CConfigObjectsDlg& dialog) {
            dialog.GetWindowText(caption);
            // The label is reached as the control just before the list, which depends on the order
            // of controls in the template.
            dialog.GetDlgItem(IDC_CONFIG_OBJECTS_LIST)->GetWindow(GW_HWNDPREV)->GetWindowText(listLabel);
            note = Text(dialog, IDC_CONFIG_OBJECTS_NOTE);
            noteShown = dialog.GetDlgItem(IDC_CONFIG_OBJECTS_NOTE)->IsWindowVisible();
            newButton = Text(dialog, IDC_CONFIG_OBJECTS_NEW);
            updateButton = Text(dialog, IDC_CONFIG_OBJECTS_UPDATE);
            count = Text(dialog, IDC_CONFIG_OBJECTS_COUNT);
            description = Text(dialog, IDC_CONFIG_OBJECTS_DESCRIPTION);
            dialog.GetDlgItem(IDC_CONFIG_OBJECTS_DESCRIPTION)->GetWindow(GW_HWNDPREV)->GetWindowText(descriptionLabel);
            selected = dialog.GetSelectedName();
            items = Items(dialog);
            picture = GrabPicture(dialog, "config_objects_dlg");
            return IDCANCEL;
        },
        "beta"));
    EXPECT_STREQ("Configure Test Settings", caption);
    EXPECT_STREQ("&Existing test settings:", listLabel);
    EXPECT_TRUE(noteShown);
    EXPECT_STREQ("NOTE: * denotes internally defined test settings which may not be deleted or renamed", note);
    EXPECT_STREQ("&New Setting...", newButton);
    EXPECT_STREQ("&Update Setting...", updateButton);
    EXPECT_STREQ("4 test settings", count);
    EXPECT_STREQ("Selected test setting:", descriptionLabel);
    EXPECT_STREQ("beta", selected);
    EXPECT_STREQ("Word: second", description);
    // The order ignores case, with "beta" between "Alpha" and "Fixed"; by character code it would
    // come last. The * is part of the shown text and not of the name.
    EXPECT_EQ((std::vector<CString>{"Alpha", "beta", "Fixed*", "Internal*"}), items);
    ASSERT_FALSE(picture.isNull());
    // The list shows its items: ink in the list area.
    EXPECT_GT(InkPixels(picture, QRect(20, 40, 200, 60)), 100);
}

TEST_F(ConfigObjectsDialog, NewRefusesNamesUntilOneIsFreeThenRunsTheEditor)
{
    CBoxScript boxes;
    CTextDialogSeen first, afterRefusal;
    CString editorCaption;
    BOOL editorNew = FALSE;
    CString editorWord;
    // Records the object as it arrives, then alters it; returning TRUE is what makes the dialog
    // keep the new word and value.
    CTestSetting::Editor() = [&](CTestSetting& setting, const char* caption, BOOL isNew) {
        editorCaption = caption;
        editorNew = isNew;
        editorWord = setting.m_strWord;
        setting.m_strWord = "third";
        setting.m_nObjectValue = 30;
        return TRUE;
    };
    CString selectedAfter;
    ASSERT_TRUE(RunDialog([&](CConfigObjectsDlg& dialog) {
        AnswerTextDialog("New Test Setting", "", &first);
        AnswerTextDialog("New Test Setting", "a:b");
        // "ALPHA" counts as taken by "Alpha": names entered here are compared without regard to
        // case, although the collection itself would hold both.
        AnswerTextDialog("New Test Setting", "ALPHA");
        AnswerTextDialog("New Test Setting", "Gamma", &afterRefusal);
        // The text dialog refuses the first two itself and is cancelled; the taken name
        // is refused after it closed, and the prompt comes back (answered "Gamma").
        for (int i = 0; i < 3; ++i)
            Click(dialog, IDC_CONFIG_OBJECTS_NEW);
        selectedAfter = dialog.GetSelectedName();
        return PressOK(dialog);
    }));
    EXPECT_STREQ("New Test Setting", first.caption);
    EXPECT_STREQ("&Enter a name for the new test setting:", first.prompt);
    EXPECT_STREQ("New test setting", first.initial);
    // One box for each refused name, in the order of the answers; "Gamma" causes none.
    ASSERT_EQ(3u, boxes.texts.size());
    // (the message box adds the full stop)
    EXPECT_EQ(0u, boxes.texts[0].find("You must enter some text in the box."));
    EXPECT_EQ(0u, boxes.texts[1].find("You may not use the : character here."));
    EXPECT_EQ("There is already a test setting with the name 'ALPHA'.\n\nPlease choose a different name.",
              boxes.texts[2]);
    EXPECT_STREQ("ALPHA", afterRefusal.initial);
    EXPECT_STREQ("New Test Setting", editorCaption);
    EXPECT_TRUE(editorNew);
    EXPECT_STREQ("plain", editorWord) << "the editor starts from a reset object";
    EXPECT_STREQ("Gamma", selectedAfter);
    EXPECT_STREQ("Gamma", m_selected);
    EXPECT_STREQ("third", Word("Gamma"));
    EXPECT_EQ(30, Value("Gamma"));
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(ConfigObjectsDialog, ARefusedNameComesBackInThePrompt)
{
    CBoxScript boxes;
    CTextDialogSeen second;
    ASSERT_FALSE(RunDialog([&](CConfigObjectsDlg& dialog) {
        // The name taken is typed; the warning follows and the prompt shows the name again.
        AfxPushModalAnswer("New Test Setting", [](CWnd* wnd) {
            // OK closes this prompt because the text itself is acceptable; that the name is taken
            // is found afterwards, which is why a second prompt has to be answered.
            wnd->SetDlgItemText(IDC_GET_TEXT_EDIT, "beta");
            wnd->SendMessage(WM_COMMAND, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        AfxPushModalAnswer("New Test Setting", [&](CWnd* wnd) {
            wnd->GetDlgItemText(IDC_GET_TEXT_EDIT, second.initial);
            return IDCANCEL;
        });
        Click(dialog, IDC_CONFIG_OBJECTS_NEW);
        return IDCANCEL;
    }));
    EXPECT_STREQ("beta", second.initial);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(4, m_settings.GetCount());
}

TEST_F(ConfigObjectsDialog, CancelledEditorAddsNothing)
{
    // FALSE from the editor discards the object, even though its name was already accepted.
    CTestSetting::Editor() = [](CTestSetting&, const char*, BOOL) { return FALSE; };
    std::vector<CString> items;
    ASSERT_TRUE(RunDialog([&](CConfigObjectsDlg& dialog) {
        AnswerTextDialog("New Test Setting", "Delta");
        Click(dialog, IDC_CONFIG_OBJECTS_NEW);
        items = Items(dialog);
        return PressOK(dialog);
    }));
    EXPECT_EQ(4u, items.size());
    EXPECT_FALSE(m_settings.HasObject("Delta"));
    EXPECT_FALSE(m_doc.IsModified()) << "OK after no change marks nothing";
}

TEST_F(ConfigObjectsDialog, DuplicateStartsFromTheSourceAndKeepsIt)
{
    CTextDialogSeen seen;
    CString caption, startWord;
    int startValue = 0;
    CTestSetting::Editor() = [&](CTestSetting& setting, const char* editorCaption, BOOL isNew) {
        caption = editorCaption;
        startWord = setting.m_strWord;
        startValue = setting.m_nObjectValue;
        // The editor is told that a duplicate is not new, and it arrives with the source's content
        // instead of a reset object.
        EXPECT_FALSE(isNew);
        setting.m_strWord = "copy";
        return TRUE;
    };
    ASSERT_TRUE(RunDialog(
        [&](CConfigObjectsDlg& dialog) {
            AnswerTextDialog("Duplicate Test Setting", "Alpha two", &seen);
            Click(dialog, IDC_CONFIG_OBJECTS_DUPLICATE);
            return PressOK(dialog);
        },
        "Alpha"));
    EXPECT_STREQ("Duplicate of Alpha", seen.initial);
    EXPECT_STREQ("&Enter a name for the new test setting:", seen.prompt);
    EXPECT_STREQ("Duplicate Test Setting", caption);
    EXPECT_STREQ("first", startWord);
    EXPECT_EQ(3, startValue);
    EXPECT_STREQ("copy", Word("Alpha two"));
    // The editor changed just the word, so the value 3 comes from the source.
    EXPECT_EQ(3, Value("Alpha two"));
    EXPECT_STREQ("first", Word("Alpha"));
}

TEST_F(ConfigObjectsDialog, FixedAndInternalObjectsAreGuarded)
{
    struct Row {
        const char* name;
        BOOL duplicate, update, rename, remove;
    };
    // Three degrees of protection: a fixed object can be duplicated and nothing more, an internal
    // one can also be updated, and an ordinary one can be renamed and deleted as well.
    const Row rows[] = {
        {"Fixed", TRUE, FALSE, FALSE, FALSE},
        {"Internal", TRUE, TRUE, FALSE, FALSE},
        {"Alpha", TRUE, TRUE, TRUE, TRUE},
    };
    int edits = 0;
    CTestSetting::Editor() = [&](CTestSetting&, const char*, BOOL) {
        ++edits;
        return TRUE;
    };
    ASSERT_FALSE(RunDialog([&](CConfigObjectsDlg& dialog) {
        for (const Row& row : rows) {
            Select(dialog, row.name);
            EXPECT_EQ(row.duplicate, Enabled(dialog, IDC_CONFIG_OBJECTS_DUPLICATE)) << row.name;
            EXPECT_EQ(row.update, Enabled(dialog, IDC_CONFIG_OBJECTS_UPDATE)) << row.name;
            EXPECT_EQ(row.rename, Enabled(dialog, IDC_CONFIG_OBJECTS_RENAME)) << row.name;
            EXPECT_EQ(row.remove, Enabled(dialog, IDC_CONFIG_OBJECTS_DELETE)) << row.name;
        }
        // A double click on a fixed object, and the commands sent anyway, do nothing.
        Select(dialog, "Fixed");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CONFIG_OBJECTS_LIST, LBN_DBLCLK),
                           LPARAM(dialog.m_list.GetSafeHwnd()));
        Click(dialog, IDC_CONFIG_OBJECTS_DELETE);
        Click(dialog, IDC_CONFIG_OBJECTS_RENAME);
        // Four items must remain, and no edit may be counted after the dialog: the rule has to
        // hold in the command handlers, not just in the state of the buttons.
        EXPECT_EQ(4u, Items(dialog).size());
        return IDCANCEL;
    }));
    EXPECT_EQ(0, edits);
}

TEST_F(ConfigObjectsDialog, UpdateStoresWhatTheEditorMade)
{
    CString caption;
    CTestSetting::Editor() = [&](CTestSetting& setting, const char* editorCaption, BOOL) {
        caption = editorCaption;
        setting.m_strWord = "changed";
        setting.m_nObjectValue = 33;
        return TRUE;
    };
    CString description;
    ASSERT_TRUE(RunDialog(
        [&](CConfigObjectsDlg& dialog) {
            Click(dialog, IDC_CONFIG_OBJECTS_UPDATE);
            // Read before OK: the description follows the edit at once, while the collection takes
            // the change when the dialog is accepted.
            description = Text(dialog, IDC_CONFIG_OBJECTS_DESCRIPTION);
            return PressOK(dialog);
        },
        "Alpha"));
    EXPECT_STREQ("'Alpha' Test Setting Properties", caption) << "the caption starts with the name, no blank before it";
    EXPECT_STREQ("Word: changed", description);
    EXPECT_STREQ("changed", Word("Alpha"));
    EXPECT_EQ(33, Value("Alpha"));
}

TEST_F(ConfigObjectsDialog, AChangedValueAloneMarksTheDatabase)
{
    CTestSetting::Editor() = [](CTestSetting& setting, const char*, BOOL) {
        // The word stays as it was, so a comparison of texts alone would find no change; the value
        // has to be compared too.
        setting.m_nObjectValue = 99;
        return TRUE;
    };
    ASSERT_TRUE(RunDialog(
        [](CConfigObjectsDlg& dialog) {
            Click(dialog, IDC_CONFIG_OBJECTS_UPDATE);
            return PressOK(dialog);
        },
        "beta"));
    EXPECT_STREQ("second", Word("beta"));
    EXPECT_EQ(99, Value("beta"));
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(ConfigObjectsDialog, RenameMovesTheObjectAndRefusesTakenNames)
{
    CBoxScript boxes;
    CTextDialogSeen seen;
    ASSERT_TRUE(RunDialog(
        [&](CConfigObjectsDlg& dialog) {
            // The same name in other letters: nothing happens, no message.
            AnswerTextDialog("Rename Test Setting", "ALPHA", &seen);
            Click(dialog, IDC_CONFIG_OBJECTS_RENAME);
            // Another object's name in any case: the rename form of the warning, and the
            // prompt again, answered with a free name.
            AnswerTextDialog("Rename Test Setting", "BETA");
            AnswerTextDialog("Rename Test Setting", "Omega");
            Click(dialog, IDC_CONFIG_OBJECTS_RENAME);
            return PressOK(dialog);
        },
        "Alpha"));
    EXPECT_STREQ("Rename Test Setting", seen.caption);
    EXPECT_STREQ("&Enter the new name for the test setting currently named 'Alpha':", seen.prompt);
    EXPECT_STREQ("Alpha", seen.initial);
    ASSERT_EQ(1u, boxes.texts.size());
    // This wording has a blank before the line breaks, which the message from New does not have,
    // so one string cannot serve for both.
    EXPECT_EQ("There is already a test setting with the name 'BETA'. \n\nPlease choose a different name.",
              boxes.texts[0]);
    EXPECT_FALSE(m_settings.HasObject("Alpha"));
    // The text and the value both move to the new name, and the old entry is gone from the
    // collection.
    EXPECT_STREQ("first", Word("Omega"));
    EXPECT_EQ(3, Value("Omega"));
    EXPECT_STREQ("Omega", m_selected);
}

TEST_F(ConfigObjectsDialog, DeleteSelectsTheNextOrTheNewLastItem)
{
    // Removes the guarded objects too, since they could not be deleted and the list has to become
    // empty.
    m_settings.RemoveAll();
    m_settings.Store("One", "1", 1);
    m_settings.Store("Two", "2", 2);
    m_settings.Store("Zed", "3", 3);
    std::vector<CString> selections;
    BOOL anyEnabled = TRUE, newEnabled = FALSE;
    ASSERT_TRUE(RunDialog(
        [&](CConfigObjectsDlg& dialog) {
            // The list is One, Two, Zed at 0, 1, 2. Deleting 2 leaves no item there, so the new
            // last one, Two at 1, is selected. Deleting One at 0 moves Two up to 0, where it is
            // selected. Deleting Two leaves an empty list and an empty name.
            Click(dialog, IDC_CONFIG_OBJECTS_DELETE); // Zed, the last
            selections.push_back(dialog.GetSelectedName());
            Select(dialog, "One");
            Click(dialog, IDC_CONFIG_OBJECTS_DELETE);
            selections.push_back(dialog.GetSelectedName());
            Click(dialog, IDC_CONFIG_OBJECTS_DELETE);
            selections.push_back(dialog.GetSelectedName());
            // Without a selection the four commands that need an object are disabled; New needs
            // none.
            anyEnabled = Enabled(dialog, IDC_CONFIG_OBJECTS_DUPLICATE) || Enabled(dialog, IDC_CONFIG_OBJECTS_UPDATE) ||
                         Enabled(dialog, IDC_CONFIG_OBJECTS_RENAME) || Enabled(dialog, IDC_CONFIG_OBJECTS_DELETE);
            newEnabled = Enabled(dialog, IDC_CONFIG_OBJECTS_NEW);
            return PressOK(dialog);
        },
        "Zed"));
    EXPECT_EQ((std::vector<CString>{"Two", "Two", ""}), selections);
    EXPECT_FALSE(anyEnabled);
    EXPECT_TRUE(newEnabled);
    EXPECT_EQ(0, m_settings.GetCount());
    EXPECT_EQ(0, int(m_settings.GetValues().GetCount()));
}

TEST_F(ConfigObjectsDialog, TheMaximumCountStopsNewAndDuplicate)
{
    m_settings.Store("Extra", "x", 5);
    // The four standard objects and "Extra" reach the limit exactly, so a count equal to the limit
    // already blocks adding.
    m_settings.m_nMaxCount = 5;
    BOOL newAtFive = TRUE, duplicateAtFive = TRUE, newAtFour = FALSE;
    ASSERT_FALSE(RunDialog([&](CConfigObjectsDlg& dialog) {
        newAtFive = Enabled(dialog, IDC_CONFIG_OBJECTS_NEW);
        duplicateAtFive = Enabled(dialog, IDC_CONFIG_OBJECTS_DUPLICATE);
        Select(dialog, "Extra");
        Click(dialog, IDC_CONFIG_OBJECTS_DELETE);
        // Four objects are left in the dialog's list while the collection still holds five, so the
        // limit is checked against the list being edited.
        newAtFour = Enabled(dialog, IDC_CONFIG_OBJECTS_NEW);
        return IDCANCEL;
    }));
    EXPECT_FALSE(newAtFive);
    EXPECT_FALSE(duplicateAtFive);
    EXPECT_TRUE(newAtFour);
}

TEST_F(ConfigObjectsDialog, CancelAfterChangesKeepsTheCollection)
{
    // Copies, not references, so they keep the contents from before the dialog for the comparison
    // afterwards.
    const CNamedStringMap texts = m_settings.GetTexts();
    const CNamedIntMap values = m_settings.GetValues();
    ASSERT_FALSE(RunDialog(
        [&](CConfigObjectsDlg& dialog) {
            // Deletes "Alpha" from the dialog's list. The collection is not touched before OK, so
            // Cancel has nothing to undo in it.
            Click(dialog, IDC_CONFIG_OBJECTS_DELETE);
            AnswerTextDialog("New Test Setting", "Added");
            Click(dialog, IDC_CONFIG_OBJECTS_NEW);
            return IDCANCEL;
        },
        "Alpha"));
    EXPECT_TRUE(texts == m_settings.GetTexts());
    EXPECT_TRUE(values == m_settings.GetValues());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(ConfigObjectsDialog, UsedWithTheKeyboard)
{
    CTextDialogSeen seen;
    BOOL textDialogOpened = FALSE;
    BOOL escapeClosed = FALSE;
    // Alt+N opens New; Escape closes the list dialog without changes.
    ASSERT_FALSE(RunDialog([&](CConfigObjectsDlg& dialog) {
        AfxPushModalAnswer("New Test Setting", [&](CWnd* wnd) {
            textDialogOpened = TRUE;
            wnd->GetWindowText(seen.caption);
            return IDCANCEL;
        });
        dialog.ShowWindow(SW_SHOW);
        EXPECT_TRUE(PressKeyIn("Configure Test Settings", Qt::Key_N, Qt::AltModifier));
        // Leaves time for the text dialog to open and be cancelled, so that Escape reaches the
        // list dialog.
        PumpEventsFor(100);
        PressKeyIn("Configure Test Settings", Qt::Key_Escape);
        PumpEventsFor(50);
        escapeClosed = !dialog.ContinueModal();
        // When Escape has closed the dialog its result stands; otherwise IDCANCEL ends it. Both
        // give FALSE from RunDialog, which is why escapeClosed is checked separately.
        return escapeClosed ? AFX_MODAL_KEEP_OPEN : IDCANCEL;
    }));
    EXPECT_TRUE(textDialogOpened);
    EXPECT_TRUE(escapeClosed);
    // Enter presses OK, which takes back the selection made with the arrow keys.
    BOOL enterClosed = FALSE;
    ASSERT_TRUE(RunDialog([&](CConfigObjectsDlg& dialog) {
        dialog.ShowWindow(SW_SHOW);
        // With no initial name the first item, "Alpha", is selected, so one Down leads to "beta".
        dialog.m_list.SetFocus();
        PressKeyIn("Configure Test Settings", Qt::Key_Down);
        PressKeyIn("Configure Test Settings", Qt::Key_Return);
        PumpEventsFor(50);
        enterClosed = !dialog.ContinueModal();
        // If Enter did not close the dialog, IDCANCEL does, and RunDialog then returns FALSE and
        // fails the assertion.
        return enterClosed ? AFX_MODAL_KEEP_OPEN : IDCANCEL;
    }));
    EXPECT_TRUE(enterClosed);
    EXPECT_STREQ("beta", m_selected);
}

} // namespace
