/*
 * Runs the editor for one printer/paper configuration and sets up the list dialog that manages
 * them. The printers found at start fill parallel arrays, and the list box index is also the index
 * into each array and into the settings handles. Margins and colour travel through data exchange
 * straight into m_config, while printer, settings and orientation get there through ReadSelection.
 * Work that depends on the printer, such as the smallest margins and calibration, therefore needs
 * ReadSelection first. OK validates, reads the selection, offers calibration, then checks the
 * margins against the unprintable gaps.
 */
#include "render/printer_config_dlg.h"

#include "document/reg_doc.h"
#include "foundation/printer_names.h"
#include "platform/gui/printers.h"
#include "render/printer_config_map_mgr.h"
#include "render/printer_data.h"
#include "render/printer_data_cache.h"
#include "render/printer_margin_calibration_dlg.h"
#include "ui/clipboard_text.h"
#include "ui/message_box.h"
#include "ui/printer_utils.h"

#include <cstring>

namespace {

// Decimal places used for the limits of the margin range check.
const int INCH_PLACES = 8;

CListBox* ListBoxOf(CWnd* dialog) { return static_cast<CListBox*>(dialog->GetDlgItem(IDC_PRINTER_CONFIG_LIST)); }

// Gives an independent block of the same size and bytes, which the caller must free. Null comes
// back for a null source and also when the allocation fails.
HGLOBAL CopyBlock(HGLOBAL block)
{
    if (block == nullptr)
        return nullptr;
    const SIZE_T size = GlobalSize(block);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (copy == nullptr)
        return nullptr;
    std::memcpy(GlobalLock(copy), GlobalLock(block), size);
    GlobalUnlock(block);
    GlobalUnlock(copy);
    return copy;
}

// Two nulls count as equal and a null never equals a block. Otherwise both size and every byte
// must match, so a change in any driver-specific part of a settings record counts as a difference.
BOOL SameBlocks(HGLOBAL first, HGLOBAL second)
{
    if (first == nullptr || second == nullptr)
        return first == second;
    // Sizes are compared first, so that memcmp cannot read past the end of the shorter block.
    const SIZE_T size = GlobalSize(first);
    if (size != GlobalSize(second))
        return FALSE;
    const BOOL same = std::memcmp(GlobalLock(first), GlobalLock(second), size) == 0;
    GlobalUnlock(first);
    GlobalUnlock(second);
    return same;
}

} // namespace

BEGIN_MESSAGE_MAP(CPrinterConfigDlg, CRegDocConfigObjectDlg)
    ON_CMD(IDC_PRINTER_CONFIG_DEFAULT, CPrinterConfigDlgDefaultOrSpecificPrinterCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_PRINTER_CONFIG_SPECIFIC, CPrinterConfigDlgDefaultOrSpecificPrinterCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_PRINTER_CONFIG_SETUP, CPrinterConfigDlgSetupCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_PRINTER_CONFIG_SMALLEST, CPrinterConfigDlgDefaultMarginsCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_PRINTER_CONFIG_CALIBRATE, CPrinterConfigDlgCalibrateCmd, CMDKIND_PLAIN)
    ON_LBN_DBLCLK(IDC_PRINTER_CONFIG_LIST, &CPrinterConfigDlg::OnListDblClk)
END_MESSAGE_MAP()

CPrinterConfigDlg::CPrinterConfigDlg(CRegDoc* doc, UINT templateId, CWnd* parent)
    : CRegDocConfigObjectDlg(doc, templateId, parent)
{}

// The handles in m_settings belong to the dialog, and slots that were never needed are still null.
// m_config holds its own copy of a record, so freeing these does not touch it.
CPrinterConfigDlg::~CPrinterConfigDlg()
{
    for (HGLOBAL block : m_settings)
        if (block != nullptr)
            GlobalFree(block);
}

