/*
 * Builds the in-memory database that storage tests run on, and checks its state afterwards. The
 * constructor configures the note type, registers both registers with the document and generates
 * animals; indexes and back references are added by separate calls. The document creates its
 * paging file on first demand and hands it the failure counts, so a chosen read or write throws.
 * The checking functions walk a register's allocation map, work out what an index or the back
 * references should hold, and report the first mismatch as an assertion failure.
 */
#include "tests/storage/change_test_support.h"

#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/ref_field_compare_data.h"
#include "fields/text_field_compare_data.h"
#include "storage/reg_index.h"

#include <map>

IMPLEMENT_DYNCREATE(CTestNote, CEnt)

CEnt* CTestNote::Clone() const
{
    // The copy gets its configuration before its values are reset and then filled from this note.
    // The caller owns the new object.
    CTestNote* pCopy = new CTestNote;
    pCopy->SetConfig(GetConfig());
    pCopy->ResetValues();
    pCopy->CopyFrom(*this);
    return pCopy;
}

void CFaultyFile::Write(const void* pBuffer, UINT nCount)
{
    // The count includes the failing call and is tested for equality, so with 2 the first write
    // passes, the second throws before anything reaches the file, and the third passes again.
    if (++m_nWrites == m_nFailWriteAt)
        AfxThrowFileException(CFileException::diskFull, 28, GetFilePath());
    CFile::Write(pBuffer, nCount);
}

UINT CFaultyFile::Read(void* pBuffer, UINT nCount)
{
    if (++m_nReads == m_nFailReadAt)
        AfxThrowFileException(CFileException::hardIO, 5, GetFilePath());
    return CFile::Read(pBuffer, nCount);
}

CFile* CTestDoc::GetPagingFile()
{
    // Tested on every call and ahead of the other choices, so setting the flag later also
    // withholds a file that already exists.
    if (m_bRefuseFile)
        return nullptr;
    if (m_bOwnPagingFile)
        return CRegDocBase::GetPagingFile();
    if (m_pPagingFile == nullptr) {
        m_pPagingName = std::make_unique<CTempFile>();
        m_pPagingName->MakeTempFileName();
        auto pFile = std::make_unique<CFaultyFile>();
        // On failure the local pointer deletes the file object and m_pPagingFile stays null, so
        // the next call tries again under a new temporary name.
        if (!pFile->Open(m_pPagingName->GetName(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary))
            return nullptr;
        // Copied once, at creation: changing the document's counts afterwards does not reach this
        // file, but GetFaultyFile() does.
        pFile->m_nFailWriteAt = m_nFailWriteAt;
        pFile->m_nFailReadAt = m_nFailReadAt;
        // A non-owning pointer, taken before the move empties pFile; it is valid only while
        // m_pPagingFile keeps the object.
        m_pFaulty = pFile.get();
        m_pPagingFile = std::move(pFile);
    }
    return m_pPagingFile.get();
}

const CString& CTestDoc::GetPagingFileName() const
{
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const CString s_strNone;
    return m_pPagingName != nullptr ? m_pPagingName->GetName() : s_strNone;
}

CTestDatabase::CTestDatabase(int nAnimals) : animals(TRUE, TRUE)
{
    notesConfig.m_strEntityName = "Note";
    notesConfig.m_strSingular = "note";
    notesConfig.m_strPlural = "notes";
    notesConfig.m_entityType = 0x82;
    notesConfig.AddTextField(g_str_u1, 0x18E, "Text\nText\nText\nText\n20");
    // A note belongs to its animal and goes with it.
    notesConfig.AddLinkField(a_refanimal_father, 0x1E, "Animal\nAnimal\nAnimal\nAnimal\n20", 0, 1, "animal", 0, 0, 0);
    notesConfig.m_nameField = g_str_u1;
    notesConfig.FinishFieldLists();
    notes.Init(&notesConfig, RUNTIME_CLASS(CTestNote), new CTestNote, 1);
    doc.AddReg(&animals.reg);
    doc.AddReg(&notes);
    if (nAnimals > 0)
        GenerateRecords(animals, nAnimals);
    int nLimit = 0, nTarget = 0;
    CReg::GetCacheLimits(nLimit, nTarget);
    animals.reg.SetCacheLimits(nLimit, nTarget);
}

CTestDatabase::~CTestDatabase()
{
    // Both registers are emptied while every member still exists; the members then go in reverse
    // order of declaration, notes before notesConfig.
    animals.reg.Clear();
    notes.Clear();
}

void CTestDatabase::AddIndexes()
{
    CEntCompareData byName;
    byName.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
    CEntMatchData all;
    all.m_bRelaxed = TRUE;
    CReg& reg = animals.reg;
    CRegIndex* pUnique = new CRegIndex("d-uniq", nullptr, &reg, byName, all, 1, nullptr, 0, -1);
    CRegIndex* pByName = new CRegIndex("s-a-all-byname", nullptr, &reg, byName, all, 0, nullptr, 0);
    CEntCompareData byFather;
    CTextFieldCompareData fatherName(a_str_name, TRUE, 0);
    byFather.m_keys.Add(new CRefFieldCompareData(a_refanimal_father, TRUE, &fatherName));
    // Orders animals whose fathers compare equal by their own name.
    byFather.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
    CRegIndex* pByFather = new CRegIndex("s-a-all-byfather", nullptr, &reg, byFather, all, 0, nullptr, 0);
    for (CRegIndex* pIndex : {pUnique, pByName, pByFather}) {
        // As a database opens: its stored indexes leave it unmodified.
        reg.AddIndex(pIndex, CReg::ADDINDEX_DONT_BUILD | CReg::ADDINDEX_KEEP_UNMODIFIED);
        // The index was added without being built, so this call fills it.
        pIndex->BuildFrom(nullptr);
    }
}

void CTestDatabase::EnterBackReferences()
{
    const CRegMap& map = animals.reg.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1))
        animals.reg.GetEnt(n)->UpdateLinkedBackrefs(1);
}

