/*
 * Moves a pedigree chart's settings between a CRectAncBoxData and the controls of a page, and
 * keeps the controls enabled to match the count and check boxes. Bind must come before the first
 * exchange, because the row buttons and the enabling methods depend on the page and buttons it
 * stores. DoDataExchange runs in both directions; when loading, it fills the controls first and
 * then lets the enabling methods read them back. Between exchanges, the page can call the other
 * methods to follow the user's edits, and those that use the page do nothing, or return a default,
 * while none is bound.
 */
#include "boxes/gen_sizes_and_styles_controls.h"

#include "foundation/decimal.h"
#include "foundation/generation_words.h"
#include "foundation/number_text.h"
#include "foundation/windows_version.h"
#include "platform/gui/data_exchange.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"

#include <algorithm>

namespace {

// Indexed from 0 for the parents, so the row number and not the distance in generations selects
// the label.
const char* const ROW_LABELS[RECT_ANC_MAX_GENERATIONS] = {
    "Parents:",           "Grand Parents:",      "G-Grand Parents:",     "GG-Grand Parents:",
    "GGG-Grand Parents:", "GGGG-Grand Parents:", "GGGGG-Grand Parents:", "GGGGGG-Grand Parents:",
};

// A control that the page's template does not contain is skipped, which lets pages with different
// sets of controls share this code.
void EnableItem(CWnd* page, int id, BOOL enable)
{
    if (CWnd* item = page->GetDlgItem(id))
        item->EnableWindow(enable);
}

// A colour control is its edit and the button after it.
void EnableColour(CWnd* page, int editId, BOOL enable)
{
    // The neighbours are found by window order and not by id. The template must keep label, edit
    // and button next to each other in that order, or the wrong windows are switched.
    CWnd* edit = page->GetDlgItem(editId);
    if (edit == nullptr)
        return;
    edit->EnableWindow(enable);
    if (CWnd* button = edit->GetWindow(GW_HWNDNEXT))
        button->EnableWindow(enable);
    if (CWnd* label = edit->GetWindow(GW_HWNDPREV))
        label->EnableWindow(enable);
}

// Gives the lowest width, 1 percent, for 0 and the highest, 100 percent, for any other argument.
// The values are static, so the references stay valid after the return.
const CDecimal& WidthLimit(int which)
{
    static const CDecimal limits[2] = {CDecimal::FromInt(1), CDecimal::FromInt(100)};
    return limits[which == 0 ? 0 : 1];
}

} // namespace

const char* GenerationRowLabel(int generation)
{
    return generation >= 0 && generation < RECT_ANC_MAX_GENERATIONS ? ROW_LABELS[generation] : "";
}

CGenSizesAndStylesControls::CGenSizesAndStylesControls(UINT options, int minimum, int maximum, const char* singular,
                                                       const char* plural, CStyleConfigInfo* config)
    : m_nOptions(options), m_nMinimum(minimum), m_nMaximum(maximum), m_strSingular(singular), m_strPlural(plural),
      m_pConfig(config)
{}

// Copies the button pointers, so the array may go away afterwards but the buttons must outlive
// their use here. The array needs RECT_ANC_MAX_GENERATIONS entries; a null entry is allowed and
// its row button is skipped.
void CGenSizesAndStylesControls::Bind(CWnd* page, CStyleConfigButton* const* buttons, CReg* reg)
{
    m_pPage = page;
    m_pReg = reg;
    for (int i = 0; i < RECT_ANC_MAX_GENERATIONS; ++i)
        m_apButtons[i] = buttons[i];
}

int CGenSizesAndStylesControls::GetEditedCount() const
{
    if (m_pPage == nullptr)
        return 0;
    CString text;
    m_pPage->GetDlgItemText(IDC_ANC_GENERATIONS, text);
    text.Trim();
    int count = 0;
    // Text that is no number and a number out of range both give 0. With limits of 2 and 5, "3"
    // gives 3 and "6" gives 0.
    if (!ParseInt(text, &count) || count < m_nMinimum || count > m_nMaximum)
        return 0;
    return count;
}

