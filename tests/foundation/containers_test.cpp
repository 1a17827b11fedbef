/*
 * Tests the small containers: arrays that own objects, copyable arrays and maps, integer helpers,
 * a sorted key and value list, a byte queue and the archived form of maps. CTestValue counts its
 * living instances in g_liveValues, which is how the ownership tests see whether objects were
 * deleted or cloned. The copying tests change the copy and then look at the source, to show that
 * the two share nothing.
 */
#include "foundation/array_ex.h"
#include "foundation/cloneable_object.h"
#include "foundation/elt_array.h"
#include "foundation/int_array_utils.h"
#include "foundation/named_string_map.h"
#include "foundation/owning_ob_array.h"
#include "foundation/small_byte_queue.h"
#include "tests/support/archive_bytes.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Raised by the constructor and lowered by the destructor of CTestValue. It is shared by all tests
// in the process, so each must destroy its objects for the counts in the others to hold.
int g_liveValues = 0;

class CTestValue : public CCloneableObject {
    DECLARE_DYNAMIC(CTestValue)
public:
    explicit CTestValue(int v = 0) : m_v(v) { ++g_liveValues; }
    ~CTestValue() override { --g_liveValues; }
    CCloneableObject* Clone() const override { return new CTestValue(m_v); }
    // The cast is unchecked, so the caller must make sure of the class first. Called directly on a
    // COtherValue with the same number this would answer TRUE.
    BOOL IsEqual(const CCloneableObject* other) const override
    {
        return static_cast<const CTestValue*>(other)->m_v == m_v;
    }
    int m_v;
};
IMPLEMENT_DYNAMIC(CTestValue, CCloneableObject)

class COtherValue : public CTestValue {
    DECLARE_DYNAMIC(COtherValue)
public:
    explicit COtherValue(int v = 0) : CTestValue(v) {}
};
IMPLEMENT_DYNAMIC(COtherValue, CTestValue)

TEST(ContainersTest, CloneableBaseAnswersNothing)
{
    CCloneableObject base;
    EXPECT_EQ(nullptr, base.Clone());
    // The base has no state to compare, so it isn't even equal to itself.
    EXPECT_FALSE(base.IsEqual(&base));
    EXPECT_TRUE(base.IsKindOf(RUNTIME_CLASS(CCloneableObject)));
}

TEST(ContainersTest, OwningArrayDeletesAndClones)
{
    {
        // The inner block ends the life of both arrays before the last count, so that their
        // destructors are tested too.
        COwningObArray a;
        a.Add(new CTestValue(1));
        // Null entries are allowed: they take a place in the array but add nothing to the count,
        // and they are cloned as null.
        a.Add(nullptr);
        a.Add(new CTestValue(3));
        EXPECT_EQ(2, g_liveValues);

        COwningObArray b;
        b.Add(new CTestValue(9));
        // The object already in b is deleted before the clones go in: two in a and two clones make
        // 4, where a leftover would make 5.
        b.CopyClones(a);
        EXPECT_EQ(4, g_liveValues);
        ASSERT_EQ(3, b.GetSize());
        EXPECT_EQ(nullptr, b.GetAt(1));
        EXPECT_NE(a.GetAt(0), b.GetAt(0));
        EXPECT_EQ(3, static_cast<CTestValue*>(b.GetAt(2))->m_v);
        EXPECT_EQ(2, a.Find(a.GetAt(2)));
        // Find compares pointers, not values, so a clone with the same number isn't found.
        EXPECT_EQ(-1, a.Find(b.GetAt(2)));
        b.DeleteAll();
        EXPECT_EQ(0, b.GetSize());
        EXPECT_EQ(2, g_liveValues);
    }
    EXPECT_EQ(0, g_liveValues);
}

TEST(ContainersTest, ObjectArraysEqual)
{
    COwningObArray a, b;
    a.Add(new CTestValue(1));
    a.Add(new CTestValue(2));
    b.Add(new CTestValue(1));
    EXPECT_FALSE(ObjectArraysEqual(a, b));
    b.Add(new CTestValue(2));
    EXPECT_TRUE(ObjectArraysEqual(a, b));
    static_cast<CTestValue*>(b.GetAt(1))->m_v = 5;
    EXPECT_FALSE(ObjectArraysEqual(a, b));
    COwningObArray c;
    c.Add(new CTestValue(1));
    // Both numbers agree, so the arrays can differ only by the class of the second object, which
    // has to be compared before IsEqual is asked.
    c.Add(new COtherValue(2)); // same state, other class
    EXPECT_FALSE(ObjectArraysEqual(a, c));
}

