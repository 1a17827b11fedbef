/*
 * Checks how a link from one record to another is sorted, matched, replaced, stored and shown as
 * text. A link key or link condition wraps a sub key or sub condition and applies it to the linked
 * record, which is looked up in the register passed along. The dynamic variants work on the record
 * number in the link instead. Most tests share a small register that is filled anew before each of
 * them, and their expectations rest on record numbers handed out in the order of adding. Unset
 * links are expected last whichever way a link key sorts.
 */
#include "fields/int_field_compare_data.h"
#include "fields/int_field_match_data.h"
#include "fields/ref_field_compare_data.h"
#include "fields/ref_field_link.h"
#include "fields/ref_field_match_data.h"
#include "fields/ref_field_replace_data.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_match_data.h"
#include "fields/text_field_val.h"
#include "storage/cluster.h"
#include "storage/reg_index.h"
#include "tests/storage/reg_test_types.h"

#include <memory>

namespace {

// Fathers Zeus (0), Apollo (1), Hermes (2); children 3.. linking to them, and one
// child without a father.
class CLinkFixture : public ::testing::Test {
protected:
    CTestRegister t;
    DWORD nNoFather = 0;

    void SetUp() override
    {
        t.Add("Zeus");
        t.Add("Apollo");
        t.Add("Hermes");
        // In order these children become records 3 to 7: 3 and 7 link to Zeus, 4 and 6 to Apollo,
        // 5 to Hermes. The expectations in the tests rest on these numbers.
        const DWORD fathers[] = {0, 1, 2, 1, 0};
        for (DWORD f : fathers) {
            CTestRecord* p = t.NewRecord();
            p->SetTextField(a_str_name, "Child");
            p->SetRefField(a_refanimal_father, f);
            t.reg.AddRecord(p);
        }
        nNoFather = t.Add("Orphan");
        // Fathers stay packed: linked fields are read from the packed bytes.
        t.reg.GetCluster(0)->Repack(t.reg.GetAllocationMap().GetWord(0));
    }

    CEntCompareData ByFathersName(BOOL bAscending)
    {
        // A local object that is gone when the function returns, while the order is used
        // afterwards; the link key therefore has to work on its own copy of the sub key.
        CTextFieldCompareData name(a_str_name, TRUE, 0);
        CEntCompareData order;
        order.m_keys.Add(new CRefFieldCompareData(a_refanimal_father, bAscending, &name));
        return order;
    }

    // Builds an index sorted through the link and returns one letter for each position: the first
    // of the father's name, or a dash where no father is linked.
    CString FatherNamesInIndexOrder(BOOL bAscending)
    {
        CEntMatchData children;
        children.m_conditions.Add(new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_EXACT, "Child"));
        children.m_conditions.Add(new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_EXACT, "Orphan"));
        // One fitting condition is enough. Without this a record would have to be named Child and
        // Orphan at once, and the index would be empty.
        children.m_bRelaxed = TRUE;
        CRegIndex index("by-father", "By father", &t.reg, ByFathersName(bAscending), children);
        index.BuildFrom(nullptr);
        CString strNames;
        for (int p = 0; p < index.GetCount(); ++p) {
            const DWORD nFather = t.reg.GetEnt(index.GetEntNo(p))->GetRefField(a_refanimal_father);
            strNames += nFather == NO_RECORD || !t.reg.IsAllocated(nFather)
                            ? CString("-")
                            : t.reg.GetEnt(nFather)->GetTextField(a_str_name).Left(1);
        }
        return strNames;
    }
};

TEST_F(CLinkFixture, SortsThroughTheLinkedRecordsWithUnsetLinksLast)
{
    // Ascending gives records 4 and 6 (Apollo), 5 (Hermes), 3 and 7 (Zeus), then the orphan.
    // Descending turns the letters round but leaves the dash at the end.
    EXPECT_EQ(FatherNamesInIndexOrder(TRUE), "AAHZZ-");
    EXPECT_EQ(FatherNamesInIndexOrder(FALSE), "ZZHAA-");
    CRefFieldCompareData key(a_refanimal_father, TRUE,
                             std::make_unique<CTextFieldCompareData>(a_str_name, TRUE, 0).get());
    // Turning the link key turns its sub key as well, so both show the same direction.
    key.SetAscending(FALSE);
    EXPECT_FALSE(key.GetSubKey()->m_bAscending);
    // Two records linked to the same record compare equal without reading it.
    const CEnt* pA = t.reg.GetEnt(4);
    const CEnt* pB = t.reg.GetEnt(6);
    EXPECT_EQ(ByFathersName(TRUE).Compare(*pA, *pB, &t.reg), 0);
}

