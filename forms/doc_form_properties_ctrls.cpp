/*
 * Runs two groups of controls in a form's properties: the printer configuration with its live
 * sample, and the watermark with its preview. Exchange moves values between the controls and the
 * form data in both directions, while Initialise creates the sample or preview window and must
 * come before the refreshing methods have any effect. On saving, the watermark is also checked for
 * the memory one page of it would need, and the user can refuse.
 */
#include "forms/doc_form_properties_ctrls.h"

#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "forms/doc_form.h"
#include "foundation/file_kinds.h"
#include "foundation/printer_names.h"
#include "foundation/program_globals.h"
#include "foundation/term_expansion.h"
#include "platform/gui/data_exchange.h"
#include "render/cached_image_ref.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"
#include "ui/printer_utils.h"

namespace {

// The stored alignment is the position in this list, 0 to 8, so both spellings must keep the same
// order.
const char kAlignments[] = "Centre,North,South,East,West,North-East,North-West,South-East,South-West";
const char kAlignmentsAmerican[] = "Center,North,South,East,West,North-East,North-West,South-East,South-West";
const char kTilings[] = "Not Tiled,Tiled (Whole),Tiled";
const char kFileHelp[] = "Watermark image file name - i.e. a picture that will appear as the background of the form.";
// A printer of the device's colour mode is taken to print full colour.
constexpr int kDeviceColourMode = 4;
constexpr int kAssumedPrinterBits = 24;

// Without an owner the text is empty, which callers treat like an empty field.
CString ItemText(CWnd* pOwner, UINT nId)
{
    CString strText;
    if (pOwner != nullptr)
        pOwner->GetDlgItemText(int(nId), strText);
    return strText;
}

void EnableItem(CWnd* pOwner, UINT nId, BOOL bEnable)
{
    if (CWnd* pItem = pOwner != nullptr ? pOwner->GetDlgItem(int(nId)) : nullptr)
        pItem->EnableWindow(bEnable);
}

// The fade typed, as a fraction; 0 when it does not read.
double TypedFade(CWnd* pOwner)
{
    // A typed 25 gives 0.25. The range is not checked here, as this serves the preview while the
    // user is still typing; Exchange checks it on saving.
    CDecimal decFade;
    return decFade.Parse(ItemText(pOwner, IDC_WATERMARK_FADE)) ? decFade.ToDouble() / 100.0 : 0.0;
}

// Asks whether to go on with a page of that many bytes; TRUE below the budget.
BOOL AskAboutPageMemory(const char* pszPromptKey, const CString& strSubject, LONGLONG nBytes, BOOL bLetter)
{
    // The question comes only when the page reaches the picture cache's budget or exceeds it; the
    // answer then decides.
    if (nBytes < GetPictureCacheBudgetBytes())
        return TRUE;
    return AskYesNoDefaultNo(
        pszPromptKey, 0,
        "%s would require %.1fMb memory for a single %s page. Unless you have a large amount of memory "
        "on your computer, you should probably not do this.\n\nAre you sure you wish to use these "
        "settings?",
        LPCTSTR(strSubject), double(nBytes) / 1048576.0, bLetter ? "Letter" : "A4");
}

} // namespace

// On A4 at 100 dots per inch and 24 bits, the page is 827 by 1169 pixels. A row has 19848 bits, or
// 2481 bytes, padded to 2484, and the result is 2484 * 1169 = 2903796 bytes.
LONGLONG WatermarkPageBytes(int nResolution, int nBitsPerPixel, BOOL bLetter)
{
    const double dPageWidth = bLetter ? 8.5 : 8.27;
    const double dPageHeight = bLetter ? 11.5 : 11.69;
    const LONGLONG nWidth = LONGLONG(nResolution * dPageWidth + 0.5);
    const LONGLONG nHeight = LONGLONG(nResolution * dPageHeight + 0.5);
    // Rounds the bits up to whole bytes and then the bytes up to a multiple of four, the row
    // alignment of Windows bitmaps.
    const LONGLONG nRowBytes = ((nWidth * nBitsPerPixel + 7) / 8 + 3) / 4 * 4;
    return nRowBytes * nHeight;
}

