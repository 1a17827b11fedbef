/*
 * Opens, reuses and closes documents for one resource id, and reads the command line that says
 * what to open. The base class reaches its documents only through GetFirstDocPosition and
 * GetNextDoc, so saving, closing and idle work follow whatever a derived template holds; the
 * single-document template holds at most one. OpenDocumentFile takes or creates the document,
 * finds or loads its frame, fills the document, then runs the frame's initial update. Template and
 * document point at each other, and AddDocument and RemoveDocument keep both ends in step.
 */
#include "platform/gui/doc_template.h"

#include "platform/core/file_system.h"
#include "platform/gui/document.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/view.h"
#include "platform/gui/win_app.h"

#include <filesystem>
#include <string>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    // Loads only while the string is empty, so later calls keep what is there, including a string
    // set by hand.
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings.LoadString(m_nIDResource);
}

// Steps over `index` line breaks and takes the text up to the next one. With "Main\nDoc\n\nText
// (*.txt)\n.txt", filterName (3) gives "Text (*.txt)", while fileNewName (2) is an empty part and
// returns FALSE, just as an index past the last part does. rString is empty whenever the result is
// FALSE.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    // The document string: up to seven parts separated by "\n".
    rString.Empty();
    CString s = m_strDocStrings;
    for (int i = 0; i < static_cast<int>(index); ++i) {
        int nl = s.Find('\n');
        if (nl < 0)
            return FALSE;
        s = s.Mid(nl + 1);
    }
    int nl = s.Find('\n');
    rString = nl >= 0 ? s.Left(nl) : s;
    return !rString.IsEmpty();
}

// Sets only the document's pointer back to its template; a derived template records the document
// itself and must still call this.
void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

// AddDocument is virtual, so a derived template already knows the document before any frame
// exists. The result is null without a document class, or when the class creates something other
// than a CDocument.
CDocument* CDocTemplate::CreateNewDocument()
{
    if (m_pDocClass == nullptr)
        return nullptr;
    auto* pDoc = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
    if (pDoc != nullptr)
        AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // The context carries the document, the view class and this template through LoadFrame to the
    // code that creates the view. It lives on the stack, so it is valid only during that call.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    auto* pFrame = dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (pFrame == nullptr)
        return nullptr;
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document that refuses. Documents asked before it may have been saved by then,
// and that is not undone.
BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr)
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    return TRUE;
}

// Empties the documents without asking about changes and without deleting them; SaveAllModified is
// the step that asks.
void CDocTemplate::CloseAllDocuments(BOOL)
{
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr) {
        CDocument* pDoc = GetNextDoc(pos);
        pDoc->DeleteContents();
        // The windows live on until the loops running see the quit; their views let go
        // of what was just freed before anything repaints them.
        pDoc->UpdateAllViews(nullptr);
    }
}

void CDocTemplate::OnIdle()
{
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr)
        GetNextDoc(pos)->OnIdle();
}

// Changes fileName only when the user confirms. A filter name "Text (*.txt)" with extension ".txt"
// gives the filter "Text (*.txt)|*.txt|All Files (*.*)|*.*||" and the default extension "txt"; if
// either part is missing, only the "All Files" entry remains.
BOOL CDocTemplate::DoPromptFileName(CString& fileName, BOOL bOpenFileDialog, LPCTSTR pszTitle)
{
    CString filterName, filterExt;
    GetDocString(filterName, CDocTemplate::filterName);
    GetDocString(filterExt, CDocTemplate::filterExt);
    CString filter;
    if (!filterName.IsEmpty() && !filterExt.IsEmpty())
        filter = filterName + "|*" + filterExt + "|";
    filter += "All Files (*.*)|*.*||";
    CString ext = filterExt.Left(1) == "." ? filterExt.Mid(1) : filterExt;
    // A folder given for the name is where the dialog starts, with no name chosen yet.
    const DWORD attributes = fileName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributes(fileName);
    const BOOL bFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const CString folder = bFolder ? fileName : CString();
    CFileDialog dlg(bOpenFileDialog, ext.IsEmpty() ? nullptr : static_cast<LPCTSTR>(ext), bFolder ? "" : fileName,
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, AfxGetMainWnd());
    // The dialog structure holds a pointer to the text, so `folder` has to live until DoModal
    // returns.
    if (bFolder)
        dlg.m_ofn.lpstrInitialDir = folder;
    if (pszTitle != nullptr && *pszTitle != '\0')
        dlg.m_ofn.lpstrTitle = pszTitle;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

// ---------------------------------------------------------------- single document
CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pOnlyDoc(nullptr)
{}

// The document may outlive the template. Clearing its pointer keeps its destructor from calling
// RemoveDocument on a template that is gone.
CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc != nullptr) {
        m_pOnlyDoc->m_pDocTemplate = nullptr;
        m_pOnlyDoc = nullptr;
    }
}

// The position is a mere non-null mark, 1, saying that there is a document. GetNextDoc never reads
// it and sets it to null, so a loop over the documents runs at most once.
POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    return m_pOnlyDoc != nullptr ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(1)) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    rPos = nullptr;
    return m_pOnlyDoc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

