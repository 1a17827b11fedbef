// Change periods: pre-change versions kept in memory and paged out beyond the cache
// limit, commit (back references, history lines, deferred indexes) and revert (the
// register exactly as it was), the second round of the record types, and a paging file
// that fails.
#include "fields/currency_field_val.h"
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/text_field_match_data.h"
#include "foundation/date_format.h"
#include "foundation/temp_file.h"
#include "platform/core/byte_order.h"
#include "storage/cluster.h"
#include "storage/packed_record.h"
#include "storage/reg_change_period.h"
#include "storage/reg_index.h"
#include "storage/reg_transient_state.h"
#include "tests/storage/change_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Updates go to records 0, 2, up to 2 * 1499 = 2998, so kRecords must stay at least twice
// kUpdated. The odd records are left as they were and serve as the comparison.
constexpr int kRecords = 3000;
constexpr int kUpdated = 1500;

// What the test changes in record n, and how it checks the change.
CString EditedName(const CEnt& ent) { return "River " + ent.GetTextField(a_str_name); }
// The result lies between 7 and 1006, so it can't be mistaken for the -1 that the tests read for a
// missing count. Record 2500 gets 507.
int EditedCount(DWORD n) { return int(n % 1000) + 7; }
DWORD EditedFather(DWORD n) { return (n + 7) % kRecords; }

// The new name and the flag depend on what the record holds, so a second Edit gives "River River
// ..." and turns the flag back. A test that wants the expected name must take it before the edit.
// The other values follow from the record number alone.
void Edit(CEnt& ent)
{
    const DWORD n = DWORD(ent.GetRecordNumber());
    ent.SetTextField(a_str_name, EditedName(ent));
    ent.SetIntField(g_int_u1, EditedCount(n));
    ent.SetTextField(g_str_u1, n % 2 ? "edited" : "");
    // Month stays within 1 to 12 and day within 1 to 28, so each record gets a date that exists.
    // Record 30 gets month 7, day 3.
    ent.SetDateField(a_date_birth, CDate(2001, 1 + n % 12, 1 + n % 28));
    ent.SetRefField(a_refanimal_father, EditedFather(n));
    CCurrencyAmount amount;
    amount = DWORD(n * 11);
    amount.m_bHasValue = TRUE; // an amount without a value leaves the field not set
    ent.SetCurrencyField(g_currency_u1, amount);
    ent.SetBOOLField(g_flag_u3, !ent.GetBOOLField(g_flag_u3));
}

// A file that can't be opened gives an empty result, the same as an empty file. A caller comparing
// two files must therefore check that one of them isn't empty.
Bytes ReadWholeFile(const CString& strPath)
{
    Bytes bytes;
    if (FILE* pFile = std::fopen(strPath, "rb")) {
        BYTE buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pFile)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(pFile);
    }
    return bytes;
}

// The paging file's bytes for a record's version.
ULONGLONG PagedSize(const CEnt& ent, const CReg& reg)
{
    // The size is a header of 16 bytes, four bytes for each back-reference entry, free ones
    // included, and the packed fields. Three entries and 50 bytes of fields make 16 + 12 + 50 =
    // 78. Call it before the record is edited, because the paged version is the one from before
    // the change.
    CPackedData fields;
    PackEnt(ent, &reg, fields);
    return 16 + ULONGLONG(ent.GetBackrefEntryCount()) * 4 + ULONGLONG(fields.GetLength());
}

class CChangePeriod : public ::testing::Test {
protected:
    // The stored image and the next free number are taken once indexes and back references are in
    // place. They are the state that a revert is measured against. The limit of 1,000 is the
    // number of versions that stay in memory before paging starts.
    CChangePeriod() : db(kRecords)
    {
        db.AddIndexes();
        db.EnterBackReferences();
        reg.SetCacheLimits(1000, 500);
        before = db.Store(reg);
        nNextBefore = reg.GetAllocationMap().GetNextNumber();
    }

    // Updates 1,500 different records (every second one), adds ten and discards one,
    // answering the bytes the paging file should have received.
    ULONGLONG UpdateMany()
    {
        // The period is left open here, so the calling test decides by EndChange whether the
        // updates are committed or reverted.
        ULONGLONG nPagedBytes = 0;
        db.doc.BeginChange(0);
        for (int i = 0; i < kUpdated; ++i) {
            const DWORD n = DWORD(i) * 2;
            // The first 1,000 versions stay in memory, so only those from i = 1000 (record 2000)
            // to i = 1499 (record 2998) count towards the file. The size has to be taken before
            // the edit below.
            if (i >= 1000)
                nPagedBytes += PagedSize(*reg.GetEnt(n), reg);
            // Changes are made to a copy and reach the register only through CommitEditedEnt. The
            // test doesn't delete the copy after handing it over.
            CEnt* pCopy = reg.LoadEntForEdit(n);
            Edit(*pCopy);
            reg.CommitEditedEnt(pCopy);
        }
        // Added records have no earlier version, so they add nothing to the expected paging bytes.
        // Their links to records 0 to 9 give a commit back references to enter.
        for (int i = 0; i < 10; ++i) {
            CEnt* pNew = reg.AddNewEnt(nullptr, nullptr);
            CString strName;
            strName.Format("Newcomer %d", i);
            pNew->SetTextField(a_str_name, strName);
            pNew->SetRefField(a_refanimal_mother, DWORD(i));
            reg.InsertEnt(pNew);
        }
        // The discarded record must leave no trace: the tests expect kUpdated + 10 changes and,
        // after a commit, kRecords + 10 records. It comes after the ten additions, so it doesn't
        // shift their numbers.
        reg.DiscardEnt(reg.AddNewEnt(nullptr, nullptr));
        return nPagedBytes;
    }

    // The order of these members matters: reg refers to a register inside db, so db has to be
    // constructed first.
    CTestDatabase db;
    CReg& reg = db.Animals();
    Bytes before;
    int nNextBefore = 0;
};

