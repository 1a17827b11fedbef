/*
 * Keeps a database in memory as registers and document-level collections, and writes it to and
 * reads it from one block of the file. Storing and reading take the collections first, then the
 * registers, the flags and the named values, so the two sides must change together. A file can be
 * read into a second document of the same class, whose contents are then exchanged with this
 * one's; that needs the same registers and collections in both. Record changes are bracketed by
 * batches, and the views are repainted when a batch ends.
 */
#include "document/reg_doc.h"

#include "document/collection_kinds.h"
#include "document/document_errors.h"
#include "document/document_hooks.h"
#include "document/document_program.h"
#include "document/reg_config_object_map_mgr.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "foundation/prompt_exception.h"
#include "foundation/term_expansion.h"
#include "platform/gui/view.h"
#include "storage/reg.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

#include <algorithm>
#include <memory>
#include <utility>

IMPLEMENT_DYNAMIC(CRegDoc, CDocument)

namespace {

// The list is built on the first call, so it exists before the first document adds itself,
// whenever that document is made.
std::vector<CRegDoc*>& DocumentList()
{
    static std::vector<CRegDoc*> documents;
    return documents;
}

// An import source is read once, front to back: a small cache is enough.
constexpr int kRecordCacheInImportSource = 100;
constexpr int kRecordCacheTrimInImportSource = 50;

} // namespace

CRegDoc::CRegDoc()
    : m_nImpliedCollectionCount(4), m_pPrinterConfigs(nullptr), m_pTextStyles(nullptr), m_dwFileSize(0),
      m_nRecordCount(0), m_dwFlags(0), m_bImportSourceMode(FALSE), m_bRebuildNeeded(FALSE),
      m_bIndexRebuildRequested(FALSE), m_bAutomaticCheckRequested(FALSE),
      m_pDocSettings(std::make_unique<CRegDocSettings>()), m_nLastIdleSecond(0)
{
    // The list holds plain pointers and owns nothing; the destructor takes the document out again.
    DocumentList().push_back(this);
    m_nVerifyRegister = 1;
    // The order of the AddCollection calls is the order in the file: StoreBlock and
    // ReadCollections go by index, so printer configurations stay at 0 and text styles at 1.
    m_pPrinterConfigs = CCollectionKinds::CreateDocCollection(DOC_COLLECTION_PRINTER_CONFIGS);
    AddCollection(m_pPrinterConfigs);
    m_pTextStyles = CCollectionKinds::CreateDocCollection(DOC_COLLECTION_TEXT_STYLES);
    AddCollection(m_pTextStyles);
}

CRegDoc::~CRegDoc()
{
    auto& documents = DocumentList();
    documents.erase(std::remove(documents.begin(), documents.end(), this), documents.end());
}

const std::vector<CRegDoc*>& CRegDoc::GetDocuments() { return DocumentList(); }

// ---- registers

int CRegDoc::AddReg(CReg* pRegister)
{
    for (int i = 0; i < REG_COLLECTION_COUNT; ++i) {
        // The register is appended only at the end, so GetRegCount still gives the position it is
        // about to take: with two registers present, the collections of the third are made for
        // position 2.
        CRegConfigObjectMapMgr* pCollection =
            CCollectionKinds::CreateRegCollection(static_cast<ERegCollection>(i), GetRegCount());
        pCollection->SetRegister(pRegister);
        pRegister->AddCollection(pCollection);
    }
    return CRegDocBase::AddReg(pRegister);
}

CReg* CRegDoc::GetReg(int i) const
{
    // Checked before the conversion to size_t, which would turn a negative position into a huge
    // one.
    if (i < 0 || i >= GetRegCount())
        AfxThrowInvalidArgException();
    return m_registers[size_t(i)];
}

int CRegDoc::CountRecords() const
{
    int nCount = 0;
    for (CReg* pReg : m_registers)
        nCount += pReg->GetAllocationMap().GetCount();
    return nCount;
}

// ---- transactions

void CRegDoc::BeginTransaction(int nKind)
{
    CRegDocBatchUpdate batch(this);
    BeginChange(nKind);
}

BOOL CRegDoc::EndTransaction(BOOL bCommit, CProgressWnd* pProgress)
{
    // The result is worked out before the batch object is destroyed, so the whole of EndChange
    // falls inside the batch.
    CRegDocBatchUpdate batch(this);
    return EndChange(bCommit, pProgress);
}

// ---- flags and views

void CRegDoc::SetModifiedFlag(BOOL bModified) { CDocument::SetModifiedFlag(bModified); }

BOOL CRegDoc::IsModified() { return CDocument::IsModified(); }

