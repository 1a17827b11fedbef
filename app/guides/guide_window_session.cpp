#include "app/guides/guide_window_session.h"

#include "app/app_command_ids.h"
#include "app/kn_app.h"
#include "app/main_frame.h"
#include "app/preferences.h"
#include "app/toolbar_pictures.h"
#include "document/backup_dlgs.h"
#include "document/config_objects_dlg.h"
#include "document/document_command_ids.h"
#include "document/first_use.h"
#include "document/kn_doc.h"
#include "fields/field_ids.h"
#include "fields_ui/import_text_item_dlg.h"
#include "forms/doc_form_properties_ctrls.h"
#include "foundation/date_format.h"
#include "foundation/path_utils.h"
#include "foundation/program_globals.h"
#include "foundation/term_expansion.h"
#include "interchange/import_dlg.h"
#include "interchange/import_ids.h"
#include "interchange/import_item_list_pair.h"
#include "interchange/import_text_file_dlg.h"
#include "interchange/import_text_file_layout_dlg.h"
#include "platform/core/system_profile.h"
#include "platform/core/win_string.h"
#include "platform/gui/command_ids.h"
#include "platform/gui/dialog.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"
#include "platform/gui/wnd.h"
#include "records/add_litter_dlg.h"
#include "records/animal_ancestors_page.h"
#include "records/animal_ent_pages.h"
#include "records/ents_dlg.h"
#include "render/guide_figures.h"
#include "render/guide_window_pictures.h"
#include "render/printer_config_dlg.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "ui/check_sel_dlg.h"
#include "ui/get_text_dlg.h"
#include "ui/radio_question_dlg.h"
#include "ui/settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <strings.h>
#include <vector>

namespace {

const char kNewDatabaseQuestion[] = "How would you like to start?";
// The name the first steps save the database under.
const char kDatabaseName[] = "Larkspur.gzk";
// The folder the backup steps choose, in the session's documents.
const char kBackupFolder[] = "Backups";
// The second answer of the question, "By adding some sample data" (the question's text
// stands between the first answer's number and the others').
const int kSampleDataAnswer = 40031;

void Press(CWnd* window, int id) { window->SendDlgItemMessage(id, BM_CLICK, 0, 0); }

// An option chosen as a user clicks it: the focus goes to it, and the window hears the
// click (and enables what goes with the choice).
void Choose(CWnd* window, int id)
{
    if (auto* dialog = dynamic_cast<CDialog*>(window))
        dialog->GotoDlgCtrl(window->GetDlgItem(id));
    Press(window, id);
}

// OK pressed as a user presses it: the window checks what it holds and ends itself.
int PressOk(CWnd* window)
{
    window->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(window->GetSafeHwnd(), IDOK)));
    return AFX_MODAL_KEEP_OPEN;
}

// Ends a window with a button's answer, as clicking it does.
std::function<int(CWnd*)> Answer(int result)
{
    return [result](CWnd*) { return result; };
}

// An import's window after an import that brought nothing: the user closes it.
int PressOkThenClose(CWnd* window)
{
    PressOk(window);
    return ::IsWindow(window->GetSafeHwnd()) && window->ContinueModal() ? IDCANCEL : AFX_MODAL_KEEP_OPEN;
}

// The action waiting for the "Importing" window to show a record: that window is no
// modal dialog of its own, the import's loop runs it.
std::function<void(CWnd*)> s_whenImporting;
constexpr UINT_PTR kImportingTimer = 0x6D17;

void LookForImporting(HWND frame, UINT, UINT_PTR, DWORD)
{
    CWnd* importing = CWnd::FindWindow(nullptr, "Importing");
    CWnd* add = importing != nullptr ? importing->GetDlgItem(IDOK) : nullptr;
    if (add == nullptr || !importing->IsWindowVisible() || !importing->IsWindowEnabled() || !add->IsWindowEnabled())
        return;
    ::KillTimer(frame, kImportingTimer);
    auto action = std::move(s_whenImporting);
    s_whenImporting = nullptr;
    if (action)
        action(importing);
}

// The action runs once the "Importing" window shows a record with Add enabled.
void WhenImportingShows(std::function<void(CWnd*)> action)
{
    s_whenImporting = std::move(action);
    ::SetTimer(AfxGetMainWnd()->GetSafeHwnd(), kImportingTimer, 10, LookForImporting);
}

// A command's windows have all closed: an action still waiting waits no longer (its
// pictures are missing, which the session reports).
void StopWaitingForImporting()
{
    ::KillTimer(AfxGetMainWnd()->GetSafeHwnd(), kImportingTimer);
    s_whenImporting = nullptr;
}

// A command of the main window, carried out with every window it opens.
void Send(CWnd* window, UINT command)
{
    window->SendMessage(WM_COMMAND, command, 0);
    AfxPumpUntilIdle();
    StopWaitingForImporting();
}

