// The shared command image lists: real image lists cut from the command
// bitmap, drawn with magenta transparent, and shown by the toolkit's trees.
#include "platform/gui/dc.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/image_list.h"
#include "platform/gui/window_styles.h"
#include "ui/command_images.h"
#include "ui/my_tree_ctrl.h"
#include "ui/ui_globals.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "tests/support/window_pictures.h"

#include <string>

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);

// The pixel (x, y) of cell `index` in `row` (0 normal, 1 disabled) of the
// packed command bitmap, read straight from its bottom-up 24-bit rows.
COLORREF BitmapCellPixel(int index, int row, int x, int y)
{
    const std::vector<BYTE>& dib = GetCommandImagesBitmap();
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    int width = header->biWidth;
    int height = header->biHeight;
    size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    int line = height - 1 - (row * COMMAND_IMAGE_HEIGHT + y);
    const BYTE* p = dib.data() + header->biSize + static_cast<size_t>(line) * stride +
                    static_cast<size_t>(index * COMMAND_IMAGE_WIDTH + x) * 3;
    return RGB(p[2], p[1], p[0]);
}

TEST(CommandImageList, ListsHoldEveryCellOfTheBitmap)
{
    for (BOOL disabled : {FALSE, TRUE}) {
        CImageList* list = GetCommandImageList(disabled);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->GetSafeHandle(), nullptr);
        EXPECT_EQ(CImageList::FromHandle(list->GetSafeHandle()), list);
        EXPECT_EQ(list->GetImageCount(), COMMAND_IMAGE_COUNT);
        int cx = 0, cy = 0;
        EXPECT_TRUE(list->GetIconSize(cx, cy));
        EXPECT_EQ(cx, COMMAND_IMAGE_WIDTH);
        EXPECT_EQ(cy, COMMAND_IMAGE_HEIGHT);
    }
    EXPECT_NE(GetCommandImageList(FALSE), GetCommandImageList(TRUE));
}

