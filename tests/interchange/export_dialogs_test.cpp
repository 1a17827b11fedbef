// The export dialogs driven as a user does it: the column editor, the export layout
// editor with its column picker, and the text export to a file or the clipboard, with a
// Cancel and a failing disk; each dialog seen as a picture and used with the keyboard.
#include "tests/interchange/import_test_support.h"

#include "document/config_objects_dlg.h"
#include "document/reg_doc_settings.h"
#include "fields/ent_config.h"
#include "foundation/string_array_codec.h"
#include "foundation/term_expansion.h"
#include "interchange/adorned_output_field_dlg.h"
#include "interchange/export_ids.h"
#include "interchange/export_text_file_dlg.h"
#include "interchange/export_text_file_layout_dlg.h"
#include "interchange/export_text_file_layout_map_mgr.h"
#include "platform/core/file_faults.h"
#include "platform/gui/window_api.h"
#include "tests/support/command_image_pixels.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/clipboard_text.h"
#include "ui/keyboard_letters.h"
#include "ui/list_or_combo_ref.h"
#include "ui/my_combo_box.h"
#include "ui/progress_wnd.h"

#include <QFileDialog>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// Whether every message shown was an export's own report of the file it wrote.
bool OnlyExportReports(const std::vector<std::string>& texts)
{
    // Searching backwards from position 0 leaves index 0 as the sole possible match, so this is a
    // prefix test. An empty list also gives true, so a caller that needs a report to have appeared
    // must check that separately.
    return std::all_of(texts.begin(), texts.end(),
                       [](const std::string& text) { return text.rfind("The file\n\n", 0) == 0; });
}

// Layouts hold their columns as strings, so a column is built as an object and saved to the form
// that m_columns takes. An empty label stands for the field's default label as the heading.
CString PickerColumn(const char* pszCode, const char* pszLabel = "")
{
    CAdornedOutputField column;
    column.SetCode(pszCode);
    column.SetLabel(pszLabel);
    return column.SaveToString();
}

// Reads the rows in the order they are shown, so tests can compare positions as well as contents.
// The cast is unchecked: nId must name an existing list box of the dialog.
std::vector<std::string> ListTexts(CWnd* pDlg, int nId)
{
    std::vector<std::string> texts;
    auto* pList = static_cast<CListBox*>(pDlg->GetDlgItem(nId));
    for (int i = 0; i < pList->GetCount(); ++i) {
        CString strText;
        pList->GetText(i, strText);
        texts.emplace_back(strText.GetString());
    }
    return texts;
}

// Chooses a row by its whole text, taking the first match from the top when the text occurs more
// than once. A failed ASSERT_GE leaves this helper but not its caller, so the calling test goes on
// with the old selection.
void SelectText(CWnd* pDlg, int nId, const char* pszText)
{
    auto* pList = static_cast<CMyListBox*>(pDlg->GetDlgItem(nId));
    const int nIndex = pList->FindStringExact(-1, pszText);
    ASSERT_GE(nIndex, 0) << pszText;
    pList->SendMessage(LB_SETCURSEL, WPARAM(nIndex));
    // Selecting by message raises no LBN_SELCHANGE, so the dependent controls are updated by hand;
    // otherwise buttons such as Add or Remove could keep the state of the previous selection.
    pList->m_depCtrls.Update();
}

// The message is sent, not posted, so the command is handled before this returns. If the button
// opens another modal dialog, the answer for that dialog must therefore be queued before the
// click.
void Click(CWnd* pDlg, int nId) { pDlg->SendDlgItemMessage(nId, BM_CLICK, 0, 0); }

// The flag is set while the modal loop is to run on, and ending the dialog clears it. After a
// click on OK it tells a refusal, where the dialog stays, from an acceptance.
bool IsOpen(CWnd* pDlg) { return (pDlg->m_nFlags & WF_CONTINUEMODAL) != 0; }

// Gives a path in a folder that belongs to this process: with process id 4321, "animals.csv" lands
// in "export-dialogs-4321". The folder is created on each call, so a path asked for after the
// folder was wiped can be written to at once.
std::string ExportScratchPath(const char* pszName)
{
    const char* pszScratch = getenv("STIRPEX_TEST_SCRATCH");
    // The temporary path object lives to the end of this full expression, by which time
    // std::string has copied its characters. Splitting the expression to keep the bare pointer in
    // a variable would leave it dangling.
    const std::string folder =
        std::string(pszScratch != nullptr ? pszScratch : std::filesystem::temp_directory_path().c_str()) +
        "/export-dialogs-" + std::to_string(::getpid()); // test processes run side by side
    std::filesystem::create_directories(folder);
    return folder + "/" + pszName;
}

// Binary mode keeps the line ends as they are on disk. A missing file reads as an empty string,
// the same as an empty file, so tests that must tell the two apart also call FilesBeside.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Files left in the folder of the path, the path itself included.
int FilesBeside(const std::string& path)
{
    int nFiles = 0;
    // The walk covers the folder itself, not its subfolders, and throws if the folder does not
    // exist; building the path with ExportScratchPath makes sure that it does.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        nFiles += entry.is_regular_file() ? 1 : 0;
    return nFiles;
}

