#include "boxes/frame_page_ctrls.h"

#include "boxes/box_pos_spec.h"
#include "boxes/frame_styles.h"
#include "boxes/text_area_ctrls.h"
#include "foundation/number_text.h"
#include "foundation/program_globals.h"
#include "foundation/string_splitting.h"
#include "platform/gui/dc.h"
#include "platform/gui/paint_dc.h"
#include "render/cached_image_ref.h"
#include "render/image.h"
#include "ui/list_or_combo_ref.h"
#include "ui/my_data_exchange.h"
#include "ui/system_colours.h"

#include <algorithm>

namespace {

const int CORNER_ANCHORS[FRAME_CORNER_COUNT] = {6, 5, 8, 7}; // in the order of the corners

int CornerIndexOfAnchor(int anchor)
{
    for (int i = 0; i < FRAME_CORNER_COUNT; ++i)
        if (CORNER_ANCHORS[i] == anchor)
            return i;
    return FRAME_NW;
}

CString Trimmed(CString text)
{
    text.Trim();
    return text;
}

CDecimal MeasurementOrZero(const char* text)
{
    CDecimal value;
    if (!value.ParseMeasurement(text))
        value = CDecimal::FromInt(0);
    return value;
}

CDecimal PercentOr100(const char* text)
{
    CDecimal value;
    if (!value.Parse(text))
        value = CDecimal::FromInt(100);
    return value;
}

// What a line's or corner's style draws with, for enabling the controls.
struct PictureKind {
    BOOL shape = FALSE;
    BOOL monochrome = FALSE;
    BOOL bitmap = FALSE;
    BOOL metafile = FALSE;
};

PictureKind KindOfStyle(const CString& style, const CString& path, int dpiX, int dpiY, const CDecimal& mag,
                        const CDecimal& fade, COLORREF colour, BOOL transparent)
{
    PictureKind kind;
    kind.shape = FindFrameShape(style);
    if (kind.shape || path.IsEmpty())
        return kind;
    if (colour == COLOUR_DEFAULT)
        colour = ::GetSysColor(COLOR_WINDOWTEXT);
    CCachedImageRef picture;
    if (picture.Acquire(path, dpiX, dpiY, mag.ToDouble() / 100.0, 0, FALSE, 0, colour, fade.ToDouble() / 100.0,
                        transparent)) {
        if (const CImage* image = picture.GetImage()) {
            kind.monochrome = image->IsTwoColour();
            kind.bitmap = image->IsBitmap();
            kind.metafile = image->IsMetafile();
        }
    }
    return kind;
}

BOOL SameCorner(const CFrameCorner& a, const CFrameCorner& b)
{
    return a.m_strStyle == b.m_strStyle && a.m_crColour == b.m_crColour && a.m_size == b.m_size &&
           a.m_gapX == b.m_gapX && a.m_gapY == b.m_gapY && a.m_padX == b.m_padX && a.m_padY == b.m_padY &&
           a.m_mag == b.m_mag && a.m_fade == b.m_fade && !a.m_bTransparent == !b.m_bTransparent;
}

void FillSorted(CComboBox* combo, CStringArray& names)
{
    SortStringArray(names, FALSE);
    for (int i = 0; i < names.GetSize(); ++i)
        combo->AddString(names[i]);
}

} // namespace

CFramePageCtrls::CFramePageCtrls()
{
    // the tilings and the corner positions are listed with their pictures
    m_tilingCombo.m_bOwnItems = TRUE;
    m_cornerPosCombo.m_bOwnItems = TRUE;
}

// ---- small control helpers

CComboBox* CFramePageCtrls::Combo(UINT id) const
{
    return m_pOwner != nullptr ? static_cast<CComboBox*>(m_pOwner->GetDlgItem(static_cast<int>(id))) : nullptr;
}

CString CFramePageCtrls::ItemText(UINT id) const
{
    CString text;
    if (m_pOwner != nullptr)
        m_pOwner->GetDlgItemText(static_cast<int>(id), text);
    return Trimmed(text);
}

