/*
 * Shows a style set as a property sheet: one page of check boxes per tab of the configuration,
 * then an Advanced page for the label, area and order of each chosen field. All pages work on the
 * sheet's own copy of the set, which the caller takes after OK. The constructor gives each page
 * its range of options, DoModal measures them before a window exists, and each page creates its
 * boxes from those positions. Field settings are brought into line with the ticks when the
 * Advanced page is shown and again on saving.
 */
#include "boxes/style_config_sheet.h"

#include "boxes/style_config_button.h"
#include "boxes/style_config_info.h"
#include "boxes/style_field_setting.h"
#include "boxes/text_area_ctrls.h"
#include "foundation/program_globals.h"
#include "foundation/string_splitting.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/work_area.h"
#include "render/check_item_columns.h"
#include "storage/reg.h"
#include "ui/control_metrics.h"
#include "ui/date_button.h"
#include "ui/my_data_exchange.h"
#include "ui/my_tool_tip_ctrl.h"
#include "ui/popup_wnd.h"

#include <algorithm>

namespace {

// Indexed by tab number, so the third tab uses template 465. The array size is also the limit on
// option pages.
const UINT OPTION_PAGE_TEMPLATES[STYLE_CONFIG_MAX_TABS] = {461, 462, 465, 466, 467, 468, 469, 470, 471, 472, 463, 464};

const DWORD NO_RECORD_VALUE = 0x100000;

CRect WorkArea()
{
    CRect area;
    // A fixed area stands in when the system gives none, so the column heights worked out from it
    // are never zero.
    if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0) || area.IsRectEmpty())
        area = CRect(0, 0, 1024, 768);
    return area;
}

// Gives null when the page has no such control, which callers test for; the cast itself does not
// check the control's class.
CListBox* ListOf(CWnd* page) { return static_cast<CListBox*>(page->GetDlgItem(IDC_STYLE_ADV_LIST)); }

} // namespace

// ---- pages

CStyleConfigPage::CStyleConfigPage(CStyleConfigSheet* sheet, UINT templateId)
    : CMyPropertyPage(templateId), m_pStyleSheet(sheet)
{}

CStyleConfigOptionsPage::CStyleConfigOptionsPage(CStyleConfigSheet* sheet, UINT templateId)
    : CStyleConfigPage(sheet, templateId)
{}

// Both ends are included, and entry i of the page stands for option first + i, a relation the
// other methods rely on. The ticks come from the sheet's set, which must therefore be filled
// before this call.
void CStyleConfigOptionsPage::SetRange(int first, int last)
{
    m_nFirst = first;
    m_nLast = last;
    m_items.clear();
    const CStyleConfigInfo& config = *m_pStyleSheet->m_pConfig;
    for (int option = first; option <= last; ++option) {
        Item item;
        item.key = config.GetOptionKey(option);
        item.checked = config.IsSelected(option, m_pStyleSheet->m_options);
        CString label = config.GetLabel(option);
        if (m_pStyleSheet->m_pReg != nullptr)
            label = m_pStyleSheet->m_pReg->ExpandFieldTemplate(NO_RECORD_VALUE, label);
        // A single ampersand in a button caption would underline the next letter instead of being
        // shown. Measuring and the Advanced list undo the doubling.
        label.Replace("&", "&&");
        item.caption = label;
        m_items.push_back(item);
    }
}

const CStyleConfigOptionsPage::Item* CStyleConfigOptionsPage::FindItem(int key) const
{
    for (const Item& item : m_items)
        if (item.key == key)
            return &item;
    return nullptr;
}

