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

#include "tests/support/command_image_pixels.h"
#include "tests/support/window_pictures.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);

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
                COLORREF source = CommandImagePixel(c.index, c.disabled ? 1 : 0, x, y);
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
                const COLORREF pixel = CommandImagePixel(index, 0, x, y);
                yellow += pixel == folderYellow ? 1 : 0;
                outline += pixel == black ? 1 : 0;
                differing += index == 12 && pixel != CommandImagePixel(13, 0, x, y) ? 1 : 0;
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
                    const COLORREF pixel = CommandImagePixel(index, row, x, y);
                    strip.setPixel(index * COMMAND_IMAGE_WIDTH + x, row * COMMAND_IMAGE_HEIGHT + y,
                                   qRgb(GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)));
                }
    EXPECT_TRUE(strip.save(QString::fromStdString(PicturePath("command-images-strip.png"))));
}

// The pictures of the text areas' justifications (65 to 67), the nine anchors (68 to 76)
// and a frame line's tilings (90 to 92), read from the strip.
struct CellPixels {
    CellPixels(int index, int row)
    {
        for (int y = 0; y < COMMAND_IMAGE_HEIGHT; ++y)
            for (int x = 0; x < COMMAND_IMAGE_WIDTH; ++x)
                pixels[y][x] = CommandImagePixel(index, row, x, y);
    }
    bool operator==(const CellPixels& other) const
    {
        return std::equal(&pixels[0][0], &pixels[0][0] + COMMAND_IMAGE_HEIGHT * COMMAND_IMAGE_WIDTH,
                          &other.pixels[0][0]);
    }
    // The cell turned round its vertical middle.
    CellPixels Mirrored() const
    {
        CellPixels mirrored = *this;
        for (int y = 0; y < COMMAND_IMAGE_HEIGHT; ++y)
            for (int x = 0; x < COMMAND_IMAGE_WIDTH; ++x)
                mirrored.pixels[y][x] = pixels[y][COMMAND_IMAGE_WIDTH - 1 - x];
        return mirrored;
    }
    // The runs of `colour` along row y, as (first x, length).
    std::vector<std::pair<int, int>> Runs(int y, COLORREF colour) const
    {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < COMMAND_IMAGE_WIDTH; ++x) {
            if (pixels[y][x] != colour)
                continue;
            if (x > 0 && pixels[y][x - 1] == colour)
                ++runs.back().second;
            else
                runs.push_back({x, 1});
        }
        return runs;
    }
    COLORREF pixels[COMMAND_IMAGE_HEIGHT][COMMAND_IMAGE_WIDTH];
};

// Disabled, a picture keeps its shape in greys: wherever the normal image is opaque the
// disabled one is, in grey, and the pictures of one list stay told apart.
void ExpectGreyedAndToldApart(const std::vector<int>& indexes)
{
    for (size_t i = 0; i < indexes.size(); ++i) {
        SCOPED_TRACE(indexes[i]);
        const CellPixels normal(indexes[i], 0), disabled(indexes[i], 1);
        int grey = 0;
        for (int y = 0; y < COMMAND_IMAGE_HEIGHT; ++y)
            for (int x = 0; x < COMMAND_IMAGE_WIDTH; ++x) {
                const COLORREF pixel = disabled.pixels[y][x];
                EXPECT_TRUE(pixel == kMagenta || pixel == RGB(128, 128, 128) || pixel == RGB(192, 192, 192) ||
                            pixel == RGB(255, 255, 255))
                    << x << "," << y;
                if (normal.pixels[y][x] != kMagenta) {
                    EXPECT_NE(pixel, kMagenta) << x << "," << y;
                    grey += pixel == RGB(128, 128, 128) ? 1 : 0;
                }
            }
        EXPECT_GE(grey, 10) << "the dark strokes stay dark";
        for (size_t j = i + 1; j < indexes.size(); ++j)
            EXPECT_FALSE(disabled == CellPixels(indexes[j], 1)) << "and " << indexes[j];
    }
}

// Left, Centre and Right Justified: black lines of text of different lengths, flush at
// the left, centred, flush at the right; left and right are each other's mirror images.
TEST(CommandImageList, TheJustificationsAreLinesAlignedLeftCentredAndRight)
{
    const COLORREF black = RGB(0, 0, 0);
    enum {
        LEFT,
        CENTRE,
        RIGHT
    };
    for (int alignment : {LEFT, CENTRE, RIGHT}) {
        SCOPED_TRACE(alignment);
        const CellPixels cell(65 + alignment, 0);
        std::vector<std::pair<int, int>> lines;
        for (int y = 0; y < COMMAND_IMAGE_HEIGHT; ++y) {
            for (int x = 0; x < COMMAND_IMAGE_WIDTH; ++x)
                EXPECT_TRUE(cell.pixels[y][x] == kMagenta || cell.pixels[y][x] == black) << x << "," << y;
            const std::vector<std::pair<int, int>> runs = cell.Runs(y, black);
            EXPECT_LE(runs.size(), 1U) << "one line across row " << y;
            if (!runs.empty())
                lines.push_back(runs.front());
        }
        ASSERT_GE(lines.size(), 4U);
        int lengths = 0;
        for (const auto& [first, length] : lines) {
            lengths += length != lines.front().second ? 1 : 0;
            if (alignment == LEFT)
                EXPECT_EQ(first, lines.front().first);
            else if (alignment == RIGHT)
                EXPECT_EQ(first + length, lines.front().first + lines.front().second);
            else
                EXPECT_EQ(2 * first + length, COMMAND_IMAGE_WIDTH) << "centred";
        }
        EXPECT_GE(lengths, 2) << "ragged lines show the alignment";
    }
    EXPECT_TRUE(CellPixels(65, 0).Mirrored() == CellPixels(67, 0));
    EXPECT_TRUE(CellPixels(66, 0).Mirrored() == CellPixels(66, 0));
    ExpectGreyedAndToldApart({65, 66, 67});
}

