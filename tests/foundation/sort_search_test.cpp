/*
 * Tests a QuickSort and a BinarySearch that reach their data only through callbacks, which receive
 * an untyped container pointer and element indices. Counted and its three callbacks serve integer
 * vectors, while the library's own callbacks are tried on string and integer arrays. The container
 * passed must be the type its callbacks cast to, since the compiler cannot check it.
 */
#include "foundation/sort_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Counted {
    std::vector<int> values;
    int swaps = 0;
};

int CompareCounted(void* c, int i, int j, LPARAM)
{
    const auto& v = static_cast<Counted*>(c)->values;
    return v[i] < v[j] ? -1 : (v[i] > v[j] ? 1 : 0);
}

void SwapCounted(void* c, int i, int j)
{
    auto* counted = static_cast<Counted*>(c);
    std::swap(counted->values[i], counted->values[j]);
    // The count lets a test prove that no element was moved, as for the single-element sort.
    ++counted->swaps;
}

// The key stands on the left: a negative result means that it belongs before the element at index.
int KeyCompare(void* c, const void* key, int index, LPARAM)
{
    int k = *static_cast<const int*>(key);
    int v = static_cast<Counted*>(c)->values[index];
    return k < v ? -1 : (k > v ? 1 : 0);
}

TEST(SortSearchTest, QuickSortSmallAndLarge)
{
    Counted equal{std::vector<int>(9, 4)};
    QuickSort(&equal, 9, &CompareCounted, &SwapCounted);
    EXPECT_EQ(std::vector<int>(9, 4), equal.values);

    Counted reversed{{8, 7, 6, 5, 4, 3, 2, 1}};
    QuickSort(&reversed, 8, &CompareCounted, &SwapCounted);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}), reversed.values);

    Counted one{{5}};
    QuickSort(&one, 1, &CompareCounted, &SwapCounted);
    EXPECT_EQ(0, one.swaps);
    QuickSort(&one, 0, &CompareCounted, &SwapCounted);

    std::mt19937 rng(12);
    for (int n : {9, 10, 17, 100, 1000, 20000}) {
        Counted c;
        // Drawing n values from only n / 3 + 1 different ones forces duplicates; for n = 9 they
        // lie between 0 and 3.
        for (int i = 0; i < n; ++i)
            c.values.push_back((int)(rng() % (n / 3 + 1)));
        std::vector<int> expected = c.values;
        std::sort(expected.begin(), expected.end());
        QuickSort(&c, n, &CompareCounted, &SwapCounted);
        EXPECT_EQ(expected, c.values) << n;
    }
    // Already sorted and organ-pipe inputs of a large size.
    Counted sorted;
    for (int i = 0; i < 50000; ++i)
        sorted.values.push_back(i < 25000 ? i : 50000 - i);
    std::vector<int> expected = sorted.values;
    std::sort(expected.begin(), expected.end());
    QuickSort(&sorted, 50000, &CompareCounted, &SwapCounted);
    EXPECT_EQ(expected, sorted.values);
}

TEST(SortSearchTest, BinarySearchFindsFirstOrInsertionPoint)
{
    CStringArray a;
    for (const char* s : {"a", "b", "b", "b", "c"})
        a.Add(s);
    // Among equal items the first index is returned. A miss returns -(insertion point) - 1, so
    // that place 0 can be told from a hit at 0: "bb" belongs at 4 and gives -5, "z" at 5 gives -6.
    EXPECT_EQ(1, BinarySearch("b", &a, 5, &CompareKeyWithStringArrayItem, 1));
    EXPECT_EQ(-5, BinarySearch("bb", &a, 5, &CompareKeyWithStringArrayItem, 1));
    EXPECT_EQ(-1, BinarySearch("0", &a, 5, &CompareKeyWithStringArrayItem, 1));
    EXPECT_EQ(-6, BinarySearch("z", &a, 5, &CompareKeyWithStringArrayItem, 1));
    EXPECT_EQ(-1, BinarySearch("b", &a, 0, &CompareKeyWithStringArrayItem, 1));

    Counted many{std::vector<int>(1000, 7)};
    int key = 7;
    EXPECT_EQ(0, BinarySearch(&key, &many, 1000, &KeyCompare));
}

TEST(SortSearchTest, StringArrayCallbacks)
{
    CStringArray a;
    for (const char* s : {"bb", "A", "ccc", "a"})
        a.Add(s);
    // The last argument selects the order: 0 tells "A" from "a", 1 treats them as equal, and 3
    // gives the opposite sign to 2, which is why "ccc" comes first after the sort.
    EXPECT_LT(CompareStringArrayItems(&a, 1, 3, 0), 0);
    EXPECT_EQ(0, CompareStringArrayItems(&a, 1, 3, 1));
    EXPECT_LT(CompareStringArrayItems(&a, 1, 0, 2), 0);
    EXPECT_GT(CompareStringArrayItems(&a, 1, 0, 3), 0);
    QuickSort(&a, 4, &CompareStringArrayItems, &SwapArrayStrings, 3);
    EXPECT_STREQ("ccc", (const char*)a[0]);

    // The library throws a pointer, so the inner handler frees the object and throws an int in its
    // place for EXPECT_THROW to recognise.
    EXPECT_THROW(
        try { SwapArrayStrings(&a, 0, 9); } catch (CInvalidArgException* e) {
            e->Delete();
            throw 1;
        },
        int);
    CArray<int, int> ints;
    ints.Add(1);
    ints.Add(2);
    SwapArrayInts(&ints, 0, 1);
    EXPECT_EQ(2, ints[0]);
}

} // namespace
