/*
 * Lets the user edit a logo box's settings on a property page that works on its own copy of the
 * data. AddPropertyPages hands the copy over and ReadPropertyPages takes it back if it differs.
 * Four radio buttons stand for three stored modes: a decorative text is saved as a picture path
 * and recognised on loading by looking that path up in the library. Until the page is saved, the
 * decorative choice lives in a path and an item number that the list and the browser dialog both
 * update.
 */
#include "boxes/logo_box_page.h"

#include "boxes/calligraphic_text_browser_dlg.h"
#include "foundation/file_locations.h"
#include "foundation/path_utils.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CLogoBoxPage, CBoxPageBase)
    ON_BN_CLICKED(IDC_LOGO_DEFAULT, &CLogoBoxPage::OnModeClicked)
    ON_BN_CLICKED(IDC_LOGO_PICTURE, &CLogoBoxPage::OnModeClicked)
    ON_BN_CLICKED(IDC_LOGO_DECORATIVE, &CLogoBoxPage::OnModeClicked)
    ON_BN_CLICKED(IDC_LOGO_CUSTOM, &CLogoBoxPage::OnModeClicked)
    ON_CBN_SELCHANGE(IDC_LOGO_DECORATIVE_LIST, &CLogoBoxPage::OnDecorativeSelected)
    ON_BN_CLICKED(IDC_LOGO_DECORATIVE_CHOOSE, &CLogoBoxPage::OnChooseDecorative)
END_MESSAGE_MAP()

CLogoBoxPage::CLogoBoxPage(CReg* reg)
    : CBoxPageBase(reg, IDD_LOGO_BOX_PAGE),
      m_pLibrary(std::make_unique<CCalligraphicTextLibrary>(CombinePath(GetInstallFolder(), DECORATIVE_TEXT_FOLDER)))
{}

BOOL CLogoBoxPage::OnInitDialog()
{
    // The base class fills the controls through DoDataExchange. Mode clicks are ignored meanwhile,
    // and the enabling is done once afterwards, when the radio buttons are settled.
    m_bInitialising = TRUE;
    BOOL result = CBoxPageBase::OnInitDialog();
    m_bInitialising = FALSE;
    UpdateControls();
    return result;
}

void CLogoBoxPage::FillDecorativeList()
{
    // While this is set, OnDecorativeSelected ignores the list, so filling it cannot alter the
    // user's choice.
    m_bFilling = TRUE;
    m_decorativeCombo.ResetContent();
    m_decorativeCombo.SetItemData(m_decorativeCombo.AddString("None"), 0);
    for (int wording = 0; wording < m_pLibrary->GetWordingCount(); ++wording) {
        const CCalligraphicWording& each = m_pLibrary->GetWording(wording);
        for (int style = 0; style < each.m_styles.GetSize(); ++style) {
            const CString& file = each.m_styles[style];
            // The last four characters, a dot and a three-letter extension, are cut off: "one.abc"
            // shows as "one". The lower limit of 0 covers names shorter than that.
            const CString text =
                each.m_strDisplayName + ", style '" + file.Left(std::max(0, file.GetLength() - 4)) + "'";
            // Each entry carries its library number, the wording's first number plus the style's
            // index, so lookups do not depend on its position in the list. 0 is kept for "None".
            m_decorativeCombo.SetItemData(m_decorativeCombo.AddString(text),
                                          static_cast<DWORD_PTR>(each.m_nFirstNumber + style));
        }
    }
    m_bFilling = FALSE;
}

// Searches by the stored number, not by position; a number that is not in the list leaves the
// selection as it was.
void CLogoBoxPage::SelectDecorativeItem(int number)
{
    m_bFilling = TRUE;
    for (int item = 0; item < m_decorativeCombo.GetCount(); ++item)
        if (static_cast<int>(m_decorativeCombo.GetItemData(item)) == number)
            m_decorativeCombo.SetCurSel(item);
    m_bFilling = FALSE;
}