TEST_F(CLinkFixture, MatchesThroughTheLinkedRecord)
{
    CTextFieldMatchData zeus(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE, "ze");
    CEntMatchData byFather;
    byFather.m_conditions.Add(new CRefFieldMatchData(a_refanimal_father, MATCH_MODE_VALUE, &zeus));
    int nMatches = 0;
    for (DWORD n = 0; n <= nNoFather; ++n)
        nMatches += byFather.Matches(*t.reg.GetEnt(n), &t.reg) ? 1 : 0;
    // Records 3 and 7. Zeus himself does not count: the condition tests the name of a record's
    // father, and he has none.
    EXPECT_EQ(nMatches, 2);

    CEntMatchData notSet;
    notSet.m_conditions.Add(new CRefFieldMatchData(a_refanimal_father, MATCH_MODE_NOT_SET));
    EXPECT_TRUE(notSet.Matches(*t.reg.GetEnt(nNoFather), &t.reg));
    EXPECT_FALSE(notSet.Matches(*t.reg.GetEnt(3), &t.reg));

    CEntMatchData dynamic;
    // The dynamic condition takes a record number in place of a sub condition: record 4 links to 1
    // and fits, record 3 links to 0 and does not.
    dynamic.m_conditions.Add(new CDynRefFieldMatchData(a_refanimal_father, MATCH_MODE_VALUE, 1));
    EXPECT_TRUE(dynamic.Matches(*t.reg.GetEnt(4), &t.reg));
    EXPECT_FALSE(dynamic.Matches(*t.reg.GetEnt(3), &t.reg));

    // The description speaks of the linked field: its label comes first, then the sub condition's
    // own text.
    EXPECT_EQ(DescribeCondition(byFather.m_conditions[0], &t.reg), CString("Name ") + zeus.GetDescription());
    CRefFieldMatchData any(a_refanimal_father, MATCH_MODE_ANY);
    EXPECT_EQ(DescribeCondition(&any, &t.reg), "matches any animal");
    CTextFieldCompareData name(a_str_name, TRUE, 0);
    CRefFieldCompareData key(a_refanimal_father, TRUE, &name);
    EXPECT_EQ(DescribeSortKey(&key, &t.reg), "Name, ascending");
}

TEST_F(CLinkFixture, LinkConditionsGiveIndexKeys)
{
    CTextFieldMatchData zeus(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE, "Zeus");
    CRefFieldMatchData byFather(a_refanimal_father, MATCH_MODE_VALUE, &zeus);
    CTextFieldCompareData name(a_str_name, TRUE, 0);
    CRefFieldCompareData key(a_refanimal_father, TRUE, &name);
    EXPECT_TRUE(byFather.IsConditionOnField(&key));
    EXPECT_EQ(byFather.GetSubCondition()->m_nMode, MATCH_MODE_VALUE);
    // They start at null because the call may refuse and leave them alone; the deletes below then
    // do nothing.
    CFieldCompareData* pKey = nullptr;
    CFieldVal* pLow = nullptr;
    CFieldVal* pHigh = nullptr;
    // Whether this condition yields a key is left open. If it does, the key must sort as the link
    // key built above, or an index in that order could not serve the condition.
    if (byFather.MakeIndexKey(&pKey, &pLow, &pHigh)) {
        ASSERT_NE(dynamic_cast<CRefFieldCompareData*>(pKey), nullptr);
        EXPECT_TRUE(key.IsSameOrder(pKey));
    }
    delete pKey;
    delete pLow;
    delete pHigh;

    CDynRefFieldMatchData dyn(a_refanimal_father, MATCH_MODE_VALUE, 2);
    ASSERT_TRUE(dyn.MakeIndexKey(&pKey, &pLow, &pHigh));
    EXPECT_NE(dynamic_cast<CDynRefFieldCompareData*>(pKey), nullptr);
    EXPECT_EQ(static_cast<CRefFieldVal*>(pLow)->m_value, 2u);
    delete pKey;
    delete pLow;
    delete pHigh;
    // An unset link gives no number to search for, so no key is made and there is nothing to
    // delete.
    EXPECT_FALSE(CDynRefFieldMatchData(a_refanimal_father, MATCH_MODE_NOT_SET, 2).MakeIndexKey(&pKey, &pLow, &pHigh));
}