void CFramePageCtrls::SetItemText(UINT id, const char* text) { m_pOwner->SetDlgItemText(static_cast<int>(id), text); }

BOOL CFramePageCtrls::IsChecked(UINT id) const
{
    return m_pOwner != nullptr && m_pOwner->IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
}

void CFramePageCtrls::SetChecked(UINT id, BOOL checked)
{
    m_pOwner->CheckDlgButton(static_cast<int>(id), checked ? BST_CHECKED : BST_UNCHECKED);
}

void CFramePageCtrls::Enable(UINT id, BOOL enable)
{
    if (CWnd* control = m_pOwner->GetDlgItem(static_cast<int>(id)))
        control->EnableWindow(enable);
}

CFrameCorner& CFramePageCtrls::CurrentCorner() { return m_editFrame.m_corners[CornerIndexOfAnchor(m_nCurrentCorner)]; }

void CFramePageCtrls::SelectCornerPos(int anchor)
{
    // the list keeps its own items: their values are the list's, not the window's
    if (m_cornerPosCombo.GetSafeHwnd() != nullptr)
        for (int i = 0; i < m_cornerPosCombo.GetCount(); ++i)
            if (static_cast<int>(m_cornerPosCombo.GetItemData(i)) == anchor)
                m_cornerPosCombo.SetCurSel(i);
}

// ---- owner calls

void CFramePageCtrls::SetPreviewRect(CWnd* owner, const CRect& clientRect)
{
    m_pOwner = owner;
    m_previewRect = clientRect;
    m_nPreviewBand = -1;
    CWnd* group = owner->GetDlgItem(IDC_FRAME_GROUP);
    if (group == nullptr)
        return;
    CRect box;
    group->GetWindowRect(&box);
    owner->ScreenToClient(&box);
    if (box.left <= clientRect.left || box.top <= clientRect.top || box.right >= clientRect.right ||
        box.bottom >= clientRect.bottom)
        return;
    int horizontal = std::min(box.left - clientRect.left, clientRect.right - box.right);
    int vertical = std::min(box.top - clientRect.top, clientRect.bottom - box.bottom);
    m_nPreviewBand = std::min(horizontal, vertical);
    m_previewRect = CRect(box.left - horizontal, box.top - vertical, box.right + horizontal, box.bottom + vertical);
}

void CFramePageCtrls::DoDataExchange(CDataExchange* pDX, CFrame& frame)
{
    m_pOwner = pDX->m_pDlgWnd;
    DDX_MyComboBox(pDX, IDC_FRAME_LINE_TILING, m_tilingCombo);
    DDX_MyComboBox(pDX, IDC_FRAME_CORNER_POS, m_cornerPosCombo);
    SetBuddySpinRange(m_pOwner, IDC_FRAME_LINE_NUMBER, 1, 9);
    if (CComboBox* styles = Combo(IDC_FRAME_LINE_STYLE); styles != nullptr && styles->GetCount() == 0) {
        CStringArray names;
        CFrame::ListBorderStyles(names);
        FillSorted(styles, names);
    }
    int tiling = m_editFrame.m_lines[m_nCurrentLine].m_nTiling;
    DDX_ComboChoice(pDX, FRAME_NOT_TILED, FRAME_TILED, IDC_FRAME_LINE_TILING, tiling, "Not Tiled,Tiled (Whole),Tiled",
                    "90,91,92");
    DDX_ColourButton(pDX, IDC_FRAME_LINE_COLOUR, m_lineColourButton,
                     "~Colour~ to be used with this line of the frame's edge. Note, this may have no effect when "
                     "used with lines made up of externally defined pictures.",
                     "Default");
    if (CComboBox* positions = Combo(IDC_FRAME_CORNER_POS); positions != nullptr && positions->GetCount() == 0) {
        CStringArray anchorNames;
        SplitString(GetAnchorChoices(), &anchorNames, ",", SPLIT_TRIM, 0, '(', ')');
        for (int anchor : CORNER_ANCHORS) {
            int index = m_cornerPosCombo.AddString(anchorNames[anchor], ANCHOR_FIRST_PICTURE + anchor);
            m_cornerPosCombo.SetItemData(index, static_cast<DWORD_PTR>(anchor));
        }
        SelectCornerPos(6);
    }
    if (CComboBox* styles = Combo(IDC_FRAME_CORNER_STYLE); styles != nullptr && styles->GetCount() == 0) {
        CStringArray names;
        CFrame::ListCornerStyles(names);
        FillSorted(styles, names);
    }
    DDX_ColourButton(pDX, IDC_FRAME_CORNER_COLOUR, m_cornerColourButton, "~Colour~ of this corner.", "Default");
    if (pDX->m_bSaveAndValidate) {
        ReadLineControls();
        ReadEdgeControls();
        ReadCornerControls();
        frame = m_editFrame;
    } else
        m_editFrame = frame;
}