void CLogoBoxPage::DoDataExchange(CDataExchange* pDX)
{
    CBoxPageBase::DoDataExchange(pDX);
    // This function runs both when loading and when saving, but a control may be subclassed only
    // once, hence the test for an existing window.
    if (m_fileEdit.GetSafeHwnd() == nullptr)
        m_fileEdit.SubclassDlgItem(IDC_LOGO_FILE, this);
    if (m_decorativeCombo.GetSafeHwnd() == nullptr)
        m_decorativeCombo.SubclassDlgItem(IDC_LOGO_DECORATIVE_LIST, this);
    // The browse button is the window after the file name.
    DDX_BrowseFileButton(pDX, IDC_LOGO_FILE, m_browse, "File name of logo picture/image/photo.", TRUE, "Logo Picture",
                         nullptr, nullptr, 0, FILEKIND_PICTURE, nullptr, 0, 0, 0);
    m_browse.m_strBaseFolder = g_strDefaultPictureFolder;
    if (!pDX->m_bSaveAndValidate) {
        m_nDecorativeItem = 0;
        m_strDecorativePath.Empty();
        FillDecorativeList();
        int checked = IDC_LOGO_DEFAULT;
        CString fileName;
        if (m_data.m_nMode == LOGO_MODE_CUSTOM) {
            checked = IDC_LOGO_CUSTOM;
        } else if (m_data.m_nMode == LOGO_MODE_PICTURE) {
            // A picture the library knows is shown as a decorative text, and the call fills in its
            // path and number. Any other path goes into the file name field.
            if (m_pLibrary->FindPicture(m_data.m_strPicturePath, m_strDecorativePath, m_nDecorativeItem)) {
                checked = IDC_LOGO_DECORATIVE;
            } else {
                checked = IDC_LOGO_PICTURE;
                fileName = m_data.m_strPicturePath;
            }
        }
        for (int radio : {IDC_LOGO_DEFAULT, IDC_LOGO_PICTURE, IDC_LOGO_DECORATIVE, IDC_LOGO_CUSTOM})
            CheckDlgButton(radio, radio == checked ? BST_CHECKED : BST_UNCHECKED);
        SetDlgItemText(IDC_LOGO_FILE, fileName);
        SelectDecorativeItem(m_nDecorativeItem);
    } else if (IsDlgButtonChecked(IDC_LOGO_DEFAULT) == BST_CHECKED) {
        // The default and custom modes leave the stored picture path as it is.
        m_data.m_nMode = LOGO_MODE_DEFAULT;
    } else if (IsDlgButtonChecked(IDC_LOGO_CUSTOM) == BST_CHECKED) {
        m_data.m_nMode = LOGO_MODE_CUSTOM;
    } else {
        m_data.m_nMode = LOGO_MODE_PICTURE;
        // With the decorative button checked but item number 0, the file name exchange below runs
        // instead, and its flags require a name.
        if (IsDlgButtonChecked(IDC_LOGO_DECORATIVE) == BST_CHECKED && m_nDecorativeItem != 0)
            m_data.m_strPicturePath = m_strDecorativePath;
        else
            DDX_FileNameEdit(pDX, IDC_LOGO_FILE, m_data.m_strPicturePath, FILEKIND_PICTURE, nullptr, 0,
                             NAMECHECK_FILE | NAMECHECK_ASK_IF_MISSING | NAMECHECK_REQUIRED, "%s", "Logo picture");
    }
    // The custom text is exchanged in each mode, so what was typed is kept when another kind of
    // logo is chosen.
    m_ctrls.DoDataExchange(pDX, GetRegDoc(), m_data.m_customText);
}

void CLogoBoxPage::OnModeClicked()
{
    if (!m_bInitialising)
        UpdateControls();
}

// Only the controls of the checked kind are enabled. It reads the radio buttons alone, so it can
// be called at any time once they are set.
void CLogoBoxPage::UpdateControls()
{
    const BOOL picture = IsDlgButtonChecked(IDC_LOGO_PICTURE) == BST_CHECKED;
    const BOOL decorative = IsDlgButtonChecked(IDC_LOGO_DECORATIVE) == BST_CHECKED;
    for (int id : {IDC_LOGO_DECORATIVE_LIST, IDC_LOGO_DECORATIVE_CHOOSE})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(decorative);
    if (CWnd* item = GetDlgItem(IDC_LOGO_FILE))
        item->EnableWindow(picture);
    // Unlike the controls fetched by number, the browse button is a member object, so its window
    // has to be tested for.
    if (m_browse.GetSafeHwnd() != nullptr)
        m_browse.EnableWindow(picture);
    m_ctrls.EnableControls(this, IsDlgButtonChecked(IDC_LOGO_CUSTOM) == BST_CHECKED);
}

void CLogoBoxPage::OnDecorativeSelected()
{
    if (m_bFilling)
        return;
    const int item = m_decorativeCombo.GetCurSel();
    // No selection gives -1, which is treated as number 0.
    const int number = item >= 0 ? static_cast<int>(m_decorativeCombo.GetItemData(item)) : 0;
    CString path;
    if (number == 0 || !m_pLibrary->FindItem(number, path))
        return;
    // Path and number are set together, because saving tests the number and then stores the path.
    // The file name is cleared so that only one picture source is shown.
    m_strDecorativePath = path;
    m_nDecorativeItem = number;
    SetDlgItemText(IDC_LOGO_FILE, "");
}

void CLogoBoxPage::OnChooseDecorative()
{
    CCalligraphicTextBrowserDlg browser(m_pLibrary.get(), this);
    browser.m_strPath = m_strDecorativePath;
    if (browser.DoModal() != IDOK)
        return;
    CString path;
    int number = 0;
    // If the library does not know the path that comes back, the former choice stays. The list is
    // then set to the current number in either case, since the browser does not change it.
    if (m_pLibrary->FindPicture(browser.m_strPath, path, number)) {
        m_strDecorativePath = path;
        m_nDecorativeItem = number;
    }
    SelectDecorativeItem(m_nDecorativeItem);
    SetDlgItemText(IDC_LOGO_FILE, "");
}

// ---- the box's side

void CLogoBox::AddPropertyPages(CBoxSheet* sheet)
{
    CTextAreaBox::AddPropertyPages(sheet);
    auto* page = new CLogoBoxPage(sheet->m_pReg);
    // The page gets a copy, so the box stays unchanged until ReadPropertyPages runs.
    page->m_data = m_logo;
    sheet->AddPage(page);
}

BOOL CLogoBox::ReadPropertyPages(CBoxSheet* sheet)
{
    BOOL changed = CTextAreaBox::ReadPropertyPages(sheet);
    // The page is found by its type, since its position depends on how many pages the base class
    // added. Comparing first means an untouched page reports no change, while a change reported by
    // the base class is kept.
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CLogoBoxPage*>(sheet->GetPage(i));
            page != nullptr && !page->m_data.IsEqual(m_logo)) {
            m_logo = page->m_data;
            changed = TRUE;
        }
    return changed;
}
