// CDocFormWnd: the window that shows a document form for a record page by page, as it
// will come out of the form's printer. It keeps its own copy of the form, lays it out
// for the form's printer and paper, and shows the pages at one of twenty zoom settings
// (fixed factors, or fitted to the window): paper with its drop shadow and margin
// marks, the boxes, the selected box of design mode and the page border.
#pragma once

#include "boxes/box_property_choices.h"
#include "forms/doc_form.h"
#include "forms/form_wnd.h"
#include "platform/gui/combo_box.h"
#include "render/printer_config.h"

// The zoom settings: 0..15 fixed factors from 1000% to 10%, then the fits.
enum : int {
    FORM_ZOOM_100 = 8,
    FORM_ZOOM_PAGE_WIDTH = 16,
    FORM_ZOOM_PAGE_HEIGHT = 17,
    FORM_ZOOM_WHOLE_PAGE = 18,
    FORM_ZOOM_ALL_PAGES = 19,
    FORM_ZOOM_COUNT = 20,
};

// The zoom control's texts, in setting order.
#define FORM_ZOOM_TEXTS                                                                                                \
    "1000%,500%,400%,300%,250%,200%,150%,125%,100%,90%,75%,65%,50%,35%,25%,10%,Page Width,Page Height,Whole "          \
    "Page,All Pages"

// Modes: the record display, design, and a sample without a record.
enum : int {
    FORM_MODE_RECORD = 0,
    FORM_MODE_DESIGN = 1,
    FORM_MODE_SAMPLE = 2,
};

class CDocFormWnd;
class CRegDoc;

// What the window reports to its parent of the mouse and the keys, sent as
// WM_DOCFORMWND_EVENT with the event's address as lParam; the parent's answer is the
// message's result.
#define WM_DOCFORMWND_EVENT (WM_USER + 17)

enum : int {
    DOCFORM_EVENT_LBUTTON_DOWN = 1,
    DOCFORM_EVENT_LBUTTON_UP = 2,
    DOCFORM_EVENT_RBUTTON_DOWN = 3,
    DOCFORM_EVENT_RBUTTON_UP = 4,
    DOCFORM_EVENT_OPEN = 5, // double click, or Enter on the selected box
    DOCFORM_EVENT_CONTEXT_MENU = 6,
    DOCFORM_EVENT_LINK_QUERY = 7, // the pointer rests on a link cell: does it lead somewhere?
    DOCFORM_EVENT_DELETE = 8,
    // In design, the selected box was dragged or nudged: m_rectPlaced is where it goes
    // (layout units of the window's form); the parent answers whether it moved it.
    DOCFORM_EVENT_BOX_PLACED = 9,
};

// The parent's answer to a left button press on the selected box in design: the window
// moves or sizes the box with the mouse instead of dragging the form.
#define DOCFORM_ANSWER_TRACK_BOX 2

// What a press on the selected box in design takes hold of: the box, or one of its
// eight handles (corners and the middles of the sides).
enum : int {
    BOX_PART_NONE = -1,
    BOX_PART_BODY = 0,
    BOX_PART_TOP_LEFT,
    BOX_PART_TOP,
    BOX_PART_TOP_RIGHT,
    BOX_PART_LEFT,
    BOX_PART_RIGHT,
    BOX_PART_BOTTOM_LEFT,
    BOX_PART_BOTTOM,
    BOX_PART_BOTTOM_RIGHT,
};

// A box's hit code for a link cell of a pedigree chart, and the cursor shown over a link
// that leads somewhere.
constexpr int BOX_HIT_LINK_CELL = 1209;
#define IDC_FORM_LINK 1202

struct CDocFormWndEvent {
    int m_nCode = 0;
    CString m_strBoxName;
    CBox* m_pBox = nullptr;
    UINT m_nFlags = 0;
    int m_x = 0, m_y = 0; // client coordinates
    CString m_strLink;
    CString m_strSecond;
    CDocFormWnd* m_pWnd = nullptr;
    int m_nScrollX = 0, m_nScrollY = 0;
    CRect m_rectPlaced; // DOCFORM_EVENT_BOX_PLACED only
};

