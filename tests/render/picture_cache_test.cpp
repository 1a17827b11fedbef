// The picture cache: equal requests share one picture, different ones do
// not, relative names are taken in the picture folder, and the cached
// pictures keep to the memory budget: idle ones are deleted once the total
// reaches it and load again when asked for.
#include "render/cached_image_ref.h"
#include "render/image.h"

#include "foundation/file_locations.h"
#include "tests/render/picture_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

class PictureCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPictureCache();
        savedBudget = GetPictureCacheBudgetBytes();
        SetPictureCacheBudgetBytes(64ll << 20);
        g_strDefaultPictureFolder = ScratchPicturePath("cache").c_str();
        mkdir(g_strDefaultPictureFolder, 0755);
    }
    void TearDown() override
    {
        ResetPictureCache();
        SetPictureCacheBudgetBytes(savedBudget);
        g_strDefaultPictureFolder.Empty();
    }
    // A file in the picture folder.
    std::string Picture(const std::string& name, const PictureBytes& bytes)
    {
        return WritePictureFile("cache/" + name, bytes);
    }
    static BOOL Acquire(CCachedImageRef& handle, const std::string& path, int resolution = 96, double scale = 1.0,
                        COLORREF colour = NO_COLOUR, double fade = 0.0, int pageIndex = 0)
    {
        return handle.Acquire(path.c_str(), resolution, resolution, scale, 1, FALSE, pageIndex, colour, fade, FALSE);
    }
    LONGLONG savedBudget = 0;
};

TEST_F(PictureCache, EqualRequestsShareOnePicture)
{
    std::string photo = Picture("photo.bmp", SolidBmp(30, 20, RGB(10, 20, 30)));
    CCachedImageRef first, second;
    ASSERT_TRUE(Acquire(first, photo));
    ASSERT_TRUE(Acquire(second, photo));
    ASSERT_NE(nullptr, first.GetImage());
    EXPECT_EQ(first.GetImage(), second.GetImage());
    EXPECT_EQ(1, GetPictureCacheCount());
    EXPECT_EQ(LONGLONG(first.GetImage()->GetByteSize()), GetPictureCacheTotalBytes());
    first.Release();
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_EQ(nullptr, first.GetImage());
    ASSERT_NE(nullptr, second.GetImage()) << "the other handle keeps it";
    // copies are uses too
    {
        CCachedImageRef copy(second);
        EXPECT_EQ(second.GetImage(), copy.GetImage());
        second.Release();
        EXPECT_NE(nullptr, copy.GetImage());
        second = copy;
    }
    EXPECT_NE(nullptr, second.GetImage());
    // a relative name is the same file in the picture folder
    CCachedImageRef relative;
    ASSERT_TRUE(Acquire(relative, "photo.bmp"));
    EXPECT_EQ(second.GetImage(), relative.GetImage());
    // a handle that acquires again lets its picture go first
    ASSERT_TRUE(Acquire(relative, photo));
    EXPECT_EQ(1, GetPictureCacheCount());
}

TEST_F(PictureCache, RequestsThatChangeThePictureAreEntriesOfTheirOwn)
{
    std::string photo = Picture("photo.bmp", SolidBmp(30, 20, RGB(10, 20, 30)));
    std::string mono =
        Picture("mono.bmp", TwoColourBmp(16, 16, BLACK_ENTRY, WHITE_ENTRY, [](int x, int) { return x < 8; }));
    std::string chart = Picture("chart.wmf", SolidWmf(100, 100, 100, RGB(200, 0, 0)));
    struct Case {
        const char* what;
        std::string path;
        int resolution;
        double scale;
        COLORREF colour;
        double fade;
        int pageIndex;
        bool shared;
    } cases[] = {
        {"bitmap at another resolution", photo, 300, 1.0, NO_COLOUR, 0.0, 0, false},
        {"bitmap on another page", photo, 96, 1.0, NO_COLOUR, 0.0, 1, false},
        {"bitmap faded", photo, 96, 1.0, NO_COLOUR, 0.5, 0, false},
        {"bitmap faded by less than 0.005", photo, 96, 1.0, NO_COLOUR, 0.004, 0, true},
        {"full-colour bitmap in a colour", photo, 96, 1.0, RGB(0, 0, 255), 0.0, 0, true},
        {"scale within 0.0005", photo, 96, 1.0004, NO_COLOUR, 0.0, 0, true},
        {"another scale", photo, 96, 1.001, NO_COLOUR, 0.0, 0, false},
        {"two-colour bitmap in another colour", mono, 96, 1.0, RGB(0, 0, 255), 0.0, 0, false},
        {"metafile at another resolution", chart, 300, 1.0, NO_COLOUR, 0.0, 0, true},
        {"metafile on another page", chart, 96, 1.0, NO_COLOUR, 0.0, 3, true},
        {"metafile faded", chart, 96, 1.0, NO_COLOUR, 0.9, 0, false},
        {"metafile in a colour (not black and white)", chart, 96, 1.0, RGB(0, 0, 255), 0.0, 0, true},
    };
    for (const Case& c : cases) {
        ResetPictureCache();
        CCachedImageRef plain, asked;
        ASSERT_TRUE(Acquire(plain, c.path)) << c.what;
        ASSERT_TRUE(Acquire(asked, c.path, c.resolution, c.scale, c.colour, c.fade, c.pageIndex)) << c.what;
        EXPECT_EQ(c.shared, plain.GetImage() == asked.GetImage()) << c.what;
        EXPECT_EQ(c.shared ? 1 : 2, GetPictureCacheCount()) << c.what;
    }
}

