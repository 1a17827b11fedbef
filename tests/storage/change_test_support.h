// A small database for the tests of the edit cycle, change periods and record
// operations: a document with two registers, animals (register 0, with the history
// field, an immediate "d-uniq" index and two deferred indexes) and notes (register 1,
// whose records belong to an animal through an associated link), and a paging file
// that fails on request.
#pragma once

#include "platform/core/file.h"
#include "storage/reg_doc_base.h"
#include "tests/storage/archive_test_util.h"
#include "tests/storage/reg_test_types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A note: a text and the animal it belongs to.
class CTestNote : public CEnt {
    DECLARE_DYNCREATE(CTestNote)
public:
    CEnt* Clone() const override;
    void SetUpRegister(CReg*) override {}
};

// A file whose Nth write or Nth read (counted from 1 since it was opened) fails as an
// I/O error would; 0 never fails.
class CFaultyFile : public CFile {
public:
    void Write(const void* pBuffer, UINT nCount) override;
    UINT Read(void* pBuffer, UINT nCount) override;

    int m_nFailWriteAt = 0;
    int m_nFailReadAt = 0;
    int m_nWrites = 0;
    int m_nReads = 0;
};

class CTestDoc : public CRegDocBase {
public:
    CFile* GetPagingFile() override;
    void OnBatchEnded() override { ++m_nBatchEnds; }
    void UpdateAllViewsAndRecordHistory() override { ++m_nViewUpdates; }
    void RemoveFromHistory(int nRegister, DWORD nRecord) override
    {
        m_historyRemovals.push_back(DWORD(nRegister) << 24 | nRecord);
    }
    // "$" field codes: the name and the parameters, joined by "|".
    CString GetNamedValueText(const CString& strName, const CStringArray& params, int) override
    {
        CString strText = "doc:" + strName;
        for (INT_PTR i = 0; i < params.GetSize(); ++i)
            strText += "|" + params[i];
        return strText;
    }
    // The warnings about the paging file, in order.
    void ShowPagingFailure(const CString& strText) override { m_pagingWarnings.push_back(LPCTSTR(strText)); }
    const CString& GetPagingFileName() const;
    CFaultyFile* GetFaultyFile() const { return m_pFaulty; }

    // The paging file cannot be made at all.
    BOOL m_bRefuseFile = FALSE;
    // The document's own paging file, as the program has it, in place of the faulty one.
    BOOL m_bOwnPagingFile = FALSE;
    // Passed to the paging file when it is made.
    int m_nFailWriteAt = 0;
    int m_nFailReadAt = 0;
    int m_nBatchEnds = 0;
    int m_nViewUpdates = 0;
    std::vector<DWORD> m_historyRemovals;
    std::vector<std::string> m_pagingWarnings;

private:
    CFaultyFile* m_pFaulty = nullptr;
};

class CTestDatabase {
public:
    // nAnimals generated animals, each but the first the child of half its number; their
    // links are not yet in their fathers' back references (see EnterBackReferences).
    explicit CTestDatabase(int nAnimals = 0);
    ~CTestDatabase();

    // Adds the indexes of the animals: "d-uniq" by name (immediate), "s-a-all-byname"
    // and "s-a-all-byfather" (by the father's name; deferred).
    void AddIndexes();
    // Enters every animal's links into their targets' back references, as a stored
    // database has them: only then does a change period find the records that are sorted
    // through a link to a record it changed.
    void EnterBackReferences();
    // A note on an animal, stored outside any change period.
    DWORD AddNote(const char* pszText, DWORD nAnimal);
    Bytes Store(CReg& reg) const
    {
        return StoreToBytes([&](CArchive& ar) { reg.Serialize(ar); });
    }

    CReg& Animals() { return animals.reg; }
    CReg& Notes() { return notes; }

    CTestDoc doc;
    CTestRegister animals;
    CEntConfig notesConfig;
    CReg notes;
};

// The record numbers of an index in order.
std::vector<DWORD> IndexEntries(const CRegIndex& index);
// Whether the index holds every record that matches it once, in sort order.
::testing::AssertionResult IndexIsSound(CReg& reg, const CRegIndex& index);
// Whether every record's back references (of the register tests' record type) are
// exactly the links that point at it.
::testing::AssertionResult BackrefsMatchLinks(CReg& reg);