TEST(RefFieldData, StoredAndTextForms)
{
    CTextFieldMatchData sub(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_CONTAINS, "star");
    CRefFieldMatchData condition(a_refanimal_mother, MATCH_MODE_VALUE, &sub);
    // The serializer takes the pointer by reference, so that a load can put a new object there;
    // that is why a pointer variable is needed for storing too.
    CFieldMatchData* pCondition = &condition;
    const Bytes b = StoreToBytes([&](CArchive& ar) { SerializeFieldMatchDataPtr(ar, pCondition, FALSE); });
    CFieldMatchData* pBack = nullptr;
    ASSERT_EQ(TryLoad(b, [&](CArchive& ar) { SerializeFieldMatchDataPtr(ar, pBack, FALSE); }).id, 0);
    ASSERT_NE(pBack, nullptr);
    EXPECT_TRUE(pBack->IsEqual(&condition));
    delete pBack;
    pBack = nullptr;
    SweepDamage(b, [&](CArchive& ar) {
        // Null at the start, so the delete is harmless when a damaged read returns without making
        // an object.
        CFieldMatchData* p = nullptr;
        SerializeFieldMatchDataPtr(ar, p, FALSE);
        delete p;
    });

    std::unique_ptr<CFieldMatchData> pText(LoadTaggedCondition(SaveTaggedCondition(&condition)));
    ASSERT_NE(pText, nullptr);
    EXPECT_TRUE(pText->IsEqual(&condition));

    CDynRefFieldMatchData dyn(a_refanimal_father, MATCH_MODE_VALUE, 12);
    CDynRefFieldMatchData dynBack;
    // The dynamic condition does not read back even its own text, while its stored form comes back
    // equal below.
    EXPECT_FALSE(dynBack.LoadFromString(dyn.SaveToString()));
    CFieldMatchData* pDyn = &dyn;
    const Bytes d = StoreToBytes([&](CArchive& ar) { SerializeFieldMatchDataPtr(ar, pDyn, FALSE); });
    ASSERT_EQ(TryLoad(d, [&](CArchive& ar) { SerializeFieldMatchDataPtr(ar, pBack, FALSE); }).id, 0);
    EXPECT_TRUE(pBack->IsEqual(&dyn));
    delete pBack;

    CTextFieldCompareData name(a_str_name, FALSE, 0);
    CRefFieldCompareData key(a_refanimal_father, FALSE, &name);
    CFieldCompareData* pKey = &key;
    const Bytes k = StoreToBytes([&](CArchive& ar) { SerializeFieldCompareDataPtr(ar, pKey, FALSE); });
    CFieldCompareData* pKeyBack = nullptr;
    ASSERT_EQ(TryLoad(k, [&](CArchive& ar) { SerializeFieldCompareDataPtr(ar, pKeyBack, FALSE); }).id, 0);
    EXPECT_TRUE(pKeyBack->IsEqual(&key));
    delete pKeyBack;
    // The reference key's own marker byte follows the base part (5 bytes after the pointer head).
    Bytes bad = k;
    // Three bytes of pointer head and five of base part put the marker at index 8. The rest stays
    // as in k, so the error can come from this byte alone.
    bad[3 + 5] = 0x86;
    pKeyBack = nullptr;
    const ReadOutcome r = TryLoad(bad, [&](CArchive& ar) { SerializeFieldCompareDataPtr(ar, pKeyBack, FALSE); });
    EXPECT_EQ(r.text, "Corrupt file (reference field comparison data expected)");
    delete pKeyBack;
}

