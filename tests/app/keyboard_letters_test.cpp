// Every menu item and every labelled control of the program has its underlined letter,
// and no two in one menu or one window share a letter: the menus and dialog templates
// are walked as the program registers them, their texts read as the user sees them
// (terms expanded, in British and in American wording), so that a window added later
// without letters fails here. (The windows as they show, a sheet's tabs with each of its
// pages, are walked in the menu windows' test.)
//
// A page's letters are not those of its sheet's buttons: Help on every page, Back and
// Next on a wizard's. What needs no letter, and why (the only exceptions):
// - OK, Cancel and Close: Enter and Esc press them.
// - a group box: it frames controls that carry letters of their own.
// - a control without a text of its own (an edit, a list, a picker, a picture): its
//   label's letter leads to it; a text is a label when the control after it is one.
// - a text marked SS_NOPREFIX: it shows a name or a value as it is, "&" included.
// - a text or button with no letter or digit in it ("...", "<", ">").
// - a note (a sentence, or lines of text) before a control: it is read, not a label.
// - a text whose every letter is another's in the window: there is none left to give it
//   (the corners' settings named as the lines', the later groups' of a box's size and
//   place, the later rows of the currency formats, whose headings lead to them).
// - the rows of a chart's generations table after the first: the first row's letter
//   leads into the table and Tab walks its rows (the page has more controls than letters).
// - the pages and windows whose labels the program writes as they open (the fields'
//   names, the terms as the user has them) are checked as they open, further down.
// - the User Fields page of a record: its 25 fields, named by the user, are more than the
//   letters their names have; those given none are reached with Tab.
// - in the menus, the recent databases (numbered), the saved searches and the forms (the
//   user's names) get the letters left free, as far as they go.
#include "app/combo_sel_view.h"
#include "app/doc_form_view.h"
#include "app/main_frame.h"
#include "app/reg_view.h"
#include "boxes/gen_sizes_and_styles_controls.h"
#include "boxes/rect_anc_box_page.h"
#include "document/document_command_ids.h"
#include "document/kn_doc.h"
#include "fields/saved_search.h"
#include "fields_ui/field_dialog_ids.h"
#include "fields_ui/field_editor_host.h"
#include "forms/cover_sheet_template_sheet.h"
#include "forms/form_hierarchy.h"
#include "forms/new_user_form_sheet.h"
#include "forms/rect_anc_doc_form_template_sheet.h"
#include "foundation/term_definitions.h"
#include "foundation/term_expansion.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "record_ui/record_commands.h"
#include "records/add_litter_dlg.h"
#include "records/animal_ancestors_page.h"
#include "records/animal_ent_pages.h"
#include "records/contact_ent_sheet.h"
#include "records/ent_common_pages.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/resource_ids.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_letters.h"
#include "ui/keyboard_letters.h"
#include "ui/my_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

bool HasLetterOrDigit(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (std::isalnum(static_cast<unsigned char>(text[i])))
            return true;
    return false;
}

// The text before a tab (a menu item's keys), as it is shown, to name it.
std::string Shown(const CString& text)
{
    const int nTab = text.Find('\t');
    return std::string(TextAsShown(nTab >= 0 ? text.Left(nTab) : text));
}

// Collects the letters of one menu or window: a second text with a letter already taken
// is a fault, whatever its words; and so is a text that needs a letter and has none while
// one of its letters is free there (when all of them are others', none is left to give).
class CLetters {
public:
    CLetters(std::string where, std::vector<std::string>& faults) : m_where(std::move(where)), m_faults(faults) {}
    CLetters(const CLetters&) = delete;
    CLetters& operator=(const CLetters&) = delete;
    ~CLetters()
    {
        for (const CString& text : m_without)
            for (int i = 0; i < text.GetLength(); ++i) {
                const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
                if (std::isalnum(static_cast<unsigned char>(letter)) && m_owners.count(letter) == 0) {
                    m_faults.push_back(m_where + ": \"" + Shown(text) + "\" has no letter, though " +
                                       std::string(1, letter) + " is free");
                    break;
                }
            }
    }