TEST_F(CChangePeriod, VersionsBeyondTheCacheLimitArePagedAndARevertRestoresTheRegisterExactly)
{
    const ULONGLONG nPagedBytes = UpdateMany();
    // 1,500 updates against a limit of 1,000 leave 1,000 versions in memory and 500 in the file.
    EXPECT_EQ(reg.GetChangePeriod().GetPreChangeVersions().GetInMemoryCount(), 1000);
    EXPECT_EQ(reg.GetChangePeriod().GetPreChangeVersions().GetPagedCount(), 500);
    ASSERT_NE(db.doc.GetFaultyFile(), nullptr);
    // The exact length shows that each paged version was written once and with no bytes beyond
    // header, entries and fields.
    EXPECT_EQ(db.doc.GetFaultyFile()->GetLength(), nPagedBytes);
    EXPECT_EQ(db.doc.GetChangeCount(), kUpdated + 10);

    // FALSE asks for a revert. The result tells whether all versions could be read back, which is
    // why the tests with a failing file expect FALSE here even though the register is restored.
    EXPECT_TRUE(db.doc.EndChange(FALSE));
    EXPECT_EQ(db.doc.GetChangeCount(), 0);
    EXPECT_FALSE(reg.IsChangeOpen());
    EXPECT_EQ(reg.GetAllocationMap().GetCount(), kRecords);
    EXPECT_EQ(reg.GetAllocationMap().GetNextNumber(), nNextBefore);
    // Comparing the whole stored form catches differences in records that the test doesn't look at
    // one by one.
    EXPECT_EQ(db.Store(reg), before);
    EXPECT_TRUE(BackrefsMatchLinks(reg));
    for (int i = 0; i < reg.GetIndexCount(); ++i)
        EXPECT_TRUE(IndexIsSound(reg, *reg.GetIndex(i)));
    // After a revert the paging file stays for the next period.
    EXPECT_TRUE(db.doc.HasPagingFile());
    EXPECT_FALSE(db.doc.IsModified());
    EXPECT_EQ(reg.GetChangePeriod().GetChangeCounter(), 0);
}

// A version paged from the packed bytes its cluster holds is byte for byte the version
// packing the record gives: records with values of every kind, a long text of many words,
// a record with no values and a back-reference list with a free entry.
TEST_F(CChangePeriod, VersionsPagedFromTheirClustersAreTheBytesOfPackingThem)
{
    // A null name leaves the record's own name in place, while an empty one sets an empty text;
    // the two are different cases.
    const struct {
        DWORD n;
        const char* pszName;
        BOOL bNoValues;
        BOOL bFreeBackref;
    } cases[] = {
        {4, nullptr, FALSE, FALSE},
        {9, "", FALSE, FALSE},
        {10, "Champion of the river valley, born at dawn under a silver moon to a golden lady", FALSE, FALSE},
        {11, nullptr, TRUE, FALSE},
        {12, nullptr, FALSE, TRUE},
        {13, "Storm", FALSE, TRUE},
        {14,
         "word word word word word word word word word word word word word word word word word word word word "
         "word word word word word word word word word word word word word word word word",
         FALSE, FALSE},
    };
    // With the limit of 1 set below, the first version stays in memory. Record 2 is put in front
    // to take that place, so that each record of the cases is paged.
    std::vector<DWORD> numbers = {2};
    for (const auto& c : cases) {
        CEnt* pEnt = reg.GetEnt(c.n);
        if (c.pszName != nullptr)
            pEnt->SetTextField(a_str_name, c.pszName);
        if (c.bNoValues)
            pEnt->ResetValues();
        // Removing the first entry is what leaves a free entry in the list. A record without
        // entries is passed over.
        if (c.bFreeBackref && pEnt->GetBackrefEntryCount() > 0)
            pEnt->RemoveBackrefEntry(pEnt->GetBackrefEntry(0));
        // The record was changed directly and not through a change period, so it is marked for the
        // Store below to pack its new values.
        pEnt->MarkModified();
        numbers.push_back(c.n);
    }
    for (DWORD n = 200; n < 260; ++n)
        numbers.push_back(n);
    // Packs every changed record into its cluster and lets go of the records.
    db.Store(reg);
    reg.SetCacheLimits(1, 1);
    db.doc.BeginChange(0);
    for (const DWORD n : numbers) {
        CEnt* pCopy = reg.LoadEntForEdit(n);
        Edit(*pCopy);
        reg.CommitEditedEnt(pCopy);
    }
    // Record 2, the seven cases and the 60 records from 200 on make 68 versions, of which 67 are
    // paged.
    ASSERT_EQ(reg.GetChangePeriod().GetPreChangeVersions().GetPagedCount(), int(numbers.size()) - 1);
    const Bytes paged = ReadWholeFile(db.doc.GetPagingFileName());
    // The revert puts every version back; packing them again gives the bytes expected.
    EXPECT_TRUE(db.doc.EndChange(FALSE));
    CTempFile expectedName;
    expectedName.MakeTempFileName();
    CFile expectedFile;
    ASSERT_TRUE(expectedFile.Open(expectedName.GetName(), CFile::modeCreate | CFile::modeReadWrite));
    // This second set of versions writes straight to its own file from the restored records. It
    // starts at index 1 to leave out record 2 and keeps the order of the edits, because the two
    // files are compared as a whole.
    CPreChangeVersions plain;
    for (size_t i = 1; i < numbers.size(); ++i)
        ASSERT_EQ(plain.PageOut(&expectedFile, *reg.GetEnt(numbers[i]), reg), PAGING_OK);
    expectedFile.Close();
    // Without this check two files that could not be read would both come back empty and compare
    // equal.
    ASSERT_FALSE(paged.empty());
    EXPECT_EQ(paged, ReadWholeFile(expectedName.GetName()));
}

