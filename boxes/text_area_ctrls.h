// CTextAreaCtrls: the controls that edit one text area in a dialog or a
// property page: per cell a text, a justification and a text style (a
// drop-down of the database's styles with a "..." button that opens the
// style's editor), with the compass labels and a hint. The text box's page,
// the custom text dialog and the logo box's page share the control ids.
#pragma once

#include "boxes/text_area.h"
#include "document/config_object_ref_ctrls.h"
#include "ui/my_combo_box.h"
#include "ui/my_edit.h"

class CDataExchange;
class CRegDoc;
class CWnd;

// Per cell 0 to 8 (centre, N, S, E, W, NE, NW, SE, SW).
extern const int TEXT_AREA_TEXT_IDS[TEXT_AREA_CELLS];
extern const int TEXT_AREA_JUSTIFY_IDS[TEXT_AREA_CELLS];
extern const int TEXT_AREA_STYLE_IDS[TEXT_AREA_CELLS];
extern const int TEXT_AREA_STYLE_BUTTON_IDS[TEXT_AREA_CELLS];
#define IDC_TEXT_AREA_LABEL_E 40127
#define IDC_TEXT_AREA_LABEL_N 40128
#define IDC_TEXT_AREA_LABEL_S 40129
#define IDC_TEXT_AREA_LABEL_W 40130
#define IDC_TEXT_AREA_HINT 39933
#define IDC_TEXT_AREA_OUTLINE 39934

// The longest text of a cell.
const int TEXT_AREA_MAX_TEXT = 32767;

class CTextAreaCtrls {
public:
    // The justification combos draw their items with their pictures; a
    // double click on a cell's text opens it in the multi-line editor.
    CTextAreaCtrls();

    // Exchanges every cell of the area; the style controls refer to the
    // database's text styles (the texts and justifications only without one).
    void DoDataExchange(CDataExchange* pDX, CRegDoc* doc, CTextArea& area);
    // Enables or disables every cell's controls and the labels together.
    void EnableControls(CWnd* dialog, BOOL enable);

    CMyEdit m_textEdits[TEXT_AREA_CELLS];
    CMyComboBox m_justifyCombos[TEXT_AREA_CELLS];
    CRegDocConfigObjectRefCtrls m_styleCtrls[TEXT_AREA_CELLS];
};

// "Left Justified,Centre Justified,Right Justified" (Center with American
// wording): the justification choices of the text areas.
const char* GetJustificationChoices();
// The anchors 0 to 8 by name, "Centre,North,...,South-West" (Center with
// American wording), and the pictures of their list items.
const char* GetAnchorChoices();
#define ANCHOR_CHOICE_PICTURES "68,69,70,71,72,73,74,75,76"
const int ANCHOR_FIRST_PICTURE = 68;
