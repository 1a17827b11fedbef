#include "platform/gui/recent_file_list.h"

#include "platform/core/profile.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/menu.h"
#include "platform/gui/win_app.h"

#include <algorithm>

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen)
    : m_nSize(nSize), m_nStart(nStart), m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat),
      m_nMaxDisplayLength(nMaxDispLen), m_arrNames(static_cast<size_t>(nSize))
{}

void CRecentFileList::Add(LPCTSTR lpszPathName)
{
    const CString path = lpszPathName != nullptr ? lpszPathName : "";
    if (path.IsEmpty() || m_nSize <= 0)
        return;
    Change([&path](std::vector<CString>& names) {
        std::erase(names, path);
        names.insert(names.begin(), path);
    });
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nSize)
        return;
    // The entry the user saw at that place, wherever another copy has moved it since.
    const CString path = m_arrNames[static_cast<size_t>(nIndex)];
    if (path.IsEmpty())
        return;
    Change([&path](std::vector<CString>& names) { std::erase(names, path); });
}

void CRecentFileList::Change(const std::function<void(std::vector<CString>& names)>& change)
{
    const size_t size = static_cast<size_t>(m_nSize);
    auto apply = [&](std::vector<CString>& names) {
        std::vector<CString> tidy;
        for (const CString& name : names)
            if (!name.IsEmpty() && std::find(tidy.begin(), tidy.end(), name) == tidy.end())
                tidy.push_back(name);
        change(tidy);
        tidy.resize(size);
        names = tidy;
        m_arrNames = tidy;
    };
    if (m_bKeptInProfile) {
        std::vector<CString> entries;
        for (size_t i = 0; i < size; ++i) {
            CString entry;
            entry.Format(m_strEntryFormat, static_cast<int>(i) + 1);
            entries.push_back(entry);
        }
        bool applied = false;
        AfxProfileChangeStrings(m_strSectionName, entries, [&](std::vector<CString>& names) {
            apply(names);
            applied = true;
        });
        if (applied)
            return;
    }
    std::vector<CString> held = m_arrNames; // not in the profile, or the profile out of reach
    apply(held);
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
        // The name as it is: an "&" in it is shown, not taken for the item's letter.
        name.Replace("&", "&&");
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