// The nine anchors in the order of the anchor lists: a frame with a blue mark in the
// anchor's ninth of it.
TEST(CommandImageList, TheAnchorsMarkEachANinthOfTheirFrame)
{
    const COLORREF black = RGB(0, 0, 0), mark = RGB(0, 64, 192);
    struct Ninth {
        const char* anchor;
        int column, row;
    };
    const Ninth kNinths[] = {{"Centre", 1, 1},     {"North", 1, 0},      {"South", 1, 2},
                             {"East", 2, 1},       {"West", 0, 1},       {"North-East", 2, 0},
                             {"North-West", 0, 0}, {"South-East", 2, 2}, {"South-West", 0, 2}};
    std::vector<int> indexes;
    for (int anchor = 0; anchor < 9; ++anchor) {
        SCOPED_TRACE(kNinths[anchor].anchor);
        const CellPixels cell(68 + anchor, 0);
        indexes.push_back(68 + anchor);
        int frame = 0, marked = 0, sumX = 0, sumY = 0;
        for (int y = 0; y < COMMAND_IMAGE_HEIGHT; ++y)
            for (int x = 0; x < COMMAND_IMAGE_WIDTH; ++x) {
                const bool edge = x == 0 || y == 0 || x == COMMAND_IMAGE_WIDTH - 1 || y == COMMAND_IMAGE_HEIGHT - 1;
                frame += edge && cell.pixels[y][x] == black ? 1 : 0;
                if (cell.pixels[y][x] == mark) {
                    ++marked;
                    sumX += x;
                    sumY += y;
                }
            }
        EXPECT_EQ(frame, 2 * (COMMAND_IMAGE_WIDTH + COMMAND_IMAGE_HEIGHT) - 4) << "a closed frame";
        ASSERT_GE(marked, 6);
        // the mark's middle, in thirds of the cell
        EXPECT_EQ(kNinths[anchor].column, sumX * 3 / marked / COMMAND_IMAGE_WIDTH);
        EXPECT_EQ(kNinths[anchor].row, sumY * 3 / marked / COMMAND_IMAGE_HEIGHT);
        // Centre, North and South sit in the middle, East mirrors West, and so on
        static const int kMirror[] = {0, 1, 2, 4, 3, 6, 5, 8, 7};
        EXPECT_TRUE(cell.Mirrored() == CellPixels(68 + kMirror[anchor], 0)) << kMirror[anchor];
    }
    ExpectGreyedAndToldApart(indexes);
}

// A frame line's tilings along its edge: Not Tiled one picture in the middle, Tiled
// (Whole) only whole pictures with the room left over shared by the two ends, Tiled
// pictures from the edge's start to its end, where the last one is cut.
TEST(CommandImageList, TheTilingsShowOnePictureWholePicturesAndACutOne)
{
    const COLORREF picture = RGB(255, 204, 51);
    struct Case {
        int index;
        std::vector<int> pictureWidths; // along the middle row, left to right
        bool symmetric;
    };
    const Case kCases[] = {{90, {2}, true}, {91, {2, 2, 2}, true}, {92, {2, 2, 2, 1}, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.index);
        const CellPixels cell(c.index, 0);
        std::vector<int> widths;
        for (const auto& run : cell.Runs(COMMAND_IMAGE_HEIGHT / 2, picture))
            widths.push_back(run.second);
        EXPECT_EQ(c.pictureWidths, widths);
        EXPECT_EQ(c.symmetric, cell.Mirrored() == cell);
    }
    // Tiled starts at the edge's start: its first picture lies further left than the whole ones
    const auto tiled = CellPixels(92, 0).Runs(COMMAND_IMAGE_HEIGHT / 2, picture);
    const auto whole = CellPixels(91, 0).Runs(COMMAND_IMAGE_HEIGHT / 2, picture);
    if (!tiled.empty() && !whole.empty()) {
        EXPECT_LT(tiled.front().first, whole.front().first);
    }
    ExpectGreyedAndToldApart({90, 91, 92});
}

// The pictures of the fathers' and mothers' lists (a link's details button shows its
// list's) are the male and female signs of the Sex column.
TEST(CommandImageList, TheParentListsShowTheSignsOfTheSexes)
{
    for (int row : {0, 1}) {
        EXPECT_TRUE(CellPixels(10, row) == CellPixels(15, row)) << row;
        EXPECT_TRUE(CellPixels(11, row) == CellPixels(14, row)) << row;
    }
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
    EXPECT_TRUE(ShowsCommandImage(img, 13));
    EXPECT_FALSE(ShowsCommandImage(img, 25));
}

TEST_F(SharedImagesTreeTest, TreeWithoutImagesGetsNoList)
{
    CMyTreeCtrl tree;
    tree.m_bUseImages = FALSE;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), frame, 100));
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), nullptr);
    tree.InsertItem("Pedigrees", 13, 13);
    EXPECT_FALSE(ShowsCommandImage(Grab(tree), 13));
}

} // namespace