void CFramePageCtrls::InitControls()
{
    CComboBox* standard = Combo(IDC_FRAME_STANDARD_LIST);
    const CFrame* found = nullptr;
    CString foundName;
    if (standard != nullptr && standard->GetCount() == 0)
        for (int i = 0; i < GetFrameStyleCount(); ++i)
            standard->AddString(GetFrameStyleName(i));
    for (int i = 0; i < GetFrameStyleCount() && found == nullptr; ++i)
        if (GetFrameStyle(i).IsEqual(m_editFrame)) {
            found = &GetFrameStyle(i);
            foundName = GetFrameStyleName(i);
        }
    if (found != nullptr) {
        SetChecked(IDC_FRAME_STANDARD, TRUE);
        SetChecked(IDC_FRAME_CUSTOMISED, FALSE);
        ApplyStandardStyle(foundName);
        if (standard != nullptr)
            standard->SetCurSel(standard->FindStringExact(-1, foundName));
    } else {
        SetChecked(IDC_FRAME_STANDARD, FALSE);
        SetChecked(IDC_FRAME_CUSTOMISED, TRUE);
        m_nCurrentLine = 0;
        SetItemText(IDC_FRAME_LINE_NUMBER, "1");
        ShowLine();
        ShowEdges();
        m_nCurrentCorner = 6;
        SelectCornerPos(6);
        ShowCorner();
        UpdateSetSeparately();
        ApplyStandardStyle("");
    }
    --m_nUpdating;
    UpdateModeControls();
    InvalidatePreview();
}

// ---- showing

void CFramePageCtrls::ShowLine()
{
    ++m_nUpdating;
    const CFrameLine& line = m_editFrame.m_lines[m_nCurrentLine];
    SetItemText(IDC_FRAME_LINE_SIZE, line.m_width.FormatMeasurement());
    if (CComboBox* styles = Combo(IDC_FRAME_LINE_STYLE))
        styles->SelectString(-1, line.m_strStyle);
    m_lineColourButton.SetColour(line.m_crColour);
    SetChecked(IDC_FRAME_LINE_STRETCH, line.m_bStretch);
    CListOrComboRef(&m_tilingCombo).SelectByData(-1, static_cast<DWORD_PTR>(std::clamp(line.m_nTiling, 0, 2)));
    CString dpi;
    dpi.Format("%d", line.m_nDpi);
    SetItemText(IDC_FRAME_LINE_DPI, dpi);
    SetItemText(IDC_FRAME_LINE_MAG, FormatPercent(line.m_mag));
    SetItemText(IDC_FRAME_LINE_FADE, FormatPercent(line.m_fade));
    SetChecked(IDC_FRAME_LINE_TRANSPARENT, line.m_bTransparent);
    --m_nUpdating;
    UpdateLineControls();
    InvalidatePreview();
}

void CFramePageCtrls::ShowEdges()
{
    ++m_nUpdating;
    SetItemText(IDC_FRAME_EDGE_PAD_X, m_editFrame.m_padX.FormatMeasurement());
    SetItemText(IDC_FRAME_EDGE_PAD_Y, m_editFrame.m_padY.FormatMeasurement());
    SetChecked(IDC_FRAME_EDGE_TOP, m_editFrame.m_bTop);
    SetChecked(IDC_FRAME_EDGE_RIGHT, m_editFrame.m_bRight);
    SetChecked(IDC_FRAME_EDGE_BOTTOM, m_editFrame.m_bBottom);
    SetChecked(IDC_FRAME_EDGE_LEFT, m_editFrame.m_bLeft);
    --m_nUpdating;
}