    // A letter that the window around this one (a sheet) gives its own button or tab.
    void Reserve(char letter, const char* owner) { m_owners.emplace(letter, owner); }

    void Add(const CString& text, bool needed)
    {
        const char letter = MarkedLetter(text);
        if (letter == 0) {
            if (needed)
                m_without.push_back(TextAsShown(text));
            return;
        }
        const auto [taken, added] = m_owners.emplace(letter, Shown(text));
        if (!added)
            m_faults.push_back(m_where + ": \"" + Shown(text) + "\" and \"" + taken->second + "\" share the letter " +
                               std::string(1, letter));
    }

private:
    std::string m_where;
    std::vector<std::string>& m_faults;
    std::map<char, std::string> m_owners;
    std::vector<CString> m_without;
};

// ---- menus

// The items of one menu of the toolkit, and of each of its submenus in turn. Recent
// databases are numbered by the program; they and the saved searches (the user's
// names) are no texts of the program.
void CheckMenu(CMyMenu& menu, const std::string& where, std::vector<std::string>& faults)
{
    CLetters letters(where, faults);
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        const CMyMenuItem* item = menu.GetItem(i);
        if (item == nullptr || (item->m_nFlags & MF_SEPARATOR) != 0)
            continue;
        const CString text = ExpandTermsText(item->m_strText);
        const bool recent = item->m_nID >= ID_FILE_MRU_FIRST && item->m_nID <= ID_FILE_MRU_LAST;
        const bool saved = item->m_nID >= ID_REGVIEW_SEARCH_SAVED_FIRST &&
                           item->m_nID < ID_REGVIEW_SEARCH_SAVED_FIRST + CSavedSearch::MAX_SAVED_SEARCHES;
        const bool form = item->m_nID >= ID_FORM_TREE_FIRST && item->m_nID <= ID_FORM_TREE_LAST;
        letters.Add(text, !recent && !saved && !form && HasLetterOrDigit(text));
        if ((item->m_nFlags & MF_POPUP) != 0)
            if (CMyMenu* submenu = menu.GetSubMenu(i))
                CheckMenu(*submenu, where + " > " + Shown(text), faults);
    }
}

// ---- dialog templates

bool IsClass(const DialogItemInfo& item, const char* name) { return item.className.CompareNoCase(name) == 0; }

DWORD ButtonType(const DialogItemInfo& item) { return item.style & BS_TYPEMASK; }