// The text a control shows: its window text without the mnemonics' marks.
std::string ShownText(CWnd* control)
{
    CString text;
    control->GetWindowText(text);
    text.Remove('&');
    text.Trim();
    return text.GetString();
}

// What the control with the focus shows: its text, a list's the item chosen in it.
std::string FocusText(CWnd* control)
{
    char kind[64] = {};
    ::GetClassName(control->GetSafeHwnd(), kind, sizeof kind);
    const int item = strcasecmp(kind, "ListBox") == 0 ? static_cast<int>(control->SendMessage(LB_GETCURSEL, 0, 0)) : -1;
    if (item < 0)
        return ShownText(control);
    const int length = static_cast<int>(control->SendMessage(LB_GETTEXTLEN, item, 0));
    std::vector<char> text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    control->SendMessage(LB_GETTEXT, item, reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

// The texts of the visible controls of a window and of the windows inside it (a
// sheet's page), in the order of the controls.
void CollectTexts(CWnd* window, std::vector<std::string>& texts)
{
    for (CWnd* child = window->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        if (!child->IsWindowVisible())
            continue;
        const std::string text = ShownText(child);
        if (!text.empty() && text.find('\n') == std::string::npos)
            texts.push_back(text);
        CollectTexts(child, texts);
    }
}

// The state of the visible controls of a window, by their texts: the buttons ticked or
// chosen and the controls greyed.
void CollectStates(CWnd* window, std::vector<std::string>& checked, std::vector<std::string>& disabled)
{
    for (CWnd* child = window->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        if (!child->IsWindowVisible())
            continue;
        const std::string text = ShownText(child);
        char kind[64] = {};
        ::GetClassName(child->GetSafeHwnd(), kind, sizeof kind);
        if (!text.empty() && strcasecmp(kind, "Button") == 0 && child->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED)
            checked.push_back(text);
        if (!text.empty() && !child->IsWindowEnabled())
            disabled.push_back(text);
        CollectStates(child, checked, disabled);
    }
}

// Every text a window shows: its caption, each control's text whole, and the items of
// its lists.
void CollectEveryText(CWnd* window, CStringArray& texts)
{
    CString text;
    window->GetWindowText(text);
    if (!text.IsEmpty())
        texts.Add(text);
    for (CWnd* child = window->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        if (!child->IsWindowVisible())
            continue;
        char kind[64] = {};
        ::GetClassName(child->GetSafeHwnd(), kind, sizeof kind);
        const BOOL list = strcasecmp(kind, "ListBox") == 0;
        const BOOL combo = strcasecmp(kind, "ComboBox") == 0;
        // The items of a list or a drop list, by its messages of count, length and text.
        auto addItems = [&](UINT count, UINT length, UINT get) {
            const int items = static_cast<int>(child->SendMessage(count, 0, 0));
            for (int i = 0; i < items; ++i) {
                const int size = static_cast<int>(child->SendMessage(length, i, 0));
                if (size <= 0)
                    continue;
                std::vector<char> item(static_cast<size_t>(size) + 1, '\0');
                child->SendMessage(get, i, reinterpret_cast<LPARAM>(item.data()));
                texts.Add(item.data());
            }
        };
        if (list)
            addItems(LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
        if (combo)
            addItems(CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
        CollectEveryText(child, texts);
    }
}

// The session's documents' folder is shown as a user's own: each control that names it
// names "/home/ann/Documents" instead.
const char kShownDocuments[] = "/home/ann/Documents";

void ShowDocumentsAsAUsers(CWnd* window, const CString& documents)
{
    for (CWnd* child = window->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        CString text;
        child->GetWindowText(text);
        if (!documents.IsEmpty() && text.Find(documents) >= 0) {
            text.Replace(documents, kShownDocuments);
            child->SetWindowText(text);
        }
        ShowDocumentsAsAUsers(child, documents);
    }
}

CKnDoc* OpenDatabase()
{
    CWnd* frame = AfxGetMainWnd();
    auto* mainFrame = dynamic_cast<CMainFrame*>(frame);
    return mainFrame != nullptr ? dynamic_cast<CKnDoc*>(mainFrame->GetActiveDocument()) : nullptr;
}

} // namespace

void CGuideWindowSession::Keep(CWnd* window, const char* name)
{
    const char* wording = m_bAmerican ? "AmericanEnglish" : "BritishEnglish";
    const std::string relative = std::string(wording) + "/" + name + ".png";
    const CString path = CombinePath(m_strFolder, relative.c_str());
    ShowDocumentsAsAUsers(window, m_strDocuments);
    // The window as a user who works in it sees it: the active one, its focus shown. The
    // desktop hands the activation over in an event of its own, which may still be on
    // its way (the Importing window is kept as soon as it shows a record): it is taken
    // before the picture, so that every build draws the window alike.
    window->SetActiveWindow();
    AfxPumpUntilIdle();
    // The window's idle pass, which its loop gives it before the user's next move: the
    // buttons a choice enables are enabled.
    window->SendMessage(WM_KICKIDLE, 0, 0);
    AfxPumpUntilIdle();
    window->UpdateWindow();
    if (!window->SaveImageToFile(path)) {
        m_strFault.Format("the picture of the window \"%s\" cannot be written to %s", name, path.GetString());
        return;
    }
    SHOWN shown;
    shown.name = name;
    CString caption;
    window->GetWindowText(caption);
    shown.caption = caption.GetString();
    shown.picture = relative;
    CollectTexts(window, shown.controls);
    CollectStates(window, shown.checked, shown.disabled);
    if (CWnd* focus = CWnd::GetFocus(); focus != nullptr && window->IsChild(focus))
        shown.focus = FocusText(focus);
    CStringArray texts;
    CollectEveryText(window, texts);
    for (int i = 0; i < texts.GetSize(); ++i)
        shown.texts.push_back(texts[i]);
    // The main window's large toolbar shows its buttons' names in their pictures: the
    // names of the buttons it has.
    if (auto* frame = dynamic_cast<CMainFrame*>(window)) {
        CStringArray labels;
        GetMainToolbarLabels(labels);
        CToolBarCtrl& bar = frame->m_wndToolBar.GetToolBarCtrl();
        for (int i = 0; i < bar.GetButtonCount(); ++i) {
            TBBUTTON button = {};
            if (bar.GetButton(i, &button) && !(button.fsStyle & TBSTYLE_SEP) && button.iBitmap >= 0 &&
                button.iBitmap < labels.GetSize()) {
                shown.controls.emplace_back(labels[button.iBitmap].GetString());
                shown.texts.push_back(labels[button.iBitmap]);
            }
        }
    }
    m_shown.push_back(shown);
}

void CGuideWindowSession::Expect(const char* match, const char* name, std::function<void(CWnd*)> prepare,
                                 std::function<int(CWnd*)> finish)
{
    const std::string kept = name != nullptr ? name : "";
    if (!kept.empty())
        m_expected.push_back(kept);
    AfxPushModalAnswer(match, [this, kept, prepare, finish](CWnd* window) {
        if (prepare)
            prepare(window);
        AfxPumpUntilIdle();
        if (!kept.empty())
            Keep(window, kept.c_str());
        CString caption;
        window->GetWindowText(caption);
        const int answer = finish ? finish(window) : IDCANCEL;
        // A window its own OK did not end (it refused what it holds) is no step of a guide.
        if (answer == AFX_MODAL_KEEP_OPEN && ::IsWindow(window->GetSafeHwnd()) && window->ContinueModal()) {
            if (m_strFault.IsEmpty()) {
                const CStringArray& texts = AfxGetAnsweredModalTexts();
                m_strFault.Format("\"%s\" stayed open: %s", caption.GetString(),
                                  texts.GetSize() > 0 ? texts[texts.GetSize() - 1].GetString() : "");
            }
            return IDCANCEL;
        }
        return answer;
    });
}

BOOL CGuideWindowSession::DrawWindows(CGuideWindowPictures& pictures, CString& error)
{
    AfxClearModalAnswers();
    std::error_code failed;
    std::filesystem::create_directories(CStringToUtf8(m_strDocuments), failed);
    std::filesystem::current_path(CStringToUtf8(m_strDocuments), failed);
    if (failed) {
        error.Format("the session cannot work in %s", m_strDocuments.GetString());
        return FALSE;
    }
    // A window the session does not expect ends at once, and fails the run below.
    AfxSetUnansweredModalResult(TRUE, IDCANCEL);
    for (const BOOL american : {FALSE, TRUE}) {
        m_shown.clear();
        if (!RunInWording(american, error))
            return FALSE;
        const char* wording = american ? "AmericanEnglish" : "BritishEnglish";
        std::ofstream listing(CStringToUtf8(CombinePath(m_strFolder, "windows.txt")),
                              american ? std::ios::app : std::ios::trunc);
        for (const SHOWN& shown : m_shown) {
            listing << "[" << wording << " " << shown.name << "]\n"
                    << "caption=" << shown.caption << "\n"
                    << "picture=" << shown.picture << "\n";
            for (const std::string& control : shown.controls)
                listing << "control=" << control << "\n";
            if (!shown.focus.empty())
                listing << "focus=" << shown.focus << "\n";
            for (const std::string& control : shown.checked)
                listing << "checked=" << control << "\n";
            for (const std::string& control : shown.disabled)
                listing << "disabled=" << control << "\n";
            for (const CString& text : shown.texts) {
                CString line = text;
                line.Replace("\r", "");
                line.Replace("\n", " ");
                listing << "text=" << line.GetString() << "\n";
            }
            listing << "\n";
            if (!pictures.Add(shown.name.c_str(), american, shown.caption.c_str(), shown.texts,
                              CombinePath(m_strFolder, shown.picture.c_str()), error))
                return FALSE;
        }
        if (!listing) {
            error.Format("%s cannot be written", CombinePath(m_strFolder, "windows.txt").GetString());
            return FALSE;
        }
    }
    return TRUE;
}

namespace {

// The first record of an index of the animals (a sex's names), NO_RECORD when empty.
DWORD FirstOf(CReg& animals, const char* index)
{
    CRegIndex* byName = animals.GetIndexByName(index);
    return byName != nullptr && byName->GetCount() > 0 ? byName->GetEntNo(0) : NO_RECORD;
}

// A control of the window or of a window inside it (a sheet's page).
CWnd* FindControl(CWnd* window, int id)
{
    for (CWnd* child = window->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child->GetDlgCtrlID() == id)
            return child;
        if (CWnd* found = FindControl(child, id))
            return found;
    }
    return nullptr;
}

void SelectListItem(CWnd* window, int list, const char* text)
{
    const int item = static_cast<int>(
        window->SendDlgItemMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
    window->SendDlgItemMessage(list, LB_SETCURSEL, item, 0);
    window->SendMessage(WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(::GetDlgItem(window->GetSafeHwnd(), list)));
}

// An item of a list chosen as a click chooses it: the focus goes to the list, and the
// window hears of the choice.
void ChooseListItem(CWnd* window, int list, const char* text)
{
    if (auto* dialog = dynamic_cast<CDialog*>(window))
        dialog->GotoDlgCtrl(window->GetDlgItem(list));
    SelectListItem(window, list, text);
}

} // namespace

CString CGuideWindowSession::WriteSpreadsheet(const char* name, const std::vector<std::string>& rows)
{
    const CString path = CombinePath(m_strDocuments, name);
    std::ofstream file(CStringToUtf8(path), std::ios::binary);
    for (std::string row : rows) {
        // "{dd/mm/yyyy}": a date, written in the wording's order.
        for (size_t open = row.find('{'); open != std::string::npos; open = row.find('{')) {
            const size_t close = row.find('}', open);
            std::string date = row.substr(open + 1, close - open - 1);
            if (m_bAmerican && date.size() == 10)
                date = date.substr(3, 3) + date.substr(0, 3) + date.substr(6);
            row.replace(open, close - open + 1, date);
        }
        file << row << "\r\n";
    }
    if (!file)
        m_strFault.Format("%s cannot be written", path.GetString());
    // The session works in its documents' folder: the windows show the file by its name.
    return name;
}

BOOL CGuideWindowSession::RunInWording(BOOL american, CString& error)
{
    m_bAmerican = american;
    m_strFault.Empty();
    m_expected.clear();
    std::error_code ignored;
    std::filesystem::create_directories(
        CStringToUtf8(CombinePath(m_strFolder, american ? "AmericanEnglish" : "BritishEnglish")), ignored);

    // The wording as a user's setting chooses it at the start, and the dates in its order.
    CKnApp& program = *GetKnApp();
    g_bAmericanEnglish = american;
    ExchangeIntSetting(nullptr, FALSE, g_szPreferencesSection, "AmericanEnglish", 0, &g_bAmericanEnglish, nullptr);
    program.SetUpSettingsAndWording();
    AfxSetSystemProfileValue("intl", "iDate", american ? "0" : "1");
    AfxSetSystemProfileValue("intl", "iCountry", american ? "1" : "44");
    SetDefaultDateFormats();
    const int unansweredBefore = AfxGetUnansweredModalCount();

    if (!StartWithSampleData(error))
        return FALSE;
    AddAnimal();
    AddLitter();
    Print();
    ImportGedcom();
    ImportFromKennora();
    Backups();
    CheckDatabase();
    ImportTextWithLayout();
    ImportWithFieldError();
    ImportWithFindings();
    StartByImporting();

    const char* wording = american ? "American" : "British";
    if (AfxGetModalAnswerCount() > 0) {
        std::string missing;
        for (const std::string& name : m_expected) {
            bool kept = false;
            for (const SHOWN& shown : m_shown)
                kept |= shown.name == name;
            if (!kept)
                missing += " " + name;
        }
        error.Format("in %s wording, %d of the windows expected did not open (the pictures not drawn:%s)", wording,
                     AfxGetModalAnswerCount(), missing.c_str());
        AfxClearModalAnswers();
        return FALSE;
    }
    if (AfxGetUnansweredModalCount() != unansweredBefore) {
        const CStringArray& texts = AfxGetAnsweredModalTexts();
        error.Format("in %s wording, a window the session does not expect opened: %s", wording,
                     texts.GetSize() > 0 ? texts[texts.GetSize() - 1].GetString() : "");
        return FALSE;
    }
    if (!m_strFault.IsEmpty()) {
        error = m_strFault;
        return FALSE;
    }
    return TRUE;
}

BOOL CGuideWindowSession::StartWithSampleData(CString& error)
{
    // "How would you like to start?": the sample data.
    Expect(
        kNewDatabaseQuestion, "new-database", [](CWnd* question) { Choose(question, kSampleDataAnswer); }, PressOk);
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
        if (CDocument* database = frame->GetActiveDocument())
            database->SetModifiedFlag(FALSE);
        Send(frame, ID_FILE_NEW);
    } else if (!GetKnApp()->OpenFirstDatabase()) {
        error = "the first database did not open";
        return FALSE;
    }
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (frame == nullptr || OpenDatabase() == nullptr) {
        error = "the main window did not open";
        return FALSE;
    }
    // Shown as the start shows it, then at a size that a page holds.
    frame->RebuildMainMenu();
    frame->ShowWindow(SW_SHOW);
    AfxPumpUntilIdle();
    frame->ShowWindow(SW_RESTORE);
    // Tall enough for every button of the toolbar down its left edge.
    frame->MoveWindow(0, 0, 1000, 800);
    AfxPumpUntilIdle();
    // Saved with Save As under the name the step gives it (the file dialog is the
    // desktop's own): the title names it.
    if (!OpenDatabase()->DoSave(CombinePath(m_strDocuments, kDatabaseName))) {
        error = "the database was not saved";
        return FALSE;
    }
    AfxPumpUntilIdle();
    Keep(frame, "main-window");
    return TRUE;
}

void CGuideWindowSession::AddAnimal()
{
    const BOOL american = m_bAmerican;
    Expect(
        ExpandTermsText("New ~Animal~"), "add-animal",
        [american](CWnd* window) {
            auto* sheet = static_cast<CPropertySheet*>(window);
            sheet->SetActivePage(0);
            CWnd* general = sheet->GetActivePage();
            general->SetDlgItemText(IDC_ANIMAL_NAME, "Larkspur Willow");
            Press(general, IDC_ANIMAL_SEX);
            general->SetDlgItemText(IDC_ANIMAL_BIRTH, american ? "03/12/2019" : "12/03/2019");
        },
        [this](CWnd* window) {
            // The pedigree of the Ancestors page, with the sire and the dam chosen.
            CReg& animals = OpenDatabase()->GetAnimals();
            const DWORD sire = FirstOf(animals, "d-a-male-byname");
            const DWORD dam = FirstOf(animals, "d-a-female-byname");
            auto* sheet = static_cast<CPropertySheet*>(window);
            for (int page = 0; page < sheet->GetPageCount(); ++page) {
                CString title = sheet->GetPage(page)->GetTabText();
                title.Remove('&');
                if (title == "Ancestors") {
                    sheet->SetActivePage(page);
                    AfxPumpUntilIdle();
                    if (auto* ancestors = dynamic_cast<CAnimalEntAncestorsPage*>(sheet->GetActivePage())) {
                        ancestors->m_ancestors[ANCESTOR_SIRE].SetRecord(sire);
                        ancestors->m_ancestors[ANCESTOR_DAM].SetRecord(dam);
                    }
                    AfxPumpUntilIdle();
                    Keep(window, "add-animal-ancestors");
                }
            }
            return IDCANCEL;
        });
    Send(AfxGetMainWnd(), ID_RECORD_ADD);
}

void CGuideWindowSession::AddLitter()
{
    CReg& animals = OpenDatabase()->GetAnimals();
    const DWORD father = FirstOf(animals, "d-a-male-byname");
    const DWORD mother = FirstOf(animals, "d-a-female-byname");
    const BOOL american = m_bAmerican;
    Expect(
        ExpandTermsText("Add ~Litter~"), "add-litter",
        [=](CWnd* window) {
            auto* litter = static_cast<CAddLitterDlg*>(window);
            window->SetDlgItemText(IDC_ADD_LITTER_DATE, american ? "04/02/2024" : "02/04/2024");
            litter->m_father.SetRecord(father);
            litter->m_mother.SetRecord(mother);
        },
        [this](CWnd* window) {
            // Two kids added from the litter's own list, then Close.
            Expect(ExpandTermsText("~Litter~ Mates"), "litter-mates", [this](CWnd* mates) {
                int sex = IDC_ANIMAL_SEX;
                for (const char* kid : {"Larkspur Kestrel", "Larkspur Linnet"}) {
                    Expect(
                        ExpandTermsText("New ~Animal~"), nullptr,
                        [kid, sex](CWnd* window) {
                            auto* sheet = static_cast<CPropertySheet*>(window);
                            sheet->SetActivePage(0);
                            sheet->GetActivePage()->SetDlgItemText(IDC_ANIMAL_NAME, kid);
                            Press(sheet->GetActivePage(), sex);
                        },
                        PressOk);
                    Press(mates, IDC_ENTS_ADD);
                    ++sex;
                }
            });
            return PressOk(window);
        });
    Send(AfxGetMainWnd(), ID_ANIMAL_ADD_LITTER);
}

void CGuideWindowSession::Print()
{
    // Adjust Margins... on the form's Printer/Paper page, the PDF file printer chosen
    // there as a click in its list chooses it, and OK in both windows; the printer is not
    // calibrated.
    Expect("Configure Printer/Paper", "printer-paper", nullptr, [this](CWnd* sheet) {
        Expect(
            "Printer/Paper Configuration Properties", "printer-settings",
            [](CWnd* settings) {
                Choose(settings, IDC_PRINTER_CONFIG_SPECIFIC);
                ChooseListItem(settings, IDC_PRINTER_CONFIG_LIST, "PDF file on FILE:");
            },
            [this](CWnd* settings) {
                Expect("Do you want to calibrate the printer now?", "calibrate-question", nullptr, Answer(IDNO));
                return PressOk(settings);
            });
        if (CWnd* adjust = FindControl(sheet, IDC_FORM_PROPS_PRINTER_CONFIG_EDIT))
            adjust->SendMessage(BM_CLICK, 0, 0);
        return PressOk(sheet);
    });
    Send(AfxGetMainWnd(), ID_FORM_PRINTER_PAPER);
    Expect("Print Form", "print");
    Send(AfxGetMainWnd(), ID_FORM_PRINT);
}

void CGuideWindowSession::ImportGedcom()
{
    // The import windows' reminder comes before the first of them; it is kept where a
    // new database's import meets it.
    CImportDlg::s_bLegalWarningShown = FALSE;
    Expect("entitled", nullptr);
    Expect(
        "Import GEDCOM", "import-gedcom",
        [](CWnd* import) { import->SetDlgItemText(IDC_IMPORT_FILE_NAME, "herd.ged"); },
        [this](CWnd* import) {
            // A field added asks for its tag.
            Expect("GEDCOM Tag", "gedcom-tag", [](CWnd* tag) {
                tag->SetDlgItemText(IDC_IMPORT_COLUMN, "BIRT|DATE");
                tag->SendDlgItemMessage(IDC_IMPORT_DATE_FORMAT, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>("dd mon yyyy"));
            });
            SelectListItem(import, IDC_IMPORT_ITEMS_AVAILABLE, "Date Of Birth");
            Press(import, IDC_IMPORT_ITEMS_ADD);
            return IDCANCEL;
        });
    Send(AfxGetMainWnd(), ID_IMPORT_GEDCOM);
}

void CGuideWindowSession::ImportFromKennora()
{
    Expect(
        "Import From Kennora", "import-opsx",
        [](CWnd* import) { import->SetDlgItemText(IDC_IMPORT_FILE_NAME, "herd.xml"); },
        [this](CWnd* import) {
            Expect("", "import-opsx-options");
            Press(import, IDC_IMPORT_OPTIONS);
            return IDCANCEL;
        });
    Send(AfxGetMainWnd(), ID_DATABASE_IMPORT_FROM_KENNORA);
}

void CGuideWindowSession::Backups()
{
    // The work of the steps before is saved, as a user saves it.
    CKnDoc* database = OpenDatabase();
    database->DoFileSave();
    // The backup folder chosen with the button beside its box, as the folder chooser
    // leaves it: a backup made there, then tested.
    const CString folder = CombinePath(m_strDocuments, kBackupFolder);
    // Empty, as a new stick is: the other wording's backup is not there to be replaced.
    std::error_code ignored;
    std::filesystem::remove_all(CStringToUtf8(folder), ignored);
    std::filesystem::create_directories(CStringToUtf8(folder), ignored);
    auto chooseFolder = [folder](CWnd* window) {
        window->SetDlgItemText(IDC_BACKUP_DEVICE_FOLDER, folder);
        if (auto* dialog = dynamic_cast<CDialog*>(window))
            dialog->GotoDlgCtrl(window->GetDlgItem(IDC_BACKUP_DEVICE_BROWSE));
    };
    // The picture shows the folder as a user's: the folder itself is given back to the
    // window before its OK.
    Expect("Backup Database", "backup", chooseFolder, [this, chooseFolder](CWnd* backup) {
        Expect("Click OK when you are ready", nullptr, nullptr, Answer(IDOK));
        Expect("Backup completed", nullptr, nullptr, Answer(IDOK));
        chooseFolder(backup);
        return PressOk(backup);
    });
    Send(AfxGetMainWnd(), ID_DATABASE_BACKUP);
    Expect("Test Backup", "test-backup", chooseFolder, [this, chooseFolder](CWnd* test) {
        Expect("The backup appears to be OK", nullptr, nullptr, Answer(IDOK));
        chooseFolder(test);
        return PressOk(test);
    });
    Send(AfxGetMainWnd(), ID_DATABASE_TEST_BACKUP);
    // Restoring would put the backup in place of the database: the window is left.
    Expect("Restore Database", "restore", chooseFolder);
    Send(AfxGetMainWnd(), ID_DATABASE_RESTORE);
}

void CGuideWindowSession::CheckDatabase()
{
    // Every check ticked, of the ancestor circularity checks (one of them at a time) the
    // quickest, then OK: the sample herd holds no mistakes.
    Expect(
        "Which checks do you want to carry out?", "inconsistency-checks",
        [](CWnd* checks) {
            for (CWnd* child = checks->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
                const int id = child->GetDlgCtrlID();
                const std::string text = ShownText(child);
                const bool wanted =
                    text.find("circularity") == std::string::npos || text.find(" 8 generations") != std::string::npos;
                if (child->IsWindowVisible() && id >= IDC_CHECKSEL_FIRST && id < IDC_CHECKSEL_FIRST + 32 && wanted &&
                    child->SendMessage(BM_GETCHECK, 0, 0) != BST_CHECKED)
                    Choose(checks, id);
            }
        },
        [this](CWnd* checks) {
            Expect("No database inconsistencies were found", nullptr, nullptr, Answer(IDOK));
            return PressOk(checks);
        });
    Send(AfxGetMainWnd(), ID_REGVIEW_DETECT_INCONSISTENCIES);
}

void CGuideWindowSession::ImportTextWithLayout()
{
    CReg& animals = OpenDatabase()->GetAnimals();
    const CString existing = animals.GetFieldText(FirstOf(animals, "d-a-female-byname"), a_str_name);
    const CString file = WriteSpreadsheet(
        "herd.csv", {"Name,Sex,DOB,Sire,Dam,Breeder,Microchip",
                     std::string(existing.GetString()) + ",F,{12/03/2019},,,,985112003456781",
                     "Larkspur Willow,F,{12/03/2019},Larkspur Hazel,Larkspur Fennel,,985112003456782"});
    Expect(
        "Import Records From Text File", "import-text",
        [file](CWnd* import) {
            Press(import, IDC_IMPORT_FROM_FILE);
            import->SetDlgItemText(IDC_IMPORT_FILE_NAME, file);
        },
        [this](CWnd* import) {
            // The layout made behind Import Layouts...: New Layout..., its name, its columns.
            Expect("Configure Import Layouts", "import-layouts", nullptr, [this](CWnd* layouts) {
                Expect(
                    "New Import Layout", "import-layout-name",
                    [](CWnd* name) { name->SetDlgItemText(IDC_GET_TEXT_EDIT, "Herd book"); }, PressOk);
                Expect("Current import fields", "import-layout", nullptr, [this](CWnd* editor) {
                    // The date column's format.
                    Expect("Import Date Field", "import-date-field");
                    editor->SendDlgItemMessage(IDC_IMPORT_ITEMS_CURRENT, LB_SETCURSEL, 2, 0);
                    Press(editor, IDC_IMPORT_ITEMS_EDIT);
                    return PressOk(editor);
                });
                Press(layouts, IDC_CONFIG_OBJECTS_NEW);
                return PressOk(layouts);
            });
            Press(import, IDC_IMPORT_TEXT_LAYOUTS);
            // In manual mode the first row meets the animal of its name: Add asks what to do.
            import->CheckRadioButton(IDC_IMPORT_AUTOMATIC, IDC_IMPORT_MANUAL, IDC_IMPORT_MANUAL);
            WhenImportingShows([this](CWnd* importing) {
                Keep(importing, "importing-existing");
                Expect("Importing Clash", "importing-clash",
                       [](CWnd* clash) { Choose(clash, IDC_IMPORT_CLASH_FIRST + 1); });
                importing->SendMessage(WM_COMMAND, IDOK, 0);
                // Cancel takes everything back: the import brought nothing.
                Expect("No data was imported", "import-nothing", nullptr, Answer(IDOK));
                importing->SendMessage(WM_COMMAND, IDCANCEL, 0);
            });
            return PressOkThenClose(import);
        });
    Send(AfxGetMainWnd(), ID_IMPORT_TEXT_ANIMALS);
}

void CGuideWindowSession::ImportWithFieldError()
{
    // A date the layout's format cannot read stops the row in manual mode.
    const CString file = WriteSpreadsheet(
        "births.csv", {"Name,Sex,DOB,Sire,Dam,Breeder,Microchip", "Larkspur Sorrel,F,{31/02/2022},,,,985112003456781"});
    Expect(
        "Import Records From Text File", nullptr,
        [file](CWnd* import) {
            Press(import, IDC_IMPORT_FROM_FILE);
            import->SetDlgItemText(IDC_IMPORT_FILE_NAME, file);
            import->CheckRadioButton(IDC_IMPORT_AUTOMATIC, IDC_IMPORT_MANUAL, IDC_IMPORT_MANUAL);
        },
        [this](CWnd* import) {
            Expect(
                "Import Field Error", "import-field-error", [](CWnd* question) { Choose(question, IDC_RADIOQ_FIRST); },
                PressOk);
            Expect("No data was imported", nullptr, nullptr, Answer(IDOK));
            return PressOkThenClose(import);
        });
    Send(AfxGetMainWnd(), ID_IMPORT_TEXT_ANIMALS);
}

void CGuideWindowSession::ImportWithFindings()
{
    // In automatic mode the date that cannot be read is left out and listed, and a male
    // named as a dam is listed for the user to correct; the microchips, which the list
    // does not show, may be shown as a column.
    const CString file = WriteSpreadsheet(
        "births.csv", {"Name,Sex,DOB,Sire,Dam,Breeder,Microchip", "Larkspur Sorrel,F,{31/02/2022},,,,985112003456781",
                       "Larkspur Wintergreen,F,{14/05/2021},,Larkspur Bracken,,985112003456782"});
    Expect(
        "Import Records From Text File", nullptr,
        [file](CWnd* import) {
            Press(import, IDC_IMPORT_FROM_FILE);
            import->SetDlgItemText(IDC_IMPORT_FILE_NAME, file);
            import->CheckRadioButton(IDC_IMPORT_AUTOMATIC, IDC_IMPORT_MANUAL, IDC_IMPORT_AUTOMATIC);
        },
        [this](CWnd* import) {
            Expect("import records processed", nullptr, nullptr, Answer(IDOK));
            Expect("Text Import", "import-findings", nullptr, Answer(IDOK));
            Expect("include columns", "import-columns-question", nullptr, Answer(IDNO));
            return PressOk(import);
        });
    Send(AfxGetMainWnd(), ID_IMPORT_TEXT_ANIMALS);
}

void CGuideWindowSession::StartByImporting()
{
    // The importing tutorial is offered where the build puts it.
    CKnDoc::s_strImportingTutorialPath = "Importing Data";
    CKnDoc::s_bImportingTutorialShown = FALSE;
    CKnDoc::s_bTutorialOffered = FALSE;
    CImportDlg::s_bLegalWarningShown = FALSE;
    // The rows the guide's spreadsheet shows, as the CSV file saved from it.
    CStringArray lines;
    GetGuideSpreadsheetLines(m_bAmerican, lines);
    std::vector<std::string> rows;
    for (int i = 0; i < lines.GetSize(); ++i)
        rows.emplace_back(lines[i].GetString());
    const CString file = WriteSpreadsheet("herd.csv", rows);
    Expect(
        kNewDatabaseQuestion, "new-database-import", [](CWnd* question) { Choose(question, IDC_RADIOQ_FIRST); },
        PressOk);
    Expect("Would you like to read a tutorial", "importing-tutorial-question", nullptr, Answer(IDNO));
    Expect("Record Types To Import", "record-types", nullptr, PressOk);
    Expect("PLEASE NOTE", "import-save-note", nullptr, Answer(IDOK));
    Expect("entitled", "import-reminder", nullptr, Answer(IDOK));
    Expect(ExpandTermsText("Import ~Animals~ From Text/CSV"), "import-new-database", nullptr,
           [this, file](CWnd* window) {
               auto* import = static_cast<CImportFromTextFileOnNewDatabaseDlg*>(window);
               import->TakeChosenFile(file);
               Expect("Import Columns", "import-columns", nullptr, PressOk);
               Press(import, IDC_NEW_DB_IMPORT_DEFINE_COLUMNS);
               AfxPumpUntilIdle();
               Keep(import, "import-new-database-ready");
               WhenImportingShows([this](CWnd* importing) {
                   Keep(importing, "importing");
                   Expect("import records processed", "import-count", nullptr, Answer(IDOK));
                   importing->SendMessage(WM_COMMAND, IDC_IMPORTING_ADD_ALL, 0);
               });
               return PressOk(import);
           });
    if (CDocument* database = OpenDatabase())
        database->SetModifiedFlag(FALSE);
    Send(AfxGetMainWnd(), ID_FILE_NEW);
}