void CFramePageCtrls::ShowCorner()
{
    ++m_nUpdating;
    const CFrameCorner& corner = CurrentCorner();
    SetItemText(IDC_FRAME_CORNER_SIZE, corner.m_size.FormatMeasurement());
    SetItemText(IDC_FRAME_CORNER_GAP_X, corner.m_gapX.FormatMeasurement());
    SetItemText(IDC_FRAME_CORNER_GAP_Y, corner.m_gapY.FormatMeasurement());
    SetItemText(IDC_FRAME_CORNER_PAD_X, corner.m_padX.FormatMeasurement());
    SetItemText(IDC_FRAME_CORNER_PAD_Y, corner.m_padY.FormatMeasurement());
    if (CComboBox* styles = Combo(IDC_FRAME_CORNER_STYLE))
        styles->SelectString(-1, corner.m_strStyle);
    m_cornerColourButton.SetColour(corner.m_crColour);
    SetItemText(IDC_FRAME_CORNER_MAG, FormatPercent(corner.m_mag));
    SetItemText(IDC_FRAME_CORNER_FADE, FormatPercent(corner.m_fade));
    SetChecked(IDC_FRAME_CORNER_TRANSPARENT, corner.m_bTransparent);
    --m_nUpdating;
    UpdateCornerControls();
}

// ---- reading

void CFramePageCtrls::ReadLineControls()
{
    CFrameLine& line = m_editFrame.m_lines[m_nCurrentLine];
    line.m_width = MeasurementOrZero(ItemText(IDC_FRAME_LINE_SIZE));
    if (CComboBox* styles = Combo(IDC_FRAME_LINE_STYLE); styles != nullptr && styles->GetCurSel() >= 0)
        styles->GetLBText(styles->GetCurSel(), line.m_strStyle);
    else
        line.m_strStyle.Empty();
    line.m_crColour = m_lineColourButton.GetColour();
    line.m_bStretch = IsChecked(IDC_FRAME_LINE_STRETCH);
    const int tiling = m_tilingCombo.GetCurSel();
    line.m_nTiling = tiling >= 0 ? std::min(static_cast<int>(m_tilingCombo.GetItemData(tiling)), 2) : 0;
    int dpi = 0;
    line.m_nDpi = ParseInt(ItemText(IDC_FRAME_LINE_DPI), &dpi) ? dpi : 72;
    line.m_mag = PercentOr100(ItemText(IDC_FRAME_LINE_MAG));
    line.m_fade = PercentOr100(ItemText(IDC_FRAME_LINE_FADE));
    line.m_bTransparent = IsChecked(IDC_FRAME_LINE_TRANSPARENT);
    UpdateLineControls();
}

void CFramePageCtrls::ReadEdgeControls()
{
    m_editFrame.m_padX = MeasurementOrZero(ItemText(IDC_FRAME_EDGE_PAD_X));
    m_editFrame.m_padY = MeasurementOrZero(ItemText(IDC_FRAME_EDGE_PAD_Y));
    m_editFrame.m_bTop = IsChecked(IDC_FRAME_EDGE_TOP);
    m_editFrame.m_bRight = IsChecked(IDC_FRAME_EDGE_RIGHT);
    m_editFrame.m_bBottom = IsChecked(IDC_FRAME_EDGE_BOTTOM);
    m_editFrame.m_bLeft = IsChecked(IDC_FRAME_EDGE_LEFT);
    UpdateLineControls();
}