// Collects the printers, prepares the members that the data exchange shows, lets the base class
// fill the controls, and finally tries to open the configuration's printer. Without a default
// printer or without any listed printer the dialog ends at once with PRINTER_CONFIG_NO_PRINTERS.
BOOL CPrinterConfigDlg::OnInitDialog()
{
    CString defaultDriver, defaultDevice, defaultPort;
    if (!GetDefaultPrinterSpec(&defaultDriver, &defaultDevice, &defaultPort)) {
        ShowWarning(nullptr, 0, "There does not appear to be a default printer configured for your computer");
        EndDialog(PRINTER_CONFIG_NO_PRINTERS);
        return TRUE;
    }
    DWORD needed = 0, count = 0;
    // The first call has no buffer and only reports the number of bytes needed. The second call
    // fills a buffer of that size.
    EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    count = 0;
    if (needed > 0 && EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) {
        // The strings of each PRINTER_INFO_2 lie inside the same buffer, so they are copied into
        // the arrays while it still exists. Null names become empty strings to keep the three
        // arrays the same length.
        const auto* printers = reinterpret_cast<const PRINTER_INFO_2*>(buffer.data());
        for (DWORD i = 0; i < count; ++i) {
            m_drivers.Add(printers[i].pDriverName != nullptr ? printers[i].pDriverName : "");
            m_printers.Add(printers[i].pPrinterName != nullptr ? printers[i].pPrinterName : "");
            m_ports.Add(printers[i].pPortName != nullptr ? printers[i].pPortName : "");
        }
    }
    // One slot for each printer, with null meaning that its settings have not been fetched yet.
    m_settings.assign(static_cast<size_t>(m_printers.GetSize()), nullptr);
    if (m_printers.GetSize() == 0) {
        ShowWarning(nullptr, 0, "There do not appear to be any printers configured for your computer");
        EndDialog(PRINTER_CONFIG_NO_PRINTERS);
        return TRUE;
    }
    int found = -1;
    // Both name and port must match. The loop does not stop at a match, so the last of several
    // equal entries is taken.
    for (int i = 0; i < m_printers.GetSize(); ++i)
        if (m_printers[i] == m_config.m_strPrinterName && m_ports[i] == m_config.m_strPortName)
            found = i;

    // The template tells the mode: without a list box it is the margins-only one. This must be
    // known before the base class initialises, because DoDataExchange would otherwise reach for
    // controls that do not exist.
    m_bMarginsOnly = GetDlgItem(IDC_PRINTER_CONFIG_LIST) == nullptr;
    m_nOrientation = m_config.IsLandscape() ? 1 : 0;
    if (!m_bMarginsOnly) {
        CListBox* list = ListBoxOf(this);
        // Entries are added in array order and the list must keep that order, because its
        // selection index is used directly on m_printers, m_ports and m_settings.
        for (int i = 0; i < m_printers.GetSize(); ++i)
            list->AddString(m_printers[i] + " on " + m_ports[i]);
        SetDlgItemText(IDC_PRINTER_CONFIG_DEFAULT_TEXT, "Currently " + DescribePrinter(defaultDevice, defaultPort));
        if (found >= 0) {
            m_nPrinterChoice = 1;
            m_nSelected = found;
            // The slot gets a copy, so the driver's setup dialog starts from the saved settings of
            // this printer instead of its defaults.
            m_settings[static_cast<size_t>(found)] = CopyBlock(m_config.m_hDevMode);
        } else {
            m_nPrinterChoice = 0;
            m_nSelected = -1;
        }
    }
    CRegDocConfigObjectDlg::OnInitDialog();
    if (!m_bMarginsOnly) {
        // Needs the radio buttons already set, since the list is enabled according to the state of
        // the "specific" button.
        EnablePrinterList();
        GetDlgItem(IDC_PRINTER_CONFIG_PORTRAIT)->EnableWindow(m_config.m_bOrientationSelectable);
        GetDlgItem(IDC_PRINTER_CONFIG_LANDSCAPE)->EnableWindow(m_config.m_bOrientationSelectable);
    }

    if (m_config.NamesPrinter() && found < 0) {
        ShowWarning(
            nullptr, 0,
            "Printer '%s' on '%s' doesn't appear to be valid on this computer.\n\nReverting to default printer.",
            LPCTSTR(m_config.m_strPrinterName), LPCTSTR(m_config.m_strPortName));
    } else {
        CString error;
        CPrinterData* data = GetPrinterData(m_config, 0, error);
        // The printer data was wanted only to learn whether the printer opens. After the release
        // the pointer is merely compared with null.
        ReleasePrinterData(data);
        if (data == nullptr) {
            if (m_config.NamesPrinter())
                ShowWarning(nullptr, 0, "Error accessing printer '%s' on '%s': %s.", LPCTSTR(m_config.m_strPrinterName),
                            LPCTSTR(m_config.m_strPortName), LPCTSTR(error));
            else
                ShowWarning(nullptr, 0, "Error accessing system default printer: %s.", LPCTSTR(error));
        }
    }
    return TRUE;
}

