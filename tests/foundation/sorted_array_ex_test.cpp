// The sorted array: insertion at the place binary search finds, lookup, and
// the sort of an array filled out of order, across the insertion cut-off.
#include "foundation/sorted_array_ex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Ordered by key only, so that equal keys show where an element went.
struct CKeyed {
    int key = 0;
    int tag = 0;
    bool operator<(const CKeyed& other) const { return key < other.key; }
    // Equality also looks at the tag, unlike the ordering. Two elements can therefore share a
    // place in the order without being equal, which the FindSorted checks rely on.
    bool operator==(const CKeyed& other) const { return key == other.key && tag == other.tag; }
};

std::vector<int> Keys(const CSortedArrayEx<CKeyed>& array)
{
    std::vector<int> keys;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        keys.push_back(array[i].key);
    return keys;
}

TEST(SortedArrayEx, AddsEachElementAtItsPlaceInFrontOfEqualOnes)
{
    CSortedArrayEx<CKeyed> array;
    // The element {5, 4} arrives after {5, 1} and is put at index 2, pushing the older one to 3.
    for (const CKeyed element : {CKeyed{5, 1}, CKeyed{2, 2}, CKeyed{9, 3}, CKeyed{5, 4}, CKeyed{0, 5}})
        array.AddSorted(element);
    EXPECT_EQ(Keys(array), (std::vector<int>{0, 2, 5, 5, 9}));
    EXPECT_EQ(array[2].tag, 4) << "the later of two equal elements goes first";
    EXPECT_EQ(array.FindSorted(CKeyed{9, 3}), 4);
    EXPECT_EQ(array.FindSorted(CKeyed{5, 4}), 2);
    // The search stops at the first element with key 5, whose tag is 4, and does not go on to the
    // equal element behind it.
    EXPECT_EQ(array.FindSorted(CKeyed{5, 1}), -1) << "found only when the element at the place is equal";
    EXPECT_EQ(array.FindSorted(CKeyed{7, 0}), -1);
    // A key above all others gives the size of the array, which is a valid place to insert but not
    // an index to read.
    EXPECT_EQ(array.FindInsertPosition(CKeyed{10, 0}), 5);
    CSortedArrayEx<CKeyed> copy;
    copy = array;
    EXPECT_EQ(Keys(copy), Keys(array));
}

TEST(SortedArrayEx, SortsEverySizeAndOrderAcrossTheCutOff)
{
    std::mt19937 random(42);
    // The sizes 63 to 66 lie closely around 64, and 0 and 1 cover arrays with nothing to order.
    for (const int size : {0, 1, 2, 3, 63, 64, 65, 66, 200, 5000}) {
        // The kinds are random keys with likely repeats, ascending, descending, and all keys equal
        // to 7.
        for (const int kind : {0, 1, 2, 3}) {
            std::vector<int> keys(static_cast<size_t>(size));
            for (int i = 0; i < size; ++i)
                keys[static_cast<size_t>(i)] = kind == 0   ? static_cast<int>(random() % 1000)
                                               : kind == 1 ? i
                                               : kind == 2 ? size - i
                                                           : 7;
            CSortedArrayEx<CKeyed> array;
            // Add appends without looking at the order, so Sort alone has to produce it.
            for (const int key : keys)
                array.Add(CKeyed{key, 0});
            array.Sort();
            std::sort(keys.begin(), keys.end());
            EXPECT_EQ(Keys(array), keys) << "size " << size << " kind " << kind;
        }
    }
}

} // namespace