void CFramePageCtrls::ReadCornerControls()
{
    CFrameCorner& corner = CurrentCorner();
    corner.m_size = MeasurementOrZero(ItemText(IDC_FRAME_CORNER_SIZE));
    corner.m_gapX = MeasurementOrZero(ItemText(IDC_FRAME_CORNER_GAP_X));
    corner.m_gapY = MeasurementOrZero(ItemText(IDC_FRAME_CORNER_GAP_Y));
    corner.m_padX = MeasurementOrZero(ItemText(IDC_FRAME_CORNER_PAD_X));
    corner.m_padY = MeasurementOrZero(ItemText(IDC_FRAME_CORNER_PAD_Y));
    if (CComboBox* styles = Combo(IDC_FRAME_CORNER_STYLE); styles != nullptr && styles->GetCurSel() >= 0)
        styles->GetLBText(styles->GetCurSel(), corner.m_strStyle);
    else
        corner.m_strStyle.Empty();
    corner.m_crColour = m_cornerColourButton.GetColour();
    corner.m_mag = PercentOr100(ItemText(IDC_FRAME_CORNER_MAG));
    corner.m_fade = PercentOr100(ItemText(IDC_FRAME_CORNER_FADE));
    corner.m_bTransparent = IsChecked(IDC_FRAME_CORNER_TRANSPARENT);
    if (!IsChecked(IDC_FRAME_CORNER_SEPARATELY))
        CopyFirstCornerToOthers();
    UpdateCornerControls();
    InvalidatePreview();
}

void CFramePageCtrls::CopyFirstCornerToOthers()
{
    for (int i = 1; i < FRAME_CORNER_COUNT; ++i)
        m_editFrame.m_corners[i] = m_editFrame.m_corners[FRAME_NW];
}

void CFramePageCtrls::UpdateSetSeparately()
{
    ++m_nUpdating;
    BOOL same = TRUE;
    for (int i = 1; i < FRAME_CORNER_COUNT; ++i)
        same = same && SameCorner(m_editFrame.m_corners[i], m_editFrame.m_corners[FRAME_NW]);
    SetChecked(IDC_FRAME_CORNER_SEPARATELY, !same);
    --m_nUpdating;
}

void CFramePageCtrls::ApplyStandardStyle(const char* name)
{
    m_strStandardStyleName = name != nullptr ? name : "";
    if (m_strStandardStyleName.IsEmpty())
        return;
    if (const CFrame* style = FindFrameStyle(m_strStandardStyleName))
        m_editFrame = *style;
    ++m_nUpdating;
    m_nCurrentCorner = 6;
    SelectCornerPos(6);
    m_nCurrentLine = 0;
    SetItemText(IDC_FRAME_LINE_NUMBER, "1");
    ShowLine();
    ShowEdges();
    ShowCorner();
    UpdateSetSeparately();
    --m_nUpdating;
    InvalidatePreview();
}

// ---- notifications

void CFramePageCtrls::OnLineNumberChanged()
{
    if (m_nUpdating > 0)
        return;
    int number = 0;
    if (!ParseInt(ItemText(IDC_FRAME_LINE_NUMBER), &number) || number < 1 || number > FRAME_LINE_COUNT ||
        number == m_nCurrentLine + 1)
        return;
    ReadLineControls();
    m_nCurrentLine = number - 1;
    ShowLine();
}

void CFramePageCtrls::OnLineFieldChanged()
{
    if (m_nUpdating > 0)
        return;
    ReadLineControls();
    InvalidatePreview();
}

void CFramePageCtrls::OnEdgeFieldChanged()
{
    if (m_nUpdating > 0)
        return;
    ReadEdgeControls();
    InvalidatePreview();
}

void CFramePageCtrls::OnCornerPosChanged()
{
    if (m_nUpdating > 0 || !IsChecked(IDC_FRAME_CORNER_SEPARATELY))
        return;
    const int chosen = m_cornerPosCombo.GetSafeHwnd() != nullptr ? m_cornerPosCombo.GetCurSel() : -1;
    int anchor = chosen >= 0 ? static_cast<int>(m_cornerPosCombo.GetItemData(chosen)) : 6;
    if (anchor == m_nCurrentCorner)
        return;
    ReadCornerControls();
    m_nCurrentCorner = anchor;
    ShowCorner();
}