// A commit reads back only the links of a version paged from its packed form, and only
// while its bytes are the ones written: it gets the back references and links a full
// reading gets, and fails where a full reading fails, whichever byte of the version's
// field part is damaged. So does every version read in turn into one record.
TEST_F(CChangePeriod, ACommitReadsTheLinksOfAVersionAsAFullReadingDoes)
{
    reg.SetCacheLimits(1, 1);
    db.doc.BeginChange(0);
    // Records 0, 3, up to 399 make 134 edits; one version stays in memory and 133 are paged.
    for (DWORD n = 0; n < 400; n += 3) {
        CEnt* pCopy = reg.LoadEntForEdit(n);
        Edit(*pCopy);
        reg.CommitEditedEnt(pCopy);
    }
    const CPreChangeVersions& versions = reg.GetChangePeriod().GetPreChangeVersions();
    CFile* pPaging = db.doc.GetPagingFile();
    ASSERT_GT(versions.GetPagedCount(), 100);
    // Back-reference entries are compared by position, so a different order counts as a
    // difference. Of the fields only father and mother are compared, since a reading of the links
    // need not fill the others.
    auto sameLinks = [](const CEnt& full, const CEnt& links) -> ::testing::AssertionResult {
        if (links.GetRecordNumber() != full.GetRecordNumber() ||
            links.GetBackrefEntryCount() != full.GetBackrefEntryCount())
            return ::testing::AssertionFailure() << "another record or back-reference list";
        for (int k = 0; k < full.GetBackrefEntryCount(); ++k) {
            if (links.GetBackrefEntry(k) != full.GetBackrefEntry(k))
                return ::testing::AssertionFailure() << "back reference " << k;
        }
        for (EField nLink : {a_refanimal_father, a_refanimal_mother}) {
            if (links.GetRefField(nLink) != full.GetRefField(nLink))
                return ::testing::AssertionFailure() << "link " << int(nLink);
        }
        return ::testing::AssertionSuccess();
    };
    // One record serves all the readings, so links left over from an earlier version would show up
    // as a difference in a later one.
    const std::unique_ptr<CEnt> pInto(reg.CreateRecordObject());
    // Version i is read three ways: in full, links only into a new record, and links only into
    // pInto. All three must succeed or fail together with the same error code. When they succeed,
    // they must carry the same links.
    auto readAlike = [&](int i) -> ::testing::AssertionResult {
        int nFullError = PAGING_OK;
        int nLinksError = PAGING_OK;
        int nIntoError = PAGING_OK;
        const std::unique_ptr<CEnt> pFull(versions.ReadPaged(pPaging, i, reg, TRUE, nFullError));
        const std::unique_ptr<CEnt> pLinks(versions.ReadPaged(pPaging, i, reg, TRUE, nLinksError, TRUE));
        // A reading into pInto returns pInto itself, which its own unique_ptr already owns, so
        // this result stays a plain pointer. The other two readings return new records that the
        // test must delete.
        const CEnt* pRead = versions.ReadPaged(pPaging, i, reg, TRUE, nIntoError, TRUE, pInto.get());
        if ((pFull == nullptr) != (pLinks == nullptr) || nFullError != nLinksError)
            return ::testing::AssertionFailure() << "read " << (pFull != nullptr) << "/" << (pLinks != nullptr)
                                                 << ", errors " << nFullError << "/" << nLinksError;
        if ((pFull == nullptr) != (pRead == nullptr) || nFullError != nIntoError ||
            (pRead != nullptr && pRead != pInto.get()))
            return ::testing::AssertionFailure()
                   << "read into the record " << (pRead != nullptr) << ", error " << nIntoError;
        // By now all three readings are known to have failed with the same error, which counts as
        // agreement.
        if (pFull == nullptr)
            return ::testing::AssertionSuccess();
        const ::testing::AssertionResult links = sameLinks(*pFull, *pLinks);
        return links ? sameLinks(*pFull, *pRead) : links;
    };
    for (int i = 0; i < versions.GetPagedCount(); ++i)
        ASSERT_TRUE(readAlike(i)) << "version " << i;
    // Every byte of the first version's field part damaged in turn, in two ways.
    FILE* pFile = std::fopen(db.doc.GetPagingFileName(), "r+b");
    ASSERT_NE(pFile, nullptr);
    BYTE header[16];
    ASSERT_EQ(std::fread(header, 1, 16, pFile), 16u);
    // The header holds the byte length of the back-reference part at offset 8 and that of the
    // field part at offset 12. With three entries the first is 12, so the fields start at 16 + 12
    // = 28.
    const long nFieldsAt = 16 + long(ReadLE32(header + 8));
    const long nFields = long(ReadLE32(header + 12));
    int nFullFailures = 0;
    for (long nAt = nFieldsAt; nAt < nFieldsAt + nFields; ++nAt) {
        // The first value flips the lowest bit, a small change that may still unpack. The second
        // flips all eight.
        for (const int nFlip : {0x01, 0xFF}) {
            std::fseek(pFile, nAt, SEEK_SET);
            const int nOld = std::fgetc(pFile);
            // fgetc moved the position on by one, so the seek returns to the same byte. C also
            // requires a seek between reading and writing on one stream.
            std::fseek(pFile, nAt, SEEK_SET);
            std::fputc(nOld ^ nFlip, pFile);
            // The versions are read through the document's own file object, so the changed byte
            // has to leave this stream's buffer first.
            std::fflush(pFile);
            int nError = PAGING_OK;
            // The comparison adds 1 for each full reading that fails. The check after the loops
            // needs at least one, or the sweep would never have compared failing readings.
            nFullFailures += std::unique_ptr<CEnt>(versions.ReadPaged(pPaging, 0, reg, TRUE, nError)) == nullptr;
            // The record read into holds another version's links first.
            EXPECT_TRUE(readAlike(1));
            EXPECT_TRUE(readAlike(0)) << "byte " << nAt - nFieldsAt << " flipped by " << nFlip;
            // A damaged version is read in full, into the record as into a new one.
            const std::unique_ptr<CEnt> pFull(versions.ReadPaged(pPaging, 0, reg, TRUE, nError));
            // Some damage still unpacks into a record with other values. Then all fields must
            // agree, not just the links, so each slot is compared by its text and by whether it is
            // missing.
            if (pFull != nullptr && versions.ReadPaged(pPaging, 0, reg, TRUE, nError, TRUE, pInto.get()) != nullptr) {
                const CEntConfig& config = *pFull->GetConfig();
                for (int nSlot = 0; nSlot < config.GetFieldCount(); ++nSlot) {
                    const EField nField = config.GetFieldAtSlot(nSlot);
                    EXPECT_EQ(pInto->GetFieldText(nField), pFull->GetFieldText(nField))
                        << "byte " << nAt - nFieldsAt << " flipped by " << nFlip << ", slot " << nSlot;
                    EXPECT_EQ(pInto->IsFieldMissing(nField), pFull->IsFieldMissing(nField))
                        << "byte " << nAt - nFieldsAt << " flipped by " << nFlip << ", slot " << nSlot;
                }
            }
            // The old byte goes back before the next round, so each damage is tried alone and the
            // commit at the end finds the versions intact.
            std::fseek(pFile, nAt, SEEK_SET);
            std::fputc(nOld, pFile);
            std::fflush(pFile);
        }
    }
    // The test's own stream is closed before the commit, which lets the paging file go.
    std::fclose(pFile);
    EXPECT_GT(nFullFailures, 0);
    EXPECT_TRUE(db.doc.EndChange(TRUE));
    EXPECT_TRUE(BackrefsMatchLinks(reg));
}

// The program's own paging file keeps what it is given in a buffer: the versions it pages
// out come back exactly, on revert and on commit.
TEST_F(CChangePeriod, TheDocumentsBufferedPagingFileGivesBackEveryVersion)
{
    db.doc.m_bOwnPagingFile = TRUE;
    UpdateMany();
    EXPECT_EQ(reg.GetChangePeriod().GetPreChangeVersions().GetPagedCount(), 500);
    EXPECT_TRUE(db.doc.EndChange(FALSE));
    EXPECT_EQ(db.Store(reg), before);
    EXPECT_TRUE(BackrefsMatchLinks(reg));
    // The names are taken after the revert and before the second UpdateMany, because EditedName
    // builds on the name the record holds at the time.
    std::map<DWORD, CString> names;
    for (int i = 0; i < kUpdated; ++i)
        names[DWORD(i) * 2] = EditedName(*reg.GetEnt(DWORD(i) * 2));
    UpdateMany();
    EXPECT_TRUE(db.doc.EndChange(TRUE));
    // A commit gives up the paging file, whereas a revert keeps it for the next period.
    EXPECT_FALSE(db.doc.HasPagingFile());
    EXPECT_TRUE(BackrefsMatchLinks(reg));
    for (int i = 0; i < reg.GetIndexCount(); ++i)
        EXPECT_TRUE(IndexIsSound(reg, *reg.GetIndex(i)));
    for (const auto& [n, strName] : names) {
        ASSERT_EQ(reg.GetEnt(n)->GetTextField(a_str_name), strName) << n;
        ASSERT_EQ(reg.GetEnt(n)->GetRefField(a_refanimal_father), EditedFather(n)) << n;
    }
}