// Asks for the printer first and then for the screen, as the two may use different colour depths.
// A refusal of either question gives FALSE.
BOOL CheckWatermarkMemory(const CDocFormData& data)
{
    const BOOL bLetter = g_bAmericanEnglish;
    int nBits = kAssumedPrinterBits;
    const BOOL bDevice = data.m_nPrinterColourMode == kDeviceColourMode;
    // The real printer is not asked for its depth; the assumed one is passed, and the depth to
    // reckon with comes back in nBits.
    ResolveColourDepth(TRUE, data.m_nWatermarkResolution, data.m_nPrinterColourMode, TRUE, kAssumedPrinterBits, &nBits,
                       nullptr);
    CString strSubject = "This";
    if (bDevice)
        strSubject.Format("On a printer with %s this", LPCTSTR(ColourModeName(3)));
    if (!AskAboutPageMemory("Printer PDF Memory Overhead", strSubject,
                            WatermarkPageBytes(data.m_nWatermarkResolution, nBits, bLetter), bLetter))
        return FALSE;
    // When the display imitates the printer, no separate display depth is worked out and the
    // second question is dropped.
    if (data.m_nDisplayAsPrinter != 0)
        return TRUE;
    HDC hScreen = ::GetDC(nullptr);
    // If no screen device can be had, the assumed printer depth takes the place of the screen's.
    const int nScreenBits = hScreen != nullptr ? ::GetDeviceCaps(hScreen, BITSPIXEL) : kAssumedPrinterBits;
    if (hScreen != nullptr)
        ::ReleaseDC(nullptr, hScreen);
    int nDisplayBits = nScreenBits;
    ResolveColourDepth(FALSE, data.m_nWatermarkResolution, data.m_nDisplayColourMode, TRUE, nScreenBits, &nDisplayBits,
                       nullptr);
    return AskAboutPageMemory("Display PDF Memory Overhead", "This",
                              WatermarkPageBytes(data.m_nWatermarkResolution, nDisplayBits, bLetter), bLetter);
}

// ---- printer and paper

CDocFormPrinterPaperCtrls::CDocFormPrinterPaperCtrls(CRegDoc* pDoc, BOOL bIsForm)
    : m_pDoc(pDoc), m_bIsForm(bIsForm), m_configCtrls(pDoc), m_bRefreshSuppressed(TRUE), m_bInitialised(FALSE)
{}

void CDocFormPrinterPaperCtrls::Exchange(CDataExchange* pDX, CDocFormData& data)
{
    // Without a document or its configurations there is no list to choose from, and the name in
    // the form data stays untouched.
    if (m_pDoc == nullptr || m_pDoc->GetPrinterConfigs() == nullptr)
        return;
    m_pDoc->GetPrinterConfigs()->ExchangeRefCtrls(pDX, IDC_FORM_PROPS_PRINTER_CONFIG,
                                                  IDC_FORM_PROPS_PRINTER_CONFIG_EDIT, m_configCtrls,
                                                  data.m_strPrinterConfigName, m_pDoc, 0, 0);
}

void CDocFormPrinterPaperCtrls::Initialise(CWnd* pOwner, CReg* pReg, const CString& strFormText)
{
    m_strSampleText = strFormText;
    // Refreshing is held back while the sample is created, so that a Refresh arriving meanwhile
    // does not show the form a second time or use an unfinished window.
    m_bRefreshSuppressed = TRUE;
    if (m_sample.CreateInPlaceOf(pOwner, IDC_FORM_PROPS_SAMPLE_PLACE, IDC_FORM_PROPS_SAMPLE, 0, pReg,
                                 CFormWnd::NO_RECORD))
        m_sample.ShowForm(m_strSampleText, nullptr);
    m_bRefreshSuppressed = FALSE;
    m_bInitialised = TRUE;
}

void CDocFormPrinterPaperCtrls::Refresh()
{
    // Does nothing before Initialise has run, or when the sample window could not be created.
    if (m_bRefreshSuppressed || m_sample.GetSafeHwnd() == nullptr)
        return;
    m_sample.ShowForm(m_strSampleText, m_configCtrls.GetSelectedName());
    // The text is read back from the sample, so the next refresh starts from what the sample now
    // holds.
    m_strSampleText = m_sample.m_strFormText;
}

