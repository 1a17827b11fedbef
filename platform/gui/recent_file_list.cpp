#include "platform/gui/recent_file_list.h"

#include "platform/gui/cmd_ui.h"
#include "platform/gui/menu.h"
#include "platform/gui/win_app.h"

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen)
    : m_nSize(nSize), m_nStart(nStart), m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat),
      m_nMaxDisplayLength(nMaxDispLen), m_arrNames(static_cast<size_t>(nSize))
{}

void CRecentFileList::Add(LPCTSTR lpszPathName)
{
    CString path = lpszPathName != nullptr ? lpszPathName : "";
    if (path.IsEmpty() || m_nSize <= 0)
        return;
    if (m_arrNames[0] == path)
        return;
    int found = m_nSize - 1;
    for (int i = 0; i < m_nSize; ++i) {
        if (m_arrNames[static_cast<size_t>(i)] == path) {
            found = i;
            break;
        }
    }
    for (int i = found; i > 0; --i)
        m_arrNames[static_cast<size_t>(i)] = m_arrNames[static_cast<size_t>(i - 1)];
    m_arrNames[0] = path;
    if (m_bKeptInProfile)
        WriteList();
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nSize)
        return;
    for (int i = nIndex; i < m_nSize - 1; ++i)
        m_arrNames[static_cast<size_t>(i)] = m_arrNames[static_cast<size_t>(i + 1)];
    m_arrNames[static_cast<size_t>(m_nSize - 1)].Empty();
    if (m_bKeptInProfile)
        WriteList();
}

void CRecentFileList::ReadList()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        m_arrNames[static_cast<size_t>(i)] = app->GetProfileString(m_strSectionName, entry, "");
    }
    m_bKeptInProfile = TRUE;
}

void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        if (!m_arrNames[static_cast<size_t>(i)].IsEmpty())
            app->WriteProfileString(m_strSectionName, entry, m_arrNames[static_cast<size_t>(i)]);
        else
            app->WriteProfileString(m_strSectionName, entry, nullptr);
    }
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR, int, BOOL) const
{
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[static_cast<size_t>(nIndex)].IsEmpty())
        return FALSE;
    strName = m_arrNames[static_cast<size_t>(nIndex)];
    if (strName.GetLength() > m_nMaxDisplayLength) {
        int slash = strName.ReverseFind('/');
        CString file = slash >= 0 ? strName.Mid(slash + 1) : strName;
        strName = ".../" + file;
    }
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* pMenu = pCmdUI->m_pMenu;
    if (pMenu == nullptr)
        return;
    if (m_strOriginal.IsEmpty())
        pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    if (m_arrNames[0].IsEmpty()) {
        if (!m_strOriginal.IsEmpty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    for (int i = 0; i < m_nSize; ++i)
        pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    int inserted = 0;
    for (int i = 0; i < m_nSize; ++i) {
        CString name;
        if (!GetDisplayName(name, i, nullptr, 0))
            break;
        CString text;
        text.Format("&%d %s", (i + 1) % 10, static_cast<LPCTSTR>(name));
        pMenu->InsertMenu(pCmdUI->m_nIndex + static_cast<UINT>(inserted), MF_STRING | MF_BYPOSITION,
                          pCmdUI->m_nID + static_cast<UINT>(i), text);
        ++inserted;
    }
    pCmdUI->m_nIndex += static_cast<UINT>(inserted) - 1;
    pCmdUI->m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
    pCmdUI->m_bEnableChanged = TRUE;
}