void CFramePageCtrls::OnCornerFieldChanged()
{
    if (m_nUpdating > 0)
        return;
    ReadCornerControls();
}

void CFramePageCtrls::OnSetSeparatelyClicked()
{
    if (m_nUpdating > 0)
        return;
    m_nCurrentCorner = 6;
    ++m_nUpdating;
    SelectCornerPos(6);
    --m_nUpdating;
    CopyFirstCornerToOthers();
    ShowCorner();
    InvalidatePreview();
}

void CFramePageCtrls::OnStyleModeChanged()
{
    if (m_nUpdating > 0)
        return;
    if (IsChecked(IDC_FRAME_STANDARD)) {
        CComboBox* standard = Combo(IDC_FRAME_STANDARD_LIST);
        CString name;
        if (standard != nullptr && standard->GetCurSel() >= 0)
            standard->GetLBText(standard->GetCurSel(), name);
        if (name.IsEmpty() && standard != nullptr && standard->GetCount() > 0) {
            ++m_nUpdating;
            standard->SetCurSel(0);
            standard->GetLBText(0, name);
            --m_nUpdating;
        }
        ApplyStandardStyle(name);
    } else
        ApplyStandardStyle("");
    UpdateModeControls();
}

void CFramePageCtrls::OnStandardStyleChanged()
{
    if (m_nUpdating > 0 || !IsChecked(IDC_FRAME_STANDARD))
        return;
    CComboBox* standard = Combo(IDC_FRAME_STANDARD_LIST);
    CString name;
    if (standard != nullptr && standard->GetCurSel() >= 0)
        standard->GetLBText(standard->GetCurSel(), name);
    ApplyStandardStyle(name);
    UpdateModeControls();
}

BOOL CFramePageCtrls::OnCommand(UINT controlId, UINT code)
{
    switch (controlId) {
        case IDC_FRAME_LINE_NUMBER:
            if (code == EN_CHANGE)
                OnLineNumberChanged();
            return TRUE;
        case IDC_FRAME_LINE_STYLE:
        case IDC_FRAME_LINE_TILING:
            if (code == CBN_SELCHANGE)
                OnLineFieldChanged();
            return TRUE;
        case IDC_FRAME_LINE_SIZE:
        case IDC_FRAME_LINE_COLOUR:
        case IDC_FRAME_LINE_MAG:
        case IDC_FRAME_LINE_DPI:
        case IDC_FRAME_LINE_FADE:
            if (code == EN_CHANGE)
                OnLineFieldChanged();
            return TRUE;
        case IDC_FRAME_LINE_STRETCH:
        case IDC_FRAME_LINE_TRANSPARENT:
            if (code == BN_CLICKED)
                OnLineFieldChanged();
            return TRUE;
        case IDC_FRAME_EDGE_PAD_X:
        case IDC_FRAME_EDGE_PAD_Y:
            if (code == EN_CHANGE)
                OnEdgeFieldChanged();
            return TRUE;
        case IDC_FRAME_EDGE_TOP:
        case IDC_FRAME_EDGE_RIGHT:
        case IDC_FRAME_EDGE_BOTTOM:
        case IDC_FRAME_EDGE_LEFT:
            if (code == BN_CLICKED)
                OnEdgeFieldChanged();
            return TRUE;
        case IDC_FRAME_CORNER_POS:
            if (code == CBN_SELCHANGE)
                OnCornerPosChanged();
            return TRUE;
        case IDC_FRAME_CORNER_STYLE:
            if (code == CBN_SELCHANGE)
                OnCornerFieldChanged();
            return TRUE;
        case IDC_FRAME_CORNER_SIZE:
        case IDC_FRAME_CORNER_COLOUR:
        case IDC_FRAME_CORNER_GAP_X:
        case IDC_FRAME_CORNER_GAP_Y:
        case IDC_FRAME_CORNER_PAD_X:
        case IDC_FRAME_CORNER_PAD_Y:
        case IDC_FRAME_CORNER_MAG:
        case IDC_FRAME_CORNER_FADE:
            if (code == EN_CHANGE)
                OnCornerFieldChanged();
            return TRUE;
        case IDC_FRAME_CORNER_TRANSPARENT:
            if (code == BN_CLICKED)
                OnCornerFieldChanged();
            return TRUE;
        case IDC_FRAME_CORNER_SEPARATELY:
            if (code == BN_CLICKED)
                OnSetSeparatelyClicked();
            return TRUE;
        case IDC_FRAME_STANDARD:
        case IDC_FRAME_CUSTOMISED:
            if (code == BN_CLICKED)
                OnStyleModeChanged();
            return TRUE;
        case IDC_FRAME_STANDARD_LIST:
            if (code == CBN_SELCHANGE)
                OnStandardStyleChanged();
            return TRUE;
        default: return FALSE;
    }
}

