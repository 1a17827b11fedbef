// CFramePageCtrls: the controls of a frame page and all their logic: a
// built-in frame style or a customised frame, the edges, the nine lines one
// at a time and the four corners, each control enabled only where it means
// something, and a live preview of the frame drawn around the controls. The
// owning page or dialog forwards its initialisation, data exchange, painting
// and the controls' notifications (FRAME_PAGE_CTRLS_ENTRIES) to it.
#pragma once

#include "boxes/frame.h"
#include "ui/colour_button.h"
#include "ui/my_combo_box.h"

class CDataExchange;

#define IDC_FRAME_GROUP 39476
#define IDC_FRAME_CORNER_COLOUR 39477
#define IDC_FRAME_CORNER_FADE 39478
#define IDC_FRAME_CORNER_GAP_X 39479
#define IDC_FRAME_CORNER_GAP_Y 39480
#define IDC_FRAME_CORNER_MAG 39481
#define IDC_FRAME_CORNER_POS 39482
#define IDC_FRAME_CORNER_SEPARATELY 39487
#define IDC_FRAME_CORNER_SIZE 39488
#define IDC_FRAME_CORNER_PAD_X 39489
#define IDC_FRAME_CORNER_PAD_Y 39490
#define IDC_FRAME_CORNER_STYLE 39491
#define IDC_FRAME_CORNER_TRANSPARENT 39492
#define IDC_FRAME_LINE_DPI 39493
#define IDC_FRAME_LINE_COLOUR 39494
#define IDC_FRAME_EDGE_RIGHT 39495
#define IDC_FRAME_LINE_FADE 39496
#define IDC_FRAME_LINE_NUMBER 39497
#define IDC_FRAME_LINE_MAG 39498
#define IDC_FRAME_EDGE_TOP 39499
#define IDC_FRAME_EDGE_BOTTOM 39500
#define IDC_FRAME_LINE_SIZE 39505
#define IDC_FRAME_EDGE_PAD_X 39506
#define IDC_FRAME_EDGE_PAD_Y 39507
#define IDC_FRAME_LINE_STRETCH 39508
#define IDC_FRAME_LINE_STYLE 39509
#define IDC_FRAME_LINE_TILING 39510
#define IDC_FRAME_LINE_TRANSPARENT 39511
#define IDC_FRAME_EDGE_LEFT 39512
#define IDC_FRAME_STANDARD_LIST 39513
#define IDC_FRAME_CUSTOMISED 39516
#define IDC_FRAME_STANDARD 39517

class CFramePageCtrls {
public:
    CFramePageCtrls();

    // The owner's client rectangle: the preview goes round the group box.
    void SetPreviewRect(CWnd* owner, const CRect& clientRect);
    void InitControls();
    void DoDataExchange(CDataExchange* pDX, CFrame& frame);
    void DrawPreview(CDC* dc);

    void OnLineNumberChanged();
    void OnLineFieldChanged();
    void OnEdgeFieldChanged();
    void OnCornerPosChanged();
    void OnCornerFieldChanged();
    void OnSetSeparatelyClicked();
    void OnStyleModeChanged();
    void OnStandardStyleChanged();
    // Routes a WM_COMMAND notification of one of the controls; FALSE for
    // any other.
    BOOL OnCommand(UINT controlId, UINT code);

    BOOL IsLocked() const { return !m_strStandardStyleName.IsEmpty(); }

    CFrame m_editFrame;
    int m_nCurrentLine = 0;
    int m_nCurrentCorner = 6;
    CString m_strStandardStyleName;
    int m_nUpdating = 1;
    CRect m_previewRect;
    int m_nPreviewBand = -1;
    CWnd* m_pOwner = nullptr;
    CColourButton m_lineColourButton;
    CColourButton m_cornerColourButton;
    CMyComboBox m_tilingCombo;
    CMyComboBox m_cornerPosCombo;

private:
    void ShowLine();
    void ShowEdges();
    void ShowCorner();
    void ReadLineControls();
    void ReadEdgeControls();
    void ReadCornerControls();
    void CopyFirstCornerToOthers();
    void UpdateSetSeparately();
    void ApplyStandardStyle(const char* name);
    void UpdateModeControls();
    void UpdateLineControls();
    void UpdateCornerControls();
    void InvalidatePreview();

    CFrameCorner& CurrentCorner();
    CString ItemText(UINT id) const;
    void SetItemText(UINT id, const char* text);
    BOOL IsChecked(UINT id) const;
    void SetChecked(UINT id, BOOL checked);
    void Enable(UINT id, BOOL enable);
    CComboBox* Combo(UINT id) const;
    void SelectCornerPos(int anchor);
};