// The position in the combo's list is taken directly as the grid style, so the order of the list
// has to follow the values of the styles.
int CGenSizesAndStylesControls::GetEditedGrid() const
{
    auto* combo = m_pPage != nullptr ? static_cast<CComboBox*>(m_pPage->GetDlgItem(IDC_ANC_GRID)) : nullptr;
    int choice = combo != nullptr ? combo->GetCurSel() : 0;
    // GetCurSel returns -1 when nothing is selected; the clamp turns that into RECT_ANC_BOXES.
    return std::clamp(choice, static_cast<int>(RECT_ANC_BOXES), static_cast<int>(RECT_ANC_BRACKETED));
}

void CGenSizesAndStylesControls::EnableRows(int count)
{
    if (m_pPage == nullptr)
        return;
    for (int i = 0; i < RECT_ANC_MAX_GENERATIONS; ++i) {
        BOOL enable = i < count;
        // Each id is the base of a group plus the row: with a count of 3, row 2 is the last one
        // enabled and its width edit is 41612. The bases are 10 apart, so more than ten rows would
        // run into the next group.
        for (int id :
             {IDC_ANC_ROW_LABEL, IDC_ANC_ROW_WIDTH, IDC_ANC_ROW_STYLE, IDC_ANC_ROW_CHANGE, IDC_ANC_ROW_ADVANCED})
            EnableItem(m_pPage, id + i, enable);
    }
}

void CGenSizesAndStylesControls::UpdateColourStates()
{
    // Without the gender option there is no choice to follow, so the uniform colour is left as it
    // is.
    if (m_pPage == nullptr || !(m_nOptions & GENCTRL_GENDER_COLOURS))
        return;
    BOOL gender = m_pPage->IsDlgButtonChecked(IDC_ANC_GENDER_CODED) == BST_CHECKED;
    EnableColour(m_pPage, IDC_ANC_MALE_COLOUR, gender);
    EnableColour(m_pPage, IDC_ANC_FEMALE_COLOUR, gender);
    // The uniform colour is the opposite of the other two: either the pair or this one is enabled.
    EnableColour(m_pPage, IDC_ANC_UNIFORM_COLOUR, !gender);
}

void CGenSizesAndStylesControls::UpdateTitleStates()
{
    if (m_pPage == nullptr || !(m_nOptions & GENCTRL_TITLES))
        return;
    BOOL titles = m_pPage->IsDlgButtonChecked(IDC_ANC_SHOW_TITLES) == BST_CHECKED;
    EnableColour(m_pPage, IDC_ANC_TITLE_BACK, titles);
    EnableColour(m_pPage, IDC_ANC_TITLE_TEXT, titles);
}

void CGenSizesAndStylesControls::OnCountChanged()
{
    // Filling the count edit from code also sends change notifications. The flag lets the page
    // keep those from touching the rows during set-up.
    if (m_bInitialising)
        return;
    // An empty or out-of-range count, as happens halfway through typing, leaves the rows as they
    // were instead of disabling them all.
    if (int count = GetEditedCount(); count != 0)
        EnableRows(count);
}

// Updates every row, including those beyond the count, so a row enabled later already shows its
// style. A button without a window yet is passed over.
void CGenSizesAndStylesControls::ShowStyles(const CRectAncBoxData& data)
{
    for (int i = 0; i < RECT_ANC_MAX_GENERATIONS; ++i)
        if (m_apButtons[i] != nullptr && m_apButtons[i]->GetSafeHwnd() != nullptr)
            m_apButtons[i]->SetOptions(data.m_aStyles[i]);
}

void CGenSizesAndStylesControls::ShowWidths(const CRectAncBoxData& data)
{
    if (m_pPage == nullptr)
        return;
    // Only rows within the count are written; the edits below them keep their text.
    for (int i = 0; i < data.m_nGenerations && i < RECT_ANC_MAX_GENERATIONS; ++i)
        m_pPage->SetDlgItemText(IDC_ANC_ROW_WIDTH + i, FormatPercent(data.m_aWidths[i]));
}

