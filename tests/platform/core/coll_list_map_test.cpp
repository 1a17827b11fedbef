/*
 * Checks string lists, maps and typed pointer collections for order, lookup, removal and the bytes
 * they archive to. Contents are stored with StoreObject, compared with literal bytes where the
 * form matters, and loaded into a second collection. The typed collections hold pointers to items
 * on the test's stack, while items created by loading are deleted by the test.
 */
#include "platform/core/coll_typed.h"
#include "tests/support/archive_bytes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(Lists, MainOperations)
{
    CStringList list;
    list.AddTail("b");
    list.AddHead("a");
    POSITION c = list.AddTail("c");
    // The position c stays usable while neighbours are added on both sides. The list becomes a, b,
    // b2, c, d, which joins to "abb2cd" forwards and "dcb2ba" backwards.
    list.InsertBefore(c, "b2");
    list.InsertAfter(c, "d");
    std::string all;
    // GetNext returns the element at pos and then moves pos on; it turns null after the tail,
    // which ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        all += list.GetNext(pos).GetString();
    EXPECT_EQ(all, "abb2cd");
    all.clear();
    for (POSITION pos = list.GetTailPosition(); pos;)
        all += list.GetPrev(pos).GetString();
    EXPECT_EQ(all, "dcb2ba");
    EXPECT_EQ(list.Find("c"), c);
    EXPECT_EQ(list.Find("zz"), nullptr);
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), "b");
    EXPECT_EQ(list.FindIndex(5), nullptr);
    list.RemoveAt(c);
    EXPECT_EQ(list.RemoveHead(), "a");
    EXPECT_EQ(list.RemoveTail(), "d");
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetHead(), "b");
    EXPECT_EQ(list.GetTail(), "b2");

    const auto bytes = StoreObject(list);
    // A two-byte count, low byte first, then each string as a length byte and its characters.
    EXPECT_EQ(bytes, (std::vector<BYTE>{0x02, 0x00, 0x01, 'b', 0x02, 'b', '2'}));
    CStringList back;
    LoadObject(bytes, back);
    EXPECT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetTail(), "b2");

    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    try {
        list.RemoveHead();
        FAIL();
    } catch (CInvalidArgException* e) {
        // The exception is thrown as a pointer, so the handler has to release it.
        e->Delete();
    }
}

TEST(Maps, MainOperationsAgainstAReference)
{
    CMapStringToString map;
    std::map<std::string, std::string> reference;
    for (int i = 0; i < 500; ++i) {
        CString key, value;
        // Keys repeat after 300 rounds, so rounds 300 to 499 overwrite k0 to k199: k1 ends as
        // v301, while k299 keeps v299.
        key.Format("k%d", i % 300);
        value.Format("v%d", i);
        map.SetAt(key, value);
        reference[key.GetString()] = value.GetString();
    }
    // Removes k0, k3 and so on up to k297, 100 of the 300 keys.
    for (int i = 0; i < 300; i += 3) {
        CString key;
        key.Format("k%d", i);
        EXPECT_TRUE(map.RemoveKey(key));
        reference.erase(key.GetString());
    }
    EXPECT_FALSE(map.RemoveKey("nothing"));
    EXPECT_EQ(map.GetCount(), static_cast<INT_PTR>(reference.size()));
    // Gathering the pairs in a sorted map makes the comparison independent of the order in which
    // the hash map yields them.
    std::map<std::string, std::string> seen;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key, value;
        map.GetNextAssoc(pos, key, value);
        seen[key.GetString()] = value.GetString();
    }
    EXPECT_EQ(seen, reference);
    CString value;
    EXPECT_TRUE(map.Lookup("k1", value));
    EXPECT_EQ(value, "v301");
    EXPECT_FALSE(map.Lookup("k3", value));
    map["new"] = "x";
    EXPECT_TRUE(map.Lookup("new", value));
    EXPECT_EQ(value, "x");

    CMapStringToString back;
    back.SetAt("old", "gone?");
    LoadObject(StoreObject(map), back);
    // Loading a map adds to the entries already there, so "old" survives and the count is one
    // higher.
    EXPECT_EQ(back.GetCount(), map.GetCount() + 1);
    EXPECT_TRUE(back.Lookup("k299", value));
    EXPECT_EQ(value, "v299");
}

