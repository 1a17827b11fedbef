// CRecentFileList: the most-recently-used file list of the File menu, kept
// in the profile ("Recent File List", "File1" ...). A list read from the
// profile is changed there at once, not only when the program ends: after a
// crash the next start still finds the database last used. Each change is
// made to the list as the profile holds it then, in one step (another copy
// of the program may have changed it since it was read), and the list held
// becomes that one; so two copies running keep each other's entries. Nothing
// is written when the program ends. A list never read from the profile is
// changed where it is held only.
#pragma once

#include "platform/core/core.h"

#include <functional>

class CCmdUI;

class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen = 40);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    CString& operator[](int nIndex) { return m_arrNames[static_cast<size_t>(nIndex)]; }
    virtual void Add(LPCTSTR lpszPathName);
    virtual void Remove(int nIndex);
    virtual void ReadList();
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;

    int m_nSize;
    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nMaxDisplayLength;
    std::vector<CString> m_arrNames;
    CString m_strOriginal;         // the menu text of the first item when the list is empty
    BOOL m_bKeptInProfile = FALSE; // read from the profile: changes are written there at once

private:
    // Applies `change` to the names without gaps or repeats, as the profile holds
    // them now when the list is kept there; the list held becomes the result.
    void Change(const std::function<void(std::vector<CString>& names)>& change);
};