// The bar's option box: the choices of the output option the form offers (the pedigree
// chart's ancestor highlighting). The window fills it; the user's choice goes back to the
// owning window, which remembers it for the register and draws it.
class CDocFormWndOptionCombo : public CComboBox {
public:
    // Keeps a copy of the choices, lists their texts and selects the current one.
    void SetChoices(const CBoxPropertyChoices& choices);
    BOOL HasChoices() const { return m_choices.m_choiceTexts.GetSize() > 0; }
    // The value of the selected choice; 0 when nothing is selected.
    DWORD GetSelectedValue() const;
    // Selects the choice with that value; FALSE (and the selection kept) when none has it.
    BOOL SelectValue(DWORD nValue);

    CBoxPropertyChoices m_choices;
    BOOL m_bChanging = FALSE; // set while the window fills or selects the box
    CDocFormWnd* m_pOwner = nullptr;

protected:
    afx_msg BOOL OnSelChange();
    DECLARE_MESSAGE_MAP()
};

class CDocFormWnd : public CFormWnd {
public:
    explicit CDocFormWnd(BOOL bDocumentForms);
    ~CDocFormWnd() override;

    void DiscardLayout() override;
    // Lays the form out for its printer and the shown record; nothing happens (and the
    // window stays blank) when something it needs is missing.
    void Realize();
    // The screen geometry for the zoom setting and the window's size.
    void RecalcZoom();
    int SetMode(int nMode, BOOL bRefresh);
    int GetMode() const { return m_nMode; }
    // The zoom setting used; a value outside 0..19 means Page Width.
    void SetZoom(int nSetting);
    int GetZoom() const { return m_nZoom; }
    BOOL SelectBox(LPCTSTR pszName);
    void ClearSelection() { SelectBox(""); }
    // A box's rectangle on the first page where it shows, in document coordinates (client
    // plus scroll position); empty when the form is not laid out.
    CRect GetBoxDocRect(const CBox* pBox) const;
    // The part of the selected box at a point in document coordinates, in design only.
    int HitTestSelectedBox(CPoint ptDoc) const;
    // The selected box moved (or sized) by a distance in layout units: reported to the
    // parent as DOCFORM_EVENT_BOX_PLACED. FALSE when nothing was reported.
    BOOL PlaceSelectedBox(int nPart, int dx, int dy);
    // The box at a point in document coordinates (client plus scroll position).
    CBox* HitTest(int x, int y, UINT nKeyState, CString& strLink, CString& strSecond, int& nHitCode);
    int GetPageCount() const;
    double GetScreenPixelsPerInchX() const;
    double GetScreenPixelsPerInchY() const;
    // A rectangle of the laid-out form (printer pixels) in scaled form coordinates.
    CRect FormToScreen(const CRect& rectForm) const;
    BOOL IsLaidOut() const { return m_form.m_bLaidOut; }
    BOOL IsZoomValid() const { return m_bZoomValid; }
    // Page p's paper and content rectangles in document coordinates.
    CRect GetPaperRect(int nPage) const;
    CRect GetContentRect(int nPage) const;
    const CString& GetInfoText() const { return m_strInfoText; }
    // The line about the printer and paper is also shown by the control (null: none),
    // after the printer configuration's name and ": " and after "Printer: " as asked.
    void AttachInfoText(CWnd* pControl, BOOL bWithConfigName, BOOL bPrinterPrefix);
    // The bar's option label and box: shown while the form offers an output option, with
    // its choices and the value remembered for the register (null: none attached).
    void AttachOptionControls(CWnd* pLabel, CDocFormWndOptionCombo* pControl);
    // The option box's selection change: the value chosen is remembered for the register
    // and the option's name, and drawn at the next paint.
    void OnOptionChanged();

