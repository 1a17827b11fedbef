#include "platform/core/coll_array.h"
#include "tests/support/archive_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

int InvalidArg(const std::function<void()>& f)
{
    try {
        f();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return 1;
    }
    return 0;
}

TEST(Arrays, MainOperations)
{
    CArray<int, int> a;
    a.SetSize(0, 16);
    EXPECT_EQ(a.Add(1), 0);
    EXPECT_EQ(a.Add(2), 1);
    a.InsertAt(0, 0);
    a.InsertAt(3, 9, 2);
    EXPECT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[4], 9);
    a.RemoveAt(3, 2);
    a.SetAtGrow(5, 7);
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[4], 0); // new elements start at zero
    a.ElementAt(4) = 4;
    EXPECT_EQ(a.GetData()[4], 4);
    CArray<int, int> b;
    b.Copy(a);
    b.Append(a);
    EXPECT_EQ(b.GetSize(), 12);
    b.InsertAt(1, &a);
    EXPECT_EQ(b.GetSize(), 18);
    EXPECT_EQ(b.GetUpperBound(), 17);
    b.RemoveAll();
    EXPECT_TRUE(b.IsEmpty());

    EXPECT_EQ(InvalidArg([&] { a.GetAt(6); }), 1);
    EXPECT_EQ(InvalidArg([&] { a.GetAt(-1); }), 1);
    EXPECT_EQ(InvalidArg([&] { a.RemoveAt(5, 2); }), 1);
    EXPECT_EQ(InvalidArg([&] { a.SetSize(-1); }), 1);
}

// Adding at the end gives the elements, room and growth steps that setting the element
// one past the end gives, for plain and string elements, with and without a step, and
// when the added element is one of the array's own.
TEST(Arrays, AddingAgreesWithSettingPastTheEnd)
{
    for (INT_PTR nGrowBy : {INT_PTR(-1), INT_PTR(0), INT_PTR(1), INT_PTR(7), INT_PTR(64)}) {
        CArray<int, int> added, set;
        CStringArray addedTexts, setTexts;
        if (nGrowBy >= 0) {
            added.SetSize(0, nGrowBy);
            set.SetSize(0, nGrowBy);
            addedTexts.SetSize(0, nGrowBy);
            setTexts.SetSize(0, nGrowBy);
        }
        for (int i = 0; i < 300; ++i) {
            const int nValue = i % 5 == 4 ? added[i / 2] : i * 3;
            EXPECT_EQ(added.Add(nValue), i);
            set.SetAtGrow(i, nValue);
            // An element of the array itself, which growing may move.
            if (i % 5 == 4) {
                EXPECT_EQ(addedTexts.Add(addedTexts[i / 2]), i);
                setTexts.SetAtGrow(i, setTexts[i / 2]);
            } else {
                addedTexts.Add(CString(std::to_string(i).c_str()));
                setTexts.SetAtGrow(i, CString(std::to_string(i).c_str()));
            }
        }
        ASSERT_EQ(added.GetSize(), set.GetSize());
        for (INT_PTR i = 0; i < added.GetSize(); ++i) {
            EXPECT_EQ(added[i], set[i]) << nGrowBy << " " << i;
            EXPECT_EQ(addedTexts[i], setTexts[i]) << nGrowBy << " " << i;
        }
    }
}

// Object arrays take their room from the small-object pool up to its largest piece and
// from the heap beyond: arrays grown, copied, cut and dropped in turn across that limit,
// while others take the room the dropped ones gave back, each keep exactly their own
// elements.
TEST(Arrays, ObjectArraysKeepTheirElementsAcrossThePooledRoom)
{
    struct CElement : CObject {};
    std::vector<CElement> objects(200);
    const auto element = [&objects](size_t nArray, size_t i) { return &objects[(nArray * 7 + i) % objects.size()]; };
    std::vector<std::unique_ptr<CObArray>> arrays;
    std::vector<std::vector<CObject*>> expected;
    for (size_t nArray = 0; nArray < 60; ++nArray) {
        auto pArray = std::make_unique<CObArray>();
        std::vector<CObject*> model;
        const size_t nCount = nArray * 3 % 90;
        for (size_t i = 0; i < nCount; ++i) {
            pArray->Add(element(nArray, i));
            model.push_back(element(nArray, i));
        }
        switch (nArray % 5) {
            case 1:
                pArray->Append(*pArray);
                model.insert(model.end(), model.begin(), model.end());
                break;
            case 2:
                pArray->InsertAt(0, element(nArray, 99), 40);
                model.insert(model.begin(), 40, element(nArray, 99));
                break;
            case 3:
                if (!model.empty()) {
                    pArray->RemoveAt(0, INT_PTR(model.size() / 2));
                    model.erase(model.begin(), model.begin() + ptrdiff_t(model.size() / 2));
                }
                pArray->FreeExtra();
                break;
            case 4:
                pArray->SetSize(INT_PTR(model.size() + 70));
                model.resize(model.size() + 70, nullptr);
                break;
            default: break;
        }
        // Every third array made so far is dropped; its room goes to the next ones.
        if (nArray % 3 == 2) {
            arrays[nArray / 2].reset();
            expected[nArray / 2].clear();
        }
        arrays.push_back(std::move(pArray));
        expected.push_back(std::move(model));
    }
    for (size_t nArray = 0; nArray < arrays.size(); ++nArray) {
        if (!arrays[nArray])
            continue;
        CObArray copy;
        copy.Copy(*arrays[nArray]);
        ASSERT_EQ(size_t(arrays[nArray]->GetSize()), expected[nArray].size()) << nArray;
        ASSERT_EQ(copy.GetSize(), arrays[nArray]->GetSize()) << nArray;
        for (size_t i = 0; i < expected[nArray].size(); ++i) {
            EXPECT_EQ(arrays[nArray]->GetAt(INT_PTR(i)), expected[nArray][i]) << nArray << " " << i;
            EXPECT_EQ(copy[INT_PTR(i)], expected[nArray][i]) << nArray << " " << i;
        }
    }
}

TEST(Arrays, StringArrayArchiveForm)
{
    CStringArray s;
    s.Add("ab");
    s.Add(CString());
    const auto bytes = StoreObject(s);
    EXPECT_EQ(bytes, (std::vector<BYTE>{0x02, 0x00, 0x02, 'a', 'b', 0x00}));
    CStringArray back;
    back.Add("old");
    LoadObject(bytes, back);
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[0], "ab");
    EXPECT_EQ(back[1], "");
    EXPECT_EQ(back.Find("ab"), 0);
}

TEST(Arrays, IntegerArraysArchiveForms)
{
    CDWordArray d;
    d.Add(0x01020304);
    EXPECT_EQ(StoreObject(d), (std::vector<BYTE>{0x01, 0x00, 0x04, 0x03, 0x02, 0x01}));
    CWordArray w;
    w.Add(0x0102);
    EXPECT_EQ(StoreObject(w), (std::vector<BYTE>{0x01, 0x00, 0x02, 0x01}));
    CByteArray b;
    b.Add(7);
    b.Add(8);
    EXPECT_EQ(StoreObject(b), (std::vector<BYTE>{0x02, 0x00, 0x07, 0x08}));
    CByteArray b2;
    LoadObject(StoreObject(b), b2);
    EXPECT_EQ(b2.GetSize(), 2);
    EXPECT_EQ(b2[1], 8);

    // A count that the file cannot hold is refused before the array is sized.
    CDWordArray big;
    try {
        LoadObject({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10, 1, 2, 3, 4}, big);
        FAIL();
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
}

} // namespace