DWORD CTestDatabase::AddNote(const char* pszText, DWORD nAnimal)
{
    CEnt* pNote = notes.CreateRecordObject();
    pNote->SetTextField(g_str_u1, pszText);
    pNote->SetRefField(a_refanimal_father, nAnimal);
    const DWORD n = notes.AddRecord(pNote);
    // Runs after AddRecord, because the record is fetched by the number that call returned.
    notes.GetEnt(n)->UpdateLinkedBackrefs(1);
    return n;
}

std::vector<DWORD> IndexEntries(const CRegIndex& index)
{
    std::vector<DWORD> entries;
    for (int p = 0; p < index.GetCount(); ++p)
        entries.push_back(index.GetEntNo(p));
    return entries;
}

::testing::AssertionResult IndexIsSound(CReg& reg, const CRegIndex& index)
{
    int nExpected = 0;
    const CRegMap& map = reg.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
        if (index.GetSubset().Matches(*reg.GetEnt(n), &reg))
            ++nExpected;
    }
    if (index.GetCount() != nExpected)
        return ::testing::AssertionFailure()
               << index.GetName() << " holds " << index.GetCount() << " records, not " << nExpected;
    CRegMap seen;
    for (int p = 0; p < index.GetCount(); ++p) {
        const DWORD n = index.GetEntNo(p);
        // Checked before the comparison below fetches the record. Entries 4, 7, 4 fail at position
        // 2, where 4 is already in seen.
        if (!map.Contains(n) || seen.Contains(n))
            return ::testing::AssertionFailure() << index.GetName() << " lists " << n << " wrongly at " << p;
        seen.Add(n);
        // Only a strictly greater predecessor fails, so neighbours with equal keys are accepted.
        if (p > 0 && index.GetSortOrder().Compare(*reg.GetEnt(index.GetEntNo(p - 1)), *reg.GetEnt(n), &reg) > 0)
            return ::testing::AssertionFailure() << index.GetName() << " is out of order at " << p;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult BackrefsMatchLinks(CReg& reg)
{
    std::map<DWORD, int> expected;
    const CRegMap& map = reg.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
        for (EField f : {a_refanimal_father, a_refanimal_mother}) {
            const DWORD nTarget = reg.GetEnt(n)->GetRefField(f);
            // Values from NO_RECORD upwards are not counted as links. A record naming the same
            // target in both fields counts twice.
            if (nTarget < NO_RECORD)
                ++expected[nTarget];
        }
    }
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
        const int nHas = reg.GetEnt(n)->GetBackrefCount();
        // A record nobody links to gets a zero entry here, so it must have no back references. If
        // 4 and 5 each name 2 once and nothing else does, record 2 must have two.
        if (nHas != expected[n])
            return ::testing::AssertionFailure()
                   << "record " << n << " has " << nHas << " back references, not " << expected[n];
    }
    return ::testing::AssertionSuccess();
}