// Gives each test a document with two known animals, a stored layout "Two columns" and an empty
// scratch folder. RunExport opens the real export dialog and hands it to a function that plays the
// user; the test then checks the file, the clipboard or the message boxes.
class ExportDialogs : public ImportTest {
protected:
    void SetUp() override
    {
        // Comes before the base class's set-up, so the export layout kind is already installed
        // while that set-up runs.
        InstallExportLayoutCollectionKind();
        ImportTest::SetUp();
        // The number "007" shows whether leading zeros survive the export. Bella's name contains
        // double quotes and her number is left empty, so with quotation on her line must read
        // "Bella ""B""","".
        m_nRex = StoreNew(Doc(), Animals(), [](CEnt& ent) {
            ent.SetTextField(a_str_name, "Rex");
            ent.SetTextField(a_str_regno, "007");
        });
        m_nBella = StoreNew(Doc(), Animals(), [](CEnt& ent) { ent.SetTextField(a_str_name, "Bella \"B\""); });
        // One column has its own label and the other does not, so a heading line shows both
        // sources: "Dog" from the layout and the field's short label for RegNo.
        CExportTextFileLayout layout;
        layout.m_nQuotation = CExportTextFileLayout::QUOTATION_DOUBLE;
        layout.m_columns.Add(PickerColumn("Name", "Dog"));
        layout.m_columns.Add(PickerColumn("RegNo"));
        GetExportLayoutCollection(&Animals())->SetObject("Two columns", layout.SaveToString(), 51);
        // The name "x" serves just to get at the folder, which is removed with whatever an earlier
        // test of this process left. FilesBeside can then count from zero.
        std::filesystem::remove_all(std::filesystem::path(ExportScratchPath("x")).parent_path());
    }
    CString Label(EField nField) { return Animals().GetFieldShortLabel(nField); }
    // A layout "Tabbed" of the names between tabs: text, not comma-separated values.
    void AddTabbedNamesLayout()
    {
        CExportTextFileLayout tabbed;
        tabbed.m_nDelimiter = CExportTextFileLayout::DELIMITER_TAB;
        tabbed.m_columns.Add(PickerColumn("Name"));
        GetExportLayoutCollection(&Animals())->SetObject("Tabbed", tabbed.SaveToString(), 52);
    }
    // Runs the export dialog over the animals' first index with the action.
    void RunExport(std::function<int(CWnd*)> action, const char* pszLayout = "Two columns")
    {
        // Starts from the options stored for the register and replaces the layout name alone, so a
        // file name kept by an earlier export is still there when the dialog opens. The changed
        // options must be stored before RunTextExport for the dialog to start with them.
        CExportTextFileOptions options;
        options.LoadFromString(Doc().GetDocSettings().GetExportData(Animals().GetRegisterPosition()));
        options.m_strLayoutName = pszLayout;
        Doc().GetDocSettings().SetExportData(Animals().GetRegisterPosition(), options.SaveToString());
        // Queued first because RunTextExport opens the modal dialog and comes back when it has
        // ended; the action runs in between, while the dialog is open.
        AfxPushModalAnswer("", std::move(action));
        RunTextExport(nullptr, Animals().GetIndex(0), m_nRex);
    }
    // Sets the dialog up for a file and a layout.
    static void ChooseFile(CWnd* pDlg, const std::string& path)
    {
        // The target is chosen before the name, since the name field is disabled while the
        // clipboard is the target. An empty path leaves the field blank, for the browse box to
        // fill or for a clipboard export.
        Click(pDlg, IDC_EXPORT_TEXT_TO_FILE);
        pDlg->SetDlgItemText(IDC_EXPORT_TEXT_FILE_NAME, path.c_str());
        auto* pScope = static_cast<CComboBox*>(pDlg->GetDlgItem(IDC_RECORD_SCOPE));
        // Takes the last entry of the scope list, the one under which both Rex and Bella are
        // exported; the tests that look for both lines depend on it.
        pScope->SetCurSel(pScope->GetCount() - 1);
    }
    DWORD m_nRex = NO_RECORD;
    DWORD m_nBella = NO_RECORD;
    // Number of file calls counted during the latest export of the failing-disk test. It is a
    // member so that the count taken inside the dialog's action is still there when the loop over
    // the failing calls is set up.
    int m_nFileCalls = 0;
};

