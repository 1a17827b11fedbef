// The shared command images (bitmap resource 1351): 16 x 15 cells in one
// strip, the normal images in the top row and the disabled ones below,
// magenta transparent. The pixel art is drawn here at start-up: a few
// pictograms for well-known commands and, for the other cells, simple
// coloured shapes that differ from one another.
#include "ui/command_images.h"

#include "platform/core/byte_order.h"
#include "platform/core/win_resource.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

const int kWidth = 16;
const int kHeight = 15;

struct Rgb {
    BYTE r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

const Rgb kMagenta = {255, 0, 255};

Rgb PaletteColour(char ch)
{
    switch (ch) {
        case 'k': return {0, 0, 0};
        case 'g': return {128, 128, 128};
        case 'l': return {192, 192, 192};
        case 'w': return {255, 255, 255};
        case 'y': return {255, 204, 51};
        case 'o': return {204, 136, 0};
        case 'b': return {0, 64, 192};
        case 'c': return {64, 160, 224};
        case 'n': return {0, 128, 64};
        case 'm': return {96, 64, 32};
        case 'r': return {208, 32, 32};
        case 'p': return {232, 200, 150};
        default: return kMagenta;
    }
}

// Pictograms by image index.
struct Pictogram {
    int index;
    const char* rows[kHeight];
};

const Pictogram kPictograms[] = {
    {0,
     {"..kkkkkkkk......", "..kwwwwwwkk.....", "..kwwwwwwkwk....", "..kwwwwwwkkkk...", "..kwwwwwwwwwk...",
      "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kwwwwwwwwwk...",
      "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kkkkkkkkkkk...", "................"}},
    {1,
     {"................", "................", "..kkkk..........", ".kyyyyk.........", ".kyyyykkkkkkk...",
      ".kyyyyyyyyyyk...", ".kyykkkkkkkkkkk.", ".kyykooooooooook", ".kykooooooooook.", ".kykoooooooook..",
      ".kkooooooooook..", ".kkoooooooook...", ".kkkkkkkkkkkk...", "................", "................"}},
    {2,
     {".kkkkkkkkkkkkk..", ".kbbwwwwwwwwbk..", ".kbbwwwwwwwwbk..", ".kbbwwwwwwwwbk..", ".kbbwwwwwwwwbk..",
      ".kbbbbbbbbbbbk..", ".kbbbbbbbbbbbk..", ".kbbkkkkkkkbbk..", ".kbbklllkllbbk..", ".kbbklllkllbbk..",
      ".kbbklllkllbbk..", "..kkkkkkkkkkkk..", "................", "................", "................"}},
    {3,
     {"................", "....kkkkkkkk....", "....kwwwwwwk....", "....kwwwwwwk....", "..kkkkkkkkkkkk..",
      ".klllllllllllllk", ".kllllllllllnllk", ".klllllllllllllk", ".kggggggggggggk.", ".kgkwwwwwwwwkgk.",
      "..kkwwwwwwwwkk..", "....kwwwwwwk....", "....kkkkkkkk....", "................", "................"}},
    // The calendar of the date buttons: a month sheet with a red band, the
    // rings it hangs by and the days, today marked in red.
    {7,
     {"................", ".kkkkkkkkkkkkkk.", ".krrrrrrrrrrrrk.", ".krrkrrrrrrkrrk.", ".kkkkkkkkkkkkkk.",
      ".kwwwwwwwwwwwwk.", ".kwggwggwggwggk.", ".kwwwwwwwwwwwwk.", ".kwggwggwggwggk.", ".kwwwwwwwwwwwwk.",
      ".kwggwggwrrwggk.", ".kwwwwwwwwwwwwk.", ".kwggwggwggwwwk.", ".kkkkkkkkkkkkkk.", "................"}},
    {8,
     {"................", ".....kkkkk......", "...kkcnccnkk....", "..kcnnnccccck...", "..kcnnncccnnk...",
      ".kcccnncccnnck..", ".kcccccccnnnck..", ".kcccnnccnnnck..", ".kccnnnnccnccck.", "..kcnnnnccccck..",
      "..kccnnccccck...", "...kkcccccck....", ".....kkkkkk.....", "................", "................"}},
    // The calculator of the currency buttons: a display over three rows of keys.
    // The sexes of the animal lists' Sex column: the female sign, the male sign and a
    // question mark for a sex not known.
    {14,
     {"................", "......rrrr......", ".....rr..rr.....", "....rr....rr....", "....r......r....",
      "...rr......rr...", "....r......r....", "....rr....rr....", ".....rr..rr.....", "......rrrr......",
      ".......rr.......", ".......rr.......", ".....rrrrrr.....", ".......rr.......", ".......rr......."}},
    {15,
     {"................", "..........bbbbb.", "............bbb.", "...........bbbb.", "..........bb.bb.",
      ".........bb...b.", "....bbbbbb......", "...bb..bb.......", "..bb....bb......", "..b......b......",
      "..b......b......", "..bb....bb......", "...bb..bb.......", "....bbbb........", "................"}},
    {16,
     {"................", ".....ggggg......", "....gg...gg.....", "....gg...gg.....", ".........gg.....",
      "........gg......", ".......gg.......", "......gg........", "......gg........", "......gg........",
      "................", "......gg........", "......gg........", "................", "................"}},
    {25,
     {"................", "..kkkkkkkkkkk...", "..klllllllllk...", "..klkkkkkkklk...", "..klkwwwwwklk...",
      "..klkkkkkkklk...", "..klllllllllk...", "..klwwlwwlwwk...", "..klllllllllk...", "..klwwlwwlwwk...",
      "..klllllllllk...", "..klwwlwwlrrk...", "..klllllllllk...", "..kkkkkkkkkkk...", "................"}},
    // The painter's palette of the colour buttons.
    {26,
     {"................", "....kkkkkk......", "..kkppppppkk....", ".kpprrppbbppk...", ".kpprrppbbpppk..",
      "kppppppppppppk..", "kppnnpppppppk...", "kppnnpppppkk....", "kppppppppk......", "kppyyppppk......",
      ".kpyyppppppk....", ".kppppppppppk...", "..kkpppppppk....", "....kkkkkkk.....", "................"}},
    // The grid styles of a pedigree chart, as its Ancestors page lists them: Boxes (a
    // frame for each ancestor), Table, Variable Table (rows and columns of their own
    // sizes) and Bracketed (names joined by brackets).
    {77,
     {".........kkkkkkk", ".........kccccck", ".......kkkccccck", ".......k.kccccck", ".......k.kkkkkkk",
      "kkkkkk.k........", "kyyyyk.k........", "kyyyykkk........", "kyyyyk.k........", "kkkkkk.k........",
      ".......k.kkkkkkk", ".......k.kpppppk", ".......kkkpppppk", ".........kpppppk", ".........kkkkkkk"}},
    {78,
     {"kkkkkkkkkkkkkkkk", "kyyyykwwwwkwwwwk", "kyyyykwwwwkwwwwk", "kyyyykwwwwkwwwwk", "kyyyykwwwwkkkkkk",
      "kyyyykwwwwkwwwwk", "kyyyykwwwwkwwwwk", "kyyyykkkkkkkkkkk", "kyyyykwwwwkwwwwk", "kyyyykwwwwkwwwwk",
      "kyyyykwwwwkwwwwk", "kyyyykwwwwkkkkkk", "kyyyykwwwwkwwwwk", "kyyyykwwwwkwwwwk", "kkkkkkkkkkkkkkkk"}},
    {79,
     {"kkkkkkkkkkkkkkkk", "kyyykwwwwkwwwwwk", "kyyykwwwwkwwwwwk", "kyyykwwwwkwwwwwk", "kyyykwwwwkwwwwwk",
      "kyyykwwwwkkkkkkk", "kyyykwwwwkwwwwwk", "kyyykwwwwkwwwwwk", "kyyykwwwwkwwwwwk", "kyyykkkkkkkkkkkk",
      "kyyykwwwwkwwwwwk", "kyyykwwwwkwwwwwk", "kyyykwwwwkkkkkkk", "kyyykwwwwkwwwwwk", "kkkkkkkkkkkkkkkk"}},
    {80,
     {"................", "................", "................", "........kk.bbbbb", "........k.......",
      "........k.......", "........k.......", "bbbbbbkkk.......", "........k.......", "........k.......",
      "........k.......", "........kk.bbbbb", "................", "................", "................"}},
    {88,
     {"................", "....kkkkk.......", "...kcwwwck......", "..kcwwwwwck.....", "..kwwwwwwwk.....",
      "..kwwwwwwwk.....", "..kcwwwwwck.....", "...kcwwwck......", "....kkkkkmm.....", ".........mmm....",
      "..........mmm...", "...........mmm..", "............mm..", "................", "................"}},
};

typedef Rgb Cell[kHeight][kWidth];

const Pictogram* FindPictogram(int index)
{
    if (index == 46)
        index = 8; // the web site image appears twice
    for (const Pictogram& p : kPictograms) {
        if (p.index == index)
            return &p;
    }
    return nullptr;
}

void DrawShape(int n, Cell& cell)
{
    static const Rgb kFills[] = {{192, 32, 32},  {0, 128, 64},  {0, 64, 192},  {204, 136, 0},
                                 {128, 64, 160}, {0, 128, 128}, {160, 96, 32}, {64, 64, 64}};
    const int fills = static_cast<int>(sizeof(kFills) / sizeof(kFills[0]));
    Rgb fill = kFills[n % fills];
    int kind = (n / fills) % 7;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            double cx = x - 7.5, cy = y - 7.0;
            double d = cx * cx + cy * cy;
            double ax = cx < 0 ? -cx : cx, ay = cy < 0 ? -cy : cy;
            bool inside = false, edge = false;
            switch (kind) {
                case 0:
                    inside = x >= 2 && x <= 13 && y >= 1 && y <= 12;
                    edge = inside && (x == 2 || x == 13 || y == 1 || y == 12);
                    break;
                case 1:
                    inside = d <= 36;
                    edge = inside && d > 25;
                    break;
                case 2:
                    inside = y >= 1 && y <= 13 && ax <= (y - 1) * 0.55;
                    edge = inside && (y == 13 || ax > (y - 1) * 0.55 - 1.2);
                    break;
                case 3:
                    inside = ax + ay <= 7;
                    edge = inside && ax + ay > 5.6;
                    break;
                case 4:
                    inside = (ax <= 2 && ay <= 6.5) || (ay <= 2 && ax <= 6.5);
                    edge = inside && !((ax <= 1 && ay <= 5.5) || (ay <= 1 && ax <= 5.5));
                    break;
                case 5:
                    inside = y >= 13 - ((x / 3) * 2 + 3) && x >= 1 && x <= 14 && x % 3 != 0 && y <= 13;
                    edge = inside && y == 13;
                    break;
                default:
                    inside = (d >= 16 && d <= 42) || d <= 3;
                    edge = inside && d > 36;
                    break;
            }
            if (inside)
                cell[y][x] = edge ? Rgb{0, 0, 0} : fill;
        }
    }
    // A small index mark so that neighbouring images are told apart.
    for (int bit = 0; bit < 4; ++bit) {
        if ((n >> bit) & 1)
            cell[14][11 + bit] = Rgb{0, 0, 0};
    }
}

