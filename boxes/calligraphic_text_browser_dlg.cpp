/*
 * Lets the user pick a decorative picture, with m_strPath as both the starting choice and the
 * result. OnInitDialog fills the wording list, puts the thumbnails window where the placeholder
 * stood and turns an incoming path into a wording and style; DoDataExchange builds the new path
 * when the dialog's data is saved. ShowWording brings list and thumbnails in line with m_nWording.
 * The thumbnails pointer may be null, so the methods test it before use.
 */
#include "boxes/calligraphic_text_browser_dlg.h"

#include "boxes/calligraphic_text_library.h"
#include "boxes/image_thumbnails_wnd.h"
#include "foundation/path_utils.h"
#include "platform/gui/data_exchange.h"

BEGIN_MESSAGE_MAP(CCalligraphicTextBrowserDlg, CMyDialog)
    ON_CBN_SELCHANGE(IDC_CALLIGRAPHIC_WORDING, &CCalligraphicTextBrowserDlg::OnWordingChange)
END_MESSAGE_MAP()

CCalligraphicTextBrowserDlg::CCalligraphicTextBrowserDlg(CCalligraphicTextLibrary* library, CWnd* parent)
    : CMyDialog(IDD_CALLIGRAPHIC_TEXT_BROWSER, parent), m_pLibrary(library), m_nWording(0), m_bInitialised(FALSE),
      m_pThumbnails(nullptr)
{
    m_strPlacementName = "\\Preferences\\CalligraphicTextBrowserDlg";
    m_nPlacementFlags = PLACEMENT_FULL;
    m_bSavePlacementOnDestroy = TRUE;
}

CCalligraphicTextBrowserDlg::~CCalligraphicTextBrowserDlg() { delete m_pThumbnails; }

BOOL CCalligraphicTextBrowserDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    // never smaller than it opens
    m_bUseMinMaxInfo = TRUE;
    m_minMaxInfo.ptMinTrackSize = CPoint(m_sizeInitial.cx, m_sizeInitial.cy);
    AddControl(IDOK, RCF_MOVE_BOTH);
    AddControl(IDCANCEL, RCF_MOVE_BOTH);
    AddControl(ID_HELP, RCF_MOVE_BOTH);
    AddControl(IDC_CALLIGRAPHIC_WORDING, RCF_RIGHT_MOVE);
    for (int i = 0; m_pLibrary != nullptr && i < m_pLibrary->GetWordingCount(); ++i) {
        const int item = m_wordingCombo.AddString(m_pLibrary->GetWording(i).m_strDisplayName);
        // The library index travels with the item because its position in the combo may differ,
        // for instance when the list sorts.
        m_wordingCombo.SetItemData(item, DWORD_PTR(i));
    }
    if (CWnd* placeholder = GetDlgItem(IDC_CALLIGRAPHIC_PLACEHOLDER)) {
        CRect rect;
        placeholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        placeholder->ShowWindow(SW_HIDE);
        m_pThumbnails = new CImageThumbnailsWnd;
        if (m_pThumbnails->CreateChild(rect, this, IDC_CALLIGRAPHIC_THUMBNAILS)) {
            AddControl(IDC_CALLIGRAPHIC_THUMBNAILS, RCF_STRETCH_BOTH);
            // after the wording, before the buttons
            m_pThumbnails->SetWindowPos(&m_wordingCombo, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        } else {
            // A null pointer tells the other methods there is no thumbnails window, so a failed
            // one must not be left in place.
            delete m_pThumbnails;
            m_pThumbnails = nullptr;
        }
    }
    if (m_pLibrary != nullptr && !m_strPath.IsEmpty()) {
        int wording = -1, style = -1;
        m_pLibrary->AnalysePath(m_strPath, wording, style);
        if (wording >= 0) {
            m_nWording = wording;
            // Storing the style as the wording's last one is how it gets selected: ShowWording,
            // called below, hands m_strLastStyle to the thumbnails. A path with a known wording
            // but an unknown style still opens on that wording.
            if (style >= 0)
                m_pLibrary->SetLastStyle(wording, m_pLibrary->GetWording(wording).m_styles[style]);
        }
    }
    ShowWording();
    LayoutControls();
    if (m_pThumbnails != nullptr) {
        m_pThumbnails->Invalidate();
        m_pThumbnails->SetFocus();
    }
    m_bInitialised = TRUE;
    // Windows expects FALSE when the focus was set here, and TRUE to have it set by default.
    return m_pThumbnails == nullptr;
}

void CCalligraphicTextBrowserDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CALLIGRAPHIC_WORDING, m_wordingCombo);
    // Loading leaves m_strPath alone, so a path set by the caller is still there when OnInitDialog
    // reads it after calling its base class.
    if (!pDX->m_bSaveAndValidate || m_pLibrary == nullptr)
        return;
    const CString name = m_pThumbnails != nullptr ? m_pThumbnails->GetSelectedName() : CString();
    if (name.IsEmpty() || m_nWording < 0 || m_nWording >= m_pLibrary->GetWordingCount())
        m_strPath.Empty();
    else
        m_strPath =
            CombinePath(CombinePath(m_pLibrary->GetFolder(), m_pLibrary->GetWording(m_nWording).m_strFolder), name);
}

void CCalligraphicTextBrowserDlg::ShowWording()
{
    if (m_pLibrary == nullptr || m_nWording < 0 || m_nWording >= m_pLibrary->GetWordingCount())
        return;
    // Matched by item data, not position. SetCurSel sends no change notice, so this does not lead
    // back into OnWordingChange.
    for (int item = 0; item < m_wordingCombo.GetCount(); ++item)
        if (int(m_wordingCombo.GetItemData(item)) == m_nWording)
            m_wordingCombo.SetCurSel(item);
    if (m_pThumbnails == nullptr)
        return;
    const CCalligraphicWording& wording = m_pLibrary->GetWording(m_nWording);
    m_pThumbnails->SetContents(CombinePath(m_pLibrary->GetFolder(), wording.m_strFolder), wording.m_styles,
                               wording.m_strLastStyle, wording.m_nColumns, wording.m_dAspect);
}

void CCalligraphicTextBrowserDlg::OnWordingChange()
{
    const int item = m_wordingCombo.GetCurSel();
    const int chosen = item >= 0 ? int(m_wordingCombo.GetItemData(item)) : -1;
    if (!m_bInitialised || m_pLibrary == nullptr || chosen < 0 || chosen >= m_pLibrary->GetWordingCount() ||
        chosen == m_nWording)
        return;
    // The selection has to be saved before m_nWording changes, or it would be stored under the new
    // wording, and before ShowWording refills the thumbnails.
    m_pLibrary->SetLastStyle(m_nWording, m_pThumbnails != nullptr ? LPCTSTR(m_pThumbnails->GetSelectedName()) : "");
    m_nWording = chosen;
    ShowWording();
}