TEST_F(ExportDialogs, TheColumnEditorChoosesTheHeadingAndTheFixedText)
{
    // An empty pszCode makes the column a fixed text instead of a field; the expectations on the
    // text box and the stored text are derived from that.
    struct Case {
        const char* pszName;
        const char* pszCode;
        const char* pszLabel;
        bool bOwnLabel;
        const char* pszTyped;
        const char* pszExpectedLabel;
    };
    // In the first row "  Dog  " must be stored trimmed as "Dog". In the second, both the old
    // label "Old" and the typed "New" must give way to an empty label once the default is chosen.
    const Case cases[] = {
        {"alternative label typed", "Name", "", true, "  Dog  ", "Dog"},
        {"default label chosen after typing", "Name", "Old", false, "New", ""},
        {"fixed text", "", "", false, "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        CAdornedOutputField column;
        column.SetCode(test.pszCode);
        column.SetLabel(test.pszLabel);
        // Gives the column a text to start from. A field column must still hold it after OK,
        // whatever was put into the disabled text box; a fixed text must replace it.
        column.SetText("ENTER TEXT");
        bool bLabelEnabled = true;
        bool bTextEnabled = false;
        CString strDefaultCaption;
        AfxPushModalAnswer("", [&](CWnd* pDlg) {
            pDlg->GetDlgItemText(IDC_ADORNED_DEFAULT_LABEL, strDefaultCaption);
            // Typed before the radio button is clicked, so the default-label row shows that
            // choosing the default discards text already in the box.
            pDlg->SetDlgItemText(IDC_ADORNED_LABEL, test.pszTyped);
            Click(pDlg, test.bOwnLabel ? IDC_ADORNED_OWN_LABEL : IDC_ADORNED_DEFAULT_LABEL);
            bLabelEnabled = pDlg->GetDlgItem(IDC_ADORNED_LABEL)->IsWindowEnabled();
            bTextEnabled = pDlg->GetDlgItem(IDC_ADORNED_TEXT)->IsWindowEnabled();
            // Setting the text by code works on a disabled box too. For a field column this proves
            // that OK ignores the box; for a fixed text it proves that the outer blanks are
            // trimmed and the inner quotes kept.
            pDlg->SetDlgItemText(IDC_ADORNED_TEXT, " Kennel \"K\" ");
            Click(pDlg, IDOK);
            // The click on OK has already ended the dialog, so the action gives no closing answer
            // of its own.
            return AFX_MODAL_KEEP_OPEN;
        });
        // Edit runs the whole dialog, including the queued action, before it returns, so the
        // locals captured by reference are filled in by the time the checks below read them.
        EXPECT_TRUE(column.Edit(nullptr, &Animals(), FALSE));
        EXPECT_STREQ(test.pszExpectedLabel, column.m_strLabel);
        EXPECT_EQ(test.bOwnLabel, bLabelEnabled);
        EXPECT_EQ(*test.pszCode == '\0', bTextEnabled);
        EXPECT_STREQ(*test.pszCode == '\0' ? "Kennel \"K\"" : "ENTER TEXT", column.m_strText);
        EXPECT_EQ("Use default label: \"" + std::string(column.GetCodeLabel(&Animals()).GetString()) + "\"",
                  std::string(TextAsShown(strDefaultCaption).GetString()));
    }
}

TEST_F(ExportDialogs, TheColumnEditorRefusesAnEmptyLabelAndLooksRight)
{
    // Collects the texts of the message boxes raised while it is in scope, so it must be created
    // before the dialog runs.
    CBoxScript boxes;
    CAdornedOutputField column;
    column.SetCode("Name");
    QImage picture;
    AfxPushModalAnswer("", [&](CWnd* pDlg) {
        Click(pDlg, IDC_ADORNED_OWN_LABEL);
        // Blanks alone count as no label, because the label is trimmed before it is judged. OK
        // must raise one message and leave the dialog open.
        pDlg->SetDlgItemText(IDC_ADORNED_LABEL, "   ");
        Click(pDlg, IDOK);
        EXPECT_TRUE(IsOpen(pDlg)) << "an empty alternative label is refused";
        // A valid label is typed after the refusal so that Esc has a change to throw away; the
        // empty m_strLabel checked below shows that it did.
        pDlg->SetDlgItemText(IDC_ADORNED_LABEL, "Call name");
        picture = GrabPicture(*pDlg, "export_column_editor");
        // Esc leaves the column as it was.
        PressKeyIn(ExpandTermsText("~Customise~ Field"), Qt::Key_Escape);
        // Should Esc not have closed the dialog, IDCANCEL ends it here, so that the test goes on
        // instead of waiting in the modal loop.
        return IsOpen(pDlg) ? IDCANCEL : AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_FALSE(column.Edit(nullptr, &Animals(), FALSE));
    EXPECT_TRUE(column.m_strLabel.IsEmpty());
    EXPECT_EQ(1u, boxes.texts.size());
    ASSERT_FALSE(picture.isNull());
    // Counts drawn pixels in the upper half of the picture, so a dialog that came up blank there
    // is noticed without comparing it with a stored image.
    EXPECT_GT(InkPixels(picture, QRect(0, 0, picture.width(), picture.height() / 2)), 200);
}

TEST_F(ExportDialogs, ThePickerMovesColumnsAndTheLayoutEditorStoresThem)
{
    CBoxScript boxes;
    // Of these four entries the first alone may reach the chosen list: "NoSuchOutput" names no
    // known output, the second "Name" repeats the first, and "unreadable" is not a saved column at
    // all.
    CExportTextFileLayout layout;
    layout.m_columns.Add(PickerColumn("Name", "Dog"));
    layout.m_columns.Add(PickerColumn("NoSuchOutput"));
    layout.m_columns.Add(PickerColumn("Name"));
    layout.m_columns.Add("unreadable");
    const std::string strName = Label(a_str_name).GetString();
    const std::string strRegNo = Label(a_str_regno).GetString();
    QImage picture;
    std::vector<std::string> chosenAtStart;
    bool bNameOffered = true;
    AfxPushModalAnswer("", [&](CWnd* pDlg) {
        // Both lists are read before anything is clicked, so they show what the editor made of the
        // four starting entries.
        chosenAtStart = ListTexts(pDlg, IDC_PICKER_CHOSEN);
        const std::vector<std::string> available = ListTexts(pDlg, IDC_PICKER_AVAILABLE);
        bNameOffered = std::find(available.begin(), available.end(), strName) != available.end();
        EXPECT_EQ("Custom", available.back()) << "a fixed text is offered last";
        picture = GrabPicture(*pDlg, "export_layout_editor");
        // Add Reg. No. with its own label (the column editor opens on the way).
        Click(pDlg, IDC_PICKER_COMMON_ONLY);
        // The second click undoes the first, so the steps that follow work on the same choice of
        // fields as at the start, after the filter has been used once in each direction.
        Click(pDlg, IDC_PICKER_COMMON_ONLY);
        SelectText(pDlg, IDC_PICKER_AVAILABLE, strRegNo.c_str());
        // This answer is for the column editor that the Add button opens. It must be queued before
        // that click, because the click does not return until the nested dialog has ended.
        AfxPushModalAnswer("", [&](CWnd* pField) {
            Click(pField, IDC_ADORNED_OWN_LABEL);
            pField->SetDlgItemText(IDC_ADORNED_LABEL, "Reg");
            Click(pField, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        Click(pDlg, IDC_PICKER_ADD);
        // Two fixed texts: the offer stays.
        for (const char* pszText : {"K9", "K10"}) {
            // Finding "Custom" again on the second round is itself the check that adding a fixed
            // text does not use up the offer, unlike a field, which leaves the available list once
            // chosen.
            SelectText(pDlg, IDC_PICKER_AVAILABLE, "Custom");
            AfxPushModalAnswer("", [&](CWnd* pField) {
                pField->SetDlgItemText(IDC_ADORNED_TEXT, pszText);
                Click(pField, IDOK);
                return AFX_MODAL_KEEP_OPEN;
            });
            Click(pDlg, IDC_PICKER_ADD);
        }
        // Cancelling the column editor cancels the transfer.
        SelectText(pDlg, IDC_PICKER_AVAILABLE, "Custom");
        // An answer without an action: the nested dialog is ended with IDCANCEL straight away.
        AfxPushModalAnswer("", IDCANCEL);
        Click(pDlg, IDC_PICKER_ADD);
        // The four rows are Name, RegNo, K9 and K10. A fifth would mean that the cancelled text
        // had been added all the same.
        EXPECT_EQ(4u, ListTexts(pDlg, IDC_PICKER_CHOSEN).size());
        // Name goes back without its label, and comes again without it.
        SelectText(pDlg, IDC_PICKER_CHOSEN, (strName + " ('Dog')").c_str());
        Click(pDlg, IDC_PICKER_REMOVE);
        SelectText(pDlg, IDC_PICKER_AVAILABLE, strName.c_str());
        AfxPushModalAnswer("", [&](CWnd* pField) {
            // The default being checked shows that the label "Dog" was dropped when the column was
            // removed, not remembered for its next use.
            EXPECT_EQ(UINT(BST_CHECKED), pField->IsDlgButtonChecked(IDC_ADORNED_DEFAULT_LABEL));
            Click(pField, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        Click(pDlg, IDC_PICKER_ADD);
        // A fixed text removed is gone, not offered.
        SelectText(pDlg, IDC_PICKER_CHOSEN, "Custom");
        // Both fixed texts are listed as "Custom", and SelectText takes the first. The list is
        // RegNo, K9, K10, Name at this point, so K9 goes and K10 stays.
        Click(pDlg, IDC_PICKER_REMOVE);
        Click(pDlg, IDC_EXPORT_LAYOUT_DELIM_TAB);
        Click(pDlg, IDC_EXPORT_LAYOUT_QUOTE_DOUBLE);
        Click(pDlg, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    // The layout takes over the edited columns when Edit returns true, so the checks on m_columns
    // below make sense after an accepted dialog and not otherwise.
    ASSERT_TRUE(layout.Edit(nullptr, "Update Export Layout", FALSE, &Animals(), 0));
    EXPECT_EQ(std::vector<std::string>{strName + " ('Dog')"}, chosenAtStart) << "unknown and repeated names dropped";
    EXPECT_FALSE(bNameOffered) << "a chosen name is not offered again";
    ASSERT_EQ(3, layout.m_columns.GetSize());
    std::vector<std::string> outputs;
    for (INT_PTR i = 0; i < layout.m_columns.GetSize(); ++i) {
        CAdornedOutputField column;
        ASSERT_TRUE(column.LoadFromString(layout.m_columns[i]));
        // Joins what the column puts out and its label, so one comparison covers both. A field
        // gives its code in angle brackets, as in "<RegNo>|Reg"; a fixed text gives itself, as in
        // "K10|" with an empty label.
        outputs.push_back(std::string(column.GetOutputText().GetString()) + "|" + column.m_strLabel.GetString());
    }
    EXPECT_EQ((std::vector<std::string>{"<RegNo>|Reg", "K10|", "<Name>|"}), outputs);
    EXPECT_EQ(CExportTextFileLayout::DELIMITER_TAB, layout.m_nDelimiter);
    EXPECT_EQ(CExportTextFileLayout::QUOTATION_DOUBLE, layout.m_nQuotation);
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(InkPixels(picture, QRect(0, 0, picture.width(), picture.height())), 1000);
}

TEST_F(ExportDialogs, TheLayoutEditorChecksWhatColumnsModeNeeds)
{
    // nDelimiter is the id of the radio button to click, not one of the layout's DELIMITER_
    // values, and pszMessage is the beginning of the expected message, empty where the layout is
    // accepted.
    struct Case {
        const char* pszName;
        bool bExpansion;
        bool bEmptyColumns;
        int nDelimiter;
        const char* pszOther;
        bool bAccepted;
        const char* pszMessage;
    };
    // The same faulty input appears in both modes: ";;" as the other delimiter and an empty column
    // list are refused for columns but accepted for expansion, which uses neither.
    const Case cases[] = {
        {"columns, comma", false, false, IDC_EXPORT_LAYOUT_DELIM_COMMA, "", true, ""},
        {"columns, other delimiter empty", false, false, IDC_EXPORT_LAYOUT_DELIM_OTHER, "", false,
         "Please enter exactly one character."},
        {"columns, other delimiter of two", false, false, IDC_EXPORT_LAYOUT_DELIM_OTHER, ";;", false,
         "Please enter exactly one character."},
        {"expansion, other delimiter of two", true, false, IDC_EXPORT_LAYOUT_DELIM_OTHER, ";;", true, ""},
        {"expansion without columns", true, true, IDC_EXPORT_LAYOUT_DELIM_COMMA, "", true, ""},
        {"columns without columns", false, true, IDC_EXPORT_LAYOUT_DELIM_COMMA, "", false,
         "You must set up at least one field in the right hand list"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        // A new script for each case makes its list of messages start empty, so the count of one
        // below belongs to this case alone.
        CBoxScript boxes;
        CExportTextFileLayout layout;
        layout.m_strExpansionText = "<Name>";
        if (!test.bEmptyColumns)
            layout.m_columns.Add(PickerColumn("Name"));
        bool bOpenAfterOK = false;
        bool bOtherEnabled = false;
        bool bExpansionEnabled = false;
        AfxPushModalAnswer("", [&](CWnd* pDlg) {
            // The delimiter is clicked before the mode, so the enabled states read next reflect
            // both choices and the mode has the last word over the "other" box.
            Click(pDlg, test.nDelimiter);
            Click(pDlg, test.bExpansion ? IDC_EXPORT_LAYOUT_EXPANSION_MODE : IDC_EXPORT_LAYOUT_COLUMNS_MODE);
            bOtherEnabled = pDlg->GetDlgItem(IDC_EXPORT_LAYOUT_DELIM_OTHER_TEXT)->IsWindowEnabled();
            bExpansionEnabled = pDlg->GetDlgItem(IDC_EXPORT_LAYOUT_EXPANSION)->IsWindowEnabled();
            // Filled even where the box is disabled, which is how the expansion row gets its ";;"
            // in place to show that it does no harm there.
            pDlg->SetDlgItemText(IDC_EXPORT_LAYOUT_DELIM_OTHER_TEXT, test.pszOther);
            Click(pDlg, IDOK);
            bOpenAfterOK = IsOpen(pDlg);
            // A refused dialog is ended with IDCANCEL, which makes Edit return FALSE; an accepted
            // one has already closed itself.
            return bOpenAfterOK ? IDCANCEL : AFX_MODAL_KEEP_OPEN;
        });
        EXPECT_EQ(test.bAccepted, layout.Edit(nullptr, "", FALSE, &Animals(), 0) != FALSE);
        EXPECT_EQ(!test.bAccepted, bOpenAfterOK);
        EXPECT_EQ(test.bExpansion, bExpansionEnabled);
        // The box for the other delimiter takes input when two things hold together: the layout is
        // in columns mode and "other" is the chosen delimiter.
        EXPECT_EQ(!test.bExpansion && test.nDelimiter == IDC_EXPORT_LAYOUT_DELIM_OTHER, bOtherEnabled);
        if (*test.pszMessage != '\0') {
            ASSERT_EQ(1u, boxes.texts.size());
            // Compares the beginning of the message, so further text after the expected sentence
            // does not fail the case.
            EXPECT_EQ(0u, boxes.texts[0].find(test.pszMessage)) << boxes.texts[0];
        } else {
            EXPECT_TRUE(boxes.texts.empty());
            EXPECT_EQ(test.bExpansion, layout.m_bTextExpansionMode != FALSE);
        }
    }
}

TEST_F(ExportDialogs, AFileGetsTheHeadingAndALinePerRecord)
{
    CBoxScript boxes;
    const std::string path = ExportScratchPath("animals.csv");
    QImage picture;
    // Starts with the value the test does not expect, so the check fails if the dialog's action
    // never ran.
    bool bFileEnabledForClipboard = true;
    RunExport([&](CWnd* pDlg) {
        CString strCaption;
        pDlg->GetWindowText(strCaption);
        std::string records = Animals().GetConfig()->m_strPlural.GetString();
        // The configured plural gets a capital first letter in the caption: a plural of "dogs"
        // would give "Export Dogs".
        records[0] = char(toupper(records[0]));
        EXPECT_EQ("Export " + records, std::string(strCaption.GetString()));
        // The clipboard is chosen first just to read the state of the file name field; ChooseFile
        // then switches the target back to a file, which enables the field again.
        Click(pDlg, IDC_EXPORT_TEXT_TO_CLIPBOARD);
        bFileEnabledForClipboard = pDlg->GetDlgItem(IDC_EXPORT_TEXT_FILE_NAME)->IsWindowEnabled();
        ChooseFile(pDlg, path);
        picture = GrabPicture(*pDlg, "export_text_file");
        Click(pDlg, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_FALSE(bFileEnabledForClipboard);
    const std::string text = ReadFile(path);
    // The column with its own label is headed by it, the other by the field's short label. Lines
    // in a file end with a bare line feed, unlike those of the clipboard.
    EXPECT_NE(std::string::npos, text.find("\"Dog\",\"" + std::string(Label(a_str_regno).GetString()) + "\"\n"));
    EXPECT_NE(std::string::npos, text.find("\"Rex\",\"007\"\n"));
    // A double quote inside a quoted value is written twice, and an empty value still gets its
    // pair of quotes, so the number of columns is the same on each line.
    EXPECT_NE(std::string::npos, text.find("\"Bella \"\"B\"\"\",\"\"\n"));
    EXPECT_EQ(1, FilesBeside(path)) << "nothing left beside it";
    // The export ends saying how many records it wrote, and where.
    const int nLines = int(std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(std::vector<std::string>{"The file\n\n" + path + "\n\nnow holds the " +
                                       std::string(Animals().GetConfig()->FormatRecordCount(nLines - 1).GetString()) +
                                       " exported."},
              boxes.texts);
    // The choices are the register's for the next export.
    CExportTextFileOptions kept;
    // Read from the document settings, not from the dialog, so this shows that the accepted
    // choices were stored under the register's position.
    ASSERT_TRUE(kept.LoadFromString(Doc().GetDocSettings().GetExportData(Animals().GetRegisterPosition())));
    EXPECT_STREQ("Two columns", kept.m_strLayoutName);
    EXPECT_EQ(path, std::string(kept.m_strFileName.GetString()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(InkPixels(picture, QRect(0, 0, picture.width(), picture.height())), 1000);
}

TEST_F(ExportDialogs, TheClipboardGetsWindowsLineEnds)
{
    CBoxScript boxes;
    // Puts known text on the clipboard first, so that the checks cannot be met by something an
    // earlier export left there.
    CopyTextToClipboard(nullptr, "before");
    RunExport([&](CWnd* pDlg) {
        // Called for the record scope; the file target it sets is undone by the next click. The
        // empty file name does not stop the export, because the clipboard is the target by the
        // time of OK.
        ChooseFile(pDlg, "");
        Click(pDlg, IDC_EXPORT_TEXT_TO_CLIPBOARD);
        Click(pDlg, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    CString strText;
    ASSERT_TRUE(GetClipboardText(strText));
    const std::string text = strText.GetString();
    EXPECT_EQ(0u, text.find("\"Dog\","));
    // The text before Rex is the end of the heading line, so this one search checks the line ends
    // of both the heading and a record.
    EXPECT_NE(std::string::npos, text.find("\r\n\"Rex\",\"007\"\r\n"));
    // Counting line feeds still counts lines here, since each carriage return and line feed pair
    // contains one.
    const int nLines = int(std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(std::vector<std::string>{std::string(Animals().GetConfig()->FormatRecordCount(nLines - 1).GetString()) +
                                       " copied to the clipboard."},
              boxes.texts);
}

// The progress window's Cancel, pressed as soon as the export pumps its messages.
void CancelTheExportOnItsFirstPump()
{
    // A timer of zero runs when messages are next processed, which during an export is inside its
    // own pump, with the progress window up. It must be armed right before the click on OK: if it
    // fired earlier it would find no window and press nothing, and the export would run to its
    // end.
    QTimer::singleShot(0, [] {
        if (HWND hProgress = ::FindWindow(nullptr, "Export"))
            if (auto* pProgress = dynamic_cast<CProgressWnd*>(CWnd::FromHandle(hProgress)))
                pProgress->SendDlgItemMessage(IDC_PROGRESS_BUTTON, BM_CLICK, 0, 0);
    });
}

TEST_F(ExportDialogs, ACancelLeavesNoFileAndKeepsTheOldOne)
{
    const std::string path = ExportScratchPath("kept.csv");
    for (bool bOldFile : {false, true}) {
        SCOPED_TRACE(bOldFile ? "a file before" : "no file before");
        // Removing a file that does not exist is not an error, so both rounds can start with the
        // same call.
        std::filesystem::remove(path);
        if (bOldFile)
            std::ofstream(path) << "old contents\n";
        // Has one Yes ready for a message box raised during the export, so a question does not
        // hold up the run.
        CBoxScript boxes({IDYES});
        bool bOpen = true;
        RunExport([&](CWnd* pDlg) {
            ChooseFile(pDlg, path);
            // Armed before the click because the click does not return until the export has ended,
            // when it would be too late to cancel.
            CancelTheExportOnItsFirstPump();
            Click(pDlg, IDOK);
            bOpen = IsOpen(pDlg);
            return bOpen ? IDCANCEL : AFX_MODAL_KEEP_OPEN;
        });
        EXPECT_FALSE(bOpen) << "a cancelled export ends the dialog";
        // For the round without a file, the empty string stands for a file that is not there,
        // since ReadFile gives the same for both.
        EXPECT_EQ(bOldFile ? "old contents\n" : "", ReadFile(path));
        // Settles what the contents cannot: zero files means that the cancelled export created not
        // even an empty one, and one means that the old file stands alone.
        EXPECT_EQ(bOldFile ? 1 : 0, FilesBeside(path)) << "no temporary file left";
    }
}

TEST_F(ExportDialogs, AFailingDiskIsReportedAndLeavesNoHalfWrittenFile)
{
    const std::string path = ExportScratchPath("kept.csv");
    std::ofstream(path) << "old contents\n";
    // Runs one export with the given file call failing, counted from 1; 0 lets all calls succeed.
    // Returns whether the dialog was still open after OK and passes back the last message shown,
    // or an empty string if there was none.
    auto exportOnce = [&](int nFailingCall, std::string& message) {
        CBoxScript boxes({IDYES});
        bool bOpen = false;
        RunExport([&](CWnd* pDlg) {
            ChooseFile(pDlg, path);
            // Armed after the dialog is set up and right before OK, so call number 1 is the first
            // file call of the export itself and not one made while opening the dialog.
            AfxFailNthFileCall(nFailingCall, FileFault::IoError);
            Click(pDlg, IDOK);
            // The count is taken before the next line resets the fault, and the fault is taken off
            // at once so that later file calls of the test work normally.
            m_nFileCalls = AfxFileCallCount();
            AfxFailNthFileCall(0);
            bOpen = IsOpen(pDlg);
            return bOpen ? IDCANCEL : AFX_MODAL_KEEP_OPEN;
        });
        message = boxes.texts.empty() ? "" : boxes.texts.back();
        return bOpen;
    };
    std::string message;
    // A run without a fault comes first: it yields the complete file to compare with and the
    // number of calls to go through.
    ASSERT_FALSE(exportOnce(0, message));
    const std::string complete = ReadFile(path);
    // If the good run had left the old contents, the comparison in the loop would accept an export
    // that never writes, so this has to stop the test.
    ASSERT_NE("old contents\n", complete);
    const int nCalls = m_nFileCalls;
    ASSERT_GT(nCalls, 2);
    // Fails each file call once: with five calls in a good export, five exports run, in which call
    // 1, then 2, and so on up to 5 reports an error.
    for (int n = 1; n <= nCalls; ++n) {
        SCOPED_TRACE(n);
        // An earlier round may have ended with the new file in place, so the old contents are
        // written afresh before each export.
        std::ofstream(path, std::ios::trunc) << "old contents\n";
        const bool bOpen = exportOnce(n, message);
        const std::string text = ReadFile(path);
        // A fault may strike before or after the new file takes the old one's place, so either
        // whole text is accepted, but no mixture and no shortened file.
        EXPECT_TRUE(text == "old contents\n" || text == complete) << "never a part of a file: " << text;
        // The message and the open dialog are demanded where the export had no effect. Where the
        // new file is complete in spite of the fault, neither is required.
        if (text == "old contents\n") {
            EXPECT_TRUE(bOpen) << "the dialog stays for another try";
            EXPECT_EQ(0u, message.find("Failed to ")) << message;
        }
        EXPECT_EQ(1, FilesBeside(path)) << "no temporary file left";
    }
}

TEST_F(ExportDialogs, TheLayoutListChoosesTheLayoutToUse)
{
    CBoxScript boxes;
    CString strChosen;
    CString strStartedOn;
    std::vector<std::string> names;
    QImage picture;
    RunExport([&](CWnd* pDlg) {
        // Queued inside the export dialog's action, ahead of the click on the layouts button,
        // because the list opens on top of the export dialog.
        AfxPushModalAnswer("", [&](CWnd* pList) {
            auto* pLayouts = dynamic_cast<CConfigObjectsDlg*>(pList);
            // If some other dialog used up this answer, it is cancelled; the names then stay empty
            // and the checks below fail instead of the test crashing on a wrong cast.
            if (pLayouts == nullptr)
                return IDCANCEL;
            // Read before the selection is moved, to show that the list opens on the layout the
            // export dialog was using.
            strStartedOn = pLayouts->GetSelectedName();
            for (int i = 0; i < pLayouts->m_list.GetCount(); ++i)
                names.emplace_back(pLayouts->GetItemName(i).GetString());
            picture = GrabPicture(*pList, "export_layouts_list");
            for (int i = 0; i < pLayouts->m_list.GetCount(); ++i)
                if (pLayouts->GetItemName(i) == "Sample")
                    pLayouts->m_list.SendMessage(LB_SETCURSEL, WPARAM(i));
            Click(pList, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        Click(pDlg, IDC_EXPORT_TEXT_TO_CLIPBOARD);
        Click(pDlg, IDC_EXPORT_TEXT_LAYOUTS);
        // The export now runs through the layout chosen there.
        CExportTextFileDlg* pExport = dynamic_cast<CExportTextFileDlg*>(pDlg);
        // UpdateData copies the controls into m_options. If it refuses, strChosen stays empty and
        // the comparison with "Sample" fails.
        if (pExport != nullptr && pExport->UpdateData(TRUE))
            strChosen = pExport->m_options.m_strLayoutName;
        // The choice of layout is all that is tested, so the export dialog is cancelled and
        // nothing is exported.
        return IDCANCEL;
    });
    EXPECT_STREQ("Two columns", strStartedOn);
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "Sample")) << "the standard layouts are listed";
    EXPECT_STREQ("Sample", strChosen);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(InkPixels(picture, QRect(0, 0, picture.width(), picture.height())), 1000);
}

TEST_F(ExportDialogs, EditRenamesAChosenColumnInPlace)
{
    CExportTextFileLayout layout;
    layout.m_columns.Add(PickerColumn("Name"));
    layout.m_columns.Add(PickerColumn("RegNo"));
    const std::string strRegNo = Label(a_str_regno).GetString();
    std::vector<std::string> chosen;
    int nSelected = -1;
    AfxPushModalAnswer("", [&](CWnd* pDlg) {
        // Picks the second of two columns, so the checks on the row and on the selected index
        // would notice if the edited column moved to another place.
        SelectText(pDlg, IDC_PICKER_CHOSEN, strRegNo.c_str());
        AfxPushModalAnswer("", [&](CWnd* pField) {
            Click(pField, IDC_ADORNED_OWN_LABEL);
            pField->SetDlgItemText(IDC_ADORNED_LABEL, "KC number");
            Click(pField, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        Click(pDlg, IDC_PICKER_EDIT);
        // Read after the nested editor has closed but before OK, so these are the picker's own
        // rows and selection following the edit.
        chosen = ListTexts(pDlg, IDC_PICKER_CHOSEN);
        nSelected = int(pDlg->SendDlgItemMessage(IDC_PICKER_CHOSEN, LB_GETCURSEL));
        Click(pDlg, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(layout.Edit(nullptr, "", FALSE, &Animals(), 0));
    // A chosen column with its own label is listed as the field's label with the own one behind it
    // in quotes, and it is still the second row.
    EXPECT_EQ((std::vector<std::string>{Label(a_str_name).GetString(), strRegNo + " ('KC number')"}), chosen);
    EXPECT_EQ(1, nSelected);
    CAdornedOutputField column;
    // Loads the stored string back into a column, to show that the new label reached the layout
    // and not just the list on the screen.
    ASSERT_TRUE(column.LoadFromString(layout.m_columns[1]));
    EXPECT_STREQ("KC number", column.m_strLabel);
}

TEST_F(ExportDialogs, TheDialogIsUsedWithTheKeyboard)
{
    std::vector<int> order;
    RunExport([&](CWnd* pDlg) {
        CString strCaption;
        pDlg->GetWindowText(strCaption);
        // Notes the focus before each Tab, so the first entry is the control that has the focus
        // when the dialog opens. Twelve steps leave room to reach the seven controls looked for
        // below, with other stops in between.
        for (int i = 0; i < 12; ++i) {
            HWND hFocus = ::GetFocus();
            // A moment without focus is recorded as 0, so it does not end the walk.
            order.push_back(hFocus != nullptr ? ::GetDlgCtrlID(hFocus) : 0);
            PressKeyIn(strCaption, Qt::Key_Tab);
        }
        PressKeyIn(strCaption, Qt::Key_Escape);
        return IsOpen(pDlg) ? IDCANCEL : AFX_MODAL_KEEP_OPEN;
    });
    // Each of these controls must have had the focus at some step; their sequence is not checked,
    // so moving one in the tab order does not fail the test.
    for (int nId : {IDC_RECORD_SCOPE, IDC_EXPORT_TEXT_TO_FILE, IDC_EXPORT_TEXT_FILE_NAME, IDC_EXPORT_TEXT_LAYOUT,
                    IDC_EXPORT_TEXT_LAYOUTS, IDOK, IDCANCEL})
        EXPECT_NE(order.end(), std::find(order.begin(), order.end(), nId)) << nId;
}

// Where a file name ends in ".csv", a file of comma-separated values is written; a
// layout that writes other text names its file ".txt", and a comma-separated layout's
// ".txt" file is named ".csv"; other names stay as given.
TEST(ExportFileName, ACsvNameIsKeptForCommaSeparatedValuesOnly)
{
    struct Case {
        const char* pszName;
        int nDelimiter;
        BOOL bExpansion;
        const char* pszExpected;
    };
    // Extensions are matched in either case, and ".csv" or ".txt" in a folder name is left alone,
    // as "/tmp/a.csv/animals" shows. Expansion mode with a comma keeps both extensions. Another
    // delimiter, here a semicolon, counts as other text, so its ".csv" name turns into ".txt".
    const Case cases[] = {
        {"/tmp/animals.csv", CExportTextFileLayout::DELIMITER_TAB, FALSE, "/tmp/animals.txt"},
        {"/tmp/animals.CSV", CExportTextFileLayout::DELIMITER_TAB, FALSE, "/tmp/animals.txt"},
        {"/tmp/animals.csv", CExportTextFileLayout::DELIMITER_COMMA, FALSE, "/tmp/animals.csv"},
        {"/tmp/animals.tsv", CExportTextFileLayout::DELIMITER_TAB, FALSE, "/tmp/animals.tsv"},
        {"/tmp/animals", CExportTextFileLayout::DELIMITER_TAB, FALSE, "/tmp/animals"},
        {"/tmp/a.csv/animals", CExportTextFileLayout::DELIMITER_TAB, FALSE, "/tmp/a.csv/animals"},
        {"/tmp/animals.csv", CExportTextFileLayout::DELIMITER_COMMA, TRUE, "/tmp/animals.csv"},
        {"", CExportTextFileLayout::DELIMITER_TAB, FALSE, ""},
        {"/tmp/animals.txt", CExportTextFileLayout::DELIMITER_COMMA, FALSE, "/tmp/animals.csv"},
        {"/tmp/animals.TXT", CExportTextFileLayout::DELIMITER_COMMA, FALSE, "/tmp/animals.csv"},
        {"/tmp/animals.txt", CExportTextFileLayout::DELIMITER_TAB, FALSE, "/tmp/animals.txt"},
        {"/tmp/animals.csv", CExportTextFileLayout::DELIMITER_OTHER, FALSE, "/tmp/animals.txt"},
        {"/tmp/a.txt/animals", CExportTextFileLayout::DELIMITER_COMMA, FALSE, "/tmp/a.txt/animals"},
        {"/tmp/animals.txt", CExportTextFileLayout::DELIMITER_COMMA, TRUE, "/tmp/animals.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszName) + " " + std::to_string(c.nDelimiter));
        CExportTextFileLayout layout;
        layout.m_nDelimiter = c.nDelimiter;
        // Set for all rows but meant for the one with DELIMITER_OTHER, which needs a character to
        // go with it.
        layout.m_strOtherDelimiter = ";";
        layout.m_bTextExpansionMode = c.bExpansion;
        EXPECT_STREQ(c.pszExpected, FileNameForExportLayout(c.pszName, layout));
    }
}

// Each layout chosen in the export dialog says under the list what it writes, and the
// file name follows the choice: a tab-separated layout's ".csv" name becomes ".txt". A name
// typed after the choice is the file written, as typed: "animals.csv" of tab-separated text.
TEST_F(ExportDialogs, EachLayoutSaysWhatItWritesAndTheFileNameFollows)
{
    CBoxScript boxes;
    CExportTextFileLayout tabbed;
    tabbed.m_nDelimiter = CExportTextFileLayout::DELIMITER_TAB;
    tabbed.m_columns.Add(PickerColumn("Name"));
    tabbed.m_columns.Add(PickerColumn("RegNo"));
    GetExportLayoutCollection(&Animals())->SetObject("Tabbed", tabbed.SaveToString(), 52);
    const std::string path = ExportScratchPath("animals.csv");
    // What the dialog showed for one layout, gathered while it is open and checked after it has
    // closed. bTabs comes from the stored layout, so the description on the screen is judged
    // against an independent source.
    struct Seen {
        std::string strLayout;
        std::string strDescription;
        std::string strFileName;
        bool bTabs;
    };
    std::vector<Seen> seen;
    RunExport([&](CWnd* pDlg) {
        auto* pCombo = dynamic_cast<CMyComboBox*>(pDlg->GetDlgItem(IDC_EXPORT_TEXT_LAYOUT));
        if (pCombo == nullptr)
            return IDCANCEL;
        for (int i = 0; i < pCombo->GetCount(); ++i) {
            // The ".csv" name is put back for each layout; otherwise the ".txt" made for a
            // tab-separated one would carry over to the next and hide whether that one changes the
            // name.
            ChooseFile(pDlg, path);
            pCombo->SetCurSel(i);
            // Setting the selection by code raises no notification, so the one a user's choice
            // would cause is sent by hand; without it the description and the file name would stay
            // as they were.
            pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPORT_TEXT_LAYOUT, CBN_SELCHANGE),
                              LPARAM(pCombo->GetSafeHwnd()));
            Seen one;
            CString strText = CListOrComboRef(pCombo).GetItemText(i);
            one.strLayout = strText.GetString();
            pDlg->GetDlgItemText(IDC_EXPORT_TEXT_LAYOUT_DESCRIPTION, strText);
            one.strDescription = strText.GetString();
            pDlg->GetDlgItemText(IDC_EXPORT_TEXT_FILE_NAME, strText);
            one.strFileName = strText.GetString();
            CExportTextFileLayout layout;
            EXPECT_TRUE(layout.LoadFromMap(GetExportLayoutCollection(&Animals())->GetTexts(), one.strLayout.c_str()));
            // In expansion mode the separator is not used, so such a layout does not count as
            // tab-separated even if its delimiter is a tab.
            one.bTabs = !layout.m_bTextExpansionMode && layout.GetSeparator() == '\t';
            seen.push_back(one);
        }
        for (int i = 0; i < pCombo->GetCount(); ++i)
            if (CListOrComboRef(pCombo).GetItemText(i) == "Tabbed")
                pCombo->SetCurSel(i);
        // Chooses "Tabbed" for the export itself, again with the notification, which turns the
        // ".csv" name into ".txt" before it is typed anew.
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPORT_TEXT_LAYOUT, CBN_SELCHANGE), LPARAM(pCombo->GetSafeHwnd()));
        pDlg->SetDlgItemText(IDC_EXPORT_TEXT_FILE_NAME, path.c_str()); // typed again after the choice
        GrabPicture(*pDlg, "export_text_file_layout_described");
        Click(pDlg, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    // At least the fixture's "Two columns", this test's "Tabbed" and one standard layout must have
    // been seen; a shorter list would let the loop below pass with little checked.
    ASSERT_GE(seen.size(), 3u);
    for (const Seen& one : seen) {
        SCOPED_TRACE(one.strLayout);
        EXPECT_FALSE(one.strDescription.empty()) << "the layout says what it writes";
        // Works in both directions: a tab-separated layout must begin its description this way,
        // and the others must not.
        EXPECT_EQ(one.bTabs, one.strDescription.find("Tab-separated text") == 0) << one.strDescription;
        EXPECT_EQ(one.bTabs ? ExportScratchPath("animals.txt") : path, one.strFileName);
        if (one.strLayout == "Two columns") {
            EXPECT_EQ("Comma-separated values (CSV), each value in double quotes, with a heading line: Dog, " +
                          std::string(Label(a_str_regno).GetString()),
                      one.strDescription);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(ExportScratchPath("animals.txt"))) << "the name typed is kept";
    const std::string text = ReadFile(path);
    // The layout sets no quotation, so the values stand bare with a tab between them, although the
    // file is named ".csv".
    EXPECT_NE(std::string::npos, text.find("Rex\t007")) << text;
    EXPECT_TRUE(OnlyExportReports(boxes.texts)) << ::testing::PrintToString(boxes.texts);
}

// A name typed with the layout already chosen is the file written, its extension as typed
// whatever the layout writes, and the dialog shows it so the next time.
TEST_F(ExportDialogs, TheNameTypedIsTheFileWrittenAndShownAgain)
{
    CBoxScript boxes;
    AddTabbedNamesLayout();
    struct Case {
        const char* pszLayout;
        const char* pszTyped;
    };
    // Each layout is paired with the other kind's extension, and "export1.CSV" shows that the case
    // of the letters is kept as well.
    const Case cases[] = {
        {"Tabbed", "export1.csv"},
        {"Tabbed", "export1.CSV"},
        {"Two columns", "export1.txt"},
        {"Two columns", "export1.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLayout + std::string(" ") + c.pszTyped);
        // Emptied for each case, so the count of one below cannot include the file of the case
        // before.
        std::filesystem::remove_all(std::filesystem::path(ExportScratchPath("x")).parent_path());
        const std::string typed = ExportScratchPath(c.pszTyped);
        RunExport(
            [&](CWnd* pDlg) {
                ChooseFile(pDlg, typed);
                Click(pDlg, IDOK);
                return AFX_MODAL_KEEP_OPEN;
            },
            c.pszLayout);
        EXPECT_TRUE(std::filesystem::exists(typed));
        EXPECT_EQ(1, FilesBeside(typed)) << "no other file was written";
        const bool bCommas = std::string(c.pszLayout) == "Two columns";
        const std::string text = ReadFile(typed);
        // The quoted line with a comma must be present for "Two columns" and absent for "Tabbed",
        // so the layout, not the extension, decides what is written.
        EXPECT_EQ(bCommas, text.find("\"Rex\",\"007\"\n") != std::string::npos) << "the layout's text: " << text;
        std::string shown;
        // A second dialog is opened just to read its file name field. RunExport replaces nothing
        // but the layout name in the stored options, so the name shown comes from the export
        // before.
        RunExport(
            [&](CWnd* pDlg) {
                CString strText;
                pDlg->GetDlgItemText(IDC_EXPORT_TEXT_FILE_NAME, strText);
                shown = strText.GetString();
                return IDCANCEL;
            },
            c.pszLayout);
        EXPECT_EQ(typed, shown);
    }
    EXPECT_TRUE(OnlyExportReports(boxes.texts)) << ::testing::PrintToString(boxes.texts);
}

// A file chosen with "..." shows in the field as the file the export writes: a name typed
// in the box without an extension takes that of the layout's kind (the filter the box
// opens with), a name with an extension keeps it, whatever the layout, and the export then
// writes the file the field names, and only that.
TEST_F(ExportDialogs, AFileChosenWithTheBrowseBoxShowsTheNameTheExportWrites)
{
    CBoxScript boxes;
    AddTabbedNamesLayout();
    struct Case {
        const char* pszLayout;
        const char* pszTyped;
        const char* pszWritten;
    };
    const Case cases[] = {
        {"Two columns", "animals", "animals.csv"},     {"Tabbed", "animals", "animals.txt"},
        {"Two columns", "animals.txt", "animals.txt"}, {"Tabbed", "animals.csv", "animals.csv"},
        {"Two columns", "animals.dat", "animals.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLayout + std::string(" ") + c.pszTyped);
        std::filesystem::remove_all(std::filesystem::path(ExportScratchPath("x")).parent_path());
        const std::string written = ExportScratchPath(c.pszWritten);
        // Waits for the file box that the browse button opens further down. It refers to the
        // loop's current case, which is still alive then because the export runs within the same
        // round.
        AfxPushFileDialogUser([&](CFileDialog&) {
            auto* pShown = qobject_cast<QFileDialog*>(VisibleWindowTitled("Export File"));
            // A failure here leaves this function without accepting the box, so the file name
            // field is not filled and the checks after the export fail too.
            ASSERT_NE(nullptr, pShown);
            pShown->selectFile(QString::fromStdString(ExportScratchPath(c.pszTyped)));
            if (std::string(c.pszTyped) == "animals")
                pShown->grab().save(QString::fromStdString(
                    PicturePath(std::string("export_browse_typed_for_") + c.pszLayout + ".png")));
            // QFileDialog makes accept protected while QDialog has it public, so the call goes
            // through the base class. Being virtual, it still runs the file dialog's own version,
            // which adds the extension to a bare name.
            static_cast<QDialog*>(pShown)->accept(); // as the Save button does
        });
        std::string shown;
        RunExport(
            [&](CWnd* pDlg) {
                // The field starts empty, so a name seen in it after the browse box has closed can
                // have come from nowhere else.
                ChooseFile(pDlg, "");
                EXPECT_TRUE(ButtonShowsCommandImage(*pDlg, IDC_EXPORT_TEXT_BROWSE, 13, "export_browse_button"));
                Click(pDlg, IDC_EXPORT_TEXT_BROWSE);
                CString strText;
                pDlg->GetDlgItemText(IDC_EXPORT_TEXT_FILE_NAME, strText);
                // Read before OK, so the name shown and the file found on disk are compared with
                // the expected path separately.
                shown = strText.GetString();
                if (std::string(c.pszTyped) == "animals")
                    GrabPicture(*pDlg, std::string("export_browsed_for_") + c.pszLayout);
                Click(pDlg, IDOK);
                return AFX_MODAL_KEEP_OPEN;
            },
            c.pszLayout);
        EXPECT_EQ(written, shown);
        EXPECT_TRUE(std::filesystem::exists(written));
        EXPECT_EQ(1, FilesBeside(written)) << "no other file was written";
    }
    EXPECT_TRUE(OnlyExportReports(boxes.texts)) << ::testing::PrintToString(boxes.texts);
}

// A name typed before the layout is chosen takes the layout's extension, and the browse
// box offers the layout's kind of file first.
TEST_F(ExportDialogs, TheFileNameAndTheBrowseBoxFollowTheChosenLayout)
{
    CBoxScript boxes;
    AddTabbedNamesLayout();
    struct Case {
        const char* pszLayout;
        const char* pszTyped;
        const char* pszExpected;
        const char* pszFirstFilter;
    };
    // The first two rows have the extension of the other kind and must change it; ".dat" belongs
    // to neither and stays, while the filter still follows the layout.
    const Case cases[] = {
        {"Two columns", "animals.txt", "animals.csv", "*.csv"},
        {"Tabbed", "animals.csv", "animals.txt", "*.txt"},
        {"Two columns", "animals.dat", "animals.dat", "*.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLayout + std::string(" ") + c.pszTyped);
        std::string strName;
        QStringList filters;
        // Looks at the open file box without accepting it: the filters and a picture are taken,
        // and no name is chosen.
        AfxPushFileDialogUser([&](CFileDialog&) {
            auto* pShown = qobject_cast<QFileDialog*>(VisibleWindowTitled("Export File"));
            ASSERT_NE(nullptr, pShown);
            filters = pShown->nameFilters();
            pShown->grab().save(
                QString::fromStdString(PicturePath(std::string("export_browse_for_") + c.pszTyped + ".png")));
        });
        RunExport([&](CWnd* pDlg) {
            ChooseFile(pDlg, ExportScratchPath(c.pszTyped));
            auto* pCombo = dynamic_cast<CMyComboBox*>(pDlg->GetDlgItem(IDC_EXPORT_TEXT_LAYOUT));
            for (int i = 0; pCombo != nullptr && i < pCombo->GetCount(); ++i)
                if (CListOrComboRef(pCombo).GetItemText(i) == c.pszLayout)
                    pCombo->SetCurSel(i);
            // Sent even where the layout was already selected, as in the "Two columns" rows, so
            // the typed name is brought into line with the layout there as well.
            pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPORT_TEXT_LAYOUT, CBN_SELCHANGE),
                              LPARAM(pCombo != nullptr ? pCombo->GetSafeHwnd() : nullptr));
            CString strText;
            pDlg->GetDlgItemText(IDC_EXPORT_TEXT_FILE_NAME, strText);
            // Taken before the browse button is clicked, so the name reflects the choice of layout
            // and nothing the file box might do.
            strName = strText.GetString();
            Click(pDlg, IDC_EXPORT_TEXT_BROWSE);
            return IDCANCEL;
        });
        EXPECT_EQ(ExportScratchPath(c.pszExpected), strName);
        // An empty list means that the file box was not seen; the test has to stop then, since
        // first() may not be called on an empty list.
        ASSERT_FALSE(filters.isEmpty());
        EXPECT_TRUE(filters.first().contains(c.pszFirstFilter)) << filters.join(" | ").toStdString();
    }
}

} // namespace