TEST_F(CChangePeriod, ACommittedPeriodReloadsWithExactlyTheCommittedValues)
{
    // The expected names must be computed before the update; afterwards EditedName would put a
    // second "River " in front.
    std::map<DWORD, CString> names;
    for (int i = 0; i < kUpdated; ++i)
        names[DWORD(i) * 2] = EditedName(*reg.GetEnt(DWORD(i) * 2));
    UpdateMany();
    EXPECT_TRUE(db.doc.EndChange(TRUE));
    EXPECT_FALSE(db.doc.HasPagingFile());
    EXPECT_TRUE(db.doc.IsModified());
    EXPECT_TRUE(db.doc.GetChangeMark());
    EXPECT_TRUE(BackrefsMatchLinks(reg));
    for (int i = 0; i < reg.GetIndexCount(); ++i)
        EXPECT_TRUE(IndexIsSound(reg, *reg.GetIndex(i)));
    const Bytes committed = db.Store(reg);

    CTestDatabase other;
    ASSERT_EQ(TryLoad(committed, [&](CArchive& ar) { other.Animals().Serialize(ar); }).id, 0);
    CReg& loaded = other.Animals();
    ASSERT_EQ(loaded.GetAllocationMap().GetCount(), kRecords + 10);
    // The same generator fills a second register, which gives the original values to compare with.
    // This relies on GenerateRecords producing the same records on each run.
    CTestRegister reference;
    GenerateRecords(reference, kRecords);
    for (DWORD n = 0; n < DWORD(kRecords); ++n) {
        const CEnt* pGot = loaded.GetEnt(n);
        const CEnt* pOld = reference.reg.GetEnt(n);
        ASSERT_NE(pGot, nullptr);
        // Even numbers were edited and must hold the values Edit gives. Odd ones must still match
        // the reference.
        if (n % 2 == 0 && n < DWORD(2 * kUpdated)) {
            ASSERT_EQ(pGot->GetTextField(a_str_name), names[n]) << n;
            ASSERT_EQ(pGot->GetIntFieldOr(g_int_u1, -1), EditedCount(n)) << n;
            ASSERT_EQ(pGot->GetTextField(g_str_u1), n % 2 ? "edited" : "") << n;
            ASSERT_TRUE(pGot->GetDateField(a_date_birth) == CDate(2001, 1 + n % 12, 1 + n % 28)) << n;
            ASSERT_EQ(pGot->GetRefField(a_refanimal_father), EditedFather(n)) << n;
            const auto* pAmount = dynamic_cast<const CCurrencyFieldVal*>(pGot->FindFieldVal(g_currency_u1));
            ASSERT_TRUE(pAmount != nullptr && pAmount->IsSet()) << n;
            ASSERT_EQ(pAmount->m_value.m_dwPacked, n * 11) << n;
            // The flag was turned over exactly once, so it is the opposite of the reference
            // record's flag.
            ASSERT_EQ(pGot->GetBOOLField(g_flag_u3), !pOld->GetBOOLField(g_flag_u3)) << n;
        } else {
            ASSERT_EQ(pGot->GetTextField(a_str_name), pOld->GetTextField(a_str_name)) << n;
            ASSERT_EQ(pGot->GetIntFieldOr(g_int_u1, -1), pOld->GetIntFieldOr(g_int_u1, -1)) << n;
            ASSERT_EQ(pGot->GetRefField(a_refanimal_father), pOld->GetRefField(a_refanimal_father)) << n;
        }
    }
    // The register held numbers 0 to 2999, so the additions start at 3000 and the fourth of them
    // is "Newcomer 3".
    EXPECT_EQ(loaded.GetEnt(kRecords + 3)->GetTextField(a_str_name), "Newcomer 3");
    EXPECT_TRUE(BackrefsMatchLinks(loaded));
}

TEST_F(CChangePeriod, ManyAddedRecordsRebuildTheDeferredIndexesInOnePass)
{
    // 200 records (with the additions) under a cache limit of 1,000: 21 additions
    // (more than 20, and a tenth of the register) rebuild; 20 go in record by record.
    for (const int nAdded : {21, 20}) {
        // The starting size makes up for the additions, so both rounds end with 200 records and a
        // tenth is 20 in each. Only the number added differs: 21 is more than 20, and 20 is not.
        CTestDatabase small(200 - nAdded);
        small.AddIndexes();
        CReg& animals = small.Animals();
        animals.SetCacheLimits(1000, 500);
        small.doc.BeginChange(0);
        for (int i = 0; i < nAdded; ++i) {
            CEnt* pNew = animals.AddNewEnt(nullptr, nullptr);
            CString strName;
            strName.Format("Added %02d", i);
            pNew->SetTextField(a_str_name, strName);
            animals.InsertEnt(pNew);
        }
        // The unique index kept up during the period holds a folded copy of each name it
        // placed; the rebuild lets them go before it keys the register.
        const CRegIndex* pUnique = animals.FindIndexByName("d-uniq");
        ASSERT_NE(pUnique, nullptr);
        EXPECT_TRUE(pUnique->HasKeyTexts()) << nAdded;
        small.doc.EndChange(TRUE);
        EXPECT_EQ(animals.GetChangePeriod().GetFullRefreshCount(), nAdded == 21 ? 1 : 0) << nAdded;
        // Key texts left in the index show that the additions were placed one by one. After a
        // rebuild there are none.
        EXPECT_EQ(pUnique->HasKeyTexts(), nAdded != 21) << nAdded;
        for (int i = 0; i < animals.GetIndexCount(); ++i)
            EXPECT_TRUE(IndexIsSound(animals, *animals.GetIndex(i))) << nAdded;
        CEntMatchData added;
        added.m_conditions.Add(
            new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_IGNORE_CASE, "added 07"));
        // The condition is written in lower case and ignores case, so it must find "Added 07",
        // which both rounds add. The search shows that the index still answers by name whether or
        // not it holds key texts.
        const int nFound = pUnique->FindFirstMatch(added, 0, NO_RECORD, 0);
        ASSERT_GE(nFound, 0) << nAdded;
        EXPECT_EQ(animals.GetEnt(pUnique->GetEntNo(nFound))->GetTextField(a_str_name), "Added 07");
    }
}