TEST_F(CLinkFixture, ReplaceAndDefaultKeys)
{
    CRefFieldVal link(a_refanimal_father);
    link.SetValue(4);
    CRefFieldVal unset(a_refanimal_father);
    CRefFieldReplaceData clearAny(a_refanimal_father);
    // In mode 1 a link that is set is found whatever its record, and m_bClear empties it instead
    // of moving it. Apply tells whether it changed the value, hence FALSE for a link that was
    // unset already.
    clearAny.m_nFindMode = 1;
    clearAny.m_bClear = TRUE;
    EXPECT_TRUE(clearAny.Apply(link));
    EXPECT_TRUE(link.IsNotSet());
    EXPECT_FALSE(clearAny.Apply(unset));

    CRefFieldReplaceData moveFrom4(a_refanimal_father);
    // The link was cleared above, so the search is for unset links (mode 2). After SetValue(4) the
    // same call gives mode 0, a search for links to record 4.
    moveFrom4.InitFromValue(&link);
    EXPECT_EQ(moveFrom4.m_nFindMode, 2);
    link.SetValue(4);
    moveFrom4.InitFromValue(&link);
    EXPECT_EQ(moveFrom4.m_nFindMode, 0);
    moveFrom4.m_nReplacementRecord = 9;
    CRefFieldVal other(a_refanimal_father);
    other.SetValue(5);
    EXPECT_FALSE(moveFrom4.Apply(other));
    EXPECT_TRUE(moveFrom4.Apply(link));
    EXPECT_EQ(link.m_value, 9u);
    std::unique_ptr<CCloneableObject> pCopy(moveFrom4.Clone());
    EXPECT_TRUE(pCopy->IsEqual(&moveFrom4));

    // The last argument picks the kind of key: FALSE a key through the linked record's name, TRUE
    // one on the record number.
    std::unique_ptr<CFieldCompareData> pKey(t.reg.CreateFieldCompareData(a_refanimal_father, FALSE));
    auto* pRefKey = dynamic_cast<CRefFieldCompareData*>(pKey.get());
    ASSERT_NE(pRefKey, nullptr);
    ASSERT_NE(pRefKey->GetSubKey(), nullptr);
    EXPECT_EQ(pRefKey->GetSubKey()->m_nField, a_str_name);
    std::unique_ptr<CFieldCompareData> pDyn(t.reg.CreateFieldCompareData(a_refanimal_father, TRUE));
    EXPECT_NE(dynamic_cast<CDynRefFieldCompareData*>(pDyn.get()), nullptr);
    std::unique_ptr<CFieldMatchData> pMatch(CreateLinkMatchData(&t.reg, a_refanimal_father, FALSE));
    auto* pRefMatch = dynamic_cast<CRefFieldMatchData*>(pMatch.get());
    ASSERT_NE(pRefMatch, nullptr);
    EXPECT_EQ(pRefMatch->m_nMode, MATCH_MODE_VALUE);
}

// Replacing father, mother, owner or breeder goes through the value interface, as for
// every other field.
TEST_F(CLinkFixture, ReplaceThroughTheValueInterface)
{
    // Works on a clone, so the register's record 4 keeps its father. pLink points into the clone
    // and is valid as long as that lives.
    std::unique_ptr<CEnt> pChild(t.reg.GetEnt(4)->Clone()); // links to Apollo (1)
    CFieldVal* pLink = pChild->FindFieldVal(a_refanimal_father);
    ASSERT_NE(pLink, nullptr);
    std::unique_ptr<CFieldReplaceData> pData(pLink->CreateReplaceData(a_refanimal_father));
    auto* pRefData = dynamic_cast<CRefFieldReplaceData*>(pData.get());
    ASSERT_NE(pRefData, nullptr);
    EXPECT_EQ(pRefData->m_nFindMode, 0);
    EXPECT_EQ(pRefData->m_nFindRecord, 1u);
    pRefData->m_nReplacementRecord = 2;
    EXPECT_TRUE(pLink->ApplyReplace(pData.get()));
    EXPECT_EQ(pChild->GetRefField(a_refanimal_father), 2u);
    EXPECT_FALSE(pLink->ApplyReplace(pData.get())); // no longer links to Apollo

    CRefFieldVal unset(a_refanimal_father);
    std::unique_ptr<CFieldReplaceData> pFill(unset.CreateReplaceData(a_refanimal_father));
    EXPECT_EQ(static_cast<CRefFieldReplaceData*>(pFill.get())->m_nFindMode, 2);
    // Record 0 is a real record, Zeus, and not a sign for no link.
    static_cast<CRefFieldReplaceData*>(pFill.get())->m_nReplacementRecord = 0;
    EXPECT_TRUE(unset.ApplyReplace(pFill.get()));
    EXPECT_EQ(unset.m_value, 0u);
    EXPECT_FALSE(unset.ApplyReplace(nullptr));

    // A link has no fixed text of its own, set or not.
    EXPECT_EQ(pLink->GetCanonicalText(), "");
    EXPECT_EQ(CRefFieldVal(a_refanimal_father).GetCanonicalText(), "");
}