void DrawImage(int n, Cell& cell)
{
    for (auto& row : cell)
        for (Rgb& p : row)
            p = kMagenta;
    if (const Pictogram* p = FindPictogram(n)) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth && p->rows[y][x] != '\0'; ++x)
                cell[y][x] = PaletteColour(p->rows[y][x]);
        return;
    }
    DrawShape(n, cell);
}

// The disabled look: the shape in greys with a white shadow below right.
void MakeDisabled(const Cell& in, Cell& out)
{
    auto dark = [](const Rgb& c) { return c.r * 30 + c.g * 59 + c.b * 11 < 100 * 128; };
    for (auto& row : out)
        for (Rgb& p : row)
            p = kMagenta;
    for (int y = 0; y + 1 < kHeight; ++y)
        for (int x = 0; x + 1 < kWidth; ++x)
            if (in[y][x] != kMagenta && dark(in[y][x]))
                out[y + 1][x + 1] = Rgb{255, 255, 255};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (in[y][x] != kMagenta)
                out[y][x] = dark(in[y][x]) ? Rgb{128, 128, 128} : Rgb{192, 192, 192};
}


} // namespace

const std::vector<BYTE>& GetCommandImagesBitmap()
{
    static std::vector<BYTE> dib;
    if (!dib.empty())
        return dib;
    const int width = kWidth * COMMAND_IMAGE_COUNT;
    const int height = kHeight * 2;
    const int rowBytes = (width * 3 + 3) & ~3;
    dib.assign(40 + static_cast<size_t>(rowBytes) * static_cast<size_t>(height), 0);
    WriteLE32(dib.data(), 40);
    WriteLE32(dib.data() + 4, static_cast<DWORD>(width));
    WriteLE32(dib.data() + 8, static_cast<DWORD>(height));
    WriteLE16(dib.data() + 12, 1);
    WriteLE16(dib.data() + 14, 24);
    WriteLE32(dib.data() + 20, static_cast<DWORD>(rowBytes * height));
    WriteLE32(dib.data() + 24, 2835);
    WriteLE32(dib.data() + 28, 2835);
    Cell normal, disabled;
    for (int n = 0; n < COMMAND_IMAGE_COUNT; ++n) {
        DrawImage(n, normal);
        MakeDisabled(normal, disabled);
        for (int row = 0; row < height; ++row) {
            const Cell& cell = row < kHeight ? normal : disabled;
            int y = row % kHeight;
            // Rows are stored bottom-up.
            size_t line = 40 + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(rowBytes);
            for (int x = 0; x < kWidth; ++x) {
                size_t at = line + static_cast<size_t>((n * kWidth + x) * 3);
                dib[at] = cell[y][x].b;
                dib[at + 1] = cell[y][x].g;
                dib[at + 2] = cell[y][x].r;
            }
        }
    }
    return dib;
}