TEST(ChangePeriodLinks, CommittingMovesTheBackReferencesAndTheLinkSortedIndex)
{
    CTestDatabase db(100);
    db.AddIndexes();
    db.EnterBackReferences();
    CReg& reg = db.Animals();
    // Record 40's father is 20; it becomes 33.
    ASSERT_EQ(reg.GetEnt(40)->GetRefField(a_refanimal_father), 20u);
    // Both counts are taken before either round. They serve for the commit as well, because the
    // revert that runs first must leave them unchanged.
    const int nOld = reg.GetEnt(20)->GetBackrefCount();
    const int nNew = reg.GetEnt(33)->GetBackrefCount();
    for (const BOOL bCommit : {FALSE, TRUE}) {
        db.doc.BeginChange(0);
        CEnt* pCopy = reg.LoadEntForEdit(40);
        pCopy->SetRefField(a_refanimal_father, 33);
        reg.CommitEditedEnt(pCopy);
        // Back references wait for the end of the period.
        EXPECT_EQ(reg.GetEnt(20)->GetBackrefCount(), nOld);
        db.doc.EndChange(bCommit);
        EXPECT_EQ(reg.GetEnt(20)->GetBackrefCount(), bCommit ? nOld - 1 : nOld);
        EXPECT_EQ(reg.GetEnt(33)->GetBackrefCount(), bCommit ? nNew + 1 : nNew);
        EXPECT_TRUE(BackrefsMatchLinks(reg));
        EXPECT_TRUE(IndexIsSound(reg, *reg.FindIndexByName("s-a-all-byfather")));
    }
    // Renaming a father re-sorts the records that link to it.
    db.doc.BeginChange(0);
    CEnt* pFather = reg.LoadEntForEdit(33);
    pFather->SetTextField(a_str_name, "AAA first father");
    reg.CommitEditedEnt(pFather);
    db.doc.EndChange(TRUE);
    // The new name sorts ahead of the others, and record 40 has linked to 33 since the committed
    // round. The first entry of the index must therefore be a record whose father is 33.
    const CRegIndex* pByFather = reg.FindIndexByName("s-a-all-byfather");
    EXPECT_TRUE(IndexIsSound(reg, *pByFather));
    EXPECT_EQ(reg.GetEnt(pByFather->GetEntNo(0))->GetRefField(a_refanimal_father), 33u);
}

// Each record's back-reference entries, sorted, as the links of both registers say they
// should be.
std::map<std::pair<int, DWORD>, std::vector<DWORD>> ExpectedBackrefs(CTestDatabase& db)
{
    // The key is a register position and a record number. The first part is always 0 here because
    // links of both registers are taken to point at animals; the register a link comes from is
    // part of the entry instead.
    std::map<std::pair<int, DWORD>, std::vector<DWORD>> expected;
    for (CReg* pReg : {&db.Animals(), &db.Notes()}) {
        const CRegMap& map = pReg->GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
            const CEnt* pEnt = pReg->GetEnt(n);
            const CEntConfig& config = *pEnt->GetConfig();
            for (INT_PTR i = 0; i < config.GetLinkSlots().GetSize(); ++i) {
                const int nSlot = int(config.GetLinkSlots().GetAt(i));
                const DWORD nTarget = pEnt->GetRefField(config.GetLinkFieldOfSlot(nSlot));
                // A missing link reads as NO_RECORD or above and gives no entry. The slot is part
                // of the entry, so a record that names the same animal as father and mother gives
                // that animal two entries.
                if (nTarget < NO_RECORD)
                    expected[{0, nTarget}].push_back(MakeBackrefEntry(n, pReg->GetRegisterPosition(), nSlot));
            }
        }
    }
    for (auto& [key, entries] : expected)
        std::sort(entries.begin(), entries.end());
    return expected;
}

::testing::AssertionResult BackrefEntriesMatchLinks(CTestDatabase& db)
{
    // The map isn't const because the lookups below use operator[], which gives an empty list for
    // an animal that nothing links to. Such an animal must then have no entries.
    auto expected = ExpectedBackrefs(db);
    CReg& animals = db.Animals();
    const CRegMap& map = animals.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
        const CEnt* pEnt = animals.GetEnt(n);
        std::vector<DWORD> has;
        for (int i = 0; i < pEnt->GetBackrefEntryCount(); ++i) {
            // An entry of 0 is a free place in the list and refers to no record.
            if (pEnt->GetBackrefEntry(i) != 0)
                has.push_back(pEnt->GetBackrefEntry(i));
        }
        std::sort(has.begin(), has.end());
        // Besides the entries themselves, the record's own count must equal the number of places
        // in use. Both lists are sorted, so the order in which entries were made doesn't matter.
        if (has != expected[{0, n}] || int(has.size()) != pEnt->GetBackrefCount())
            return ::testing::AssertionFailure()
                   << "animal " << n << " has " << has.size() << " back references (" << pEnt->GetBackrefCount()
                   << " counted), not " << expected[{0, n}].size();
    }
    return ::testing::AssertionSuccess();
}

// A record whose links end the period where they began leaves the linked records' back
// references alone; the others move theirs. Both kinds side by side, kept in memory and
// paged, edited once or twice, in two registers, come out as the links say, and again so
// once stored and read back.
TEST_F(CChangePeriod, RecordsThatKeepTheirLinksAndRecordsThatMoveThemEndWithTheRightBackReferences)
{
    const DWORD nNote = db.AddNote("kept", 10);
    const DWORD nMovedNote = db.AddNote("moved", 11);
    const DWORD nReturnedNote = db.AddNote("returned", 12);
    ASSERT_TRUE(BackrefEntriesMatchLinks(db));
    db.doc.BeginChange(0);
    for (DWORD n = 0; n < DWORD(kRecords); ++n) {
        // The father is read before the edit, since the second edit of every fifth record has to
        // put back exactly this link.
        const DWORD nFather = reg.GetEnt(n)->GetRefField(a_refanimal_father);
        CEnt* pCopy = reg.LoadEntForEdit(n);
        pCopy->SetTextField(a_str_name, EditedName(*pCopy));
        // The last digit decides the kind: in each five records one keeps its links, one gets a
        // new father, one a new mother, one loses its father, and one changes its father and gets
        // the old one back. All kinds thus occur among the versions in memory and the paged ones.
        switch (n % 5) {
            case 0: break; // the links kept
            case 1: pCopy->SetRefField(a_refanimal_father, EditedFather(n)); break;
            case 2: pCopy->SetRefField(a_refanimal_mother, (n + 3) % kRecords); break;
            case 3: pCopy->SetFieldMissing(a_refanimal_father); break;
            default: pCopy->SetRefField(a_refanimal_father, EditedFather(n)); break; // set back below
        }
        reg.CommitEditedEnt(pCopy);
        // This second edit falls in the same period, so over the whole period the links have not
        // moved even though each edit changed them.
        if (n % 5 == 4) {
            pCopy = reg.LoadEntForEdit(n);
            // A record that had no father must get the missing state back, not a link with the
            // value NO_RECORD.
            if (nFather < NO_RECORD)
                pCopy->SetRefField(a_refanimal_father, nFather);
            else
                pCopy->SetFieldMissing(a_refanimal_father);
            reg.CommitEditedEnt(pCopy);
        }
    }
    CReg& notes = db.Notes();
    // The first note is given the father it already has, 10. The second moves from 11 to 20. The
    // third goes from 12 to 30 and is set back to 12 by the edit after the loop.
    for (const auto& [nRecord, nFather] :
         std::vector<std::pair<DWORD, DWORD>>{{nNote, 10}, {nMovedNote, 20}, {nReturnedNote, 30}}) {
        CEnt* pCopy = notes.LoadEntForEdit(nRecord);
        pCopy->SetTextField(g_str_u1, "edited");
        pCopy->SetRefField(a_refanimal_father, nFather);
        notes.CommitEditedEnt(pCopy);
    }
    CEnt* pCopy = notes.LoadEntForEdit(nReturnedNote);
    pCopy->SetRefField(a_refanimal_father, 12);
    notes.CommitEditedEnt(pCopy);
    // Without paged versions the test would cover only the part of the commit that works from
    // memory.
    EXPECT_GT(reg.GetChangePeriod().GetPreChangeVersions().GetPagedCount(), 0);
    EXPECT_TRUE(db.doc.EndChange(TRUE));
    EXPECT_TRUE(BackrefEntriesMatchLinks(db));
    EXPECT_EQ(notes.GetEnt(nMovedNote)->GetRefField(a_refanimal_father), 20u);
    EXPECT_EQ(notes.GetEnt(nReturnedNote)->GetRefField(a_refanimal_father), 12u);
    for (int i = 0; i < reg.GetIndexCount(); ++i)
        EXPECT_TRUE(IndexIsSound(reg, *reg.GetIndex(i)));

    // Both registers are loaded, because the animals' back references include entries for the
    // notes' links.
    CTestDatabase other;
    ASSERT_EQ(TryLoad(db.Store(reg), [&](CArchive& ar) { other.Animals().Serialize(ar); }).id, 0);
    ASSERT_EQ(TryLoad(db.Store(notes), [&](CArchive& ar) { other.Notes().Serialize(ar); }).id, 0);
    EXPECT_TRUE(BackrefEntriesMatchLinks(other));
}