TEST_F(CLinkFixture, SortKeysThroughTheLinkedRecords)
{
    // Fathers' counts: Zeus 30, Apollo 10, Hermes 20.
    t.reg.GetEnt(0)->SetIntField(g_int_u1, 30);
    t.reg.GetEnt(1)->SetIntField(g_int_u1, 10);
    t.reg.GetEnt(2)->SetIntField(g_int_u1, 20);
    CIntFieldCompareData byCount(g_int_u1, TRUE);
    for (BOOL bAscending : {TRUE, FALSE}) {
        CRefFieldCompareData key(a_refanimal_father, bAscending, &byCount);
        const int nRecords = int(nNoFather) + 1;
        // The sort keys need a fixed order of calls: room for all records first, then one key per
        // record, then the comparisons by position. They are freed at the end of each round.
        key.AllocSortKeys(nRecords);
        for (int i = 0; i < nRecords; ++i)
            key.SetSortKey(i, t.reg.GetEnt(DWORD(i)), 0);
        // Records 3.. link to 0, 1, 2, 1, 0; the fathers themselves and the orphan have none.
        EXPECT_EQ(key.CompareSortKeys(4, 3) < 0, bAscending == TRUE);
        EXPECT_EQ(key.CompareSortKeys(4, 6), 0);
        // The orphan comes after record 3 in both directions: the sign is not turned for a missing
        // link. Records 0 and 1 have no father either, so they compare equal to each other.
        EXPECT_EQ(key.CompareSortKeys(int(nNoFather), 3), 1);
        EXPECT_EQ(key.CompareSortKeys(3, 0), -1);
        EXPECT_EQ(key.CompareSortKeys(0, 1), 0);
        EXPECT_EQ(key.CompareSortKeys(5, 3) < 0, bAscending == TRUE);
        key.FreeSortKeys();
    }
}

// An index puts unset links last in either direction; against a bound they compare so.
TEST_F(CLinkFixture, AgainstABoundUnsetLinksStandLastInEitherDirection)
{
    CTextFieldCompareData name(a_str_name, TRUE, 0);
    CRefFieldVal unset(a_refanimal_father);
    CRefFieldVal toApollo(a_refanimal_father);
    toApollo.SetValue(1);
    // The bound is a name, a value of the linked field, not another link. The link is followed to
    // its record, and that record's name is compared with the bound.
    CTextFieldVal bound(a_str_name);
    bound.SetText("Hermes");
    for (BOOL bAscending : {TRUE, FALSE}) {
        CRefFieldCompareData key(a_refanimal_father, bAscending, &name);
        EXPECT_EQ(CompareLinkValueInContext(unset, &bound, &key, &t.reg, 0), 1);
        // Apollo against Hermes: below ascending, above descending.
        EXPECT_EQ(CompareLinkValueInContext(toApollo, &bound, &key, &t.reg, 0) < 0, bAscending == TRUE);
    }
}

TEST_F(CLinkFixture, ContextTextAndEqualsConditions)
{
    CTextFieldCompareData name(a_str_name, TRUE, 0);
    CRefFieldCompareData key(a_refanimal_father, TRUE, &name);
    CRefFieldVal toHermes(a_refanimal_father);
    toHermes.SetValue(2);
    EXPECT_EQ(GetLinkTextInContext(toHermes, &t.reg, &key), "Hermes");
    // The text depends on the key given. A key on the name alone does not go through the link, so
    // there is none.
    EXPECT_EQ(GetLinkTextInContext(toHermes, &t.reg, &name), "");
    CRefFieldVal unset(a_refanimal_father);
    EXPECT_EQ(GetLinkTextInContext(unset, &t.reg, &key), "");

    CEntMatchData same;
    // A set link adds a condition on its record number, here 2; an unset one adds a condition that
    // the link is not set.
    AppendLinkEqualsCondition(toHermes, same);
    AppendLinkEqualsCondition(unset, same);
    ASSERT_EQ(same.GetCount(), 2);
    EXPECT_EQ(static_cast<CDynRefFieldMatchData*>(same.m_conditions[0])->m_nRecord, 2u);
    EXPECT_EQ(same.m_conditions[1]->m_nMode, MATCH_MODE_NOT_SET);
    EXPECT_TRUE(same.m_conditions[0]->IsEqual(same.m_conditions[0]));
    // The two conditions exclude each other, so the second goes before matching. RemoveAt takes
    // out the pointer but not the object, which is why it is deleted by hand.
    CFieldMatchData* pUnset = same.m_conditions[1];
    same.m_conditions.RemoveAt(1);
    delete pUnset;
    EXPECT_TRUE(same.Matches(*t.reg.GetEnt(5), &t.reg));
    EXPECT_FALSE(same.Matches(*t.reg.GetEnt(3), &t.reg));
}

