// Cursor resources: LoadCursor answers the picture and hot spot that the
// resource holds, the arrow for a name without a usable cursor.
#include "window_test_support.h"

#include "platform/gui/cursor_qt.h"

#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// A 32 x 32 two-colour cursor file: a black 8 x 8 square inside a white
// ring two pixels wide (rows and columns 2 to 13), clear elsewhere.
std::vector<std::uint8_t> SquareCursorFile(int xHot, int yHot)
{
    std::vector<std::uint8_t> file;
    // Both helpers write the low byte first, the byte order of cursor files.
    auto word = [&](unsigned v) {
        file.push_back(static_cast<std::uint8_t>(v));
        file.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto dword = [&](unsigned v) {
        word(v & 0xFFFF);
        word(v >> 16);
    };
    // The picture takes 304 bytes: a 40-byte header, two palette entries of 4 bytes, and two masks
    // of 32 rows with 4 bytes each.
    const unsigned rows = 40 + 8 + 2 * 128;
    // The type word 2 marks a cursor and the last word counts the pictures.
    word(0), word(2), word(1);
    file.insert(file.end(), {32, 32, 2, 0});
    // A cursor's directory entry keeps its hot spot in these two words.
    word(static_cast<unsigned>(xHot)), word(static_cast<unsigned>(yHot));
    // The picture starts at byte 22, after the 6-byte header and one 16-byte entry.
    dword(rows), dword(22);
    // The header gives 64 as the height because it counts the rows of both masks together.
    dword(40), dword(32), dword(64), word(1), word(1);
    for (int i = 0; i < 6; ++i)
        dword(0);
    dword(0), dword(0xFFFFFF); // black, white
    auto inside = [](int x, int y, int from, int to) { return x >= from && x <= to && y >= from && y <= to; };
    for (int mask = 0; mask < 2; ++mask)
        for (int y = 31; y >= 0; --y) // bottom-up rows of 32 bits
            for (int byte = 0; byte < 4; ++byte) {
                std::uint8_t bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    int x = byte * 8 + bit;
                    // The first mask picks the colour and is set on the ring, which makes it
                    // white. The second is set where the picture is clear. The leftmost pixel is
                    // the highest bit, so row 2 of the first mask, set for x from 2 to 13, begins
                    // 0x3F, 0xFC.
                    bool on = mask == 0 ? inside(x, y, 2, 13) && !inside(x, y, 4, 11) : !inside(x, y, 2, 13);
                    if (on)
                        bits |= static_cast<std::uint8_t>(0x80 >> bit);
                }
                file.push_back(bits);
            }
    return file;
}

class CursorResourceTest : public WindowTest {};

TEST_F(CursorResourceTest, LoadsThePictureAndHotSpotOfTheResource)
{
    static const std::vector<std::uint8_t> file = SquareCursorFile(5, 9);
    AfxRegisterResource(RT_GROUP_CURSOR, 4301, file.data(), static_cast<DWORD>(file.size()));
    HCURSOR cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(4301));
    // The arrow is what a failed load gives, so this rules out the fallback before the picture is
    // examined.
    EXPECT_NE(cursor, ::LoadCursor(nullptr, IDC_ARROW));
    // Loaded again it is the same cursor, as the program compares handles.
    EXPECT_EQ(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(4301)), cursor);

    QCursor shown = AfxCursorOf(cursor);
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.hotSpot(), QPoint(5, 9));
    // ARGB32 gives each pixel an alpha value, which the checks for clear pixels need.
    QImage picture = shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(picture.pixel(7, 7), qRgba(0, 0, 0, 255));
    EXPECT_EQ(picture.pixel(2, 13), qRgba(255, 255, 255, 255));
    EXPECT_EQ(picture.pixel(3, 8), qRgba(255, 255, 255, 255));
    EXPECT_EQ(qAlpha(picture.pixel(14, 14)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(31, 0)), 0);
    AfxUnregisterResource(RT_GROUP_CURSOR, MAKEINTRESOURCE(4301));
}

TEST_F(CursorResourceTest, ANameWithoutAUsableCursorGivesTheArrow)
{
    const std::vector<std::uint8_t> good = SquareCursorFile(0, 0);
    std::vector<std::uint8_t> icon = good;
    icon[2] = 1; // an icon file, not a cursor
    std::vector<std::uint8_t> pictureBeyondTheEnd = good;
    // The offset fills bytes 18 to 21, so this makes it 0x4016, or 16406, far beyond the 326 bytes
    // of the file.
    pictureBeyondTheEnd[19] = 0x40; // the picture's offset
    // The cuts at 21 and 60 bytes end one byte short of the directory and two bytes short of the
    // bitmap header.
    const std::vector<std::uint8_t> cases[] = {
        {},
        std::vector<std::uint8_t>(good.begin(), good.begin() + 21),
        std::vector<std::uint8_t>(good.begin(), good.begin() + 60),
        icon,
        pictureBeyondTheEnd,
        std::vector<std::uint8_t>(300, 0),
    };
    HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    EXPECT_EQ(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(4302)), arrow) << "no such resource";
    for (size_t index = 0; index < std::size(cases); ++index) {
        const std::vector<std::uint8_t>& bytes = cases[index];
        AfxRegisterResource(RT_GROUP_CURSOR, 4302, bytes.data(), static_cast<DWORD>(bytes.size()));
        EXPECT_EQ(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(4302)), arrow) << "case " << index;
        // All cases share one id, so each is taken out before the next is registered.
        AfxUnregisterResource(RT_GROUP_CURSOR, MAKEINTRESOURCE(4302));
    }
    EXPECT_EQ(AfxCursorOf(arrow).shape(), Qt::ArrowCursor);
    EXPECT_EQ(AfxCursorOf(::LoadCursor(nullptr, IDC_SIZEWE)).shape(), Qt::SizeHorCursor);
}

} // namespace