TEST_F(CChangePeriod, ManyAddedRecordsLinkedToOldAndNewRecordsEndWithTheRightBackReferences)
{
    // 2,000 additions rebuild the indexes; most of them are packed again by the cache's
    // trims before the commit, which reads their links. Each links to an old record, to
    // one added before it, and (every seventh) to itself.
    const DWORD nFirst = reg.GetAllocationMap().GetNextNumber();
    db.doc.BeginChange(0);
    for (int i = 0; i < 2000; ++i) {
        CEnt* pNew = reg.AddNewEnt(nullptr, nullptr);
        CString strName;
        strName.Format("Added %04d", i);
        pNew->SetTextField(a_str_name, strName);
        // AddNewEnt has already given the record its number, so it can link to itself before it is
        // inserted.
        const DWORD n = DWORD(pNew->GetRecordNumber());
        pNew->SetRefField(a_refanimal_father, i % 7 == 0 ? n : DWORD(i * 3 % kRecords));
        // i / 2 is below i from 1 on, so the mother is an addition made earlier: the sixth, i = 5,
        // gets nFirst + 2. The first has none before it and gets no mother.
        if (i > 0)
            pNew->SetRefField(a_refanimal_mother, nFirst + DWORD(i / 2));
        reg.InsertEnt(pNew);
        // Trimming after each hundred additions makes the commit meet records that are no longer
        // held unpacked.
        if (i % 100 == 99)
            reg.TrimRecordCache(TRUE);
    }
    ASSERT_TRUE(db.doc.EndChange(TRUE));
    EXPECT_EQ(reg.GetChangePeriod().GetFullRefreshCount(), 1);
    EXPECT_TRUE(BackrefEntriesMatchLinks(db));
    for (int i = 0; i < reg.GetIndexCount(); ++i)
        EXPECT_TRUE(IndexIsSound(reg, *reg.GetIndex(i)));
    reg.TrimRecordCache(TRUE);
    CTestDatabase other;
    ASSERT_EQ(TryLoad(db.Store(reg), [&](CArchive& ar) { other.Animals().Serialize(ar); }).id, 0);
    EXPECT_TRUE(BackrefEntriesMatchLinks(other));
}