// Forgets the document only if it is the one held, so removing another leaves m_pOnlyDoc in place.
void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

// Tries the template's docName part, then the "untitled" string resource, then the fixed English
// word.
void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty()) {
        if (!title.LoadString(AFX_IDS_UNTITLED))
            title = "Untitled";
    }
    pDocument->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = m_pOnlyDoc;
    CFrameWnd* pFrame = nullptr;
    BOOL bCreated = FALSE;
    if (pDocument != nullptr) {
        // The one document is reused: ask before its changes go.
        if (!pDocument->SaveModified())
            return nullptr;
        // The frame is found through the first view. A document left without views gets a new
        // frame below, although the document itself is reused.
        POSITION pos = pDocument->GetFirstViewPosition();
        if (pos != nullptr)
            pFrame = pDocument->GetNextView(pos)->GetParentFrame();
    } else {
        pDocument = CreateNewDocument();
        bCreated = TRUE;
        if (pDocument == nullptr)
            return nullptr;
    }
    if (pFrame == nullptr) {
        // A frame that fails halfway may take its view with it, and losing the last view would
        // make OnChangedViewList delete the document. With the flag off, pDocument stays valid for
        // the lines below, which delete it once.
        BOOL bAutoDelete = pDocument->m_bAutoDelete;
        pDocument->m_bAutoDelete = FALSE;
        pFrame = CreateNewFrame(pDocument, nullptr);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (pFrame == nullptr) {
            // Only a document created by this call is deleted; its destructor also takes it off
            // the template.
            if (bCreated)
                delete pDocument;
            return nullptr;
        }
    }
    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            // Only the frame is destroyed here. m_bAutoDelete is back to its old value, so a new
            // document goes when RemoveView takes its last view; a reused document keeps its
            // frame.
            if (bCreated)
                pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            if (bCreated)
                pFrame->DestroyWindow();
            return nullptr;
        }
        // Named only after a successful load, so a file that fails to open reaches neither the
        // title nor the recent list.
        pDocument->SetPathName(lpszPathName);
    }
    // The first frame becomes the main window before its initial update, so code run by that
    // update can already find it.
    CWinApp* app = AfxGetApp();
    if (bCreated && app != nullptr && app->m_pMainWnd == nullptr)
        app->m_pMainWnd = pFrame;
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// ---------------------------------------------------------------- command line
CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew)
{}

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL)
{
    // Switches come without their leading mark and are compared regardless of case; unknown ones
    // are ignored.
    if (bFlag) {
        CString p = pszParam;
        if (p.CompareNoCase("Embedding") == 0) {
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
        } else if (p.CompareNoCase("Automation") == 0) {
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
        } else if (p.CompareNoCase("p") == 0) {
            m_nShellCommand = FilePrint;
        } else if (p.CompareNoCase("dde") == 0) {
            m_nShellCommand = FileDDE;
        } else if (p.CompareNoCase("Register") == 0 || p.CompareNoCase("Regserver") == 0) {
            m_nShellCommand = AppRegister;
        } else if (p.CompareNoCase("Unregister") == 0 || p.CompareNoCase("Unregserver") == 0) {
            m_nShellCommand = AppUnregister;
        }
        return;
    }
    // The first file name wins and later ones are dropped. It turns only FileNew into FileOpen, so
    // "p" with a file stays FilePrint in either order.
    if (m_strFileName.IsEmpty()) {
        m_strFileName = pszParam;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    }
}

// Lets ParseParam, which may be overridden, decide what the parameter means, and learns whether it
// was taken as the file by comparing m_strFileName before and after.
void CCommandLineInfo::ParseNativeParam(const char* pszNative, BOOL bFlag, BOOL bLast)
{
    const std::string native = pszNative != nullptr ? pszNative : "";
    const CNativePathText param = AfxPathFromNative(native);
    const CString before = m_strFileName;
    const BOOL bNamedBefore = !m_unkeptFileName.IsWhole();
    ParseParam(param.text, bFlag, bLast);
    if (m_strFileName == before)
        return;
    // The file is opened by its whole path: a name relative to the current folder by the
    // folder's name too.
    std::error_code error;
    // An absolute path, or a current folder that cannot be read, leaves `folder` empty and the
    // parameter is judged alone. Otherwise "a.txt" is refused when its folder's name cannot be
    // kept, even though "a.txt" itself can.
    const std::filesystem::path folder =
        std::filesystem::path(native).is_relative() ? std::filesystem::current_path(error) : std::filesystem::path();
    const CNativePathText path = folder.empty() ? param : AfxPathFromNative((folder / native).string());
    // What was taken is no name of the file meant, or comes after the file that was named.
    if (!path.IsWhole() || bNamedBefore) {
        // Puts the old name back but leaves m_nShellCommand as ParseParam set it. The first
        // refused name stays in m_unkeptFileName; later ones do not replace it.
        m_strFileName = before;
        if (!bNamedBefore)
            m_unkeptFileName = path;
    }
}