TEST(ContainersTest, RemoveDuplicateEntries)
{
    CObArray a;
    // These live on the stack, which works because a plain CObArray doesn't delete its entries.
    CTestValue x(1), y(2);
    a.Add(&x);
    a.Add(&y);
    a.Add(&x);
    a.Add(&y);
    a.Add(&x);
    // Returns how many entries are left, not how many went: five become two. The first occurrence
    // of each stays, in the old order.
    EXPECT_EQ(2, RemoveDuplicateEntries(&a));
    EXPECT_EQ(&x, a.GetAt(0));
    EXPECT_EQ(&y, a.GetAt(1));
    EXPECT_EQ(0, RemoveDuplicateEntries((CObArray*)nullptr));
    EXPECT_EQ(1, FindInPtrArray(a, &y));
}

TEST(ContainersTest, CopyableArraysAndMaps)
{
    CArrayEx<int, int> a;
    a.Add(1);
    a.Add(2);
    CArrayEx<int, int> b(a);
    b.Add(3);
    EXPECT_EQ(2, a.GetSize());
    a = b;
    EXPECT_EQ(3, a.GetSize());
    const auto& sameArray = a;
    // Assigning an array to itself must not empty it before copying.
    a = sameArray;
    EXPECT_EQ(3, a.GetSize());

    CNamedStringMap m;
    m.SetAt("k", "v");
    CNamedStringMap n(m);
    n.SetAt("k2", "v2");
    CString v;
    EXPECT_TRUE(n.Lookup("k", v));
    EXPECT_EQ(1, m.GetCount());
    m = n;
    EXPECT_EQ(2, m.GetCount());
    const CNamedStringMap& sameMap = m;
    m = sameMap;
    EXPECT_EQ(2, m.GetCount());
    EXPECT_FALSE(m.Lookup("K", v)); // keys are exact

    CNamedIntMap im;
    im.SetAt("w", 3);
    CNamedIntMap copy;
    copy = im;
    int i = 0;
    EXPECT_TRUE(copy.Lookup("w", i));
    EXPECT_EQ(3, i);
}

TEST(ContainersTest, ArrayEquality)
{
    CStringArray a, b;
    a.Add("A");
    b.Add("a");
    EXPECT_TRUE(a != b);
    b[0] = "A";
    EXPECT_TRUE(a == b);
    b.Add("");
    EXPECT_FALSE(a == b);
    CDWordArray x, y;
    x.Add(1);
    y.Add(1);
    EXPECT_TRUE(x == y);
    y[0] = 2;
    EXPECT_TRUE(x != y);
}

TEST(ContainersTest, IntegerHelpers)
{
    CMap<int, int, int, int> set;
    // The list of ids ends at the first 0, which isn't added itself. Each id is stored with the
    // value 1.
    AddIdsToSet(set, 5, 7, 9, 0);
    EXPECT_EQ(3, set.GetCount());
    int v = 0;
    EXPECT_TRUE(set.Lookup(7, v));
    EXPECT_EQ(1, v);
    // A 0 in first place ends the list at once, so 11 is never reached.
    AddIdsToSet(set, 0, 11, 0);
    EXPECT_EQ(3, set.GetCount());

    CArray<int, int> a;
    EXPECT_EQ(-1, FindInt(a, 3));
    a.Add(4);
    a.Add(3);
    EXPECT_EQ(1, FindInt(a, 3));

    CByteBuffer buf;
    int ints[] = {1, 2, 1};
    buf.Append(ints, sizeof ints);
    // Only the first match is replaced: 1, 2, 1 becomes 8, 2, 1.
    EXPECT_TRUE(ReplaceIntValue(buf, 1, 8));
    int back[3];
    memcpy(back, buf.GetData(), sizeof back);
    EXPECT_EQ(8, back[0]);
    EXPECT_EQ(1, back[2]);
    EXPECT_FALSE(ReplaceIntValue(buf, 42, 0));
    CByteBuffer small;
    small.Append("ab", 2);
    // Two bytes can't hold an int, so there is nothing to compare and the answer is FALSE.
    EXPECT_FALSE(ReplaceIntValue(small, 0, 1));

    // Gives the value that all entries share, and 0 when there are none or they differ.
    CArray<int, int> sel;
    EXPECT_EQ(0, GetSingleSelection(sel));
    sel.Add(5);
    sel.Add(5);
    sel.Add(5);
    EXPECT_EQ(5, GetSingleSelection(sel));
    sel.Add(6);
    EXPECT_EQ(0, GetSingleSelection(sel));

    CIntPairArray pairs;
    pairs.SetAtGrow(3, 7, 8);
    EXPECT_EQ(4, pairs.GetSize());
    EXPECT_EQ(8, pairs[3].b);
    // The exception comes as a pointer that has to be deleted, so it is caught inside and an int
    // is thrown in its place for EXPECT_THROW to see.
    EXPECT_THROW(
        try { pairs.SetAtGrow(-1, 0, 0); } catch (CInvalidArgException* e) {
            e->Delete();
            throw 1;
        },
        int);
}

