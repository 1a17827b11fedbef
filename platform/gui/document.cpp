/*
 * Keeps a document's name, modified mark and list of views, and takes it through new, open, save
 * and close. Saves pass through DoSave to OnSaveDocument, which, like OnOpenDocument, moves the
 * data through Serialize and reports failures itself, so callers see only FALSE. The view list
 * governs the lifetime: AddView and RemoveView end in OnChangedViewList, which closes the document
 * once no view is left and m_bAutoDelete is set. Closing may delete the object, so nothing of it
 * may be used after a call that can remove the last view.
 */
#include "platform/gui/document.h"

#include "platform/core/file.h"
#include "platform/core/linked_file.h"
#include "platform/gui/doc_template.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/view.h"
#include "platform/gui/win_app.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
END_MESSAGE_MAP()

CDocument::CDocument()
    : m_pDocTemplate(nullptr), m_bModified(FALSE), m_bAutoDelete(TRUE), m_bEmbedded(FALSE), m_bExtensiveChanges(FALSE)
{}

// Views may outlive the document, so their pointers are cleared directly. RemoveView would not do
// here: it leads to OnChangedViewList, which could start closing a document already being
// destroyed.
CDocument::~CDocument()
{
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos != nullptr)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    m_viewList.RemoveAll();
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle != nullptr ? lpszTitle : "";
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos != nullptr) {
        CView* pView = static_cast<CView*>(m_viewList.GetNext(pos));
        // A view without a parent frame is passed over.
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    // The path is kept whole: a name given relative to the current folder would
    // name another file, or none, once the folder changes. It is the file the kernel
    // finds there, links followed: "link/.." is one folder up from where the link leads,
    // whatever its text says, and the saves, the mark and the recent list all use it.
    m_strPathName = lpszPathName != nullptr && *lpszPathName != '\0' ? AfxResolvedPath(lpszPathName) : CString();
    // The title is the part after the last slash: "/home/u/a.txt" gives "a.txt". An empty path
    // gives an empty title.
    CString title = m_strPathName;
    int slash = title.ReverseFind('/');
    if (slash >= 0)
        title = title.Mid(slash + 1);
    SetTitle(title);
    if (bAddToMRU && AfxGetApp() != nullptr && !m_strPathName.IsEmpty())
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

// Clearing the mark also clears the extensive changes, so the second question concerns only
// changes made since the last save or load.
void CDocument::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified;
    if (!bModified)
        SetExtensiveChanges(FALSE);
}