TEST_F(PictureCache, PicturesThatCannotLoadLeaveNoTrace)
{
    CCachedImageRef handle;
    EXPECT_FALSE(Acquire(handle, ""));
    EXPECT_FALSE(Acquire(handle, "missing.bmp"));
    EXPECT_FALSE(Acquire(handle, Picture("notes.bmp", PictureBytes{'n', 'o', 't', 'e'})));
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_EQ(0, GetPictureCacheCount());
    EXPECT_EQ(0, GetPictureCacheTotalBytes());
    handle.Release(); // an empty handle: nothing happens
}

TEST_F(PictureCache, BudgetIsAQuarterOfTheMemoryAndAtLeastEightMegabytes)
{
    EXPECT_EQ(16ll << 20, PictureCacheBudgetForMemory(64));
    EXPECT_EQ(8ll << 20, PictureCacheBudgetForMemory(16));
    EXPECT_EQ(8ll << 20, PictureCacheBudgetForMemory(0));
    EXPECT_EQ(1024ll << 20, PictureCacheBudgetForMemory(4096));
    SetPictureCacheBudget();
    EXPECT_GE(GetPictureCacheBudgetBytes(), 8ll << 20);
}

// Six pictures of one size in a budget that holds three and a half.
TEST_F(PictureCache, IdlePicturesGoOnceTheBudgetIsReachedAndLoadAgain)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i)
        paths.push_back(Picture("p" + std::to_string(i) + ".bmp", SolidBmp(100, 100, RGB(40 * i, 0, 0))));
    CImage one;
    ASSERT_TRUE(one.Load(paths[0].c_str(), 96, 96, 1.0, 1, FALSE, 0, NO_COLOUR, 0.0, FALSE));
    const LONGLONG size = one.GetByteSize();
    SetPictureCacheBudgetBytes(size * 7 / 2);

    // idle pictures stay while the total is below the budget
    for (int i = 0; i < 3; ++i) {
        CCachedImageRef handle;
        ASSERT_TRUE(Acquire(handle, paths[static_cast<size_t>(i)]));
    }
    EXPECT_EQ(3, GetPictureCacheCount());
    EXPECT_EQ(3 * size, GetPictureCacheTotalBytes());
    // a fourth passes the budget: every idle picture goes
    CCachedImageRef fourth;
    ASSERT_TRUE(Acquire(fourth, paths[3]));
    EXPECT_EQ(1, GetPictureCacheCount());
    EXPECT_EQ(size, GetPictureCacheTotalBytes());
    // an evicted picture loads again
    CCachedImageRef again;
    ASSERT_TRUE(Acquire(again, paths[0]));
    ASSERT_NE(nullptr, again.GetImage());
    PictureCanvas canvas(10, 10);
    again.GetImage()->Draw(canvas.DC(), CRect(0, 0, 10, 10));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(5, 5));
    EXPECT_EQ(2, GetPictureCacheCount());

    // pictures in use are never deleted, even beyond the budget ...
    std::vector<CCachedImageRef> all(6);
    for (size_t i = 0; i < 6; ++i)
        ASSERT_TRUE(Acquire(all[i], paths[i]));
    EXPECT_EQ(6, GetPictureCacheCount());
    EXPECT_EQ(6 * size, GetPictureCacheTotalBytes());
    // ... but the last use of any of them deletes it at once
    all[5].Release();
    EXPECT_EQ(5, GetPictureCacheCount());
    EXPECT_EQ(5 * size, GetPictureCacheTotalBytes());
    fourth.Release();
    again.Release();
    EXPECT_EQ(5, GetPictureCacheCount()) << "still in use through the other handles";
    // the last uses go while the total is at or above the budget; then they stay
    for (CCachedImageRef& handle : all)
        handle.Release();
    EXPECT_EQ(3, GetPictureCacheCount());
    EXPECT_EQ(3 * size, GetPictureCacheTotalBytes());
    EXPECT_LT(GetPictureCacheTotalBytes(), GetPictureCacheBudgetBytes());
}

TEST_F(PictureCache, IdlePicturesMoveUpToTheFirstFreeSlot)
{
    std::string a = Picture("a.bmp", SolidBmp(4, 4, RGB(1, 1, 1)));
    std::string b = Picture("b.bmp", SolidBmp(4, 4, RGB(2, 2, 2)));
    CCachedImageRef first, second;
    ASSERT_TRUE(Acquire(first, a));
    ASSERT_TRUE(Acquire(second, b));
    EXPECT_EQ(0, first.m_nSlot);
    EXPECT_EQ(1, second.m_nSlot);
    first.Release();
    second.Release();
    ASSERT_TRUE(Acquire(second, b));
    EXPECT_EQ(0, second.m_nSlot);
    ASSERT_TRUE(Acquire(first, a));
    EXPECT_EQ(1, first.m_nSlot);
    EXPECT_EQ(2, GetPictureCacheCount());
}

TEST_F(PictureCache, ResetEmptiesEveryHandle)
{
    CCachedImageRef handle;
    ASSERT_TRUE(Acquire(handle, Picture("a.bmp", SolidBmp(4, 4, RGB(1, 1, 1)))));
    ResetPictureCache();
    EXPECT_EQ(nullptr, handle.GetImage());
    EXPECT_EQ(0, GetPictureCacheCount());
    CCachedImageRef other;
    ASSERT_TRUE(Acquire(other, Picture("b.bmp", SolidBmp(4, 4, RGB(2, 2, 2)))));
    handle.Release(); // made before the reset: takes nothing from the new picture
    EXPECT_NE(nullptr, other.GetImage());
    other.Release();
    EXPECT_EQ(1, GetPictureCacheCount()) << "idle below the budget";
}
