#include "ui/multi_sel_string_dlg.h"

#include "foundation/string_lists.h"
#include "ui/my_data_exchange.h"

BEGIN_MESSAGE_MAP(CMultiSelStringDlg, CMyDialog)
    ON_BN_CLICKED(IDC_MULTISEL_SELECT_ALL, &CMultiSelStringDlg::OnSelectAll)
END_MESSAGE_MAP()

CMultiSelStringDlg::CMultiSelStringDlg(UINT nTemplateId, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_bNoImages(FALSE)
{}

CMultiSelStringDlg::~CMultiSelStringDlg() = default;

BOOL CMultiSelStringDlg::OnInitDialog()
{
    if (!m_bNoImages)
        m_list.m_bOwnItems = TRUE;
    CMyDialog::OnInitDialog();
    CListOrComboRef ref(&m_list);
    ref.Fill(&m_astrItems, m_bNoImages ? nullptr : &m_anImages, nullptr, nullptr, nullptr, nullptr, nullptr);
    int firstFound = -1;
    for (INT_PTR i = 0; i < m_astrSelected.GetSize(); ++i) {
        int index = m_list.FindString(-1, m_astrSelected[i]);
        if (index < 0)
            continue;
        m_list.SendMessage(LB_SETSEL, TRUE, index);
        if (firstFound < 0)
            firstFound = index;
    }
    if (firstFound >= 0)
        m_list.SendMessage(LB_SETCURSEL, static_cast<WPARAM>(firstFound), 0);
    ref.FitTabStops();
    m_list.SetFocus();
    if (GetDlgItem(IDC_MULTISEL_PROMPT) != nullptr)
        SetDlgItemText(IDC_MULTISEL_PROMPT, m_strPrompt);
    return FALSE;
}

void CMultiSelStringDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_MyListBox(pDX, IDC_MULTISEL_LIST, m_list);
    if (!pDX->m_bSaveAndValidate)
        return;
    m_astrSelected.RemoveAll();
    m_anSelected.RemoveAll();
    CListOrComboRef ref(&m_list);
    for (int index : ref.GetSelItems()) {
        CString text;
        m_list.GetItemText(index, text);
        if (text.IsEmpty())
            continue;
        m_astrSelected.Add(text);
        m_anSelected.Add(static_cast<UINT>(FindStringInArray(m_astrItems, text, TRUE)));
    }
}

void CMultiSelStringDlg::OnSelectAll() { CListOrComboRef(&m_list).Select(-1); }