// History lines are stamped to the minute: either side of a minute boundary is right.
::testing::AssertionResult HasLine(const CString& strHistory, const char* pszTail, const CString& strEarly,
                                   const CString& strLate)
{
    // The tail is searched for together with its stamp, so a line with the right words but another
    // time is not accepted.
    if (strHistory.Find(strEarly + pszTail) >= 0 || strHistory.Find(strLate + pszTail) >= 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << LPCTSTR(strHistory) << "' lacks '" << pszTail << "'";
}

CString Stamp()
{
    CDate today;
    today.SetToday();
    CTimeOfDay now;
    now.SetToNow();
    // The text must be put together just as the commit stamps its lines, or HasLine would find
    // none of them.
    return FormatDate(today, g_strDataEntryDateFormat) + " " + now.Format();
}

TEST(ChangePeriodHistory, CommittedChangesAppendOneLinePerChangedField)
{
    for (const BOOL bMaintain : {TRUE, FALSE}) {
        // The setting is static and shared by all registers, so it is set in each round and
        // switched off again after the loop for the tests that follow.
        CReg::s_bMaintainHistoryField = bMaintain;
        CTestDatabase db(10);
        CReg& reg = db.Animals();
        // Record 1 starts with notes, no birth date and a history line.
        CEnt* pSetup = reg.GetEnt(1);
        // The starting values are written to the record itself with no period open, so they add no
        // history lines of their own.
        pSetup->SetTextField(g_str_u1, "old notes");
        pSetup->SetFieldMissing(a_date_birth);
        pSetup->SetTextField(g_strmulti_history, "earlier line");
        // One stamp is taken before the period and one after the commit, so the time written by
        // the commit is one of the two unless the run takes over a minute.
        const CString strEarly = Stamp();
        db.doc.BeginChange(0);
        CEnt* pCopy = reg.LoadEntForEdit(1);
        pCopy->SetTextField(g_str_u1, "new notes");
        pCopy->SetDateField(a_date_birth, CDate(2010, 5, 6));
        pCopy->SetFieldMissing(g_int_u1);
        // Setting a field to the value it already has must give no line, which the search for
        // "Name" below checks.
        pCopy->SetTextField(a_str_name, reg.GetEnt(1)->GetTextField(a_str_name)); // unchanged
        reg.CommitEditedEnt(pCopy);
        CEnt* pNew = reg.AddNewEnt(nullptr, nullptr);
        pNew->SetTextField(a_str_name, "Fresh");
        reg.InsertEnt(pNew);
        const DWORD nNew = DWORD(pNew->GetRecordNumber());
        db.doc.EndChange(TRUE);
        const CString strLate = Stamp();
        const CString strHistory = reg.GetEnt(1)->GetTextField(g_strmulti_history);
        if (!bMaintain) {
            EXPECT_EQ(strHistory, "earlier line");
            EXPECT_EQ(reg.GetEnt(nNew)->GetTextField(g_strmulti_history), "");
            continue;
        }
        // The 12 characters of the old line and the line break make 14: new lines go after the
        // existing text.
        EXPECT_EQ(strHistory.Left(14), "earlier line\r\n");
        EXPECT_TRUE(HasLine(strHistory, ": Note updated", strEarly, strLate));
        EXPECT_TRUE(HasLine(strHistory, ": Born added", strEarly, strLate));
        EXPECT_TRUE(HasLine(strHistory, ": Count deleted", strEarly, strLate));
        EXPECT_EQ(strHistory.Find("Name"), -1);
        // Three line breaks separate the earlier line from the three new ones, for notes, birth
        // date and count, which makes 4.
        int nLines = 1;
        for (int i = 0; i < strHistory.GetLength(); ++i)
            nLines += strHistory[i] == '\n';
        EXPECT_EQ(nLines, 4);
        const CString strCreated = reg.GetEnt(nNew)->GetTextField(g_strmulti_history);
        // The whole text is compared here, so a new record gets this one line and none for the
        // name it was given.
        EXPECT_TRUE(strCreated == strEarly + ": record created" || strCreated == strLate + ": record created")
            << LPCTSTR(strCreated);
    }
    CReg::s_bMaintainHistoryField = FALSE;
}

// A record type's transient state that notes what it is told and, told of committed
// records, changes one more record (the second round of the commit).
class CReactingState : public CRegTransientState {
public:
    using CRegTransientState::CRegTransientState;
    void OnChangeBegin(int nKind) override
    {
        // The log is static because the register creates the state object through a hook, and the
        // test holds no pointer to it.
        s_log += "begin" + std::to_string(nKind) + " ";
        CRegTransientState::OnChangeBegin(nKind);
    }
    void OnChangeCommitted(int, const CSmartEntNoArray& added, const CSmartEntNoArray& updated) override
    {
        s_log += "committed" + std::to_string(added.GetCount()) + "/" + std::to_string(updated.GetCount()) + " ";
    }
    void OnChangeReverted(const CSmartEntNoArray&, const CSmartEntNoArray&) override { s_log += "reverted "; }
    void OnRecordsChanged(int, const CSmartEntNoArray& added, const CSmartEntNoArray& updated) override
    {
        s_log += "changed" + std::to_string(added.GetCount()) + "/" + std::to_string(updated.GetCount()) + " ";
        // The second round reports record 9 itself. Without this test of the number the state
        // would change it again each time it is told, and the rounds would not end.
        if (updated.GetCount() > 0 && updated.GetAt(0) != 9) {
            CEnt* pCopy = m_pRegister->LoadEntForEdit(9);
            pCopy->SetTextField(a_str_name, "AAA changed in the second round");
            m_pRegister->CommitEditedEnt(pCopy);
        }
    }
    void ClearModified() override
    {
        s_log += "clear ";
        CRegTransientState::ClearModified();
    }
    static std::string s_log;
};
std::string CReactingState::s_log;

TEST(ChangePeriodRounds, TheRecordTypeReactsToACommitInASecondRound)
{
    // The hook has to be in place before the database is built, since registers get their state
    // through it. The inner block destroys the database before the hook is cleared.
    CTestRecord::s_pfnCreateState = [](CReg* p) -> CRegTransientState* { return new CReactingState(p); };
    {
        CTestDatabase db(50);
        db.AddIndexes();
        CReg& reg = db.Animals();
        // Whatever the setup logged is dropped, so the text compared below covers one period only.
        CReactingState::s_log.clear();
        db.doc.BeginChange(3);
        CEnt* pCopy = reg.LoadEntForEdit(4);
        pCopy->SetIntField(g_int_u1, 1);
        reg.CommitEditedEnt(pCopy);
        EXPECT_TRUE(db.doc.EndChange(TRUE));
        // The period of kind 3 reports one updated record as committed. The first "changed" is for
        // record 4, and the reaction to it edits record 9. The second "changed" is for record 9,
        // after which nothing more changes and the modified state is cleared.
        EXPECT_EQ(CReactingState::s_log, "begin3 committed0/1 changed0/1 changed0/1 clear ");
        EXPECT_EQ(reg.GetEnt(9)->GetTextField(a_str_name), "AAA changed in the second round");
        // The new name sorts first, so its place at position 0 shows that the second round's
        // change reached the index too.
        EXPECT_EQ(reg.FindIndexByName("s-a-all-byname")->GetEntNo(0), 9u);
        EXPECT_TRUE(IndexIsSound(reg, *reg.FindIndexByName("s-a-all-byname")));
        EXPECT_EQ(db.doc.GetChangeCount(), 0);

        CReactingState::s_log.clear();
        // A period without a single change still tells the state of its beginning and its revert.
        db.doc.BeginChange(0);
        db.doc.EndChange(FALSE);
        EXPECT_EQ(CReactingState::s_log, "begin0 reverted ");
    }
    CTestRecord::s_pfnCreateState = nullptr;
}

TEST(ChangePeriodMarks, ARevertRestoresTheModifiedFlagAndFiveChangesMarkTheDocument)
{
    CTestDatabase db(20);
    CReg& reg = db.Animals();
    db.doc.BeginChange(0);
    // Six changes are more than the five that set the mark, yet reverting them must leave it
    // unset: they don't count towards the later ones.
    for (DWORD n = 0; n < 6; ++n) {
        CEnt* pCopy = reg.LoadEntForEdit(n);
        pCopy->SetIntField(g_int_u1, 1);
        reg.CommitEditedEnt(pCopy);
    }
    EXPECT_TRUE(db.doc.IsModified());
    db.doc.EndChange(FALSE);
    EXPECT_FALSE(db.doc.IsModified());
    EXPECT_FALSE(db.doc.GetChangeMark());
    for (DWORD n = 0; n < 5; ++n) {
        db.doc.BeginChange(0);
        CEnt* pCopy = reg.LoadEntForEdit(n);
        pCopy->SetIntField(g_int_u1, 1);
        reg.CommitEditedEnt(pCopy);
        db.doc.EndChange(TRUE);
        // Each period commits one change, so the mark stays off for n = 0 to 3 and appears with
        // the fifth, n = 4.
        EXPECT_EQ(db.doc.GetChangeMark(), n == 4) << n;
    }
    // Batches were ended during the periods, and a count of 0 shows that none is left open.
    EXPECT_GT(db.doc.m_nBatchEnds, 0);
    EXPECT_EQ(db.doc.GetBatchCount(), 0);
}

// A register's settings changed while a record's sheet is open are no part of its change
// period: a revert keeps the database modified; the records' own changes still go back.
TEST(ChangePeriodMarks, SettingsChangedDuringARevertedPeriodKeepTheDatabaseModified)
{
    const struct {
        const char* name;
        bool editRecord;
        bool changeSettings;
        bool modifiedAfter;
    } cases[] = {
        {"a record edited", true, false, false},
        {"settings changed", false, true, true},
        {"both", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestDatabase db(3);
        CReg& reg = db.Animals();
        ASSERT_FALSE(db.doc.IsModified());
        db.doc.BeginChange(0);
        if (c.editRecord) {
            CEnt* pCopy = reg.LoadEntForEdit(0);
            pCopy->SetIntField(g_int_u1, 1);
            reg.CommitEditedEnt(pCopy);
        }
        // This changes the register's settings and no record, so the period has nothing to put
        // back for it and the modified flag must outlast the revert.
        if (c.changeSettings)
            reg.MarkSettingsModified();
        db.doc.EndChange(FALSE);
        EXPECT_EQ(bool(db.doc.IsModified()), c.modifiedAfter);
    }
}

// ---- a paging file that fails

// The prompt text of an exception the edit loop met, or empty.
CString CommitAll(CReg& reg, int nCount)
{
    // The loop ends at the first prompt exception and leaves the period open for the caller to
    // revert. The text is copied before the exception is deleted. Other kinds of exception are not
    // caught here.
    try {
        for (int i = 0; i < nCount; ++i) {
            CEnt* pCopy = reg.LoadEntForEdit(DWORD(i) * 2);
            Edit(*pCopy);
            reg.CommitEditedEnt(pCopy);
        }
    } catch (CPromptException* e) {
        CString strText;
        e->GetMessageText(strText, nullptr);
        e->Delete();
        return strText;
    }
    return CString();
}

TEST_F(CChangePeriod, AVersionThatCannotBeWrittenStopsTheChangeWhichRevertsExactly)
{
    const struct {
        int nFailWriteAt;
        BOOL bRefuse;
        const char* pszCode;
    } cases[] = {{5, FALSE, "paging error[1]"}, {6, FALSE, "paging error[2]"}, {0, TRUE, "paging error[1]"}};
    for (const auto& c : cases) {
        // A failing write is chosen by its count, and a refused file fails before there is
        // anything to write to. The neighbouring writes 5 and 6 give different codes, so the
        // message tells which step failed.
        db.doc.m_nFailWriteAt = c.nFailWriteAt;
        db.doc.m_bRefuseFile = c.bRefuse;
        db.doc.BeginChange(0);
        const CString strText = CommitAll(reg, kUpdated);
        // Finding the code at position 0 means that the message begins with it.
        EXPECT_EQ(strText.Find(c.pszCode), 0) << LPCTSTR(strText);
        EXPECT_GE(strText.Find("temporary file"), 0);
        // The version that did not reach the file stayed in memory.
        EXPECT_EQ(reg.GetChangePeriod().GetPreChangeVersions().GetInMemoryCount(), 1001);
        EXPECT_TRUE(db.doc.EndChange(FALSE));
        EXPECT_EQ(db.Store(reg), before) << c.nFailWriteAt;
        EXPECT_TRUE(BackrefsMatchLinks(reg));
        // A revert keeps the paging file, so it is closed here for the next case to start with a
        // new one.
        db.doc.ClosePagingFile();
    }
}

TEST_F(CChangePeriod, AVersionThatCannotBeReadBackIsRestoredFromMemory)
{
    // The first read of the paging file (the header of the first paged version) fails.
    db.doc.m_nFailReadAt = 1;
    UpdateMany();
    // FALSE reports that the file could not be read, not that the revert failed: the register must
    // still match the stored image below.
    EXPECT_FALSE(db.doc.EndChange(FALSE));
    // There are 500 paged versions but only one warning, so the user is told once for the period.
    ASSERT_EQ(db.doc.m_pagingWarnings.size(), 1u);
    // The document's box starts the text with a capital.
    EXPECT_EQ(db.doc.m_pagingWarnings[0].find("paging error[7]"), 0u);
    EXPECT_NE(db.doc.m_pagingWarnings[0].find("restored from memory"), std::string::npos);
    EXPECT_EQ(db.Store(reg), before);
    EXPECT_TRUE(BackrefsMatchLinks(reg));
}

TEST_F(CChangePeriod, ADamagedPagedVersionIsRestoredFromMemory)
{
    UpdateMany();
    // The first paged version's field part begins with the record type byte.
    FILE* pFile = std::fopen(db.doc.GetPagingFileName(), "r+b");
    ASSERT_NE(pFile, nullptr);
    BYTE header[16];
    ASSERT_EQ(std::fread(header, 1, 16, pFile), 16u);
    // The length of the back-reference part is put together from its two low bytes, the lower
    // first, which is enough for lists under 65,536 bytes. The field part starts that far behind
    // the header.
    const long nHead = long(header[8]) | long(header[9]) << 8;
    // The seek finds the first byte of the fields and also makes the change from reading to
    // writing on this stream valid.
    std::fseek(pFile, 16 + nHead, SEEK_SET);
    std::fputc(0xEE, pFile);
    // Closing writes the changed byte out, so the revert that follows reads it.
    std::fclose(pFile);
    EXPECT_FALSE(db.doc.EndChange(FALSE));
    ASSERT_EQ(db.doc.m_pagingWarnings.size(), 1u);
    EXPECT_EQ(db.doc.m_pagingWarnings[0].find("Data corruption error (unpacking paged entry)[9a]"), 0u);
    EXPECT_EQ(db.Store(reg), before);
}

TEST_F(CChangePeriod, ACommitWhoseVersionCannotBeReadBackTakesItFromMemory)
{
    // The fourth read is made to fail, so the commit has already been reading the file when the
    // error comes up.
    db.doc.m_nFailReadAt = 4;
    UpdateMany();
    // The commit returns FALSE because of the failed read, yet the changes stay. The version from
    // memory supplies the old links needed to move back references and indexes.
    EXPECT_FALSE(db.doc.EndChange(TRUE));
    ASSERT_EQ(db.doc.m_pagingWarnings.size(), 1u);
    EXPECT_EQ(db.doc.m_pagingWarnings[0].find("paging error["), 0u);
    EXPECT_NE(db.doc.m_pagingWarnings[0].find("changes are kept"), std::string::npos);
    EXPECT_TRUE(BackrefsMatchLinks(reg));
    for (int i = 0; i < reg.GetIndexCount(); ++i)
        EXPECT_TRUE(IndexIsSound(reg, *reg.GetIndex(i)));
    // Record 2500 is update 1250, past the first 1,000, so its version was paged. Its count must
    // still be the committed one, 500 + 7 = 507.
    EXPECT_EQ(reg.GetEnt(2500)->GetIntFieldOr(g_int_u1, -1), EditedCount(2500));
}

} // namespace
