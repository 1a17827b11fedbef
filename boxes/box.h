// CBox: the base of every box on a printable form. A form owns its boxes,
// stores each as its kind letter followed by the box's text form, and for
// each record shown or printed calls, in order: PrepareForRecord on every
// box; DiscardLayout on every box; passes of SolveStep over the boxes not yet
// complete until a pass changes nothing (CheckStep, without values, finds
// circular relations at design time); the frame insets and MeasureContent of
// every box; then DrawBackgroundAndFrame for each box that meets the area
// drawn.
//
// The kinds (CreateBoxOfKind): t text box, s simple text box, d details box,
// l logo box, p picture box, r pedigree chart.
#pragma once

#include "boxes/box_data.h"
#include "boxes/box_property_choices.h"
#include "foundation/cloneable_object.h"
#include "platform/gui/gdi_object.h"

class CBoxLayoutValues;
class CBoxSheet;
class CDC;
class CForm;
class CMenu;
class CReg;
class CWnd;
struct MSG;

// What the layout has found (m_nLayoutFlags).
enum : int {
    BOX_KNOWN_X = 1,
    BOX_KNOWN_Y = 2,
    BOX_KNOWN_CX = 4,
    BOX_KNOWN_CY = 8,
    BOX_LAYOUT_COMPLETE = 15,
};

// Draw flags: the form window passes 5 (6 in design mode), printing 9.
enum : UINT {
    BOX_DRAW_CONTENT = 1,
    BOX_DRAW_DESIGN = 2,
    BOX_DRAW_SCREEN = 4,
    BOX_DRAW_PRINTER = 8,
};

// Step flags of SolveStep.
enum : UINT {
    BOX_STEP_NO_MEASURE = 1, // don't measure the content of a box that stretches
};

// The no-colour value of the draw background colour during a draw.
const COLORREF BOX_NO_DRAW_COLOUR = 0xFFFFFFFF;

class CBox : public CCloneableObject {
    DECLARE_DYNAMIC(CBox)
public:
    CBox();
    // Copies the data and the computed layout, not the drawing state.
    CBox(const CBox& other);
    CBox& operator=(const CBox&) = delete;
    ~CBox() override;

    // The data at its defaults, no layout, no hook pointers.
    void InitDefaults();
    void ClearLayout();

    // One step of this box's layout against the form's values: TRUE when
    // the layout flags changed.
    BOOL SolveStep(CReg* context, const CBoxLayoutValues& form, CDC* dc, UINT stepFlags);
    // The same step marking what could be found, without values.
    BOOL CheckStep(const CBoxLayoutValues& form);

    // Draws the box (background, frame and content, or the design
    // placeholder) into its device rectangle, clipped.
    void DrawBackgroundAndFrame(CReg* context, CDC* dc, int offsetX, int offsetY, const RECT& deviceRect,
                                const RECT& clip, UINT drawFlags, DWORD recordValue, const RECT& boxRect);
    // A size in layout units scaled to the current draw; at least 1 each way
    // when the size is positive.
    CSize ScaleSizeToDraw(SIZE size) const;
    // Changes the rules in `rules` (this box's data or a copy of it) so that the layout
    // just solved would place the box at the rectangle (layout units) instead of at
    // m_rect: an edge that moves keeps its relation, its spacing changed by the distance
    // moved; a length that changes keeps its kind of amount. A spacing or length never
    // goes below zero. TRUE when a rule changed.
    BOOL FitRulesToRect(const CBoxLayoutValues& form, const CRect& rectNew, CBoxData& rules) const;
    // Runs the box's properties sheet over copies of its data; TRUE when the
    // box or the database's text styles changed (box_properties.cpp).
    BOOL EditProperties(CForm* form, CReg* reg, DWORD record, CWnd* owner, const char* formName, const char* formText,
                        const CStringArray& boxNames, const CDWordArray& boxIds);

