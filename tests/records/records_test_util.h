// Helpers of the record type tests: the terminology and the record types defined once
// per program, databases made new or reopened as the document's open does it (the
// collections' built-in objects, then each record type's register set-up), and records
// stored through the edit cycle.
#pragma once

#include "document/kn_doc.h"
#include "fields/field_array.h"
#include "foundation/term_definitions.h"
#include "records/ent_configs.h"
#include "records/record_types.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "tests/document/doc_test_util.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline void DefineRecordTypesForTests()
{
    if (GetDefaultTerminologyMap() == nullptr) {
        InitTerminology();
        SetProductTerms();
    }
    DefineRecordTypes();
}

class RecordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DefineRecordTypesForTests(); }
};

// What the document's new and open do once the file is read: built-in objects, then
// the registers' set-up.
inline void FinishOpening(CKnDoc& doc)
{
    doc.NotifyLoaded();
    doc.InitRegistersByEntityType();
}

// A new database: set up, then not modified.
inline std::unique_ptr<CKnDoc> NewDatabase()
{
    auto pDoc = std::make_unique<CKnDoc>();
    FinishOpening(*pDoc);
    pDoc->SetModifiedFlag(FALSE);
    return pDoc;
}

// The stored database read into a new document and set up as an open does it.
inline std::unique_ptr<CKnDoc> Reopen(CKnDoc& doc)
{
    const Bytes bytes = StoreDocument(doc);
    auto pLoaded = std::make_unique<CKnDoc>();
    const ReadOutcome outcome = LoadDocument(*pLoaded, bytes);
    EXPECT_EQ(0, outcome.id) << outcome.text.GetString();
    FinishOpening(*pLoaded);
    return pLoaded;
}

// Stores a new record filled by the function, in a transaction of its own; the record
// number, or NO_RECORD when the record was refused (the reason in *pError).
inline DWORD StoreNew(CKnDoc& doc, CReg& reg, const std::function<void(CEnt&)>& fill, CString* pError = nullptr)
{
    doc.BeginTransaction(0);
    CEnt* pEnt = reg.AddNewEnt(nullptr, nullptr);
    EXPECT_NE(nullptr, pEnt);
    // Stamped first, so that a test may give the record a creation time of its own.
    pEnt->StampCreated();
    fill(*pEnt);
    const CString strError = pEnt->ValidateBeforeInsert();
    if (pError != nullptr)
        *pError = strError;
    DWORD nRecord = NO_RECORD;
    if (strError.IsEmpty()) {
        nRecord = DWORD(pEnt->GetRecordNumber());
        reg.InsertEnt(pEnt);
    } else
        reg.DiscardEnt(pEnt);
    doc.EndTransaction(TRUE);
    return nRecord;
}

// Edits a stored record in a transaction of its own.
inline void Update(CKnDoc& doc, CReg& reg, DWORD nRecord, const std::function<void(CEnt&)>& edit)
{
    doc.BeginTransaction(0);
    CEnt* pCopy = reg.LoadEntForEdit(nRecord);
    ASSERT_NE(nullptr, pCopy);
    pCopy->StampUpdated();
    edit(*pCopy);
    reg.StoreOrReleaseEditedEnt(pCopy, TRUE);
    doc.EndTransaction(TRUE);
}

inline DWORD AddAnimal(CKnDoc& doc, const char* pszName, int nSex = -1, DWORD nFather = NO_RECORD,
                       DWORD nMother = NO_RECORD)
{
    return StoreNew(doc, doc.GetAnimals(), [&](CEnt& ent) {
        ent.SetTextField(a_str_name, pszName);
        if (nSex >= 0)
            ent.SetBOOLField(a_flag_male, nSex != 0);
        if (nFather != NO_RECORD)
            ent.SetRefField(a_refanimal_father, nFather);
        if (nMother != NO_RECORD)
            ent.SetRefField(a_refanimal_mother, nMother);
    });
}

inline DWORD AddContact(CKnDoc& doc, const char* pszTitle, const char* pszForenames, const char* pszSurname)
{
    return StoreNew(doc, doc.GetContacts(), [&](CEnt& ent) {
        ent.SetTextField(c_str_title, pszTitle);
        ent.SetTextField(c_str_forename, pszForenames);
        ent.SetTextField(c_str_surname, pszSurname);
    });
}

// The record numbers of an index in order.
inline std::vector<DWORD> IndexRecords(const CRegIndex& index)
{
    std::vector<DWORD> records;
    for (int i = 0; i < index.GetCount(); ++i)
        records.push_back(index.GetEntNo(i));
    return records;
}

inline std::vector<EField> FieldList(const CFieldArray& fields)
{
    std::vector<EField> list;
    for (INT_PTR i = 0; i < fields.GetSize(); ++i)
        list.push_back(fields.GetAt(i));
    return list;
}