// ---- enabling

void CFramePageCtrls::UpdateModeControls()
{
    if (m_nUpdating > 0)
        return;
    Enable(IDC_FRAME_STANDARD_LIST, IsChecked(IDC_FRAME_STANDARD));
    UpdateCornerControls();
    UpdateLineControls();
}

void CFramePageCtrls::UpdateLineControls()
{
    if (m_nUpdating > 0 || m_pOwner == nullptr)
        return;
    const CFrameLine& line = m_editFrame.m_lines[m_nCurrentLine];
    const CString path = FindFrameShape(line.m_strStyle) ? CString() : CFrame::GetBorderPicturePath(line.m_strStyle, 1);
    const PictureKind kind = KindOfStyle(line.m_strStyle, path, line.m_nDpi, line.m_nDpi, line.m_mag, line.m_fade,
                                         line.m_crColour, line.m_bTransparent);
    const BOOL open = !IsLocked();
    const BOOL anyEdge = m_editFrame.HasAnyEdge();
    const BOOL width = IsPositiveDecimal(line.m_width);
    const BOOL white = m_lineColourButton.GetColour() == RGB(255, 255, 255);
    for (UINT id : {IDC_FRAME_EDGE_TOP, IDC_FRAME_EDGE_RIGHT, IDC_FRAME_EDGE_BOTTOM, IDC_FRAME_EDGE_LEFT})
        Enable(id, open);
    Enable(IDC_FRAME_LINE_SIZE, open && anyEdge);
    for (UINT id : {IDC_FRAME_LINE_STYLE, IDC_FRAME_LINE_STRETCH, IDC_FRAME_LINE_TILING})
        Enable(id, open && anyEdge && width);
    const BOOL colour = open && anyEdge && width && (kind.shape || kind.monochrome);
    Enable(IDC_FRAME_LINE_COLOUR, colour);
    if (m_lineColourButton.GetSafeHwnd() != nullptr)
        m_lineColourButton.EnableWindow(colour);
    Enable(IDC_FRAME_LINE_MAG, open && !kind.shape);
    Enable(IDC_FRAME_LINE_DPI, open && !kind.shape && kind.bitmap);
    Enable(IDC_FRAME_LINE_FADE, open && (kind.shape || kind.metafile));
    Enable(IDC_FRAME_LINE_TRANSPARENT,
           open && ((kind.shape && white) || (!kind.shape && kind.bitmap && kind.monochrome)));
    Enable(IDC_FRAME_EDGE_PAD_X, open && (m_editFrame.m_bLeft || m_editFrame.m_bRight));
    Enable(IDC_FRAME_EDGE_PAD_Y, open && (m_editFrame.m_bTop || m_editFrame.m_bBottom));
    Enable(IDC_FRAME_LINE_NUMBER, TRUE);
}