BOOL RegisterCommandImageToolbar(UINT bitmapId, const int* imageIndexes, int count)
{
    if (imageIndexes == nullptr || count <= 0)
        return FALSE;
    // The registered bytes must live as long as the program.
    static std::map<UINT, std::vector<BYTE>> bitmaps;
    const Rgb buttonGrey = {192, 192, 192};
    const int width = kWidth * count;
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<BYTE>& dib = bitmaps[bitmapId];
    dib.assign(40 + static_cast<size_t>(rowBytes) * static_cast<size_t>(kHeight), 0);
    WriteLE32(dib.data(), 40);
    WriteLE32(dib.data() + 4, static_cast<DWORD>(width));
    WriteLE32(dib.data() + 8, static_cast<DWORD>(kHeight));
    WriteLE16(dib.data() + 12, 1);
    WriteLE16(dib.data() + 14, 24);
    WriteLE32(dib.data() + 20, static_cast<DWORD>(rowBytes * kHeight));
    Cell cell;
    for (int n = 0; n < count; ++n) {
        if (imageIndexes[n] < 0 || imageIndexes[n] >= COMMAND_IMAGE_COUNT)
            return FALSE;
        DrawImage(imageIndexes[n], cell);
        for (int y = 0; y < kHeight; ++y) {
            size_t line = 40 + static_cast<size_t>(kHeight - 1 - y) * static_cast<size_t>(rowBytes);
            for (int x = 0; x < kWidth; ++x) {
                const Rgb& pixel = cell[y][x] == kMagenta ? buttonGrey : cell[y][x];
                size_t at = line + static_cast<size_t>((n * kWidth + x) * 3);
                dib[at] = pixel.b;
                dib[at + 1] = pixel.g;
                dib[at + 2] = pixel.r;
            }
        }
    }
    AfxRegisterResource(RT_BITMAP, bitmapId, dib.data(), static_cast<DWORD>(dib.size()));
    return TRUE;
}

namespace {

struct Registrar {
    Registrar()
    {
        const std::vector<BYTE>& dib = GetCommandImagesBitmap();
        AfxRegisterResource(RT_BITMAP, IDB_COMMAND_IMAGES, dib.data(), static_cast<DWORD>(dib.size()));
    }
};

const Registrar g_registrar;

} // namespace