// Rebuilds the list of field settings from the ticks. Settings for ticked options, and for keys
// that belong to other pages, keep their text and order; those of unticked options and those that
// do not read are dropped; ticked options without one get a new setting at the end.
void CStyleConfigOptionsPage::SyncFieldSettings()
{
    const CStyleConfigInfo& config = *m_pStyleSheet->m_pConfig;
    CStyleOptions& options = m_pStyleSheet->m_options;
    // A page that was never opened has no boxes yet, so its entries keep the ticks taken from the
    // set in SetRange.
    for (size_t i = 0; i < m_items.size() && i < m_checkBoxes.size(); ++i)
        if (m_checkBoxes[i] != nullptr && m_checkBoxes[i]->GetSafeHwnd() != nullptr)
            m_items[i].checked = m_checkBoxes[i]->GetCheck() == BST_CHECKED;
    CStringArray kept;
    for (int i = 0; i < options.m_fieldSettings.GetSize(); ++i) {
        CStyleFieldSetting setting;
        if (!setting.LoadFromString(options.m_fieldSettings[i]))
            continue;
        const Item* item = FindItem(setting.m_nKey);
        if (item == nullptr || item->checked)
            kept.Add(options.m_fieldSettings[i]);
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // An option without a short label is given no new setting, though one it already has is
        // kept while it is ticked.
        if (!item.checked || config.GetShortLabel(m_nFirst + static_cast<int>(i)).IsEmpty())
            continue;
        // Looking through the kept settings first prevents a second entry for the same key, and
        // with it the loss of the user's label and area.
        BOOL present = FALSE;
        for (int k = 0; k < kept.GetSize() && !present; ++k) {
            CStyleFieldSetting setting;
            present = setting.LoadFromString(kept[k]) && setting.m_nKey == item.key;
        }
        if (!present) {
            CStyleFieldSetting setting(options.m_nDefaultAnchor);
            setting.m_nKey = item.key;
            kept.Add(setting.SaveToString());
        }
    }
    options.m_fieldSettings.Copy(kept);
}

void CStyleConfigOptionsPage::MeasureItems(CDC* dc)
{
    // Held at one pixel or more, whatever the system reports.
    m_edge = CSize(std::max(1, ::GetSystemMetrics(SM_CXEDGE)), std::max(1, ::GetSystemMetrics(SM_CYEDGE)));
    for (Item& item : m_items) {
        // The width is taken from the text as it appears, with single ampersands, in the font that
        // the caller has selected into the device context.
        CString shown = item.caption;
        shown.Replace("&&", "&");
        item.captionSize = dc->GetTextExtent(shown);
        item.captionSize.cx += 2;
    }
    const CRect area = WorkArea();
    // Short columns are tried first, and taller ones if the page comes out wider than the work
    // area less 20 pixels. With a work area 1040 high the heights tried are 468, then 520, then
    // 1000. The last result is kept even if it is still too wide.
    LayOutItems(area.Height() * (area.Height() >= 1600 ? 55 : 45) / 100);
    if (m_size.cx > area.Width() - 20)
        LayOutItems(area.Height() / 2);
    if (m_size.cx > area.Width() - 20)
        LayOutItems(area.Height() - 40);
}

void CStyleConfigOptionsPage::LayOutItems(int columnHeight)
{
    const CStyleConfigInfo& config = *m_pStyleSheet->m_pConfig;
    CHECK_ITEM_METRICS metrics = GetCheckItemMetrics();
    metrics.edgeWidth = m_edge.cx;
    metrics.edgeHeight = m_edge.cy;
    std::vector<CHECK_ITEM> items(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        items[i].labelSize = m_items[i].captionSize;
        // a separator sets its group apart and keeps it whole in one column
        items[i].startsGroup = config.HasSeparatorBefore(m_nFirst + static_cast<int>(i), nullptr);
    }
    // The layout works on a temporary list in the same order as the items, so the rectangles can
    // be copied back by index.
    m_size = LayoutCheckItemColumns(items, columnHeight, metrics);
    for (size_t i = 0; i < m_items.size(); ++i) {
        m_items[i].checkRect = items[i].checkRect;
        m_items[i].captionRect = items[i].labelRect;
    }
}

BOOL CStyleConfigOptionsPage::OnInitDialog()
{
    const CStyleConfigInfo& config = *m_pStyleSheet->m_pConfig;
    CMyToolTipCtrl* tips = GetWindowToolTips(this);
    // The click handler does nothing while this count is above zero, so creating and ticking the
    // boxes cannot untick others.
    ++m_nMuted;
    m_checkBoxes.clear();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        const int option = m_nFirst + static_cast<int>(i);
        auto box = std::make_unique<CButton>();
        CRect rect;
        // One button control draws both the box and its caption, so it needs the area of both
        // rectangles.
        rect.UnionRect(&item.checkRect, &item.captionRect);
        box->Create(item.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, rect, this,
                    IDC_STYLE_OPTION_FIRST + static_cast<UINT>(i));
        // The boxes use the font the captions were measured with; in another font a caption could
        // be cut off.
        box->SetFont(m_pStyleSheet->m_font.GetSafeHandle() != nullptr ? &m_pStyleSheet->m_font : GetFont());
        box->SetCheck(item.checked ? BST_CHECKED : BST_UNCHECKED);
        box->EnableWindow(config.IsOptionEnabled(option, m_pStyleSheet->m_bGatedAllowed));
        if (tips != nullptr)
            tips->SetToolText(box.get(), config.GetHelp(option));
        m_checkBoxes.push_back(std::move(box));
    }
    --m_nMuted;
    BOOL result = CStyleConfigPage::OnInitDialog();
    // Applies the one-of-a-group rule to the ticks that were loaded. If options 2 and 4 of one
    // group are both ticked, handling 2 unticks 4, which is then skipped, so the first ticked one
    // stays.
    for (size_t i = 0; i < m_checkBoxes.size(); ++i)
        OnOptionClicked(IDC_STYLE_OPTION_FIRST + static_cast<UINT>(i));
    return result;
}