bool IsTextStatic(const DialogItemInfo& item)
{
    if (!IsClass(item, "STATIC"))
        return false;
    const DWORD type = item.style & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

bool IsGroupBox(const DialogItemInfo& item) { return IsClass(item, "BUTTON") && ButtonType(item) == BS_GROUPBOX; }

// A control the user works with that shows no text of its own: a label leads to it. An
// owner-drawn button shows what its window draws (the animal chosen, "Dam unknown."), never
// a letter, whatever text it holds.
bool TakesALabel(const DialogItemInfo& item)
{
    if (IsClass(item, "STATIC") || IsClass(item, "SCROLLBAR") || IsClass(item, "msctls_updown32") ||
        IsClass(item, "msctls_progress32"))
        return false;
    if (IsClass(item, "BUTTON"))
        return ButtonType(item) == BS_OWNERDRAW;
    return true;
}

// Buttons the user presses by their text.
bool IsTextButton(const DialogItemInfo& item)
{
    return IsClass(item, "BUTTON") && window_letters::IsTextButtonType(ButtonType(item));
}

bool IsEnterOrEsc(const CString& text) { return text == "OK" || text == "Cancel" || text == "Close"; }

// Whether a control that takes the focus follows the label (texts and frames passed over,
// as a label's letter passes them).
bool LeadsToAControl(const DialogTemplateInfo& info, size_t label)
{
    for (size_t i = label + 1; i < info.items.size(); ++i) {
        const DialogItemInfo& item = info.items[i];
        if (IsClass(item, "STATIC") || IsGroupBox(item))
            continue;
        return true;
    }
    return false;
}

// What one window's check leaves aside: the letters of the buttons around it, and the
// controls that need no letter of their own.
struct CWindowRules {
    std::vector<std::pair<char, const char*>> reserved;
    std::set<UINT> noLetterNeeded;
};

void CheckDialog(const DialogTemplateInfo& info, const std::string& where, std::vector<std::string>& faults,
                 const CWindowRules& rules = {})
{
    CLetters letters(where, faults);
    for (const auto& [letter, owner] : rules.reserved)
        letters.Reserve(letter, owner);
    for (size_t i = 0; i < info.items.size(); ++i) {
        const DialogItemInfo& item = info.items[i];
        const CString text = ExpandTermsText(item.text);
        if (text.IsEmpty())
            continue;
        if (IsTextStatic(item)) {
            if ((item.style & SS_NOPREFIX) != 0)
                continue;
            const bool label = i + 1 < info.items.size() && TakesALabel(info.items[i + 1]) &&
                               rules.noLetterNeeded.count(item.id) == 0 &&
                               !window_letters::IsNote(std::string(static_cast<LPCTSTR>(text)));
            letters.Add(text, label && HasLetterOrDigit(text));
            // A letter leads to the control after the label: there must be one.
            if (MarkedLetter(text) != 0 && !LeadsToAControl(info, i))
                faults.push_back(where + ": the letter of \"" + Shown(text) + "\" leads to no control");
        } else if (IsTextButton(item)) {
            letters.Add(text,
                        HasLetterOrDigit(text) && !IsEnterOrEsc(text) && rules.noLetterNeeded.count(item.id) == 0);
        } else if (IsGroupBox(item)) {
            letters.Add(text, false);
        }
    }
}

// ---- windows as they open

CString ClassOf(CWnd& control)
{
    char name[64] = "";
    ::GetClassName(control.GetSafeHwnd(), name, sizeof name);
    return name;
}

// A live control described as a template item, for the checks above.
DialogItemInfo Described(CWnd& control)
{
    DialogItemInfo item;
    item.style = control.GetStyle();
    item.className = ClassOf(control);
    item.className.MakeUpper();
    if (item.className == "MSCTLS_UPDOWN32")
        item.className = "msctls_updown32";
    control.GetWindowText(item.text);
    item.id = static_cast<UINT>(control.GetDlgCtrlID());
    return item;
}

std::vector<CWnd*> ChildrenOf(CWnd& window)
{
    std::vector<CWnd*> children;
    for (CWnd* child = window.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// The letters of a window as it shows them, with the buttons and tabs of the window around
// it (a sheet's OK, Cancel, Help and page tabs): the same rules as the templates'.
void CheckShownWindow(CWnd& window, CWnd* outer, const std::string& where, std::vector<std::string>& faults)
{
    DialogTemplateInfo info;
    CWindowRules rules;
    if (outer != nullptr)
        for (CWnd* control : ChildrenOf(*outer)) {
            if (control != &window && ClassOf(*control).CompareNoCase("Button") == 0)
                info.items.push_back(Described(*control));
            if (ClassOf(*control).CompareNoCase("SysTabControl32") == 0)
                for (const std::string& caption : window_letters::TabCaptions(control->GetSafeHwnd()))
                    if (const char letter = MarkedLetter(caption.c_str()); letter != 0)
                        rules.reserved.emplace_back(letter, "a tab of the sheet");
        }
    for (CWnd* child : ChildrenOf(window))
        info.items.push_back(Described(*child));
    CheckDialog(info, where, faults, rules);
}

// Alt and the letter of each label, pressed in the window as a person does: the focus
// goes to the control after the label.
void PressEachLabelsLetter(CWnd& page, const char* title, const std::string& where, std::vector<std::string>& faults)
{
    const std::vector<CWnd*> children = ChildrenOf(page);
    for (size_t i = 0; i + 1 < children.size(); ++i) {
        CString text;
        children[i]->GetWindowText(text);
        const char letter = MarkedLetter(text);
        if (!IsTextStatic(Described(*children[i])) || letter < 'A' || letter > 'Z' ||
            !TakesALabel(Described(*children[i + 1])) || !children[i + 1]->IsWindowEnabled())
            continue;
        PressKeyIn(title, Qt::Key_A + (letter - 'A'), Qt::AltModifier);
        PumpEventsFor(10);
        const HWND focus = ::GetFocus();
        const HWND wanted = children[i + 1]->GetSafeHwnd();
        if (focus != wanted && !::IsChild(wanted, focus))
            faults.push_back(where + ": Alt+" + std::string(1, letter) + " for \"" + Shown(text) +
                             "\" does not go to the control after it");
    }
}

// The windows whose labels the program writes as they open, checked as they open.
const std::set<UINT> kLabelledAsTheyOpen = {IDD_ANIMAL_GENERAL_PAGE,  IDD_ANIMAL_ANCESTORS_PAGE,
                                            IDD_CONTACT_GENERAL_PAGE, IDD_ENT_ADMIN_PAGE,
                                            IDD_ENT_USER_FIELDS_PAGE, IDD_ADD_LITTER};
// The panes of the main window, under its menu bar.
const std::set<UINT> kMainWindowPanes = {IDD_REG_VIEW, IDD_DOC_FORM_VIEW, IDD_COMBO_SEL_VIEW};
// The pages of the wizards, whose sheets have Back and Next.
const std::set<UINT> kWizardPages = {IDD_COVER_SHEET_TEMPLATE_LAYOUT, IDD_COVER_SHEET_TEMPLATE_DETAILS,
                                     IDD_RECT_ANC_TEMPLATE_LAYOUT,    IDD_RECT_ANC_TEMPLATE_DETAILS,
                                     IDD_NEW_USER_FORM_NAME,          IDD_NEW_USER_FORM_CONTENT};

class KeyboardLetters : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = OpenSampleKennel();
        ASSERT_NE(m_frame, nullptr);
    }
    void TearDown() override { SetWordingTerms(FALSE); }

    CMainFrame* m_frame = nullptr;
};

DialogTemplateInfo TemplateOf(UINT id)
{
    DialogTemplateInfo info;
    HRSRC found = ::FindResource(nullptr, MAKEINTRESOURCE(id), RT_DIALOG);
    EXPECT_NE(found, nullptr) << id;
    if (found != nullptr) {
        EXPECT_TRUE(AfxParseDialogTemplate(::LockResource(::LoadResource(nullptr, found)),
                                           ::SizeofResource(nullptr, found), info))
            << id;
    }
    return info;
}

bool HasItem(const DialogTemplateInfo& info, UINT id)
{
    return std::any_of(info.items.begin(), info.items.end(),
                       [id](const DialogItemInfo& item) { return item.id == id; });
}

// A window that asks for a condition on a field (Find, a search's condition) shows the
// controls of the field's kind in its area, taken from that kind's template, with the
// kind's words on its three choices: each host is checked with each kind it can show.
void CheckConditionHosts(const std::vector<UINT>& ids, BOOL american, std::vector<std::string>& faults)
{
    const std::set<UINT> modes = {IDC_FIELD_MATCH_MODE_VALUE, IDC_FIELD_MATCH_MODE_ANY, IDC_FIELD_MATCH_MODE_NOT_SET};
    std::vector<UINT> hosts, kinds;
    for (const UINT id : ids) {
        const DialogTemplateInfo info = TemplateOf(id);
        if (HasItem(info, IDC_FIELD_MATCH_AREA))
            hosts.push_back(id);
        else if (HasItem(info, IDC_FIELD_MATCH_CAPTION) && HasItem(info, IDC_FIELD_MATCH_MODE_VALUE))
            kinds.push_back(id);
    }
    EXPECT_GE(hosts.size(), 2u);
    EXPECT_GE(kinds.size(), 6u);
    for (const UINT host : hosts)
        for (const UINT kind : kinds) {
            DialogTemplateInfo shown;
            for (const DialogItemInfo& item : TemplateOf(host).items)
                if (modes.count(item.id) == 0 && item.id != IDC_FIELD_MATCH_AREA)
                    shown.items.push_back(item);
            for (const DialogItemInfo& item : TemplateOf(kind).items)
                if (modes.count(item.id) != 0 || !IsConditionHostControl(item.id))
                    shown.items.push_back(item);
            CheckDialog(shown,
                        std::string(american ? "American" : "British") + " dialog " + std::to_string(host) +
                            " showing " + std::to_string(kind),
                        faults);
        }
}

TEST_F(KeyboardLetters, EveryDialogTemplateGivesEachLabelAndButtonALetterOfItsOwn)
{
    const std::vector<UINT> ids = ResourceIds(RT_DIALOG);
    ASSERT_GT(ids.size(), 150u) << "the program's dialog templates";
    std::vector<std::string> faults;
    for (const BOOL american : {FALSE, TRUE}) {
        SetWordingTerms(american);
        // The panes of the main window are one window with its menu bar.
        DialogTemplateInfo panes;
        CWindowRules barLetters;
        CMenu* bar = m_frame->GetMenu();
        for (int i = 0; bar != nullptr && i < bar->GetMenuItemCount(); ++i) {
            CString title;
            bar->GetMenuString(static_cast<UINT>(i), title, MF_BYPOSITION);
            if (MarkedLetter(title) != 0)
                barLetters.reserved.emplace_back(MarkedLetter(title), "a menu of the menu bar");
        }
        EXPECT_GE(barLetters.reserved.size(), 5u);
        for (const UINT id : kMainWindowPanes) {
            const DialogTemplateInfo pane = TemplateOf(id);
            panes.items.insert(panes.items.end(), pane.items.begin(), pane.items.end());
        }
        CheckDialog(panes, std::string(american ? "American" : "British") + " main window", faults, barLetters);
        CheckConditionHosts(ids, american, faults);
        for (const UINT id : ids) {
            const DialogTemplateInfo info = TemplateOf(id);
            if (kLabelledAsTheyOpen.count(id) != 0 || kMainWindowPanes.count(id) != 0)
                continue;
            CWindowRules rules;
            if ((info.style & WS_CHILD) != 0)
                rules.reserved.emplace_back('H', "the sheet's Help");
            if (kWizardPages.count(id) != 0) {
                rules.reserved.emplace_back('B', "the wizard's Back");
                rules.reserved.emplace_back('N', "the wizard's Next");
            }
            if (id == IDD_RECT_ANC_BOX_PAGE || id == IDD_RECT_ANC_TEMPLATE_DETAILS)
                for (UINT row = 1; row < 8; ++row)
                    for (const UINT control : {IDC_ANC_ROW_LABEL, IDC_ANC_ROW_CHANGE, IDC_ANC_ROW_ADVANCED})
                        rules.noLetterNeeded.insert(control + row);
            CheckDialog(info,
                        std::string(american ? "American" : "British") + " dialog " + std::to_string(id) + " \"" +
                            Shown(ExpandTermsText(info.caption)) + "\"",
                        faults, rules);
        }
    }
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

TEST_F(KeyboardLetters, EveryMenuGivesEachItemALetterOfItsOwn)
{
    const std::vector<UINT> ids = ResourceIds(RT_MENU);
    ASSERT_GE(ids.size(), 4u);
    std::vector<std::string> faults;
    for (const BOOL american : {FALSE, TRUE}) {
        SetWordingTerms(american);
        const std::string wording = american ? "American" : "British";
        for (const UINT id : ids) {
            CMyMenu menu;
            ASSERT_TRUE(menu.LoadWithImages(id));
            CheckMenu(menu, wording + " menu " + std::to_string(id), faults);
        }
        // The main window's menus as shown, with the items the program adds to them.
        auto* bar = dynamic_cast<CMyMenu*>(m_frame->GetMenu());
        ASSERT_NE(bar, nullptr);
        CheckMenu(*bar, wording + " main menu", faults);
    }
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

} // namespace

namespace {

// The windows whose labels the program writes as they open (the fields' names and the
// terms as the user has them): every page of New Animal and of New Contact, and Add Litter,
// as shown, with their sheets' buttons; and each label's letter pressed on the General pages.
TEST_F(KeyboardLetters, TheRecordWindowsGiveTheirLabelsLettersOfTheirOwnAsTheyOpen)
{
    std::vector<std::string> faults;
    int pages = 0;
    auto* database = dynamic_cast<CKnDoc*>(m_frame->GetActiveDocument());
    ASSERT_NE(database, nullptr);
    const struct {
        const char* title;
        CReg* records;
    } sheets[] = {{"New Animal", &database->GetAnimals()}, {"New Contact", &database->GetContacts()}};
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.title);
        AfxPushModalAnswer(sheet.title, [&](CWnd* window) {
            auto* shown = static_cast<CPropertySheet*>(window);
            // An animal's General page is left once its sex is set.
            if (CWnd* female = shown->GetPage(0)->GetDlgItem(IDC_ANIMAL_SEX))
                female->SendMessage(BM_CLICK);
            for (int n = 0; n < shown->GetPageCount(); ++n) {
                shown->SetActivePage(n);
                PumpEventsFor(10);
                CWnd* page = shown->GetActivePage();
                CString caption;
                page->GetWindowText(caption);
                const std::string where = std::string(sheet.title) + " > " + Shown(caption);
                // The user's fields are more than the letters of their names: those left
                // without one are reached with Tab.
                const bool userFields = page->GetDlgItem(IDC_ENT_USER_RENAME) != nullptr;
                std::vector<std::string> pageFaults;
                CheckShownWindow(*page, shown, where, pageFaults);
                for (const std::string& fault : pageFaults)
                    if (!userFields || fault.find("has no letter") == std::string::npos)
                        faults.push_back(fault);
                if (n == 0)
                    PressEachLabelsLetter(*page, sheet.title, where, faults);
                ++pages;
            }
            // Alt and a tab's letter choose its page, a small letter too, with Shift as well.
            const std::vector<std::string> tabs = window_letters::TabCaptions(shown->GetTabControl()->GetSafeHwnd());
            for (const int modifiers : {int(Qt::AltModifier), int(Qt::AltModifier | Qt::ShiftModifier)})
                for (int n = int(tabs.size()) - 1; n >= 0; --n) {
                    const char letter = MarkedLetter(tabs[size_t(n)].c_str());
                    if (letter < 'A' || letter > 'Z')
                        continue;
                    PressKeyIn(sheet.title, Qt::Key_A + (letter - 'A'), modifiers);
                    PumpEventsFor(20);
                    if (shown->GetActiveIndex() != n)
                        faults.push_back(
                            std::string(sheet.title) + (modifiers & Qt::ShiftModifier ? ": Alt+Shift+" : ": Alt+") +
                            std::string(1, letter) + " does not choose the page " + Shown(tabs[size_t(n)].c_str()));
                }
            return IDCANCEL;
        });
        std::unique_ptr<CRegDocBatchUpdate> batch;
        EXPECT_FALSE(NewEntFromTemplate(*sheet.records, nullptr, nullptr, 0, 0, batch));
        batch.reset();
        AfxPumpUntilIdle();
        EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    }
    EXPECT_GE(pages, 8) << "the pages of both sheets were seen";

    bool litterShown = false;
    AfxPushModalAnswer("Add ", [&](CWnd* window) {
        litterShown = true;
        // "Date Of Birth" and "Dam" both want D: the label first in the window keeps it.
        CString date;
        window->GetWindow(GW_CHILD)->GetWindowText(date);
        EXPECT_EQ(MarkedLetter(date), 'D') << Shown(date);
        CheckShownWindow(*window, nullptr, "Add Litter", faults);
        PressEachLabelsLetter(*window, Shown(ExpandTermsText("Add ~Litter~")).c_str(), "Add Litter", faults);
        return IDCANCEL;
    });
    m_frame->SendMessage(WM_COMMAND, ID_ANIMAL_ADD_LITTER);
    AfxPumpUntilIdle();
    EXPECT_TRUE(litterShown);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

} // namespace
