// OLE-style drag and drop of text, files and the program's own formats over
// Qt's drag and drop: data sources, data objects and drop targets.
#pragma once

#include "platform/gui/clipboard.h"
#include "platform/gui/cmd_target.h"

#include <functional>
#include <map>
#include <vector>

class CWnd;

typedef DWORD DROPEFFECT;
#ifndef DROPEFFECT_NONE
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#endif
#define DROPEFFECT_SCROLL 0x80000000u
typedef UINT CLIPFORMAT;

BOOL AfxOleInit();

// Data offered by a drag or taken from the clipboard.
class COleDataObject {
public:
    COleDataObject();
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    BOOL AttachClipboard();
    void Release();
    BOOL IsDataAvailable(CLIPFORMAT cfFormat) const;
    // A new block with the data (the caller frees it), or nullptr.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat) const;
    // Files of CF_HDROP data: those whose paths the program can carry whole.
    std::vector<CString> GetFileNames() const;

    // The formats and their bytes (the platform fills them).
    std::map<CLIPFORMAT, std::vector<BYTE>> m_formats;
    std::vector<CString> m_files;
};

// Data given to a drag or to the clipboard.
class COleDataSource : public CCmdTarget {
public:
    COleDataSource() = default;
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
    void CacheText(LPCTSTR lpszText);
    void CacheFiles(const std::vector<CString>& files);
    void Empty();
    // Runs the drag and answers the effect of the drop (DROPEFFECT_NONE when
    // it was cancelled).
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT lpRectStartDrag = nullptr, void* pDropSource = nullptr);
    // Hands the data to the clipboard (the object is deleted, as the
    // clipboard owns it).
    void SetClipboard();
    void CopyTo(COleDataObject& object) const;

    std::map<CLIPFORMAT, std::vector<BYTE>> m_formats;
    std::vector<CString> m_files;
};

class COleDropTarget : public CCmdTarget {
public:
    COleDropTarget();
    ~COleDropTarget() override;
    BOOL Register(CWnd* pWnd);
    virtual void Revoke();
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // -1 lets OnDrop decide.
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                CPoint point);
    virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

    HWND m_hWnd;
    void* m_pFilter; // the platform's hold on its event filter
};

// Tests: how a drag started with DoDragDrop ends, without a user (the hook
// answers the effect; by default a drag in a headless run is cancelled), and
// a drop of data on a window as the user would make it.
void AfxSetDragDropHook(std::function<DROPEFFECT(COleDataSource& source, DROPEFFECT allowed)> hook);
DROPEFFECT AfxSimulateDrop(CWnd* pTarget, const COleDataSource& data, CPoint point, DWORD dwKeyState);
