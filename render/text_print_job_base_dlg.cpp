#include "render/text_print_job_base_dlg.h"

#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "foundation/printer_names.h"
#include "foundation/term_expansion.h"
#include "foundation/text_operations.h"
#include "platform/gui/win_app.h"
#include "render/printer_data.h"
#include "render/printer_data_cache.h"
#include "ui/message_box.h"
#include "ui/my_edit.h"

#include <algorithm>

namespace {

const int MAX_COPIES = 99;

const CNamedStringMap* StylesOf(CRegDoc* doc)
{
    return doc != nullptr && doc->GetTextStyles() != nullptr ? &doc->GetTextStyles()->GetTexts() : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CTextPrintJobBaseDlg, CMyDialog)
    ON_MESSAGE(WM_LOAD_PRINTER_INFO, &CTextPrintJobBaseDlg::OnLoadPrinterInfo)
    ON_CONTROL(CBN_SELCHANGE, IDC_TEXT_PRINT_CONFIG, &CTextPrintJobBaseDlg::OnConfigChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTextPrintJobBaseDlg::CTextPrintJobBaseDlg(UINT templateId, CRegDoc* doc, CWnd* parent)
    : CMyDialog(templateId, parent), m_pDoc(doc), m_configCtrls(doc)
{}

CTextPrintJobBaseDlg::~CTextPrintJobBaseDlg()
{
    ReleasePrinterData(m_pPrinterDataHeld);
    m_pPrinterDataHeld = nullptr;
}

BOOL CTextPrintJobBaseDlg::OnInitDialog()
{
    m_bHasCopies = GetDlgItem(IDC_TEXT_PRINT_COPIES) != nullptr;
    m_bHasPageNumbers = GetDlgItem(IDC_TEXT_PRINT_PAGE_NUMBERS) != nullptr;
    m_bHasDate = GetDlgItem(IDC_TEXT_PRINT_DATE) != nullptr;
    m_bHasConfig = GetDlgItem(IDC_TEXT_PRINT_CONFIG) != nullptr;
    m_bHasPrinterText = GetDlgItem(IDC_TEXT_PRINT_PRINTER) != nullptr;
    m_bHasPaperBinText = GetDlgItem(IDC_TEXT_PRINT_PAPER_BIN) != nullptr;
    m_bHasPaperSizeText = GetDlgItem(IDC_TEXT_PRINT_PAPER_SIZE) != nullptr;
    if (m_pDoc == nullptr) {
        const struct {
            BOOL* has;
            int id;
        } optional[] = {
            {&m_bHasCopies, IDC_TEXT_PRINT_COPIES},
            {&m_bHasPageNumbers, IDC_TEXT_PRINT_PAGE_NUMBERS},
            {&m_bHasDate, IDC_TEXT_PRINT_DATE},
            {&m_bHasConfig, IDC_TEXT_PRINT_CONFIG},
            {&m_bHasPrinterText, IDC_TEXT_PRINT_PRINTER},
            {&m_bHasPaperBinText, IDC_TEXT_PRINT_PAPER_BIN},
            {&m_bHasPaperSizeText, IDC_TEXT_PRINT_PAPER_SIZE},
        };
        for (const auto& control : optional) {
            if (*control.has)
                GetDlgItem(control.id)->ShowWindow(SW_HIDE);
            *control.has = FALSE;
        }
        if (CWnd* edit = GetDlgItem(IDC_TEXT_PRINT_CONFIG_EDIT))
            edit->ShowWindow(SW_HIDE);
        if (CWnd* button = GetDlgItem(m_nPrintButtonId))
            button->ShowWindow(SW_HIDE);
        m_nPrintButtonId = 0;
    }
    m_bInitialising = TRUE;
    CMyDialog::OnInitDialog();
    m_bInitialising = FALSE;
    EnableControls();
    PostMessage(WM_LOAD_PRINTER_INFO, 0, 0);
    return TRUE;
}

void CTextPrintJobBaseDlg::EnableControls()
{
    const int ids[] = {IDC_TEXT_PRINT_COPIES, IDC_TEXT_PRINT_PAGE_NUMBERS, IDC_TEXT_PRINT_DATE};
    const BOOL has[] = {m_bHasCopies, m_bHasPageNumbers, m_bHasDate};
    for (size_t i = 0; i < std::size(ids); ++i)
        if (has[i])
            GetDlgItem(ids[i])->EnableWindow(m_bControlsEnabled);
    if (m_bHasConfig)
        m_configCtrls.Enable(m_bControlsEnabled);
    if (m_nPrintButtonId != 0)
        if (CWnd* button = GetDlgItem(m_nPrintButtonId))
            button->EnableWindow(CanPrint());
}

BOOL CTextPrintJobBaseDlg::CanPrint() const
{
    return m_pDoc != nullptr && m_nPrintButtonId != 0 && m_bPrinterReady && m_bControlsEnabled;
}

void CTextPrintJobBaseDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    if (m_bHasCopies) {
        DDX_Text(pDX, IDC_TEXT_PRINT_COPIES, m_nCopies);
        DDV_MinMaxInt(pDX, m_nCopies, 1, MAX_COPIES);
    }
    if (m_bHasPageNumbers)
        DDX_Check(pDX, IDC_TEXT_PRINT_PAGE_NUMBERS, m_bPageNumbers);
    if (m_bHasDate)
        DDX_Check(pDX, IDC_TEXT_PRINT_DATE, m_bDate);
    if (m_bHasConfig && m_pDoc != nullptr && m_pDoc->GetPrinterConfigs() != nullptr)
        m_pDoc->GetPrinterConfigs()->ExchangeRefCtrls(pDX, IDC_TEXT_PRINT_CONFIG, IDC_TEXT_PRINT_CONFIG_EDIT,
                                                      m_configCtrls, m_strConfigName, m_pDoc, 0, 0);
}

LRESULT CTextPrintJobBaseDlg::OnLoadPrinterInfo(WPARAM, LPARAM)
{
    LoadPrinterInfo();
    return 0;
}

void CTextPrintJobBaseDlg::OnConfigChanged()
{
    if (!m_bInitialising)
        LoadPrinterInfo();
}

void CTextPrintJobBaseDlg::LoadPrinterInfo()
{
    ReleasePrinterData(m_pPrinterDataHeld);
    m_pPrinterDataHeld = nullptr;
    m_bPrinterReady = FALSE;
    const int texts[] = {IDC_TEXT_PRINT_PRINTER, IDC_TEXT_PRINT_PAPER_BIN, IDC_TEXT_PRINT_PAPER_SIZE};
    const BOOL hasText[] = {m_bHasPrinterText, m_bHasPaperBinText, m_bHasPaperSizeText};
    for (size_t i = 0; i < std::size(texts); ++i)
        if (hasText[i])
            SetDlgItemText(texts[i], "");
    if (m_pDoc == nullptr)
        return;
    if (m_bHasConfig)
        m_strConfigName = m_configCtrls.GetSelectedName();
    const CConfigObjectMapMgr* configs = m_pDoc->GetPrinterConfigs();
    m_config.Reset();
    if (configs == nullptr || !m_config.LoadFromMap(configs->GetTexts(), m_strConfigName))
        m_config.Reset();
    CString error;
    m_pPrinterDataHeld = GetPrinterData(m_config, 0, error);
    if (m_pPrinterDataHeld == nullptr) {
        ShowWarning(nullptr, 0, ExpandTermsText("Error ~initialising~ printer '%s' - %s"), LPCTSTR(m_strConfigName),
                    LPCTSTR(error));
    } else {
        if (m_bHasPrinterText)
            SetDlgItemText(IDC_TEXT_PRINT_PRINTER,
                           DescribePrinter(m_pPrinterDataHeld->m_strDeviceName, m_pPrinterDataHeld->m_strPort));
        if (m_bHasPaperBinText)
            SetDlgItemText(IDC_TEXT_PRINT_PAPER_BIN, m_pPrinterDataHeld->m_strPaperBin);
        if (m_bHasPaperSizeText)
            SetDlgItemText(IDC_TEXT_PRINT_PAPER_SIZE, m_pPrinterDataHeld->m_strPaperSize);
        m_bPrinterReady = TRUE;
    }
    if (m_nPrintButtonId != 0)
        if (CWnd* button = GetDlgItem(m_nPrintButtonId))
            button->EnableWindow(CanPrint());
}

void CTextPrintJobBaseDlg::OnDestroy()
{
    ReleasePrinterData(m_pPrinterDataHeld);
    m_pPrinterDataHeld = nullptr;
    m_bPrinterReady = FALSE;
    CMyDialog::OnDestroy();
}

BOOL CTextPrintJobBaseDlg::Print()
{
    if (m_pDoc == nullptr || m_pPrinterDataHeld == nullptr)
        return FALSE;
    UINT flags = m_nJobFlags;
    if (m_bPageNumbers)
        flags |= PRINT_JOB_PAGE_NUMBERS;
    if (m_bDate)
        flags |= PRINT_JOB_DATE;
    CString docName = AfxGetAppName();
    const CString title = GetPrintTitle();
    if (!title.IsEmpty())
        docName += " - " + title;
    return RunPrintJob(StylesOf(m_pDoc), this, m_pPrinterDataHeld, m_nCopies, docName, GetHeaderLeftText(),
                       GetHeaderCentreText(), GetHeaderRightText(), GetFooterText(), flags, 0);
}

BOOL CTextPrintJobBaseDlg::PrintCopy()
{
    CDC* dc = m_pPrinterData->GetDC();
    CTextStyle style;
    static const CNamedStringMap s_noStyles;
    const CNamedStringMap* styles = StylesOf(m_pDoc);
    if (!style.LoadFromStringWithNames("Text Form", styles != nullptr ? *styles : s_noStyles))
        style.LoadFromString("Courier New,10,FixedWidth");
    CFont font;
    TEXTMETRIC metrics{};
    style.CreateFont(dc, nullptr, &font, &metrics);
    CFont* previousFont = dc->SelectObject(&font);
    const COLORREF colour = style.m_attrs.HasColour() ? style.m_attrs.m_crColour : GetTextColourForDC(dc);
    const COLORREF previousColour = dc->SetTextColor(colour);

    GetY();
    const int charWidth = metrics.tmAveCharWidth < 2 ? 1 : metrics.tmAveCharWidth;
    const int perLine = std::max(1, m_rectUsable.Width() / charWidth);
    CStringArray lines;
    WrapLines(lines, GetPrintText(), perLine);
    for (INT_PTR i = 0; i < lines.GetSize() && !m_bAborted; ++i) {
        CString line = lines[i];
        if (line.IsEmpty())
            line = " ";
        const CSize size = dc->GetTextExtent(line);
        if (i > 0)
            EnsureSpace(size.cy);
        const int y = GetY();
        if (m_bAborted)
            break;
        CRect clip(m_rectUsable.left, y, std::min<int>(m_rectUsable.right, m_rectUsable.left + size.cx), y + size.cy);
        dc->ExtTextOut(m_rectUsable.left, y, ETO_CLIPPED, &clip, line, nullptr);
        m_nY += size.cy;
    }

    dc->SelectObject(previousFont);
    dc->SetTextColor(previousColour);
    return TRUE;
}