// Callers that only know the value interface (record compare, indexes, searches) see
// links by their linked records.
TEST_F(CLinkFixture, ValueInterfaceLooksThroughTheLinkedRecords)
{
    // Records 3, 4, 5 link to Zeus (0), Apollo (1), Hermes (2): by record number 3 comes
    // first, by the fathers' names 4 (Apollo) does.
    const CFieldVal* pToZeus = t.reg.GetEnt(3)->FindFieldVal(a_refanimal_father);
    const CFieldVal* pToApollo = t.reg.GetEnt(4)->FindFieldVal(a_refanimal_father);
    const CFieldVal* pToHermes = t.reg.GetEnt(5)->FindFieldVal(a_refanimal_father);
    ASSERT_TRUE(pToZeus != nullptr && pToApollo != nullptr && pToHermes != nullptr);
    const CRefFieldVal unset(a_refanimal_father);
    CTextFieldCompareData name(a_str_name, TRUE, 0);
    for (BOOL bAscending : {TRUE, FALSE}) {
        CRefFieldCompareData key(a_refanimal_father, bAscending, &name);
        // The expected sign for a pair that stands the wrong way round in ascending order, such as
        // Zeus before Apollo. Descending turns it to -1.
        const int nUp = bAscending ? 1 : -1;
        EXPECT_EQ(pToZeus->Compare(pToApollo, &key, &t.reg), nUp);
        EXPECT_EQ(pToApollo->Compare(pToHermes, &key, &t.reg), -nUp);
        EXPECT_EQ(pToZeus->Compare(pToZeus, &key, &t.reg), 0);
        // Not set stays last both ways.
        EXPECT_EQ(unset.Compare(pToZeus, &key, &t.reg), 1);
        EXPECT_EQ(pToZeus->Compare(&unset, &key, &t.reg), -1);
    }
    // The dynamic key orders by record number.
    const CDynRefFieldCompareData byNumber(a_refanimal_father, TRUE);
    // By number Zeus (0) comes before Apollo (1), the reverse of their order by name.
    EXPECT_EQ(pToZeus->Compare(pToApollo, &byNumber, &t.reg), -1);

    CTextFieldMatchData hermes(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_EXACT, "Hermes");
    const CRefFieldMatchData byHermes(a_refanimal_father, MATCH_MODE_VALUE, &hermes);
    EXPECT_TRUE(pToHermes->Matches(&byHermes, &t.reg));
    EXPECT_FALSE(pToZeus->Matches(&byHermes, &t.reg));
    EXPECT_FALSE(unset.Matches(&byHermes, &t.reg));
    const CDynRefFieldMatchData toRecord1(a_refanimal_father, MATCH_MODE_VALUE, 1);
    EXPECT_TRUE(pToApollo->Matches(&toRecord1, &t.reg));
    EXPECT_FALSE(pToZeus->Matches(&toRecord1, &t.reg));

    // Against a bound of the linked field, and the text under the reference key.
    const CRefFieldCompareData key(a_refanimal_father, TRUE, &name);
    CTextFieldVal bound(a_str_name);
    bound.SetText("Hermes");
    EXPECT_LT(pToApollo->CompareInContext(&bound, &key, &t.reg), 0);
    EXPECT_GT(pToZeus->CompareInContext(&bound, &key, &t.reg), 0);
    EXPECT_EQ(pToHermes->GetTextInContext(&t.reg, &key), "Hermes");
    // Without a key there is no linked field to show, so the text is empty.
    EXPECT_EQ(pToHermes->GetTextInContext(&t.reg), "");

    // The family's own condition, sort key and equality condition.
    std::unique_ptr<CFieldMatchData> pCondition(pToZeus->CreateMatchData(a_refanimal_father, &t.reg));
    EXPECT_NE(dynamic_cast<CRefFieldMatchData*>(pCondition.get()), nullptr);
    std::unique_ptr<CFieldCompareData> pKey(pToZeus->CreateCompareData(a_refanimal_father, &t.reg));
    EXPECT_NE(dynamic_cast<CRefFieldCompareData*>(pKey.get()), nullptr);
    CEntMatchData same;
    // Adds the condition that the father is record 1: record 6 fits, record 5 with father 2 does
    // not.
    pToApollo->AppendEqualsCondition(same);
    EXPECT_TRUE(same.Matches(*t.reg.GetEnt(6), &t.reg));
    EXPECT_FALSE(same.Matches(*t.reg.GetEnt(5), &t.reg));
}

} // namespace
