// Image lists: handle ownership, and trees that show the cells of their list.
#include "window_test_support.h"

#include "tests/support/window_pictures.h"

#include <QApplication>
#include <QImage>

namespace {

// A list of two 16 x 15 cells: blue and green, each with a magenta (mask) border
// two pixels wide.
void FillTwoCells(CImageList& list)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP strip = ::CreateBitmap(32, 15, 1, 32, nullptr);
    HGDIOBJ old = ::SelectObject(dc, strip);
    HBRUSH magenta = ::CreateSolidBrush(RGB(255, 0, 255));
    HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH green = ::CreateSolidBrush(RGB(0, 255, 0));
    RECT all{0, 0, 32, 15}, left{2, 2, 14, 13}, right{18, 2, 30, 13};
    ::FillRect(dc, &all, magenta);
    ::FillRect(dc, &left, blue);
    ::FillRect(dc, &right, green);
    ::SelectObject(dc, old);
    ASSERT_TRUE(list.Create(16, 15, ILC_COLORDDB | ILC_MASK, 2, 1));
    EXPECT_EQ(list.Add(CBitmap::FromHandle(strip), RGB(255, 0, 255)), 0);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(strip), static_cast<HGDIOBJ>(magenta), static_cast<HGDIOBJ>(blue),
                      static_cast<HGDIOBJ>(green)})
        ::DeleteObject(o);
    ::DeleteDC(dc);
}

int CountPixels(const QImage& img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++n;
    return n;
}

TEST(ImageList, HandleBelongsToOneObjectUntilDetached)
{
    CImageList list;
    FillTwoCells(list);
    HIMAGELIST h = list.GetSafeHandle();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(CImageList::FromHandle(h), &list);
    EXPECT_EQ(CImageList::FromHandle(nullptr), nullptr);

    // Detached, the handle lives on and a temporary object wraps it.
    EXPECT_EQ(list.Detach(), h);
    EXPECT_EQ(list.GetSafeHandle(), nullptr);
    CImageList* wrapper = CImageList::FromHandle(h);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetImageCount(), 2);

    CImageList other;
    ASSERT_TRUE(other.Attach(h));
    EXPECT_EQ(CImageList::FromHandle(h), &other);
    EXPECT_TRUE(other.DeleteImageList());
    EXPECT_EQ(ImageList_GetImageCount(h), 0);
    EXPECT_FALSE(other.Attach(h)); // a destroyed list cannot be taken again
}

class TreeImagesTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, "tree host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 120, nullptr, nullptr));
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 120), &m_host, 7));
        FillTwoCells(m_images);
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        WindowTest::TearDown();
    }
    QImage Grab()
    {
        QApplication::processEvents();
        std::string png = PicturePath("tree_images.png");
        EXPECT_TRUE(m_tree.SaveImageToFile(png.c_str()));
        return QImage(QString::fromStdString(png));
    }
    CWnd m_host;
    CTreeCtrl m_tree;
    CImageList m_images;
};

TEST_F(TreeImagesTest, ItemsShowTheirCellsOfTheList)
{
    HTREEITEM item = m_tree.InsertItem("Sire", 0, 1);
    // Without a list the tree draws no images.
    QImage plain = Grab();
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(CountPixels(plain, qRgb(0, 0, 255)), 0);

    EXPECT_EQ(m_tree.SetImageList(m_images.GetSafeHandle(), TVSIL_NORMAL), nullptr);
    QImage shown = Grab();
    // The whole blue square of the cell, and none of its mask colour.
    EXPECT_EQ(CountPixels(shown, qRgb(0, 0, 255)), 12 * 11);
    EXPECT_EQ(CountPixels(shown, qRgb(255, 0, 255)), 0);

    // Changing the item's image redraws it with the other cell.
    m_tree.SetItemImage(item, 1, 1);
    QImage changed = Grab();
    EXPECT_EQ(CountPixels(changed, qRgb(0, 0, 255)), 0);
    EXPECT_EQ(CountPixels(changed, qRgb(0, 255, 0)), 12 * 11);

    // An index outside the list shows nothing rather than failing.
    m_tree.SetItemImage(item, 9, 9);
    QImage none = Grab();
    EXPECT_EQ(CountPixels(none, qRgb(0, 0, 255)), 0);
    EXPECT_EQ(CountPixels(none, qRgb(0, 255, 0)), 0);

    // Taking the list away again.
    m_tree.SetItemImage(item, 0, 0);
    EXPECT_EQ(m_tree.SetImageList(nullptr, TVSIL_NORMAL), m_images.GetSafeHandle());
    EXPECT_EQ(CountPixels(Grab(), qRgb(0, 0, 255)), 0);
}

TEST_F(TreeImagesTest, SelectedItemShowsItsSelectedImage)
{
    m_tree.SetImageList(m_images.GetSafeHandle(), TVSIL_NORMAL);
    HTREEITEM item = m_tree.InsertItem("Dam", 0, 1);
    m_tree.InsertItem("Sire", 0, 0);
    m_tree.SelectItem(item);
    QImage img = Grab();
    EXPECT_EQ(CountPixels(img, qRgb(0, 255, 0)), 12 * 11); // the selected item's image
    EXPECT_EQ(CountPixels(img, qRgb(0, 0, 255)), 12 * 11); // the other item's normal image
}

} // namespace
