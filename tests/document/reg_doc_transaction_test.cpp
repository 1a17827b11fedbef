/*
 * Checks what a document does at the two ends of a transaction: commit, which keeps the changes
 * and runs the after-change step, and rollback, which restores the records and both flags and
 * skips that step. AddAnimals supplies the changes and must be called between BeginTransaction and
 * EndTransaction. The other tests cover how the modified and extensive-changes flags depend on
 * each other, the after-change step at the end of a load, DeleteContents and the cache limits of
 * import source mode.
 */
#include "document/kn_doc.h"
#include "storage/ent.h"
#include "tests/document/doc_test_util.h"

namespace {

// A database that counts the runs of its after-change step.
class CCountingDoc : public CKnDoc {
public:
    int m_nAfterChanges = 0;

protected:
    // Only counts; the inherited step is not called, so nothing else happens after a change in
    // these tests.
    void OnAfterChange() override { ++m_nAfterChanges; }
};

// Adds n new animals inside the open transaction.
void AddAnimals(CKnDoc& doc, int n)
{
    for (int i = 0; i < n; ++i) {
        CEnt* pNew = doc.GetAnimals().AddNewEnt(nullptr, nullptr);
        // A failure leaves this helper and not the test that called it, so the caller's own counts
        // then fail as well.
        ASSERT_NE(nullptr, pNew);
        doc.GetAnimals().InsertEnt(pNew);
    }
}

TEST(RegDocTransactionTest, ExtensiveChangesFollowTheOperationCount)
{
    struct Case {
        int nFirst;
        int nSecond;
        BOOL bExtensiveAfterFirst;
        BOOL bExtensiveAfterSecond;
    };
    // The count runs on from one transaction to the next, and five operations make the changes
    // extensive. So 4 is not enough, 4 and then 1 reach it, 5 reach it at once, and 1 and then 2
    // stop at three.
    const Case cases[] = {
        {4, 0, FALSE, FALSE},
        {4, 1, FALSE, TRUE},
        {5, 0, TRUE, TRUE},
        {1, 2, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nFirst << " then " << c.nSecond);
        CCountingDoc doc;
        doc.BeginTransaction(1);
        EXPECT_TRUE(doc.IsInTransaction());
        EXPECT_EQ(0, doc.GetBatchCount());
        AddAnimals(doc, c.nFirst);
        EXPECT_EQ(c.nFirst, doc.GetChangeCount());
        EXPECT_TRUE(doc.EndTransaction(TRUE));
        EXPECT_FALSE(doc.IsInTransaction());
        // A commit leaves the modified flag as the changes set it.
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(c.bExtensiveAfterFirst, doc.HasExtensiveChanges());
        EXPECT_EQ(1, doc.m_nAfterChanges);
        doc.BeginTransaction(0);
        AddAnimals(doc, c.nSecond);
        EXPECT_TRUE(doc.EndTransaction(TRUE));
        EXPECT_EQ(c.bExtensiveAfterSecond, doc.HasExtensiveChanges());
        // Two commits give two runs. In the cases with nSecond 0 the second transaction is empty,
        // and its commit runs the step all the same.
        EXPECT_EQ(2, doc.m_nAfterChanges);
        EXPECT_EQ(c.nFirst + c.nSecond, doc.CountRecords());
        EXPECT_EQ(0, doc.GetBatchCount());
    }
}

TEST(RegDocTransactionTest, RollBackRestoresRecordsAndFlags)
{
    for (BOOL bModified : {FALSE, TRUE}) {
        // Extensive changes without modification cannot be: clearing the modified flag
        // clears the other.
        for (BOOL bExtensive : {FALSE, bModified}) {
            SCOPED_TRACE(testing::Message() << "modified " << bModified << " extensive " << bExtensive);
            CCountingDoc doc;
            doc.BeginTransaction(0);
            AddAnimals(doc, 2);
            doc.EndTransaction(TRUE);
            // The modified flag has to be set first: clearing it clears the extensive-changes flag
            // too, and would undo the next line if it came after.
            doc.SetModifiedFlag(bModified);
            doc.SetExtensiveChanges(bExtensive);

            doc.BeginTransaction(0);
            // Six inserts would pass the limit of five by themselves, and both flags are then set
            // by hand as well, so the rollback has to restore the saved values and cannot get by
            // with leaving them alone.
            AddAnimals(doc, 6);
            doc.SetModifiedFlag(TRUE);
            doc.SetExtensiveChanges(!bExtensive);
            EXPECT_TRUE(doc.EndTransaction(FALSE));
            EXPECT_EQ(bModified, doc.IsModified());
            EXPECT_EQ(bExtensive, doc.HasExtensiveChanges());
            EXPECT_EQ(2, doc.CountRecords());
            // The single run belongs to the commit that stored the first two animals; the rollback
            // adds none.
            EXPECT_EQ(1, doc.m_nAfterChanges);
        }
    }
}

TEST(RegDocTransactionTest, ClearingTheModifiedFlagClearsExtensiveChanges)
{
    CKnDoc doc;
    doc.SetModifiedFlag(TRUE);
    doc.SetExtensiveChanges(TRUE);
    // Setting the flag again while it is set must leave the extensive-changes flag alone.
    doc.SetModifiedFlag(TRUE);
    EXPECT_TRUE(doc.HasExtensiveChanges());
    doc.SetModifiedFlag(FALSE);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.HasExtensiveChanges());
    // The storage engine sees the same flags.
    CRegDocBase& base = doc;
    base.SetModifiedFlag(TRUE);
    base.SetChangeMark(TRUE);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.HasExtensiveChanges());
}

TEST(RegDocTransactionTest, ReadingTheBlockEndsWithTheAfterChangeStep)
{
    CKnDoc source;
    const Bytes bytes = StoreDocument(source);
    CCountingDoc doc;
    // An id of 0 means that the load met no error.
    ASSERT_EQ(0, LoadDocument(doc, bytes).id);
    EXPECT_EQ(1, doc.m_nAfterChanges);
}

TEST(RegDocTransactionTest, DeleteContentsEmptiesTheRegisters)
{
    CKnDoc doc;
    doc.BeginTransaction(0);
    AddAnimals(doc, 3);
    doc.EndTransaction(TRUE);
    // Named values do not belong to a register, so they show that more than the two registers is
    // emptied.
    doc.GetNamedValues().SetAt("a", "b");
    doc.DeleteContents();
    EXPECT_EQ(0, doc.CountRecords());
    EXPECT_EQ(0, doc.GetStoredChangeCount());
    EXPECT_EQ(0, int(doc.GetNamedValues().GetCount()));
}

TEST(RegDocTransactionTest, ImportSourceModeKeepsASmallRecordCache)
{
    CKnDoc doc;
    doc.SetImportSourceMode(TRUE);
    EXPECT_TRUE(doc.IsImportSourceMode());
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(100, doc.GetReg(r)->GetCacheLimit());
        EXPECT_EQ(50, doc.GetReg(r)->GetTrimTarget());
        EXPECT_EQ(&doc, doc.GetReg(r)->GetDocument());
    }
}

} // namespace