void CStyleConfigOptionsPage::OnOptionClicked(UINT id)
{
    const size_t index = id - IDC_STYLE_OPTION_FIRST;
    // An id below the first one wraps round to a huge index and fails the range test. Unticking is
    // left alone, so a group may end up with nothing ticked.
    if (m_nMuted > 0 || index >= m_checkBoxes.size() || m_checkBoxes[index]->GetCheck() != BST_CHECKED)
        return;
    const CStyleConfigInfo& config = *m_pStyleSheet->m_pConfig;
    const int clicked = m_nFirst + static_cast<int>(index);
    int groupFirst = -1;
    // Walks back from the clicked option to the start of its group. With a group from 2 to 4, a
    // click on 4 reaches 2, while a click on 5 meets the end mark on 4 and stops, being outside.
    // The clicked option's own end mark is ignored, since it may be the last member.
    for (int option = clicked; option >= m_nFirst; --option) {
        const UINT flags = config.GetFlags(option);
        if (option < clicked && (flags & STYLE_OPT_GROUP_LAST))
            return;
        if (flags & STYLE_OPT_GROUP_FIRST) {
            groupFirst = option;
            break;
        }
    }
    if (groupFirst < 0)
        return;
    ++m_nMuted;
    // Goes forward to the option marked as last, or to the end of the page when there is no such
    // mark.
    for (int option = groupFirst; option <= m_nLast; ++option) {
        m_checkBoxes[static_cast<size_t>(option - m_nFirst)]->SetCheck(option == clicked ? BST_CHECKED : BST_UNCHECKED);
        if (config.GetFlags(option) & STYLE_OPT_GROUP_LAST)
            break;
    }
    --m_nMuted;
}

BOOL CStyleConfigOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // An id in this range counts as handled even when no box has it; OnOptionClicked ignores it.
    if (HIWORD(wParam) == BN_CLICKED && id >= IDC_STYLE_OPTION_FIRST && id <= 500) {
        OnOptionClicked(id);
        return TRUE;
    }
    return CStyleConfigPage::OnCommand(wParam, lParam);
}

void CStyleConfigOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    CStyleConfigPage::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Has to come before the loop, because this call also reads the check boxes into the items
    // whose ticks are used below.
    SyncFieldSettings();
    const CStyleConfigInfo& config = *m_pStyleSheet->m_pConfig;
    CStyleOptions& options = m_pStyleSheet->m_options;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const ULONGLONG* masks = config.GetMasks(m_nFirst + static_cast<int>(i));
        // Only the bits of this option are set or cleared, so the pages can save one after another
        // into the same set. For key 70 the second mask changes in bit 6, and the other three stay
        // as they are.
        for (int m = 0; m < STYLE_OPTION_MASK_COUNT; ++m)
            options.m_aMasks[m] =
                m_items[i].checked ? (options.m_aMasks[m] | masks[m]) : (options.m_aMasks[m] & ~masks[m]);
    }
}

// ---- the Advanced page

CStyleConfigAdvancedPage::CStyleConfigAdvancedPage(CStyleConfigSheet* sheet)
    : CStyleConfigPage(sheet, IDD_STYLE_CONFIG_ADVANCED)
{}