    // ---- rulers and the design check (doc_form_wnd_rulers.cpp)
    // One ruler in a gap strip beside the paper, in the user's measurement unit from the
    // strip's start: along x for the strips above and below the paper; `bMirrored` when
    // the paper lies at the strip's left or top side (its ticks point right or down).
    void DrawRuler(CDC* pDC, const CRect& rectStrip, BOOL bAlongX, BOOL bMirrored, int nExtraTick);
    // The boxes across a page margin, across a page break or on top of each other, one
    // line for each kind; empty when nothing is wrong or the form cannot be laid out.
    CString CheckLayout();

    void OnDraw(CDC* pDC) override;
    UINT HitTestToCode(int x, int y, UINT nFlags) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDrag(UINT nFlags, int x, int y, int xLast, int yLast) override;
    void OnEndDrag(UINT nFlags, int x, int y) override;
    void OnCancelDrag() override;

    int m_nDefaultZoom;
    int m_nZoom;
    int m_nMode;
    CDocForm m_form;
    CPrinterConfig m_printerConfig;
    DWORD m_dwPrinterFlags;
    int m_nPrinterDpiX, m_nPrinterDpiY;
    int m_nPrinterColourBits;
    CSize m_sizeContent;
    CRect m_rectMargins; // left, top, right, bottom in printer pixels
    CSize m_sizePaper;
    // On screen: content, margins, paper, gap and page slot.
    CSize m_sizeScreenContent;
    CRect m_rectScreenMargins;
    CSize m_sizeScreenPaper;
    CSize m_sizeGap;
    CSize m_sizeSlot;
    BOOL m_bZoomValid;
    CString m_strInfoText;
    CString m_strSelectedBox;
    CWnd* m_pInfoControl;
    BOOL m_bInfoWithConfigName;
    BOOL m_bInfoPrinterPrefix;
    CWnd* m_pOptionLabel;
    CDocFormWndOptionCombo* m_pOptionControl;
    BOOL m_bOptionUpdateGuard; // set while the window itself fills or selects the option box
    // While the selected box is dragged: where it started and where it is now, in
    // document coordinates (m_nDragKind holds the part taken hold of).
    CRect m_rectTrackStart;
    CRect m_rectTrack;

protected:
    // Hit-tests the client point and sends the event; answers the parent's result.
    LRESULT SendEvent(int nCode, UINT nFlags, CPoint point, BOOL bHitTest = TRUE);
    // With a selection, the hit box becomes the selected one.
    void SelectHitBox(CPoint point, UINT nFlags);
    // Takes hold of the selected box under the point (client coordinates) for a drag.
    BOOL BeginBoxDrag(UINT nFlags, CPoint point);
    // The dragged rectangle moved from its start by a distance, as the part takes it.
    static CRect MovePart(const CRect& rect, int nPart, int dx, int dy, int nLeast);
    void InvalidateTrack();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

private:
    struct CRuler;
    void DrawRulerTicks(const CRuler& ruler, double dFrom, double dTo, int nLevel);
    void DrawRulerTick(const CRuler& ruler, double dPos, int nDepth, LPCTSTR pszLabel);
    // The four rulers in the gap strips around a page's paper (client coordinates).
    void DrawRulers(CDC* pDC, const CRect& rectSlot, const CRect& rectPaper);
    void ScaleGeometry(double dScaleX, double dScaleY);
    void PaintPage(CDC* pDC, int nPage, const CRect& rectArea, BOOL bLastPage);
    // The form's watermark for the record on a page (client coordinates).
    void DrawWatermark(CDC* pDC, const CRect& rectPaper, const CRect& rectContent, const CRect& rectArea);
    void InvalidateBox(const CBox* pBox);
    // Shows the info text in the attached control.
    void ShowInfoText();
    // The form's output option offered to its boxes, shown in the option box with the
    // value remembered for the register; the label and box hidden when there is none.
    void SetUpOption(CRegDoc* pDoc);
    void FillWithButtonFace(CDC* pDC);
};
