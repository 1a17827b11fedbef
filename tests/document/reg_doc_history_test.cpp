#include "document/kn_doc.h"
#include "storage/ent.h"
#include "tests/document/doc_test_util.h"

namespace {

// A database whose active record view shows the place the test sets; 30 animals and 2
// contacts.
class CHistoryDoc : public CKnDoc {
public:
    CHistoryDoc()
    {
        BeginTransaction(1);
        for (int i = 0; i < 30; ++i)
            GetAnimals().InsertEnt(GetAnimals().AddNewEnt(nullptr, nullptr));
        for (int i = 0; i < 2; ++i)
            GetContacts().InsertEnt(GetContacts().AddNewEnt(nullptr, nullptr));
        EndTransaction(TRUE);
    }
    BOOL GetActivePlace(CRegDocHistoryElt& place) override
    {
        place = m_place;
        return m_bViewActive;
    }
    // The view shows the animal, in the index, and the place is recorded.
    void Visit(DWORD nRecord, const char* pszIndex = "s-a-all-byname", int nRegister = 1)
    {
        m_place.m_nRegister = nRegister;
        m_place.m_strIndex = pszIndex;
        m_place.m_nRecord = nRecord;
        RecordCurrentInHistory();
    }
    // The records of the history entries in order.
    std::vector<DWORD> Records()
    {
        std::vector<DWORD> records;
        for (int i = 0; i < GetHistory().GetCount(); ++i)
            records.push_back(GetHistory().GetAt(i).m_nRecord);
        return records;
    }

    CRegDocHistoryElt m_place;
    BOOL m_bViewActive = TRUE;
};

TEST(RegDocHistory, TheSixteenNewestPlacesLeftBehindAreKept)
{
    CHistoryDoc doc;
    for (DWORD n = 0; n < 20; ++n)
        doc.Visit(n);
    // The place shown (19) is not in the list; the ones left behind are, 3 to 18.
    std::vector<DWORD> expected;
    for (DWORD n = 3; n < 19; ++n)
        expected.push_back(n);
    EXPECT_EQ(doc.Records(), expected);
    EXPECT_EQ(doc.GetHistory().GetPosition(), 16);
    EXPECT_EQ(doc.GetHistory().GetLastPlace().m_nRecord, 19u);
    // The same place again adds nothing; another index at the same record does.
    doc.Visit(19);
    EXPECT_EQ(doc.GetHistory().GetCount(), 16);
    doc.Visit(19, "s-a-all-byfather");
    EXPECT_EQ(doc.Records().back(), 19u);
    EXPECT_EQ(doc.GetHistory().GetAt(15).m_strIndex, "s-a-all-byname");
}

TEST(RegDocHistory, AVisitAfterGoingBackDropsTheForwardPlaces)
{
    CHistoryDoc doc;
    for (DWORD n = 0; n < 6; ++n)
        doc.Visit(n);
    ASSERT_EQ(doc.Records(), (std::vector<DWORD>{0, 1, 2, 3, 4}));
    doc.GetHistory().SetPosition(3);
    doc.Visit(20);
    EXPECT_EQ(doc.Records(), (std::vector<DWORD>{0, 1, 2, 5}));
    EXPECT_EQ(doc.GetHistory().GetPosition(), 4);
    doc.GetHistory().SetPosition(99);
    EXPECT_EQ(doc.GetHistory().GetPosition(), 4);
}

TEST(RegDocHistory, DeletedRecordsAndSearchResultsLeaveTheHistory)
{
    CHistoryDoc doc;
    doc.Visit(0, "subset");
    doc.Visit(1);
    doc.Visit(2, "subset");
    doc.Visit(3);
    doc.Visit(0, "subset", 0);
    doc.Visit(4);
    doc.Visit(5);
    ASSERT_EQ(doc.Records(), (std::vector<DWORD>{0, 1, 2, 3, 0, 4}));
    doc.GetHistory().SetPosition(4);
    // Deleting animal 1 removes its entry before the position; the contact 0 stays.
    doc.BeginTransaction(0);
    EXPECT_TRUE(doc.GetAnimals().DeleteEnt(1, NO_RECORD));
    EXPECT_TRUE(doc.EndTransaction(TRUE));
    EXPECT_EQ(doc.Records(), (std::vector<DWORD>{0, 2, 3, 0, 4}));
    EXPECT_EQ(doc.GetHistory().GetPosition(), 3);
    EXPECT_EQ(doc.GetHistory().GetAt(3).m_nRegister, 0);
    // A new search: the animals' search results leave, the contacts' do not.
    doc.RemoveSubsetHistoryElts(1);
    EXPECT_EQ(doc.Records(), (std::vector<DWORD>{3, 0, 4}));
    EXPECT_EQ(doc.GetHistory().GetPosition(), 1);
    EXPECT_EQ(doc.GetHistory().GetAt(1).m_strIndex, "subset");
    // A record deleted behind the history's back goes when the next place is recorded.
    doc.GetAnimals().GetAllocationMap().Remove(3);
    doc.m_bViewActive = FALSE;
    doc.RecordCurrentInHistory();
    EXPECT_EQ(doc.Records(), (std::vector<DWORD>{0, 4}));
    EXPECT_EQ(doc.GetHistory().GetPosition(), 0);
    doc.GetAnimals().GetAllocationMap().Add(3);
}

TEST(RegDocHistory, AnEmptyIndexShownIsAPlaceToGoBackTo)
{
    CHistoryDoc doc;
    doc.Visit(1);
    doc.Visit(NO_RECORD, "s-a-deceased-byname");
    doc.Visit(2);
    doc.Visit(NO_RECORD, "s-a-deceased-byname");
    // The places without a record stay through the purge of deleted records.
    ASSERT_EQ(doc.Records(), (std::vector<DWORD>{1, NO_RECORD, 2}));
    EXPECT_EQ(doc.GetHistory().GetAt(1).m_strIndex, "s-a-deceased-byname");
    doc.BeginTransaction(0);
    EXPECT_TRUE(doc.GetAnimals().DeleteEnt(2, NO_RECORD));
    EXPECT_TRUE(doc.EndTransaction(TRUE));
    EXPECT_EQ(doc.Records(), (std::vector<DWORD>{1, NO_RECORD}));
    // A number beyond any record is still dropped.
    doc.Visit(0x100001);
    doc.Visit(3);
    EXPECT_EQ(doc.Records(), (std::vector<DWORD>{1, NO_RECORD}));
}

TEST(RegDocHistory, NothingIsRecordedWhileViewsAreUpdated)
{
    CHistoryDoc doc;
    doc.Visit(0);
    doc.GetHistory().Suppress();
    doc.Visit(1);
    doc.Visit(2);
    EXPECT_EQ(doc.GetHistory().GetCount(), 0);
    doc.GetHistory().Unsuppress();
    // The update of all views records the place shown once it has finished.
    doc.m_place.m_nRecord = 7;
    doc.UpdateAllViewsAndRecordHistory();
    EXPECT_EQ(doc.Records(), (std::vector<DWORD>{0}));
    EXPECT_EQ(doc.GetHistory().GetLastPlace().m_nRecord, 7u);
    EXPECT_FALSE(doc.GetHistory().IsSuppressed());
    doc.DeleteContents();
    EXPECT_EQ(doc.GetHistory().GetCount(), 0);
    EXPECT_EQ(doc.GetHistory().GetLastPlace().m_nRegister, -1);
}

} // namespace