// Margins and colour are exchanged directly with m_config. The list index, printer choice and
// orientation use members of the dialog, and ReadSelection later takes their values from the
// controls instead.
void CPrinterConfigDlg::DoDataExchange(CDataExchange* pDX)
{
    CRegDocConfigObjectDlg::DoDataExchange(pDX);
    if (!m_bMarginsOnly) {
        DDX_LBIndex(pDX, IDC_PRINTER_CONFIG_LIST, m_nSelected);
        // DDX_Radio numbers the buttons of a group from the one given: default is 0 and specific
        // is 1. In the next group portrait is 0 and landscape is 1, matching m_nOrientation.
        DDX_Radio(pDX, IDC_PRINTER_CONFIG_DEFAULT, m_nPrinterChoice);
        DDX_Radio(pDX, IDC_PRINTER_CONFIG_PORTRAIT, m_nOrientation);
        DDX_Check(pDX, IDC_PRINTER_CONFIG_COLOUR, m_config.m_bColour);
    }
    const CDecimal none = CDecimal::FromDouble(0, INCH_PLACES);
    const CDecimal most = CDecimal::FromDouble(10, INCH_PLACES);
    const struct {
        int id;
        CDecimal* margin;
    } margins[] = {
        {IDC_PRINTER_CONFIG_TOP, &m_config.m_decTopMargin},
        {IDC_PRINTER_CONFIG_LEFT, &m_config.m_decLeftMargin},
        {IDC_PRINTER_CONFIG_RIGHT, &m_config.m_decRightMargin},
        {IDC_PRINTER_CONFIG_BOTTOM, &m_config.m_decBottomMargin},
    };
    for (const auto& margin : margins) {
        DDX_Measurement(pDX, margin.id, *margin.margin, DDX_MEASURE_REPORT_INVALID);
        // The range check directly follows the exchange of the same field, as MFC requires, so
        // that a failure puts the focus on the right control.
        DDV_MeasurementRange(pDX, *margin.margin, none, most);
    }
}

void CPrinterConfigDlg::EnablePrinterList()
{
    if (m_bMarginsOnly)
        return;
    GetDlgItem(IDC_PRINTER_CONFIG_LIST)->EnableWindow(IsDlgButtonChecked(IDC_PRINTER_CONFIG_SPECIFIC) != 0);
    // Setup follows at once rather than at the next idle moment: with the default
    // printer it is greyed, not a button that only beeps
    RefreshControls();
}

// Fetches the printer's defaults on first use and keeps them in the slot, which still owns the
// returned handle. An index of -1, meaning no selection, gives null. A failed fetch leaves the
// slot null, so the next call tries again.
HGLOBAL CPrinterConfigDlg::SettingsOf(int index)
{
    if (index < 0 || index >= static_cast<int>(m_settings.size()))
        return nullptr;
    HGLOBAL& slot = m_settings[static_cast<size_t>(index)];
    if (slot == nullptr)
        slot = GetPrinterDefaultDevMode(m_printers[index]);
    return slot;
}

// The mode is tested first because the margins-only template has neither the radio buttons nor the
// list.
BOOL CPrinterConfigDlg::CanSetUpPrinter()
{
    return !m_bMarginsOnly && IsDlgButtonChecked(IDC_PRINTER_CONFIG_SPECIFIC) != 0 && ListBoxOf(this)->GetCurSel() >= 0;
}

void CPrinterConfigDlg::SetUpPrinter()
{
    const int index = ListBoxOf(this)->GetCurSel();
    HGLOBAL block = SettingsOf(index);
    if (block == nullptr) {
        BeepDefault();
        return;
    }
    // The slot's own block is handed over, so whatever is written into it is what ReadSelection
    // later copies into the configuration.
    EditPrinterProperties(this, m_printers[index], nullptr, block);
}

// Goes through the setup command instead of calling SetUpPrinter, so a double click obeys the same
// enabling rule as the button.
void CPrinterConfigDlg::OnListDblClk()
{
    CPrinterConfigDlgSetupCmd command(this, IDC_PRINTER_CONFIG_SETUP, CMDKIND_PLAIN);
    command.DoIfEnabled();
}

// Reads the controls directly without UpdateData, so the calibrate and smallest-margins buttons
// work even while a margin field holds invalid text. In margins-only mode the configuration keeps
// its printer and orientation.
void CPrinterConfigDlg::ReadSelection()
{
    if (m_bMarginsOnly)
        return;
    BOOL specificTaken = FALSE;
    const int index = ListBoxOf(this)->GetCurSel();
    if (IsDlgButtonChecked(IDC_PRINTER_CONFIG_SPECIFIC) != 0 && index >= 0) {
        HGLOBAL block = SettingsOf(index);
        if (!m_printers[index].IsEmpty() && !m_ports[index].IsEmpty() && block != nullptr) {
            m_config.m_strDriverName = m_drivers[index];
            m_config.m_strPrinterName = m_printers[index];
            m_config.m_strPortName = m_ports[index];
            m_config.SetDevMode(block);
            specificTaken = TRUE;
        }
    }
    // Names and settings record are cleared together, because the text form allows a record only
    // along with the names. Empty names stand for the system default printer.
    if (!specificTaken) {
        m_config.m_strDriverName.Empty();
        m_config.m_strPrinterName.Empty();
        m_config.m_strPortName.Empty();
        m_config.SetDevMode(nullptr);
    }
    m_config.m_nOrientation = IsDlgButtonChecked(IDC_PRINTER_CONFIG_PORTRAIT) != 0 ? 0 : 1;
}