void CRegDoc::RepaintViews()
{
    POSITION pos = GetFirstViewPosition();
    // The windows inside a view paint again as well: a form laid out after a batch of
    // changes waits for its own paint.
    while (pos != nullptr)
        GetNextView(pos)->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CRegDoc::OnBatchEnded() { RepaintViews(); }

// Repaints all views of the document, not the active one alone.
void CRegDoc::RepaintActiveView() { RepaintViews(); }

void CRegDoc::ShowPagingFailure(const CString& strText)
{
    // The text goes in through "%s", so that a percent sign in it is not taken for a format code.
    ShowWarningWithCaption(nullptr, nullptr, "%s", LPCTSTR(strText));
}

void CRegDoc::UpdateAllViewsAndRecordHistory(LPARAM lHint)
{
    // A view that changes its selection while it is updated records nothing itself.
    m_history.Suppress();
    UpdateAllViews(nullptr, lHint);
    m_history.Unsuppress();
    // Must follow Unsuppress: while the history is suppressed, RecordCurrentInHistory passes on no
    // place.
    RecordCurrentInHistory();
}

void CRegDoc::RecordCurrentInHistory()
{
    CRegDocHistoryElt place;
    // While the history is suppressed the view is not asked at all, and RecordPlace gets null, as
    // it does when no record view is shown.
    const BOOL bShown = !m_history.IsSuppressed() && GetActivePlace(place);
    m_history.RecordPlace(bShown ? &place : nullptr, [this](int nRegister, DWORD nRecord) {
        // The base class's GetReg is called on purpose: its answer is tested for null here,
        // whereas this class's own GetReg throws for a position out of range.
        const CReg* pReg = CRegDocBase::GetReg(nRegister);
        return pReg != nullptr && pReg->IsAllocated(nRecord);
    });
}

// ---- collections

void CRegDoc::AddCollection(CRegDocConfigObjectMapMgr* pCollection)
{
    pCollection->SetDocument(this);
    m_collections.Add(pCollection);
}

CRegDocConfigObjectMapMgr* CRegDoc::GetCollection(int i) const
{
    // The cast is unchecked and relies on the array holding only what AddCollection put there.
    return static_cast<CRegDocConfigObjectMapMgr*>(m_collections[i]);
}

// ---- contents

void CRegDoc::DeleteContents()
{
    DeleteRegDocContents();
    CDocument::DeleteContents();
}

void CRegDoc::DeleteRegDocContents()
{
    // Registers and collections are emptied but stay in their lists, so the layout that
    // HasLayoutOf compares survives, and a file can be read into the document straight afterwards.
    for (CReg* pReg : m_registers)
        pReg->Clear();
    m_nStoredChanges = 0;
    m_nDeleteNesting = 0;
    m_dwFileSize = 0;
    m_nRecordCount = 0;
    m_nLastIdleSecond = 0;
    m_dwFlags = 0;
    m_namedValues.RemoveAll();
    m_bRebuildNeeded = FALSE;
    m_bIndexRebuildRequested = FALSE;
    m_bAutomaticCheckRequested = FALSE;
    m_history.ResetHistory();
    for (INT_PTR i = 0; i < m_collections.GetSize(); ++i)
        GetCollection(int(i))->RemoveAll();
}

BOOL CRegDoc::HasLayoutOf(const CRegDoc& other) const
{
    // The counts come first because the loop below uses this document's positions on the other's
    // registers. Document collections are compared by their number only, not by their kind.
    if (other.GetRegCount() != GetRegCount() || other.m_collections.GetSize() != m_collections.GetSize())
        return FALSE;
    for (size_t i = 0; i < m_registers.size(); ++i) {
        const CReg& mine = *m_registers[i];
        const CReg& theirs = *other.m_registers[i];
        if (mine.GetConfig() != theirs.GetConfig() || mine.GetCollectionCount() != theirs.GetCollectionCount())
            return FALSE;
    }
    return TRUE;
}

std::unique_ptr<CRegDoc> CRegDoc::CreateReadTarget() const
{
    CObject* pObject = GetRuntimeClass()->CreateObject();
    std::unique_ptr<CRegDoc> pDoc(dynamic_cast<CRegDoc*>(pObject));
    // A null object also casts to null, and deleting null does nothing, so this branch serves both
    // a class that cannot be created by name and an object that is no CRegDoc.
    if (pDoc == nullptr) {
        delete pObject;
        return nullptr;
    }
    // A class that sets up more than the class it names (a test's document) reads in
    // place.
    if (!HasLayoutOf(*pDoc))
        return nullptr;
    return pDoc;
}

void CRegDoc::SwapContents(CRegDoc& other)
{
    if (&other == this)
        return;
    // Tested before the first exchange, so that a mismatch throws with both documents still whole.
    if (!HasLayoutOf(other))
        AfxThrowInvalidArgException();
    for (size_t i = 0; i < m_registers.size(); ++i)
        m_registers[i]->SwapContents(*other.m_registers[i]);
    for (INT_PTR i = 0; i < m_collections.GetSize(); ++i)
        GetCollection(int(i))->SwapContents(*other.GetCollection(int(i)));
    std::swap(m_dwFileSize, other.m_dwFileSize);
    std::swap(m_nRecordCount, other.m_nRecordCount);
    std::swap(m_dwFlags, other.m_dwFlags);
    m_namedValues.Swap(other.m_namedValues);
    std::swap(m_bRebuildNeeded, other.m_bRebuildNeeded);
    std::swap(m_bIndexRebuildRequested, other.m_bIndexRebuildRequested);
    std::swap(m_bAutomaticCheckRequested, other.m_bAutomaticCheckRequested);
    std::swap(m_nVerifyRegister, other.m_nVerifyRegister);
}

void CRegDoc::SetImportSourceMode(BOOL bImportSource)
{
    m_bImportSourceMode = bImportSource;
    // Turning the mode off clears only the flag; cache limits set earlier stay. Turning it on
    // reaches the registers present at the call, so they must have been added before.
    if (!bImportSource)
        return;
    for (CReg* pReg : m_registers)
        pReg->SetCacheLimits(kRecordCacheInImportSource, kRecordCacheTrimInImportSource);
}

void CRegDoc::RequestIndexRebuild()
{
    m_bIndexRebuildRequested = TRUE;
    m_bRebuildNeeded = TRUE;
}

void CRegDoc::RequestAutomaticCheck()
{
    m_bAutomaticCheckRequested = TRUE;
    m_bRebuildNeeded = TRUE;
}

void CRegDoc::NotifyLoaded()
{
    for (INT_PTR i = 0; i < m_collections.GetSize(); ++i)
        GetCollection(int(i))->AddBuiltInObjects(this);
    // The document's collections are complete before the first register is touched. The registers
    // then go one at a time: register 0 has finished loading before the collections of register 1
    // get their built-in objects.
    for (CReg* pReg : m_registers) {
        for (int i = 0; i < pReg->GetCollectionCount(); ++i) {
            auto* pCollection = static_cast<CConfigObjectMapMgr*>(pReg->GetCollection(i));
            pCollection->AddBuiltInObjects(pReg);
        }
        pReg->FinishLoading();
    }
}

// ---- the register-document block

void CRegDoc::Serialize(CArchive& ar)
{
    // ReadWholeFile reads and asks nothing in the middle of a read; a second reader
    // would be a path no user takes.
    if (!ar.IsStoring())
        AfxThrowNotSupportedException();
    StoreBlock(ar);
    NoteFileDone(ar);
}

void CRegDoc::ReadDatabase(CArchive& ar, CDatabaseReadFindings& findings) { ReadRegDocBlock(ar, findings); }

void CRegDoc::ReadRegDocBlock(CArchive& ar, CDatabaseReadFindings& findings)
{
    ReadBlock(ar, findings);
    NoteFileDone(ar);
}

BOOL CRegDoc::AnswerReadFindings(const CDatabaseReadFindings& findings, EReadPurpose nPurpose)
{
    // Of all the findings only the old register-document block is dealt with here; without it the
    // answer is TRUE and nothing is asked.
    if (!findings.bOldRegisterBlock)
        return TRUE;
    if (AskYesNoDefaultNo(nullptr, 0,
                          "%s was written by an old version of the software, for which indexes will need to be "
                          "rebuilt.\n\nThis may take many minutes.\n\nDo you want to continue?",
                          LPCTSTR(findings.strFileName)))
        return TRUE;
    // Testing a file never ends the program: the database open may hold unsaved work.
    if (nPurpose == READ_TO_TEST)
        return FALSE;
    GetDocumentProgram().EndProgramAtOnce(0);
    // Still here (a test's program): what was read goes, as after a refused file.
    DeleteContents();
    return FALSE;
}

void CRegDoc::StoreBlock(CArchive& ar)
{
    ar << BLOCK_MAGIC << BLOCK_VERSION;
    const BOOL bOmitCollections = (m_dwFlags & FLAG_OMIT_COLLECTIONS) != 0;
    // The flags are stored only after the registers, too late for a reader that has to know now
    // whether collections follow, so this byte tells it in advance.
    ar << BYTE(bOmitCollections ? 0 : 1);
    if (!bOmitCollections) {
        ar << WORD(m_collections.GetSize());
        for (INT_PTR i = 0; i < m_collections.GetSize(); ++i)
            GetCollection(int(i))->Serialize(ar);
    }
    for (CReg* pReg : m_registers) {
        // Set anew at each save and before the register is stored, so that the register's own
        // collections follow the same choice as the document's.
        pReg->m_bOmitCollections = bOmitCollections;
        pReg->Serialize(ar);
    }
    ar << m_dwFlags;
    SerializeStringMap(m_namedValues, ar);
}

void CRegDoc::ReadBlock(CArchive& ar, CDatabaseReadFindings& findings)
{
    m_nVerifyRegister = -1;
    WORD nVersion = 0;
    WORD nMagic = 0;
    ar >> nMagic;
    if (nMagic != BLOCK_MAGIC)
        ThrowPromptException(IDS_REGISTERS_DOCUMENT_EXPECTED, 1);
    ar >> nVersion;
    // Versions up to 6 are accepted, and the tests below pass over what an older one lacks. A
    // version 2 block, for example, has a collection count but no byte before it, and neither
    // flags nor named values; those keep what the document held, which is nothing once it has been
    // cleared.
    if (nVersion > BLOCK_VERSION)
        ThrowPromptException(IDS_UNSUPPORTED_REGISTERS_DOCUMENT, 2);
    ReadCollections(ar, nVersion);
    for (CReg* pReg : m_registers)
        pReg->Serialize(ar);
    if (nVersion >= 3)
        ar >> m_dwFlags;
    if (nVersion >= 4)
        SerializeStringMap(m_namedValues, ar);
    if (nVersion < 2) {
        // The user is asked once the read is over; an open that is declined goes no
        // further, so the rebuild can be asked for now.
        findings.bOldRegisterBlock = TRUE;
        findings.strFileName = ar.GetArchiveName();
        RequestIndexRebuild();
    }
    // Runs last, so that an override finds the registers, flags and any rebuild request in place.
    // The file size and record count are not yet those of this read: NoteFileDone sets them
    // afterwards.
    OnAfterChange();
}

void CRegDoc::ReadCollections(CArchive& ar, WORD nVersion)
{
    BOOL bCollectionsFollow = TRUE;
    if (nVersion >= 6) {
        BYTE nFollow = 0;
        ar >> nFollow;
        bCollectionsFollow = nFollow != 0;
    }
    if (!bCollectionsFollow)
        return;
    // Version 0 stores no count. With the 4 set by the constructor and only the two collections
    // made there, indexes 0 and 1 are read into the document and 2 and 3 into a surplus one. When
    // a file holds fewer than the document keeps, the rest are left untouched.
    int nCount = m_nImpliedCollectionCount;
    if (nVersion >= 1) {
        WORD nStored = 0;
        ar >> nStored;
        nCount = nStored;
    }
    for (int i = 0; i < nCount; ++i) {
        if (i < m_collections.GetSize()) {
            GetCollection(i)->Serialize(ar);
            continue;
        }
        // Collections this document does not keep are read and dropped.
        CConfigObjectMapMgr surplus;
        // Reading the collection is what moves the archive past it; without this the first
        // register would be read from the wrong place.
        surplus.Serialize(ar);
    }
}

void CRegDoc::NoteFileDone(CArchive& ar)
{
    // The archive buffers, so the file's position is right only after the flush: bytes stored may
    // still be waiting, and a load may have read ahead. An archive without a file gives size 0.
    ar.Flush();
    m_dwFileSize = ar.GetFile() != nullptr ? DWORD(ar.GetFile()->GetPosition()) : 0;
    m_nRecordCount = CountRecords();
}

// ---- reports

CString CRegDoc::GetFileErrorCaption() const { return CString(); }

CString CRegDoc::GetSpecialFieldText(LPCTSTR pszName, const CStringArray& params, int nMode) const
{
    if (pszName == nullptr || *pszName == '\0')
        return CString();
    return GetDocumentFormsLayer().ExpandSpecialFieldCode(pszName, params, nMode);
}

void CRegDoc::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    // A prompt exception brings its own message, so bSaving and nIDPDefault count only for other
    // causes, which the class library reports.
    auto* pPrompt = dynamic_cast<CPromptException*>(e);
    if (pPrompt == nullptr) {
        CDocument::ReportSaveLoadException(lpszPathName, e, bSaving, nIDPDefault);
        return;
    }
    // The box leaves out the number of the check that failed: it tells the user nothing.
    const CPromptException shown(pPrompt->m_nMessageId, -1);
    CString strText;
    shown.GetMessageText(strText, lpszPathName);
    // An exception whose message comes out empty shows no box.
    if (!strText.IsEmpty())
        ShowWarningWithCaption(nullptr, GetFileErrorCaption(), "%s", LPCTSTR(strText));
}
