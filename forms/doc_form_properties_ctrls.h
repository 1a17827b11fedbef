// The control groups behind a document form's properties editors, so that a page of the
// properties sheet and its single dialog behave alike: the printer/paper choice with a
// sample of the form (CDocFormPrinterPaperCtrls) and the watermark with its picture
// preview and memory check (CDocFormWatermarkCtrls). The page border uses the frame
// controls of the boxes (CFramePageCtrls).
#pragma once

#include "document/config_object_ref_ctrls.h"
#include "forms/doc_form_data.h"
#include "forms/doc_form_sample_wnd.h"
#include "ui/colour_button.h"
#include "ui/file_chooser.h"
#include "ui/image_wnd.h"
#include "ui/my_combo_box.h"

class CRegDoc;

#define IDC_FORM_PROPS_PRINTER_CONFIG 39222
#define IDC_FORM_PROPS_PRINTER_CONFIGS 39223
#define IDC_FORM_PROPS_PRINTER_CONFIG_EDIT 39224
#define IDC_FORM_PROPS_SAMPLE_PLACE 40442
#define IDC_FORM_PROPS_SAMPLE 40443

#define IDC_WATERMARK_RESOLUTION 39185
#define IDC_WATERMARK_FADE 39212
#define IDC_WATERMARK_COLOUR 39213
#define IDC_WATERMARK_ALIGNMENT 39214
#define IDC_WATERMARK_BLEED 39215
#define IDC_WATERMARK_PREVIEW 39216
#define IDC_WATERMARK_MAGNIFICATION 39217
#define IDC_WATERMARK_STRETCH 39225
#define IDC_WATERMARK_SHIFT_X 39226
#define IDC_WATERMARK_SHIFT_Y 39227
#define IDC_WATERMARK_TILING 39228
#define IDC_WATERMARK_TRANSPARENT 39229
#define IDC_WATERMARK_FIELD 39231
#define IDC_WATERMARK_BY_FIELD 39232
#define IDC_WATERMARK_BY_FILE 39233
#define IDC_WATERMARK_FILE 39234
#define IDC_WATERMARK_BROWSE 39235

class CDocFormPrinterPaperCtrls {
public:
    CDocFormPrinterPaperCtrls(CRegDoc* pDoc, BOOL bIsForm);

    // The configuration name with combo 39222 and its edit button 39224.
    void Exchange(CDataExchange* pDX, CDocFormData& data);
    // The sample window ("Sample", zoom "All Pages") made in place of control 40442,
    // showing the form's text.
    void Initialise(CWnd* pOwner, CReg* pReg, const CString& strFormText);
    // The sample shows the form with the selected configuration; nothing while
    // suppressed.
    void Refresh();
    // "Printer/Paper Configurations...": the organiser, and the name it returns selected.
    void RunPrinterConfigs();

    CRegDoc* m_pDoc;
    BOOL m_bIsForm;
    CRegDocConfigObjectRefCtrls m_configCtrls;
    CDocFormSampleWnd m_sample;
    CString m_strSampleText;
    BOOL m_bRefreshSuppressed;
    BOOL m_bInitialised;
};

class CDocFormWatermarkCtrls {
public:
    CDocFormWatermarkCtrls();

    // The watermark's items in their order; when saving, the memory check last.
    void Exchange(CDataExchange* pDX, CDocFormData& data);
    // The preview over control 39216, then the controls enabled.
    void Initialise(CWnd* pOwner);
    // Enables the controls for the source and, for a fixed file, for the picture it
    // loads; the preview follows the fade, the colour and the transparency.
    void UpdateControls();
    // Routes a notification of one of the controls; FALSE for any other.
    BOOL OnCommand(UINT nControlId, UINT nCode);

    CWnd* m_pOwner;
    CBrowseFileButton m_browseButton;
    CImageWnd m_preview;
    CMyComboBox m_alignmentCombo;
    CMyComboBox m_tilingCombo;
    CColourButton m_colourButton;
    BOOL m_bInitialised;
};

// The memory a page of the user's paper (Letter of 8.5 x 11.5 inches with American
// wording, else A4 of 8.27 x 11.69 inches) takes at the resolution and colour depth, in
// bytes.
LONGLONG WatermarkPageBytes(int nResolution, int nBitsPerPixel, BOOL bLetter);
// The question asked when a watermark page needs at least the picture budget: FALSE when
// the user answered No. The printer's colour mode, and the display's unless the display
// shows the printer's colours.
BOOL CheckWatermarkMemory(const CDocFormData& data);
