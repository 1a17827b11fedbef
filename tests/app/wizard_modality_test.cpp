// The form wizards are modal like every other window of the program: while Form > New
// Form, and the pedigree wizard it leads to, are open the main window is disabled and
// stays below them, a click on it changes nothing and its menus do not open; once they
// close it works again. The New Form wizard goes back from its second page. Alt with a
// letter that no control of the wizard marks beeps and types nothing into its name box.
#include "app/app_command_ids.h"
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "forms/new_user_form_sheet.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/window_table_qt.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

QWidget* WidgetOf(CWnd& window)
{
    WindowRecord* record = AfxFindWindowRecord(window.GetSafeHwnd());
    return record != nullptr ? record->outer.data() : nullptr;
}

// A left click in a window at a point of its own, as the window system delivers it.
void ClickAt(QWidget* widget, QPoint point)
{
    QWidget* target = widget->childAt(point);
    if (target == nullptr)
        target = widget;
    const QPointF local = target->mapFrom(widget, point);
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    PumpEventsFor(20);
}

// The letters the visible controls of a window (and of the pages inside it) mark with "&".
void CollectMarkedLetters(HWND parent, std::set<char>& letters)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child))
            continue;
        CString text;
        CWnd::FromHandle(child)->GetWindowText(text);
        for (int i = 0; i + 1 < text.GetLength(); ++i) {
            if (text[i] != '&')
                continue;
            if (text[i + 1] != '&') {
                letters.insert(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1]))));
                break;
            }
            ++i;
        }
        CollectMarkedLetters(child, letters);
    }
}

// What the main window does while a wizard is open.
struct MainWindowWhileOpen {
    bool disabled = false;
    bool belowTheWizard = false;
    bool selectionKept = false;
    bool noMenu = false;
};

class WizardModality : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = OpenSampleKennel();
        ASSERT_NE(m_frame, nullptr);
        m_frame->MoveWindow(0, 0, 1000, 760);
        AfxPumpUntilIdle();
        m_records = RecordListOf(*m_frame);
        ASSERT_NE(m_records, nullptr);
        m_records->m_wndList.SetFocus();
        m_records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
        AfxPumpUntilIdle();
        ASSERT_NE(m_records->GetCurrentRecordNo(), CRegView::NO_RECORD);
    }
    void TearDown() override
    {
        for (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu != nullptr;
             menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->close();
        AfxClearModalAnswers();
        if (m_frame != nullptr && m_frame->GetActiveDocument() != nullptr)
            m_frame->GetActiveDocument()->SetModifiedFlag(FALSE);
    }

    // A point halfway down the record list, rows below the selected first one, in the
    // main window's widget.
    QPoint PointInTheList() const
    {
        CRect list;
        m_records->m_wndList.GetWindowRect(&list);
        CRect frame;
        m_frame->GetWindowRect(&frame);
        return QPoint(list.left - frame.left + 60, list.top - frame.top + list.Height() / 2);
    }

    // Tries the main window while the wizard is open: a click in the record list, Alt+O.
    MainWindowWhileOpen TryTheMainWindow(CWnd* wizard)
    {
        MainWindowWhileOpen seen;
        seen.disabled = !m_frame->IsWindowEnabled();
        QWidget* wizardWidget = WidgetOf(*wizard);
        seen.belowTheWizard = wizardWidget != nullptr && wizardWidget->windowHandle() != nullptr &&
                              WidgetOf(*m_frame)->windowHandle() != nullptr &&
                              wizardWidget->windowHandle()->transientParent() == WidgetOf(*m_frame)->windowHandle();
        const DWORD selected = m_records->GetCurrentRecordNo();
        ClickAt(WidgetOf(*m_frame), PointInTheList());
        AfxPumpUntilIdle();
        seen.selectionKept = m_records->GetCurrentRecordNo() == selected;
        PressKeyOn(WidgetOf(*m_frame), Qt::Key_O, Qt::AltModifier);
        PumpEventsFor(30);
        seen.noMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget()) == nullptr;
        if (!seen.noMenu)
            qobject_cast<QMenu*>(QApplication::activePopupWidget())->close();
        return seen;
    }

    CMainFrame* m_frame = nullptr;
    CRegView* m_records = nullptr;
};