void CDocFormPrinterPaperCtrls::RunPrinterConfigs()
{
    if (m_pDoc == nullptr || m_pDoc->GetPrinterConfigs() == nullptr)
        return;
    CString strChosen;
    const CString strSelected = m_configCtrls.GetSelectedName();
    // Closing the dialog without choosing a name leaves the selection and the sample as they were.
    if (!m_pDoc->GetPrinterConfigs()->RunObjectsDlg(m_pDoc, &strChosen, strSelected) || strChosen.IsEmpty())
        return;
    // The list is refilled with the new choice first, because Refresh takes the configuration from
    // the list's selection.
    m_configCtrls.Refill(strChosen);
    Refresh();
}

// ---- the watermark

CDocFormWatermarkCtrls::CDocFormWatermarkCtrls() : m_pOwner(nullptr), m_bInitialised(FALSE) {}

// The order matters on saving: the source is read first because it decides how the file name is
// checked, and the memory check comes last because it needs the resolution already read.
void CDocFormWatermarkCtrls::Exchange(CDataExchange* pDX, CDocFormData& data)
{
    m_pOwner = pDX->m_pDlgWnd;
    DDX_Radio(pDX, IDC_WATERMARK_BY_FIELD, data.m_nWatermarkSource);
    DDX_Text(pDX, IDC_WATERMARK_FIELD, data.m_strWatermarkField);
    DDV_MaxChars(pDX, data.m_strWatermarkField, 32767);
    DDX_BrowseFileButton(pDX, IDC_WATERMARK_FILE, m_browseButton, kFileHelp, TRUE, "Watermark", nullptr, nullptr, 0,
                         FILEKIND_PICTURE, nullptr, 0, 0, 0);
    // The file must exist only when it is the chosen source (1). Otherwise its text is kept
    // unchecked, so a leftover name cannot stop the user from saving a field as the source.
    if (pDX->m_bSaveAndValidate && data.m_nWatermarkSource == 1)
        DDX_FileNameEdit(pDX, IDC_WATERMARK_FILE, data.m_strWatermarkFile, FILEKIND_PICTURE, nullptr, 0,
                         NAMECHECK_FILE | NAMECHECK_MUST_EXIST | NAMECHECK_REQUIRED, "%s", "the watermark file");
    else
        DDX_Text(pDX, IDC_WATERMARK_FILE, data.m_strWatermarkFile);
    DDX_MyComboBox(pDX, IDC_WATERMARK_ALIGNMENT, m_alignmentCombo);
    DDX_ComboChoice(pDX, 0, 8, IDC_WATERMARK_ALIGNMENT, data.m_nWatermarkAlignment,
                    g_bAmericanEnglish ? kAlignmentsAmerican : kAlignments);
    DDX_MyComboBox(pDX, IDC_WATERMARK_TILING, m_tilingCombo);
    DDX_ComboChoice(pDX, 0, 2, IDC_WATERMARK_TILING, data.m_nWatermarkTiling, kTilings);
    DDX_Check(pDX, IDC_WATERMARK_STRETCH, data.m_nWatermarkStretch);
    DDX_Number(pDX, IDC_WATERMARK_RESOLUTION, data.m_nWatermarkResolution, 1, 1200, 0);
    DDX_Percentage(pDX, IDC_WATERMARK_MAGNIFICATION, data.m_decWatermarkMagnification, DDX_MEASURE_REPORT_INVALID);
    // The limits 1 and 500 correspond to factors 0.01 and 5 once the percentage is divided by 100
    // for drawing.
    DDV_PercentageRange(pDX, data.m_decWatermarkMagnification, CDecimal::FromInt(1), CDecimal::FromInt(500));
    DDX_Measurement(pDX, IDC_WATERMARK_SHIFT_X, data.m_decWatermarkShiftX, DDX_MEASURE_REPORT_INVALID);
    DDX_Measurement(pDX, IDC_WATERMARK_SHIFT_Y, data.m_decWatermarkShiftY, DDX_MEASURE_REPORT_INVALID);
    DDX_Check(pDX, IDC_WATERMARK_BLEED, data.m_nWatermarkBleed);
    DDX_Percentage(pDX, IDC_WATERMARK_FADE, data.m_decWatermarkFade, DDX_MEASURE_REPORT_INVALID);
    DDV_PercentageRange(pDX, data.m_decWatermarkFade, CDecimal::FromInt(0), CDecimal::FromInt(100));
    DDX_ColourButton(pDX, IDC_WATERMARK_COLOUR, m_colourButton, "Watermark ~colour~ .", "Default");
    DDX_ColourValue(pDX, IDC_WATERMARK_COLOUR, data.m_crWatermarkColour);
    DDX_Check(pDX, IDC_WATERMARK_TRANSPARENT, data.m_nWatermarkTransparent);
    // Fail ends the exchange by an exception, so a refused memory question keeps the dialog open
    // for other settings.
    if (pDX->m_bSaveAndValidate && !CheckWatermarkMemory(data))
        pDX->Fail();
}