TEST(Maps, OneEntryArchiveForm)
{
    CMapStringToString map;
    map.SetAt("ab", "c");
    EXPECT_EQ(StoreObject(map), (std::vector<BYTE>{0x01, 0x00, 0x02, 'a', 'b', 0x01, 'c'}));
}

TEST(Maps, PointerAndWordKeys)
{
    int a = 0, b = 0;
    CMapPtrToWord ptrToWord;
    ptrToWord[&a] = 1;
    ptrToWord[&b] = 2;
    WORD w = 0;
    EXPECT_TRUE(ptrToWord.Lookup(&b, w));
    EXPECT_EQ(w, 2);
    CMapWordToPtr wordToPtr;
    wordToPtr.InitHashTable(101);
    wordToPtr.SetAt(7, &a);
    void* p = nullptr;
    EXPECT_TRUE(wordToPtr.Lookup(7, p));
    EXPECT_EQ(p, &a);
    EXPECT_EQ(wordToPtr.GetHashTableSize(), 101u);
}

} // namespace

class CTestItem : public CObject {
    DECLARE_SERIAL(CTestItem)
public:
    BYTE m_n = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_n;
        else
            ar >> m_n;
    }
};
// The schema number 2 is archived with the class name, as the bytes 0x02, 0x00 after the new-class
// tag 0xFFFF.
IMPLEMENT_SERIAL(CTestItem, CObject, 2)

namespace {

TEST(TypedCollections, CastOnTheWayOutAndStoreObjects)
{
    CTestItem one, two;
    one.m_n = 1;
    two.m_n = 2;
    CTypedPtrArray<CObArray, CTestItem*> array;
    array.Add(&one);
    array.Add(&two);
    array.Add(&one);
    EXPECT_EQ(array[1]->m_n, 2);
    EXPECT_EQ(array.GetAt(2), &one);
    // count, new class + object, class index + object, reference to object index 2
    std::vector<BYTE> expected = {0x03, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00};
    for (char c : std::string("CTestItem"))
        expected.push_back(static_cast<BYTE>(c));
    // The class took index 1 and the first object index 2. The second object therefore names its
    // class as 0x8001, and the repeated pointer is written as just 0x0002.
    expected.insert(expected.end(), {0x01, 0x01, 0x80, 0x02, 0x02, 0x00});
    const auto bytes = StoreObject(array);
    EXPECT_EQ(bytes, expected);
    CTypedPtrArray<CObArray, CTestItem*> back;
    LoadObject(bytes, back);
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_EQ(back[0]->m_n, 1);
    EXPECT_EQ(back[1]->m_n, 2);
    EXPECT_EQ(back[0], back[2]);
    // The third element is the same object as the first, so two deletes free everything that
    // loading created.
    delete back[0];
    delete back[1];

    CTypedPtrList<CObList, CTestItem*> list;
    list.AddTail(&two);
    EXPECT_EQ(list.GetHead()->m_n, 2);

    CTypedPtrMap<CMapStringToOb, CString, CTestItem*> map;
    map.SetAt("one", &one);
    CTestItem* found = nullptr;
    EXPECT_TRUE(map.Lookup("one", found));
    EXPECT_EQ(found, &one);
    POSITION pos = map.GetStartPosition();
    CString key;
    map.GetNextAssoc(pos, key, found);
    EXPECT_EQ(key, "one");
    // With a single entry, the first step already leaves the position null.
    EXPECT_EQ(pos, nullptr);
}

} // namespace