// Leaves the four outputs untouched when it fails. The gaps are copied out before the printer data
// is released.
BOOL CPrinterConfigDlg::GetSmallestMargins(CDecimal* left, CDecimal* top, CDecimal* right, CDecimal* bottom)
{
    CString error;
    CPrinterData* data = GetPrinterData(m_config, 0, error);
    if (data == nullptr) {
        ShowWarning(nullptr, 0, "Unable to determine printer information: %s", LPCTSTR(error));
        return FALSE;
    }
    *left = data->m_decGapLeft;
    *top = data->m_decGapTop;
    *right = data->m_decGapRight;
    *bottom = data->m_decGapBottom;
    ReleasePrinterData(data);
    return TRUE;
}

// Reads the selection first, since the gaps depend on the chosen printer and orientation. Only the
// edit fields change here; m_config receives the margins at the next UpdateData.
void CPrinterConfigDlg::UseSmallestMargins()
{
    ReadSelection();
    CDecimal left, top, right, bottom;
    if (!GetSmallestMargins(&left, &top, &right, &bottom))
        return;
    SetDlgItemText(IDC_PRINTER_CONFIG_LEFT, left.FormatMeasurement());
    SetDlgItemText(IDC_PRINTER_CONFIG_TOP, top.FormatMeasurement());
    SetDlgItemText(IDC_PRINTER_CONFIG_RIGHT, right.FormatMeasurement());
    SetDlgItemText(IDC_PRINTER_CONFIG_BOTTOM, bottom.FormatMeasurement());
}

// The calibration dialog works on a copy and only its four gaps are taken back. m_config must
// already hold the current selection, because it is also saved as the state the calibration was
// made for.
BOOL CPrinterConfigDlg::Calibrate()
{
    CPrinterMarginCalibrationDlg dialog(m_pDoc, this);
    dialog.m_config = m_config;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    m_config.m_decLeftGap = dialog.m_config.m_decLeftGap;
    m_config.m_decTopGap = dialog.m_config.m_decTopGap;
    m_config.m_decRightGap = dialog.m_config.m_decRightGap;
    m_config.m_decBottomGap = dialog.m_config.m_decBottomGap;
    m_config.m_bCalibrated = TRUE;
    m_calibration = m_config;
    m_bCalibratedHere = TRUE;
    return TRUE;
}

// A calibration counts only if it was made in this dialog and the printer, driver settings and
// orientation are still the same. Margins and colour may change without ending it.
BOOL CPrinterConfigDlg::CalibrationStillHolds() const
{
    return m_bCalibratedHere && m_calibration.m_strPrinterName == m_config.m_strPrinterName &&
           m_calibration.m_strPortName == m_config.m_strPortName &&
           m_calibration.m_strDriverName == m_config.m_strDriverName &&
           SameBlocks(m_calibration.m_hDevMode, m_config.m_hDevMode) &&
           m_calibration.IsLandscape() == m_config.IsLandscape();
}

void CPrinterConfigDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    ReadSelection();
    // Answering No carries on without calibrating. Answering Yes and then cancelling the
    // calibration keeps this dialog open.
    if (!CalibrationStillHolds() &&
        AskYesNoDefaultNo(nullptr, 0,
                          "In order for actual printed margins to be accurate, you may want to calibrate the "
                          "printer.\n\nDo you want to calibrate the printer now?") &&
        !Calibrate())
        return;
    CDecimal left, top, right, bottom;
    if (!GetSmallestMargins(&left, &top, &right, &bottom))
        return;
    // Margins are measured from the paper's edge, so one smaller than the gap reaches into the
    // unprintable strip. A left margin of 0.2 inch with a gap of 0.25 inch brings up the question;
    // 0.25 does not.
    if ((m_config.m_decLeftMargin.Compare(left) < 0 || m_config.m_decTopMargin.Compare(top) < 0 ||
         m_config.m_decRightMargin.Compare(right) < 0 || m_config.m_decBottomMargin.Compare(bottom) < 0) &&
        !AskYesNoDefaultNo(nullptr, 0,
                           "One or more of the margins may result in an attempt to print beyond the printable area "
                           "of the page.\n\nDo you wish to continue anyway?"))
        return;
    EndDialog(IDOK);
}

CPrinterConfigsDlg::CPrinterConfigsDlg(CRegDoc* doc, CWnd* parent)
    : CRegDocConfigObjectsDlg(doc, IDD_PRINTER_CONFIGS, parent, 0)
{
    m_pKindClass = RUNTIME_CLASS(CPrinterConfig);
    m_strButtonWord = "Configuration";
}