void CDocFormWatermarkCtrls::Initialise(CWnd* pOwner)
{
    m_pOwner = pOwner;
    // The preview is created once; a later call finds its window and only updates the controls.
    if (m_preview.GetSafeHwnd() == nullptr)
        m_preview.CreateOverControl(pOwner, IDC_WATERMARK_PREVIEW, "Watermark", 0, 0);
    // Set before the call below, which returns at once while this is still FALSE.
    m_bInitialised = TRUE;
    UpdateControls();
}

void CDocFormWatermarkCtrls::UpdateControls()
{
    if (!m_bInitialised || m_pOwner == nullptr)
        return;
    const BOOL bByFile = m_pOwner->IsDlgButtonChecked(IDC_WATERMARK_BY_FILE) != 0;
    EnableItem(m_pOwner, IDC_WATERMARK_FIELD, !bByFile);
    EnableItem(m_pOwner, IDC_WATERMARK_FILE, bByFile);
    EnableItem(m_pOwner, IDC_WATERMARK_BROWSE, bByFile);
    // With a field as the source there is no file here to try, so the picture settings stay
    // enabled.
    BOOL bPictureControls = TRUE;
    if (bByFile) {
        const COLORREF crColour = m_colourButton.GetSafeHwnd() != nullptr ? m_colourButton.GetColour() : 0xFF000000;
        const CString strFile = ItemText(m_pOwner, IDC_WATERMARK_FILE);
        // An empty name is not tried at all. Otherwise the attempt to show the picture is itself
        // the test: if it fails, the preview is cleared and hidden, and colour, fade, transparency
        // and resolution are disabled.
        bPictureControls = !strFile.IsEmpty() &&
                           m_preview.SetImage(strFile, 0, 0, 1.0, 0, FALSE, 0, crColour, TypedFade(m_pOwner),
                                              m_pOwner->IsDlgButtonChecked(IDC_WATERMARK_TRANSPARENT) != 0, TRUE);
        if (!bPictureControls)
            m_preview.ClearImage();
        m_preview.SetVisible(bPictureControls);
    } else {
        m_preview.ClearImage();
        m_preview.SetVisible(FALSE);
    }
    for (UINT nId : {IDC_WATERMARK_COLOUR, IDC_WATERMARK_FADE, IDC_WATERMARK_TRANSPARENT, IDC_WATERMARK_RESOLUTION})
        EnableItem(m_pOwner, nId, bPictureControls);
}

// The result says whether the control belongs to this group, not whether anything was updated:
// another notification from a listed control still gives TRUE.
BOOL CDocFormWatermarkCtrls::OnCommand(UINT nControlId, UINT nCode)
{
    switch (nControlId) {
        case IDC_WATERMARK_BY_FIELD:
        case IDC_WATERMARK_BY_FILE:
        case IDC_WATERMARK_TRANSPARENT:
            if (nCode == BN_CLICKED)
                UpdateControls();
            return TRUE;
        case IDC_WATERMARK_FILE:
        case IDC_WATERMARK_FADE:
        case IDC_WATERMARK_COLOUR:
            if (nCode == EN_CHANGE)
                UpdateControls();
            return TRUE;
        default: return FALSE;
    }
}