    // ---- what the kinds override
    virtual void Reset();
    virtual CString SaveToString() const;
    virtual BOOL LoadFromString(const char* text);
    // Lays the content out for this output at the width (layout units) and
    // answers its size.
    virtual CSize MeasureContent(CReg* context, const CBoxLayoutValues* form, CDC* dc, int width, int maxHeight,
                                 int heightLeftOnPage, int pageHeight) = 0;
    // Draws the content into the content rectangle, clipped.
    virtual void Draw(CReg* context, CDC* dc, int offsetX, int offsetY, const RECT& contentRect, const RECT& clip,
                      UINT drawFlags, DWORD recordValue, const RECT& boxRect) = 0;
    // The design-mode placeholder: a grey hatched rectangle with the box's name.
    virtual void DrawDesignOutline(CDC* dc, int offsetX, int offsetY, const RECT& boxRect, const RECT& clip,
                                   UINT drawFlags, DWORD recordValue, const RECT& secondRect);
    virtual void PrepareForRecord(CReg* context, DWORD record);
    virtual BOOL SetUpOutputOptions(CReg* context, CForm* form, DWORD record, CWnd* options, UINT flags,
                                    const char* caption);
    virtual BOOL TakeOutputOptions(CReg* context, CForm* form, DWORD record, CWnd* options, UINT flags,
                                   const char* caption);
    virtual BOOL WantsOptionsPage() const { return FALSE; }
    virtual BOOL WantsOtherRecordsPage() const { return FALSE; }
    virtual void DiscardLayout();
    virtual char GetKindLetter() const = 0;
    virtual BOOL HasFrame() const { return TRUE; }
    // The palette entries its pictures changed, -1 for none.
    virtual int RealizePalettes(CWnd* window, BOOL background);
    // The form view's interactive hooks: every kind keeps the base answers.
    virtual void AddContextMenuItems(CMenu* menu, DWORD value);
    virtual int HookCommand(UINT commandId);
    virtual int HookDoubleClick(POINT point);
    virtual int HookButtonDown(POINT point);
    virtual int HookButtonUp(POINT point);
    virtual void GetInfoAtPoint(int x, int y, DWORD value, CString& text, CString& detail, int& code);
    virtual void GetTipTexts(DWORD value, CString& tip, CString& detail);
    // "%s Box Properties".
    virtual CString GetPropertiesCaption() const;
    virtual void CollapseFilePaths(const CStringArray& folders);
    virtual void ExpandFilePaths();
    // A named output option the form offers before printing (the pedigree
    // chart's highlighting), with its choices; FALSE for none.
    virtual BOOL DescribeOutputOption(CBoxPropertyChoices& choices, DWORD spare, DWORD spareToo);
    virtual void SetOutputOption(CReg* context, const char* name, int value);
    // The general page, then the border page when the box has a frame, each
    // with a copy of the data; the kinds add their own pages after them.
    virtual void AddPropertyPages(CBoxSheet* sheet);
    // Takes back what the pages of the sheet changed: TRUE when anything did.
    virtual BOOL ReadPropertyPages(CBoxSheet* sheet);

    CBoxData m_data;
    int m_nLayoutFlags = 0;
    CRect m_rect; // while the layout is complete
    int m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
    int m_nUnitsPerInchX = 0, m_nUnitsPerInchY = 0;
    CRect m_frameInsets; // set by the form after the layout

    // Meaningful inside one DrawBackgroundAndFrame only.
    CRect m_drawRect;
    int m_nDrawLeft = 0, m_nDrawTop = 0, m_nDrawWidth = 0, m_nDrawHeight = 0;
    double m_dDrawUnitsPerInchX = 0, m_dDrawUnitsPerInchY = 0;
    CBrush m_backBrush;
    COLORREF m_crDrawBackColour;

    // Set by the form view around its interactive hooks.
    const MSG* m_pHookMessage = nullptr;
    CWnd* m_pHookView = nullptr;

private:
    int Step(CReg* context, const CBoxLayoutValues& form, CDC* dc, UINT stepFlags, BOOL withValues);
    BOOL StepEdge(const CBoxPosition& position, const CBoxLayoutValues& form, BOOL vertical, BOOL withValues);
};

// A new box of the kind, owned by the caller; null for any other letter.
CBox* CreateBoxOfKind(char kindLetter);