void CStyleConfigAdvancedPage::DoDataExchange(CDataExchange* pDX)
{
    CStyleConfigPage::DoDataExchange(pDX);
    DDX_MyComboBox(pDX, IDC_STYLE_ADV_AREA, m_areaCombo);
    // The areas are added on the first load alone; later loads would otherwise append them again.
    if (pDX->m_bSaveAndValidate || m_areaCombo.GetCount() > 0)
        return;
    CStringArray names;
    SplitString(GetAnchorChoices(), &names, ",", SPLIT_TRIM, 0, '(', ')');
    for (int i = 0; i < names.GetSize(); ++i) {
        int index = m_areaCombo.AddString(names[i], ANCHOR_FIRST_PICTURE + i);
        // The anchor number travels with the entry and is read back from it, so the code does not
        // depend on an entry's position in the box.
        m_areaCombo.SetItemData(index, static_cast<DWORD_PTR>(i));
    }
    m_areaCombo.SetCurSel(0);
}

BOOL CStyleConfigAdvancedPage::OnInitDialog()
{
    BOOL result = CStyleConfigPage::OnInitDialog();
    // UpdateControls returns at once while the page is muted, so the count is set to zero before
    // the call.
    m_nMuted = 0;
    UpdateControls();
    return result;
}

BOOL CStyleConfigAdvancedPage::OnSetActive()
{
    BOOL result = CStyleConfigPage::OnSetActive();
    ++m_nMuted;
    // The ticks may have changed since this page was last shown, so every option page brings its
    // settings up to date before the list is filled.
    for (auto& page : m_pStyleSheet->m_optionPages)
        page->SyncFieldSettings();
    CStringArray& settings = m_pStyleSheet->m_options.m_fieldSettings;
    CStringArray captions;
    // The index moves on only when a setting is kept, because removal shifts the next one into its
    // place. Afterwards caption i belongs to setting i. The page finds a setting by its list
    // position, so the list box must not sort its entries.
    for (int i = 0; i < settings.GetSize();) {
        CStyleFieldSetting setting;
        const CStyleConfigOptionsPage::Item* item = nullptr;
        if (setting.LoadFromString(settings[i]))
            for (auto& page : m_pStyleSheet->m_optionPages)
                if (item == nullptr)
                    item = page->FindItem(setting.m_nKey);
        // A setting that does not read, or whose key is on no option page, is removed from the
        // sheet's set and not merely left out of the list.
        if (item == nullptr) {
            settings.RemoveAt(i);
            continue;
        }
        CString caption = item->caption;
        caption.Replace("&&", "&");
        captions.Add(caption);
        ++i;
    }
    if (CListBox* list = ListOf(this)) {
        list->ResetContent();
        for (int i = 0; i < captions.GetSize(); ++i)
            list->AddString(captions[i]);
        if (list->GetCount() > 0)
            list->SetCurSel(0);
    }
    // The count is lowered first, so that the UpdateControls call at the end of OnFieldSelected is
    // not suppressed.
    --m_nMuted;
    OnFieldSelected();
    return result;
}

void CStyleConfigAdvancedPage::OnFieldSelected()
{
    CListBox* list = ListOf(this);
    auto* area = static_cast<CComboBox*>(GetDlgItem(IDC_STYLE_ADV_AREA));
    const int selected = list != nullptr ? list->GetCurSel() : -1;
    const CStringArray& settings = m_pStyleSheet->m_options.m_fieldSettings;
    // Setting the label text makes the edit box send a change notice. Without muting, that would
    // reach StoreFieldSetting and save a mixture of old and new control values.
    ++m_nMuted;
    CStyleFieldSetting setting(m_pStyleSheet->m_options.m_nDefaultAnchor);
    if (selected >= 0 && selected < settings.GetSize())
        setting.LoadFromString(settings[selected]);
    else
        setting.m_nAnchor = 0;
    CheckDlgButton(IDC_STYLE_ADV_SHOW_EMPTY, selected >= 0 && setting.m_nShowWhenEmpty ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_STYLE_ADV_USE_LABEL, selected >= 0 && setting.m_nUseCustomLabel ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_STYLE_ADV_LABEL, selected >= 0 ? static_cast<const char*>(setting.m_strLabel) : "");
    // An anchor that matches no entry leaves the area box on its earlier choice.
    if (area != nullptr)
        for (int i = 0; i < area->GetCount(); ++i)
            if (static_cast<int>(area->GetItemData(i)) == setting.m_nAnchor)
                area->SetCurSel(i);
    --m_nMuted;
    UpdateControls();
}