TEST_F(WizardModality, TheMainWindowWaitsForTheNewFormAndPedigreeWizards)
{
    MainWindowWhileOpen whileNewForm, whilePedigree;
    bool backShown = false, backEnabled = false, continueShown = false, focusShown = false;
    int pageAfterBack = -1;
    std::string nameAfterBack;
    AfxPushModalAnswer("New Form", [&](CWnd* window) {
        auto* sheet = static_cast<CPropertySheet*>(window);
        whileNewForm = TryTheMainWindow(window);
        sheet->GetActivePage()->SetDlgItemText(IDC_NEW_USER_FORM_NAME, "Show Card");
        // Enter presses Next
        PressKeyIn("New Form", Qt::Key_Return);
        PumpEventsFor(30);
        AfxPumpUntilIdle();
        if (sheet->GetActiveIndex() != 1)
            return IDCANCEL;
        CWnd* back = sheet->GetDlgItem(ID_WIZBACK);
        CWnd* finish = sheet->GetDlgItem(ID_WIZFINISH);
        backShown = back != nullptr && back->IsWindowVisible();
        backEnabled = back != nullptr && back->IsWindowEnabled();
        CString finishText;
        if (finish != nullptr)
            finish->GetWindowText(finishText);
        continueShown = finish != nullptr && finish->IsWindowVisible() && finishText == "Continue";
        const HWND focus = ::GetFocus();
        focusShown = focus != nullptr && ::IsChild(sheet->GetSafeHwnd(), focus) && ::IsWindowVisible(focus);
        GrabPicture(*window, "new_form_wizard_page_2");
        // Alt+B goes back, the name kept
        PressKeyIn("New Form", Qt::Key_B, Qt::AltModifier);
        PumpEventsFor(30);
        pageAfterBack = sheet->GetActiveIndex();
        CString name;
        sheet->GetActivePage()->GetDlgItemText(IDC_NEW_USER_FORM_NAME, name);
        nameAfterBack = std::string(LPCTSTR(name));
        GrabPicture(*window, "new_form_wizard_back_on_page_1");
        // forward again: a completely new Pedigree, through its own wizard
        PressKeyIn("New Form", Qt::Key_Return);
        PumpEventsFor(30);
        AfxPumpUntilIdle();
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED),
                           LPARAM(sheet->GetDlgItem(ID_WIZFINISH)->GetSafeHwnd()));
        return AFX_MODAL_KEEP_OPEN;
    });
    AfxPushModalAnswer("Pedigree Wizard", [&](CWnd* window) {
        whilePedigree = TryTheMainWindow(window);
        GrabPicture(*window, "pedigree_wizard_over_main_window");
        return IDCANCEL;
    });
    m_frame->SendMessage(WM_COMMAND, ID_FORM_NEW);
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount()) << "both wizards opened";

    for (const auto& [name, seen] :
         {std::pair{"New Form", whileNewForm}, std::pair{"Pedigree Wizard", whilePedigree}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.disabled) << "the main window is disabled";
        EXPECT_TRUE(seen.belowTheWizard) << "the wizard stays above the main window";
        EXPECT_TRUE(seen.selectionKept) << "a click in the record list changes nothing";
        EXPECT_TRUE(seen.noMenu) << "the main window's menus stay shut";
    }
    EXPECT_TRUE(backShown) << "page 2 has < Back";
    EXPECT_TRUE(backEnabled);
    EXPECT_TRUE(continueShown) << "Continue stands in Next's place";
    EXPECT_TRUE(focusShown) << "a control of page 2 has the focus";
    EXPECT_EQ(0, pageAfterBack) << "Back leads to the name";
    EXPECT_EQ("Show Card", nameAfterBack);

    // closed, the main window works again: the same click selects another animal
    EXPECT_TRUE(m_frame->IsWindowEnabled());
    const DWORD selected = m_records->GetCurrentRecordNo();
    ClickAt(WidgetOf(*m_frame), PointInTheList());
    AfxPumpUntilIdle();
    EXPECT_NE(selected, m_records->GetCurrentRecordNo()) << "the click reaches the record list again";
}

TEST_F(WizardModality, AltWithALetterNoControlMarksBeepsAndTypesNothing)
{
    std::vector<std::string> faults;
    int tried = 0;
    AfxPushModalAnswer("New Form", [&](CWnd* window) {
        auto* sheet = static_cast<CPropertySheet*>(window);
        CWnd* name = sheet->GetActivePage()->GetDlgItem(IDC_NEW_USER_FORM_NAME);
        if (name == nullptr)
            return IDCANCEL;
        std::set<char> marked;
        CollectMarkedLetters(sheet->GetSafeHwnd(), marked);
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            if (marked.count(letter) != 0)
                continue;
            ++tried;
            const std::string where = std::string("Alt+") + letter;
            name->SetWindowText("Show Card");
            name->SetFocus();
            PumpEventsFor(10);
            const int beeps = AfxGetMessageBeepCount();
            PressKeyIn("New Form", Qt::Key_A + (letter - 'A'), Qt::AltModifier);
            PumpEventsFor(10);
            CString text;
            name->GetWindowText(text);
            if (text != "Show Card")
                faults.push_back(where + " typed into the name box: '" + std::string(LPCTSTR(text)) + "'");
            if (AfxGetMessageBeepCount() != beeps + 1)
                faults.push_back(where + " did not beep once");
            if (::GetFocus() != name->GetSafeHwnd())
                faults.push_back(where + " moved the focus");
            if (sheet->GetActiveIndex() != 0)
                faults.push_back(where + " turned the page");
        }
        GrabPicture(*window, "new_form_wizard_after_alt_letters");
        return IDCANCEL;
    });
    m_frame->SendMessage(WM_COMMAND, ID_FORM_NEW);
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount()) << "the wizard opened";
    EXPECT_GT(tried, 10) << "letters no control marks were tried";
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

} // namespace