// Adding a view twice has no effect, which keeps each view in the list once.
void CDocument::AddView(CView* pView)
{
    if (m_viewList.Find(pView) != nullptr)
        return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// The document may have deleted itself when this returns, if this was its last view.
void CDocument::RemoveView(CView* pView)
{
    POSITION pos = m_viewList.Find(pView);
    if (pos == nullptr)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
CView* CDocument::GetNextView(POSITION& rPosition) const { return static_cast<CView*>(m_viewList.GetNext(rPosition)); }

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext moves the position on before the view is called, so a view may remove itself
        // during its update. With a null sender every view is updated.
        CView* pView = static_cast<CView*>(m_viewList.GetNext(pos));
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.IsEmpty() && m_bAutoDelete)
        OnCloseDocument();
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The file is opened before the old contents go, so a file that cannot be opened leaves the
// document as it was. A failure while reading comes later and leaves it empty.
BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, 0);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE);
    try {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        // Closed inside the try block so that an exception from closing is handled like one from
        // reading.
        ar.Close();
    } catch (CException* e) {
        AfxCatchGuard caught(e);
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, 0);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, TRUE, 0);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        // Closing the archive writes out what it still buffers, and closing the file can fail too.
        // Both happen before the modified mark is cleared, so a failed save leaves the document
        // modified.
        ar.Close();
        file.Close();
    } catch (CException* e) {
        AfxCatchGuard caught(e);
        file.Abort();
        ReportSaveLoadException(lpszPathName, e, TRUE, 0);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCTSTR, CException* e, BOOL bSaving, UINT)
{
    // A nonzero result means that the exception has shown its own message; the general one below
    // is for those that have none.
    if (e != nullptr && e->ReportError() != 0)
        return;
    AfxMessageBox(bSaving ? "Failed to save document." : "Failed to open document.", MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument()
{
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE; // views going away must not delete us twice
    while (!m_viewList.IsEmpty()) {
        CView* pView = static_cast<CView*>(m_viewList.GetHead());
        // The frame is looked up while the view is still attached, since destroying the frame can
        // destroy the view. The main window is left standing, as closing a document does not end
        // the program.
        CFrameWnd* pFrame = pView->GetParentFrame();
        RemoveView(pView);
        if (pFrame != nullptr && AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd != pFrame)
            pFrame->DestroyWindow();
    }
    // The saved value decides whether the object deletes itself, so with m_bAutoDelete set the
    // document must have been created with new.
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::DeleteContents() {}

// Prefers the file name from the path, then the title, then the "untitled" resource, then the
// fixed word.
CString AfxDocumentDisplayName(const CDocument* pDoc)
{
    CString name = pDoc->GetPathName();
    if (!name.IsEmpty()) {
        int slash = name.ReverseFind('/');
        return slash >= 0 ? name.Mid(slash + 1) : name;
    }
    name = pDoc->GetTitle();
    if (name.IsEmpty() && !name.LoadString(AFX_IDS_UNTITLED))
        name = "Untitled";
    return name;
}

// TRUE means that the caller may go on: nothing had changed, the save succeeded, or the user gave
// the changes up. Cancel, a failed save and a cancelled file dialog all give FALSE. Answering No
// leaves the modified mark set.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = AfxDocumentDisplayName(this);
    // Stays IDYES when the document saves without asking.
    int answer = IDYES;
    if (!ShouldSaveWithoutAsking()) {
        CString prompt;
        prompt.Format("Save changes to %s?", static_cast<LPCTSTR>(name));
        answer = AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE);
    }
    if (answer == IDCANCEL)
        return FALSE;
    if (answer == IDYES)
        return DoFileSave();
    // No: a document with extensive changes asks once more.
    if (HasExtensiveChanges()) {
        CString prompt;
        prompt.Format("You appear to have made extensive changes. In case you just clicked 'No' by mistake, please "
                      "confirm your selection.\n\nDo you want to save the changes to %s?",
                      static_cast<LPCTSTR>(name));
        int second = AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE);
        if (second == IDCANCEL)
            return FALSE;
        if (second == IDYES)
            return DoFileSave();
    }
    return TRUE;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }
void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    // A copy is needed: DoFileSave passes the text of m_strPathName itself, and SetPathName
    // assigns to that member.
    CString newName = lpszPathName != nullptr ? lpszPathName : "";
    if (newName.IsEmpty()) {
        CDocTemplate* pTemplate = GetDocTemplate();
        // The current path is what the dialog suggests. The application asks if there is one,
        // otherwise the template; with neither, nothing is saved.
        newName = m_strPathName;
        CWinApp* pApp = AfxGetApp();
        const BOOL bChosen = pApp != nullptr
                                 ? pApp->DoPromptFileName(newName, AFX_IDS_SAVEFILE,
                                                          OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, pTemplate)
                                 : pTemplate != nullptr && pTemplate->DoPromptFileName(newName, FALSE);
        if (!bChosen)
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    // With bReplace FALSE the file is written as a copy and the document keeps its old name and
    // title.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave() { return DoSave(m_strPathName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strPathName)); }

void CDocument::OnFileSave() { DoFileSave(); }
void CDocument::OnFileSaveAs() { DoSave(nullptr); }

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    // Must stay the last statement, since the document may be deleted here.
    OnCloseDocument();
}