void CStyleConfigAdvancedPage::StoreFieldSetting()
{
    if (m_nMuted > 0)
        return;
    CListBox* list = ListOf(this);
    const int selected = list != nullptr ? list->GetCurSel() : -1;
    CStringArray& settings = m_pStyleSheet->m_options.m_fieldSettings;
    if (selected < 0 || selected >= settings.GetSize())
        return;
    CStyleFieldSetting setting(m_pStyleSheet->m_options.m_nDefaultAnchor);
    // The old text is read first so that the parts this page does not edit, such as the key,
    // survive the rewrite.
    setting.LoadFromString(settings[selected]);
    setting.m_nShowWhenEmpty = IsDlgButtonChecked(IDC_STYLE_ADV_SHOW_EMPTY) == BST_CHECKED;
    setting.m_nUseCustomLabel = IsDlgButtonChecked(IDC_STYLE_ADV_USE_LABEL) == BST_CHECKED;
    CString label;
    GetDlgItemText(IDC_STYLE_ADV_LABEL, label);
    // Only the stored label is trimmed. The edit box keeps its text, so a blank typed between two
    // words is not taken away during typing.
    label.Trim();
    setting.m_strLabel = label;
    auto* area = static_cast<CComboBox*>(GetDlgItem(IDC_STYLE_ADV_AREA));
    const int areaIndex = area != nullptr ? area->GetCurSel() : -1;
    // No chosen area counts as 0, and numbers above 8 are lowered to 8.
    setting.m_nAnchor = areaIndex >= 0 ? std::min(static_cast<int>(area->GetItemData(areaIndex)), 8) : 0;
    settings[selected] = setting.SaveToString();
    // The tick for a custom label decides whether the label box is enabled, so the controls are
    // refreshed after each change.
    UpdateControls();
}

void CStyleConfigAdvancedPage::MoveSelection(int offset)
{
    CListBox* list = ListOf(this);
    const int selected = list != nullptr ? list->GetCurSel() : -1;
    const int target = selected + offset;
    CStringArray& settings = m_pStyleSheet->m_options.m_fieldSettings;
    // Moving past either end does nothing, and neither does a move without a selection.
    if (selected < 0 || target < 0 || target >= list->GetCount() || target >= settings.GetSize())
        return;
    CString text;
    list->GetText(selected, text);
    // The list entry is moved by deleting and inserting, the setting by a swap. The two agree only
    // for neighbours, so the offset must be 1 or -1: from position 2, an offset of -1 exchanges 2
    // and 1 in both.
    list->DeleteString(selected);
    list->InsertString(target, text);
    // Deleting the entry lost the selection. Selecting by code sends no change notice, hence the
    // direct call to UpdateControls below.
    list->SetCurSel(target);
    const CString moved = settings[selected];
    settings[selected] = settings[target];
    settings[target] = moved;
    UpdateControls();
}

void CStyleConfigAdvancedPage::OnMoveUp() { MoveSelection(-1); }

void CStyleConfigAdvancedPage::OnMoveDown() { MoveSelection(1); }

void CStyleConfigAdvancedPage::UpdateControls()
{
    if (m_nMuted > 0 || GetSafeHwnd() == nullptr)
        return;
    CListBox* list = ListOf(this);
    const int count = list != nullptr ? list->GetCount() : 0;
    const int selected = list != nullptr ? list->GetCurSel() : -1;
    auto enable = [this](UINT id, BOOL on) {
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->EnableWindow(on);
    };
    enable(IDC_STYLE_ADV_LIST, count >= 1);
    enable(IDC_STYLE_ADV_SHOW_EMPTY, count >= 1);
    enable(IDC_STYLE_ADV_USE_LABEL, count >= 1);
    // With three entries, up is enabled for positions 1 and 2 and down for 0 and 1. No selection
    // is -1, which disables both.
    enable(IDC_STYLE_ADV_UP, selected >= 1);
    enable(IDC_STYLE_ADV_DOWN, selected >= 0 && selected < count - 1);
    enable(IDC_STYLE_ADV_LABEL, count >= 1 && IsDlgButtonChecked(IDC_STYLE_ADV_USE_LABEL) == BST_CHECKED);
    // The area can be chosen only where the sheet's caller allows it, but its stored value is
    // still shown.
    enable(IDC_STYLE_ADV_AREA_LABEL, count >= 1 && m_pStyleSheet->m_bAreaChoice);
    enable(IDC_STYLE_ADV_AREA, count >= 1 && m_pStyleSheet->m_bAreaChoice);
}

BOOL CStyleConfigAdvancedPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    // A non-zero lParam means that the message comes from a control and not from a menu or
    // accelerator key. The base class receives the command in either case.
    if (lParam != 0 && m_nMuted == 0) {
        if (id == IDC_STYLE_ADV_LIST && code == LBN_SELCHANGE)
            OnFieldSelected();
        else if (id == IDC_STYLE_ADV_UP && code == BN_CLICKED)
            OnMoveUp();
        else if (id == IDC_STYLE_ADV_DOWN && code == BN_CLICKED)
            OnMoveDown();
        else if (((id == IDC_STYLE_ADV_SHOW_EMPTY || id == IDC_STYLE_ADV_USE_LABEL) && code == BN_CLICKED) ||
                 (id == IDC_STYLE_ADV_LABEL && code == EN_CHANGE) ||
                 (id == IDC_STYLE_ADV_AREA && code == CBN_SELCHANGE))
            StoreFieldSetting();
    }
    return CStyleConfigPage::OnCommand(wParam, lParam);
}

// ---- the sheet

CStyleConfigSheet::CStyleConfigSheet(CStyleConfigButton* button, CReg* reg, CPoint preferred, CPoint fallback,
                                     CStyleConfigInfo* config, BOOL gatedAllowed, BOOL areaChoice,
                                     const CStyleOptions& options)
    : CMyPropertySheet("Style Options", button), m_pConfig(config), m_bGatedAllowed(gatedAllowed),
      m_bAreaChoice(areaChoice), m_pReg(reg), m_preferred(preferred), m_fallback(fallback)
{
    // The set must be copied before the pages are made, as SetRange reads its ticks.
    m_options.Copy(options);
    // The size is in tenths of a point, so this is 8 points. DoModal measures with this font and
    // the check boxes use it.
    m_font.CreatePointFont(80, "MS Sans Serif");
    CArray<int, int> counts;
    CStringArray names;
    m_pConfig->GetTabs(counts, names);
    int first = 0;
    for (int tab = 0; tab < counts.GetSize() && tab < STYLE_CONFIG_MAX_TABS; ++tab) {
        auto page = std::make_unique<CStyleConfigOptionsPage>(this, OPTION_PAGE_TEMPLATES[tab]);
        page->m_strCaption = names[tab];
        // The title is a pointer into the page's own caption string, so that string must stay
        // unchanged while the page is in use.
        page->m_psp.pszTitle = page->m_strCaption;
        page->m_psp.dwFlags |= PSP_USETITLE;
        // Tab counts of 3 and 2 give the ranges 0 to 2 and 3 to 4.
        page->SetRange(first, first + counts[tab] - 1);
        first += counts[tab];
        AddPage(page.get());
        // The sheet owns the page through this list, while AddPage was given a plain pointer.
        // Moving the owner does not move the page, so that pointer stays valid.
        m_optionPages.push_back(std::move(page));
    }
    m_advancedPage = std::make_unique<CStyleConfigAdvancedPage>(this);
    AddPage(m_advancedPage.get());
}

CStyleConfigSheet::~CStyleConfigSheet() = default;

INT_PTR CStyleConfigSheet::DoModal()
{
    // No window exists yet, so the captions are measured on a screen device context. The pages
    // need the resulting rectangles when they create their boxes.
    CClientDC screen(nullptr);
    CFont* old = screen.SelectObject(&m_font);
    int width = 0, height = 0;
    for (auto& page : m_optionPages) {
        page->MeasureItems(&screen);
        width = std::max<int>(width, page->m_size.cx);
        height = std::max<int>(height, page->m_size.cy);
    }
    // The font must be deselected before the device context goes away, as the sheet goes on using
    // it.
    screen.SelectObject(old);
    m_bUseMinPageExtent = TRUE;
    // The largest width and height over all option pages, so that each of them fits when its tab
    // is chosen.
    m_nMinPageWidth = width;
    m_nMinPageHeight = height;
    return CMyPropertySheet::DoModal();
}

BOOL CStyleConfigSheet::OnInitDialog()
{
    BOOL result = CMyPropertySheet::OnInitDialog();
    SetSingleLineTabs(this);
    CRect rect;
    GetWindowRect(&rect);
    // A position of 0, 0 counts as none given and leaves the sheet where the base class put it.
    // Otherwise the window keeps its size and is moved; of the fallback point only the y value is
    // used.
    if (m_preferred != CPoint(0, 0)) {
        const CRect fitted = FitRectToWorkArea(m_preferred.x, m_preferred.y, m_fallback.y, rect.Width(), rect.Height());
        MoveWindow(&fitted);
    }
    return result;
}