TEST(ContainersTest, EltArraySortsByKeyIgnoringCase)
{
    CEltArray a;
    a.Add(new CElt("pear", "3"));
    a.Add(new CElt("Apple", "1"));
    // A null value is kept as an empty string.
    a.Add(new CElt("banana", nullptr));
    a.Sort();
    EXPECT_STREQ("Apple", (const char*)a.GetElt(0)->m_strKey);
    EXPECT_STREQ("banana", (const char*)a.GetElt(1)->m_strKey);
    EXPECT_STREQ("", (const char*)a.GetElt(1)->m_strValue);
}

TEST(ContainersTest, SmallByteQueue)
{
    CSmallByteQueue q;
    EXPECT_EQ(64, q.GetCapacity());
    for (int i = 0; i < 200; ++i)
        q.Put((BYTE)i);
    // The 65th byte doesn't fit into the first 64, and one step of 1024 is enough for all 200.
    EXPECT_EQ(64 + 1024, q.GetCapacity());
    BYTE b = 0;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(q.Get(&b));
        EXPECT_EQ((BYTE)i, b);
    }
    EXPECT_FALSE(q.Get(&b));
    // Gives back the grown space, so the capacity returns to 64.
    q.Reset();
    EXPECT_EQ(64, q.GetCapacity());
    EXPECT_EQ(0, q.GetCount());
}

TEST(ContainersTest, SerializeStringMapWithConverters)
{
    CNamedStringMap m;
    m.SetAt("a", "one");
    m.SetAt("b", "two");
    const Bytes bytes = StoreToBytes([&](CArchive& ar) {
        // The first converter is applied when storing, the second when loading, and null leaves
        // the texts as they are. "two" is thus stored as "two!" and read back as "<two!>".
        SerializeStringMap(
            m, ar, [](const char* t) { return CString(t) + "!"; }, nullptr);
    });
    CNamedStringMap back;
    // Loading replaces the contents, so this entry must be gone and the count must be 2.
    back.SetAt("stale", "x");
    LoadFromBytes(bytes, [&](CArchive& ar) {
        SerializeStringMap(back, ar, nullptr, [](const char* t) { return CString("<") + t + ">"; });
    });
    EXPECT_EQ(2, back.GetCount());
    CString v;
    EXPECT_TRUE(back.Lookup("b", v));
    EXPECT_STREQ("<two!>", (const char*)v);
}

// A map is stored in the order of its names, whatever order they came in: the same
// data always stores to the same bytes, also after it was read back.
TEST(ContainersTest, MapsAreStoredInTheOrderOfTheirNames)
{
    const char* const names[] = {"Parents", "a", "Z", "GG-P", "\xE9t\xE9", "G-Parents", "b", "GGG-P", "Arial"};
    CNamedStringMap forward, backward;
    CNamedIntMap forwardValues, backwardValues;
    const int nNames = int(std::size(names));
    for (int i = 0; i < nNames; ++i) {
        forward.SetAt(names[i], CString(names[i]) + " text");
        forwardValues.SetAt(names[i], i);
        // Puts in the same pairs from the other end, beginning with "Arial" and 8, so only the
        // order of insertion differs between the maps.
        backward.SetAt(names[nNames - 1 - i], CString(names[nNames - 1 - i]) + " text");
        backwardValues.SetAt(names[nNames - 1 - i], nNames - 1 - i);
    }
    const auto store = [](CNamedStringMap& texts, CNamedIntMap& values) {
        return StoreToBytes([&](CArchive& ar) {
            SerializeStringMap(texts, ar);
            SerializeIntMap(values, ar);
        });
    };
    const Bytes bytes = store(forward, forwardValues);
    EXPECT_EQ(store(backward, backwardValues), bytes);
    CNamedStringMap texts;
    CNamedIntMap values;
    // The two maps follow each other in one archive without names, so they must be read in the
    // order they were stored.
    LoadFromBytes(bytes, [&](CArchive& ar) {
        SerializeStringMap(texts, ar);
        SerializeIntMap(values, ar);
    });
    EXPECT_EQ(store(texts, values), bytes);
    // The first name stored is the lowest in byte order.
    ASSERT_GT(bytes.size(), 4u);
    // The number of entries takes the first two bytes, then comes the length of "Arial" and its
    // text. Capitals sort before small letters, and the name beginning with \xE9 doesn't come
    // first, so bytes are compared as unsigned.
    EXPECT_EQ(bytes[2], 5u);
    EXPECT_EQ(bytes[3], BYTE('A'));
}

} // namespace
