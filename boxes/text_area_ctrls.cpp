/*
 * Connects a text area to its dialog controls, cell by cell. DoDataExchange moves each cell's
 * text, justification and style name between the controls and the CTextArea, in the direction the
 * CDataExchange sets. The id tables tie a cell number to its controls, and EnableControls walks
 * the same tables.
 */
#include "boxes/text_area_ctrls.h"

#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "foundation/program_globals.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/wnd.h"
#include "ui/multiline_text_edit_dlg.h"
#include "ui/my_data_exchange.h"

// The four tables run in parallel by cell: cell 3 has the ids 40132, 40119, 40150 and 40141. The
// ids do not follow the cell order, so they cannot be worked out by adding the cell number to a
// first id.
const int TEXT_AREA_TEXT_IDS[TEXT_AREA_CELLS] = {40131, 40133, 40136, 40132, 40139, 40134, 40135, 40137, 40138};
const int TEXT_AREA_JUSTIFY_IDS[TEXT_AREA_CELLS] = {40118, 40120, 40123, 40119, 40126, 40121, 40122, 40124, 40125};
const int TEXT_AREA_STYLE_IDS[TEXT_AREA_CELLS] = {40149, 40151, 40154, 40150, 40157, 40152, 40153, 40155, 40156};
const int TEXT_AREA_STYLE_BUTTON_IDS[TEXT_AREA_CELLS] = {40140, 40142, 40145, 40141, 40148, 40143, 40144, 40146, 40147};

namespace {

// The justification items' picture keys of the toolkit's combo.
const char* const JUSTIFICATION_KEYS = "65,66,67";

} // namespace

// An item's position is its anchor number, so South-East must stay at position 7; only the wording
// of the first item depends on the language.
const char* GetAnchorChoices()
{
    return g_bAmericanEnglish ? "Center,North,South,East,West,North-East,North-West,South-East,South-West"
                              : "Centre,North,South,East,West,North-East,North-West,South-East,South-West";
}

// The positions match ETextJustify: 0 left, 1 centre, 2 right.
const char* GetJustificationChoices()
{
    return g_bAmericanEnglish ? "Left Justified,Center Justified,Right Justified"
                              : "Left Justified,Centre Justified,Right Justified";
}

CTextAreaCtrls::CTextAreaCtrls()
{
    for (CMyEdit& edit : m_textEdits)
        edit.m_nMultilineEditorId = IDD_MULTILINE_TEXT_EDIT;
    for (CMyComboBox& combo : m_justifyCombos)
        combo.m_bOwnItems = TRUE;
}

void CTextAreaCtrls::DoDataExchange(CDataExchange* pDX, CRegDoc* doc, CTextArea& area)
{
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        DDX_MyControl(pDX, TEXT_AREA_TEXT_IDS[cell], m_textEdits[cell]);
        DDX_Text(pDX, TEXT_AREA_TEXT_IDS[cell], area.m_astrTexts[cell]);
        // Has to follow the DDX_Text of the same control directly, so that a failed check returns
        // the focus to that edit.
        DDV_MaxChars(pDX, area.m_astrTexts[cell], TEXT_AREA_MAX_TEXT);
        DDX_MyComboBox(pDX, TEXT_AREA_JUSTIFY_IDS[cell], m_justifyCombos[cell]);
        DDX_ComboChoice(pDX, 0, 2, TEXT_AREA_JUSTIFY_IDS[cell], area.m_anJustify[cell], GetJustificationChoices(),
                        JUSTIFICATION_KEYS);
        // Without a document or its text styles the cell's style name is left untouched.
        if (doc != nullptr && doc->GetTextStyles() != nullptr) {
            m_styleCtrls[cell].m_pDoc = doc;
            doc->GetTextStyles()->ExchangeRefCtrls(pDX, TEXT_AREA_STYLE_IDS[cell], TEXT_AREA_STYLE_BUTTON_IDS[cell],
                                                   m_styleCtrls[cell], area.m_astrStyleNames[cell], doc, 0, 0);
        }
    }
}

void CTextAreaCtrls::EnableControls(CWnd* dialog, BOOL enable)
{
    if (dialog == nullptr)
        return;
    auto enableItem = [&](int id) {
        // An id the dialog does not have is skipped, so a dialog may leave out some of these
        // controls.
        if (CWnd* item = dialog->GetDlgItem(id))
            item->EnableWindow(enable);
    };
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        enableItem(TEXT_AREA_TEXT_IDS[cell]);
        enableItem(TEXT_AREA_JUSTIFY_IDS[cell]);
        enableItem(TEXT_AREA_STYLE_IDS[cell]);
        enableItem(TEXT_AREA_STYLE_BUTTON_IDS[cell]);
    }
    for (int id : {IDC_TEXT_AREA_LABEL_N, IDC_TEXT_AREA_LABEL_S, IDC_TEXT_AREA_LABEL_E, IDC_TEXT_AREA_LABEL_W,
                   IDC_TEXT_AREA_HINT, IDC_TEXT_AREA_OUTLINE})
        enableItem(id);
}