// m_bSaveAndValidate is FALSE while the controls are filled from the data and TRUE while the data
// is read from the controls. The order matters: later steps rely on the check boxes and the count
// having been exchanged already.
void CGenSizesAndStylesControls::DoDataExchange(CDataExchange* pDX, CRectAncBoxData& data)
{
    // Colours and titles.
    if (m_nOptions & GENCTRL_GENDER_COLOURS) {
        DDX_Check(pDX, IDC_ANC_GENDER_CODED, data.m_bGenderCoded);
        DDX_ColourButton(pDX, IDC_ANC_MALE_COLOUR, m_maleButton,
                         "This is the background ~colour~ for male ancestors, if you have opted for gender-coded "
                         "~colouring~.",
                         "Transparent");
        DDX_ColourValue(pDX, IDC_ANC_MALE_COLOUR, data.m_crMale);
        DDX_ColourButton(pDX, IDC_ANC_FEMALE_COLOUR, m_femaleButton,
                         "This is the background ~colour~ for female ancestors, if you have opted for gender-coded "
                         "~colouring~.",
                         "Transparent");
        DDX_ColourValue(pDX, IDC_ANC_FEMALE_COLOUR, data.m_crFemale);
    }
    DDX_ColourButton(pDX, IDC_ANC_UNIFORM_COLOUR, m_uniformButton,
                     "This is the background ~colour~ for the ancestors if you have not opted for gender-coded "
                     "~colouring~.",
                     "Transparent");
    DDX_ColourValue(pDX, IDC_ANC_UNIFORM_COLOUR, data.m_crUniform);
    // Done only on loading and after the check box is set, because UpdateColourStates reads its
    // state from the window.
    if (!pDX->m_bSaveAndValidate)
        UpdateColourStates();
    if (m_nOptions & GENCTRL_TITLES) {
        DDX_Check(pDX, IDC_ANC_SHOW_TITLES, data.m_bShowTitles);
        DDX_ColourButton(pDX, IDC_ANC_TITLE_BACK, m_titleBackButton,
                         "This is the background ~colour~ for generation titles.", "Transparent");
        DDX_ColourValue(pDX, IDC_ANC_TITLE_BACK, data.m_crTitleBack);
        DDX_ColourButton(pDX, IDC_ANC_TITLE_TEXT, m_titleTextButton,
                         "This is the ~colour~ of the text of generation titles.", "Default");
        DDX_ColourValue(pDX, IDC_ANC_TITLE_TEXT, data.m_crTitleText);
        if (!pDX->m_bSaveAndValidate)
            UpdateTitleStates();
    }

    // Count and rows.
    SetBuddySpinRange(pDX->m_pDlgWnd, IDC_ANC_GENERATIONS, m_nMinimum, m_nMaximum);
    // Exchanged before the rows, since the loops below take data.m_nGenerations as their limit.
    // When saving, that is the count just entered.
    DDX_Number(pDX, IDC_ANC_GENERATIONS, data.m_nGenerations, m_nMinimum, m_nMaximum, DDX_NUMBER_REQUIRED);
    if (!pDX->m_bSaveAndValidate)
        EnableRows(data.m_nGenerations);
    // Sets up the buttons of all rows and not only those in use, so raising the count later needs
    // no further set-up.
    for (int i = 0; i < RECT_ANC_MAX_GENERATIONS; ++i) {
        if (m_apButtons[i] == nullptr)
            continue;
        // Rows count from 0 but generations from 1, so row 0 asks for the word for generation 1,
        // the parents.
        CString tip = "These are the details that are displayed for the " +
                      GetRelativeWord(i + 1, RELWORD_PARENT | RELWORD_PLURAL | RELWORD_LOWER) + ".";
        DDX_StyleConfigButton(pDX, IDC_ANC_ROW_STYLE + i, *m_apButtons[i], tip, m_pConfig, FALSE, m_pReg);
    }
    // Widths and styles beyond the count are neither shown nor read, so their values in the data
    // stay unchanged. The second condition keeps the index inside the arrays.
    for (int i = 0; i < data.m_nGenerations && i < RECT_ANC_MAX_GENERATIONS; ++i) {
        DDX_Percentage(pDX, IDC_ANC_ROW_WIDTH + i, data.m_aWidths[i], DDX_MEASURE_REPORT_INVALID);
        DDV_PercentageRange(pDX, data.m_aWidths[i], WidthLimit(0), WidthLimit(1));
        if (m_apButtons[i] != nullptr)
            DDXStyleConfigButton(pDX, IDC_ANC_ROW_STYLE + i, data.m_aStyles[i]);
    }
    if (pDX->m_bSaveAndValidate) {
        // Only the widths in use enter the total: a count of 3 checks widths 0 to 2 and ignores
        // what is stored after them.
        int count = std::min(data.m_nGenerations, static_cast<int>(RECT_ANC_MAX_GENERATIONS));
        CString message = DDV_PercentagesTotal100(count, data.m_aWidths, nullptr, m_strSingular, m_strPlural);
        if (!message.IsEmpty()) {
            ShowWarning(nullptr, 0, "%s", static_cast<const char*>(message));
            // Names the first width edit as the control at fault, so it must precede Fail, which
            // gives it the focus. Fail throws, so nothing below is read in that case, while the
            // colours, count and rows are already in the data.
            pDX->PrepareEditCtrl(IDC_ANC_ROW_WIDTH);
            pDX->Fail();
        }
    }

    // Grid and lines.
    m_gridCombo.m_bOwnItems = TRUE;
    DDX_MyComboBox(pDX, IDC_ANC_GRID, m_gridCombo);
    // The two lists pair up by position, so a new grid style needs an entry in both, and
    // GetEditedGrid depends on the same order.
    DDX_ComboChoice(pDX, RECT_ANC_BOXES, RECT_ANC_BRACKETED, IDC_ANC_GRID, data.m_nGridStyle,
                    "Boxes,Table,Variable Table,Bracketed", "77,78,79,80");
    BOOL sideways = g_nWindowsVersionCode >= 5;
    for (int id : {IDC_ANC_SIDEWAYS, IDC_ANC_SIDEWAYS_SPIN})
        EnableItem(pDX->m_pDlgWnd, id, sideways);
    // The label has no id of its own here; it is found as the window just before the edit, so the
    // template must keep that order.
    if (CWnd* edit = pDX->m_pDlgWnd->GetDlgItem(IDC_ANC_SIDEWAYS))
        if (CWnd* label = edit->GetWindow(GW_HWNDPREV))
            label->EnableWindow(sideways);
    if (sideways) {
        SetBuddySpinRange(pDX->m_pDlgWnd, IDC_ANC_SIDEWAYS, 0, m_nMaximum);
        DDX_Number(pDX, IDC_ANC_SIDEWAYS, data.m_nSidewaysColumns, 0, m_nMaximum, DDX_NUMBER_REQUIRED);
    } else {
        // Applies in both directions, so on a system without this setting, loading the page alone
        // already resets a stored number of columns to 0.
        data.m_nSidewaysColumns = 0;
    }
    DDX_ColourButton(pDX, IDC_ANC_LINE_COLOUR, m_lineButton,
                     "This is the ~colour~ of the lines within the ancestors table.", "Default");
    DDX_ColourValue(pDX, IDC_ANC_LINE_COLOUR, data.m_crLine);
    DDX_Measurement(pDX, IDC_ANC_LINE_THICKNESS, data.m_lineThickness, DDX_MEASURE_REPORT_INVALID);
    DDX_Measurement(pDX, IDC_ANC_LINE_SPACING, data.m_spacing, DDX_MEASURE_REPORT_INVALID);
}