TEST(CommandImageList, DrawnImageIsTheBitmapCellWithMagentaTransparent)
{
    const COLORREF background = RGB(1, 2, 3);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP target = ::CreateBitmap(COMMAND_IMAGE_WIDTH, COMMAND_IMAGE_HEIGHT, 1, 32, nullptr);
    HGDIOBJ old = ::SelectObject(dc, target);
    CDC* pDC = CDC::FromHandle(dc);
    struct Case {
        BOOL disabled;
        int index;
    };
    // The open folder of the trees, the first and the last image, in both lists.
    for (Case c :
         {Case{FALSE, 13}, Case{TRUE, 13}, Case{FALSE, 0}, Case{TRUE, COMMAND_IMAGE_COUNT - 1}, Case{FALSE, 25}}) {
        SCOPED_TRACE(testing::Message() << "disabled " << c.disabled << " image " << c.index);
        pDC->FillSolidRect(0, 0, COMMAND_IMAGE_WIDTH, COMMAND_IMAGE_HEIGHT, background);
        ASSERT_TRUE(GetCommandImageList(c.disabled)->Draw(pDC, c.index, CPoint(0, 0), ILD_NORMAL));
        int transparent = 0, differing = 0;
        for (int y = 0; y < COMMAND_IMAGE_HEIGHT; ++y) {
            for (int x = 0; x < COMMAND_IMAGE_WIDTH; ++x) {
                COLORREF source = BitmapCellPixel(c.index, c.disabled ? 1 : 0, x, y);
                COLORREF expected = source == kMagenta ? background : source;
                if (source == kMagenta)
                    ++transparent;
                if (::GetPixel(dc, x, y) != expected)
                    ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(transparent, 0);
        EXPECT_LT(transparent, COMMAND_IMAGE_WIDTH * COMMAND_IMAGE_HEIGHT);
    }
    // Past the end of the list nothing is drawn.
    EXPECT_FALSE(GetCommandImageList(FALSE)->Draw(pDC, COMMAND_IMAGE_COUNT, CPoint(0, 0), ILD_NORMAL));
    ::SelectObject(dc, old);
    ::DeleteObject(target);
    ::DeleteDC(dc);
}

// The trees' groups are folders, closed (12) and open (13): drawn in the folders'
// yellow inside a black outline, and told apart from each other.
TEST(CommandImageList, TheTreesFoldersArePicturesOfFolders)
{
    const COLORREF folderYellow = RGB(255, 204, 51), black = RGB(0, 0, 0);
    int differing = 0;
    for (int index : {12, 13}) {
        SCOPED_TRACE(index);
        int yellow = 0, outline = 0;
        for (int y = 0; y < COMMAND_IMAGE_HEIGHT; ++y)
            for (int x = 0; x < COMMAND_IMAGE_WIDTH; ++x) {
                const COLORREF pixel = BitmapCellPixel(index, 0, x, y);
                yellow += pixel == folderYellow ? 1 : 0;
                outline += pixel == black ? 1 : 0;
                differing += index == 12 && pixel != BitmapCellPixel(13, 0, x, y) ? 1 : 0;
            }
        EXPECT_GE(yellow, 40);
        EXPECT_GE(outline, 30);
    }
    EXPECT_GE(differing, 40);

    // the whole strip, normal and disabled rows, to look at
    QImage strip(COMMAND_IMAGE_WIDTH * COMMAND_IMAGE_COUNT, 2 * COMMAND_IMAGE_HEIGHT, QImage::Format_RGB32);
    for (int row = 0; row < 2; ++row)
        for (int index = 0; index < COMMAND_IMAGE_COUNT; ++index)
            for (int y = 0; y < COMMAND_IMAGE_HEIGHT; ++y)
                for (int x = 0; x < COMMAND_IMAGE_WIDTH; ++x) {
                    const COLORREF pixel = BitmapCellPixel(index, row, x, y);
                    strip.setPixel(index * COMMAND_IMAGE_WIDTH + x, row * COMMAND_IMAGE_HEIGHT + y,
                                   qRgb(GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)));
                }
    EXPECT_TRUE(strip.save(QString::fromStdString(PicturePath("command-images-strip.png"))));
}

// Whether the opaque pixels of normal image `index` stand somewhere in the picture.
bool ContainsImage(const QImage& img, int index)
{
    for (int top = 0; top + COMMAND_IMAGE_HEIGHT <= img.height(); ++top) {
        for (int left = 0; left + COMMAND_IMAGE_WIDTH <= img.width(); ++left) {
            bool match = true;
            for (int y = 0; y < COMMAND_IMAGE_HEIGHT && match; ++y) {
                for (int x = 0; x < COMMAND_IMAGE_WIDTH && match; ++x) {
                    COLORREF source = BitmapCellPixel(index, 0, x, y);
                    if (source == kMagenta)
                        continue;
                    QRgb p = img.pixel(left + x, top + y);
                    match = RGB(qRed(p), qGreen(p), qBlue(p)) == source;
                }
            }
            if (match)
                return true;
        }
    }
    return false;
}

class SharedImagesTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Forms"));
        frame->ShowWindow(SW_SHOW);
    }
    void TearDown() override { frame->DestroyWindow(); }
    QImage Grab(CWnd& tree)
    {
        QApplication::processEvents();
        std::string png = PicturePath("shared_images_tree.png");
        EXPECT_TRUE(tree.SaveImageToFile(png.c_str()));
        return QImage(QString::fromStdString(png));
    }
    CFrameWnd* frame = nullptr;
};

TEST_F(SharedImagesTreeTest, TreeWithImagesDrawsTheSharedImages)
{
    CMyTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), frame, 100));
    CImageList* list = tree.GetImageList(TVSIL_NORMAL);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSafeHandle(), GetCommandImageList(FALSE)->GetSafeHandle());
    tree.InsertItem("Pedigrees", 13, 13);
    QImage img = Grab(tree);
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(ContainsImage(img, 13));
    EXPECT_FALSE(ContainsImage(img, 25));
}

TEST_F(SharedImagesTreeTest, TreeWithoutImagesGetsNoList)
{
    CMyTreeCtrl tree;
    tree.m_bUseImages = FALSE;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), frame, 100));
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), nullptr);
    tree.InsertItem("Pedigrees", 13, 13);
    EXPECT_FALSE(ContainsImage(Grab(tree), 13));
}

} // namespace