void CFramePageCtrls::UpdateCornerControls()
{
    if (m_nUpdating > 0 || m_pOwner == nullptr)
        return;
    const CFrameCorner& corner = CurrentCorner();
    const CString path = FindFrameShape(corner.m_strStyle)
                             ? CString()
                             : CFrame::GetCornerPicturePath(corner.m_strStyle, m_nCurrentCorner);
    CClientDC screen(nullptr);
    const PictureKind kind =
        KindOfStyle(corner.m_strStyle, path, screen.GetDeviceCaps(LOGPIXELSX), screen.GetDeviceCaps(LOGPIXELSY),
                    corner.m_mag, corner.m_fade, corner.m_crColour, corner.m_bTransparent);
    const BOOL open = !IsLocked();
    for (UINT id : {IDC_FRAME_CORNER_SIZE, IDC_FRAME_CORNER_STYLE, IDC_FRAME_CORNER_GAP_X, IDC_FRAME_CORNER_GAP_Y,
                    IDC_FRAME_CORNER_PAD_X, IDC_FRAME_CORNER_PAD_Y, IDC_FRAME_CORNER_SEPARATELY})
        Enable(id, open);
    const BOOL colour = open && (kind.shape || kind.monochrome);
    Enable(IDC_FRAME_CORNER_COLOUR, colour);
    if (m_cornerColourButton.GetSafeHwnd() != nullptr)
        m_cornerColourButton.EnableWindow(colour);
    Enable(IDC_FRAME_CORNER_POS, !open || IsChecked(IDC_FRAME_CORNER_SEPARATELY));
    Enable(IDC_FRAME_CORNER_MAG, open && !kind.shape);
    Enable(IDC_FRAME_CORNER_FADE, open && (kind.shape || kind.metafile));
    Enable(IDC_FRAME_CORNER_TRANSPARENT, open && !kind.shape && kind.bitmap && kind.monochrome);
}

// ---- preview

void CFramePageCtrls::InvalidatePreview()
{
    if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr)
        return;
    if (m_nPreviewBand < 0) {
        m_pOwner->InvalidateRect(&m_previewRect, TRUE);
        return;
    }
    const CRect& r = m_previewRect;
    const int band = m_nPreviewBand;
    CRect strips[4] = {CRect(r.left, r.top, r.left + band, r.bottom), CRect(r.right - band, r.top, r.right, r.bottom),
                       CRect(r.left, r.top, r.right, r.top + band), CRect(r.left, r.bottom - band, r.right, r.bottom)};
    for (const CRect& strip : strips)
        m_pOwner->InvalidateRect(&strip, TRUE);
}

void CFramePageCtrls::DrawPreview(CDC* dc)
{
    double dpiX = dc->GetDeviceCaps(LOGPIXELSX), dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    CRect insets = m_editFrame.GetInsets(dpiX, dpiY);
    const int largest = std::max({insets.left, insets.top, insets.right, insets.bottom});
    const int room =
        m_nPreviewBand > 0 ? m_nPreviewBand : std::min(m_previewRect.Width() / 2, m_previewRect.Height() / 2);
    if (largest > room) {
        const double factor = static_cast<double>(room) / (largest + 1);
        auto scale = [factor](LONG value) { return static_cast<LONG>(value * factor + 0.5); };
        insets = CRect(scale(insets.left), scale(insets.top), scale(insets.right), scale(insets.bottom));
        dpiX *= factor;
        dpiY *= factor;
    }
    const CRect& r = m_previewRect;
    CBrush* background = CBrush::FromHandle(GetColourBrush(15));
    if (m_nPreviewBand > 0) {
        const int band = room;
        dc->FillRect(CRect(r.left, r.top, r.left + band, r.bottom), background);
        dc->FillRect(CRect(r.right - band, r.top, r.right, r.bottom), background);
        dc->FillRect(CRect(r.left + band, r.top, r.right - band, r.top + band), background);
        dc->FillRect(CRect(r.left + band, r.bottom - band, r.right - band, r.bottom), background);
    } else
        dc->FillRect(r, background);
    m_editFrame.Draw(dc, r, r, CPoint(0, 0), insets, dpiX, dpiY);
    if (m_editFrame.IsEqual(CFrame()))
        return;
    CRect content(r.left + insets.left - 1, r.top + insets.top - 1, r.right - insets.right + 1,
                  r.bottom - insets.bottom + 1);
    CPen pen(PS_DOT, 0, RGB(255, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    dc->Rectangle(&content);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
