#include "render/sample_pictures.h"

#include "foundation/byte_block.h"
#include "platform/gui/gdi_types.h"
#include "render/built_in_picture.h"
#include "render/metafile_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace {

const COLORREF BLACK = RGB(0, 0, 0);
const int UNITS_PER_INCH = 1000;

// A flourish: a wave of `waves` whole periods from (left, y) to (right, y)
// that ends in a curl at each end.
void Flourish(CMetafileWriter& writer, int left, int right, int y, int height, int waves)
{
    std::vector<POINT> points;
    const int steps = 24 * waves;
    for (int i = 0; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        double swell = std::sin(t * M_PI); // thin at the ends
        points.push_back({left + static_cast<LONG>(std::lround((right - left) * t)),
                          y + static_cast<LONG>(std::lround(height * swell * std::sin(t * 2 * M_PI * waves)))});
    }
    writer.Polyline(points);
    for (int end = 0; end < 2; ++end) {
        std::vector<POINT> curl;
        int centreX = end == 0 ? left : right;
        for (int i = 0; i <= 36; ++i) {
            double angle = i * M_PI / 12, radius = height * (1.0 - i / 48.0) / 2;
            double direction = end == 0 ? -1.0 : 1.0;
            curl.push_back({centreX + static_cast<LONG>(std::lround(direction * radius * std::sin(angle))),
                            y - static_cast<LONG>(std::lround(height / 2.0 - radius * std::cos(angle)))});
        }
        writer.Polyline(curl);
    }
}

// Lines of words in black, centred, one font for all.
struct WORDS_STYLE {
    const char* face;
    int weight;
    BOOL italic;
    int flourishes; // 0 none, 1 under the words, 2 above and under
};

std::vector<BYTE> DecorativeWords(std::initializer_list<const char*> lines, const WORDS_STYLE& style)
{
    // Wide enough for the longest line in a bold italic serif, which runs to
    // about half the font's height per character.
    size_t longest = 0;
    for (const char* line : lines)
        longest = std::max(longest, std::strlen(line));
    const int width = std::max(6000, 1200 + static_cast<int>(longest) * 520);
    const int lineHeight = 1100, top = style.flourishes == 2 ? 500 : 150;
    const int height = top + static_cast<int>(lines.size()) * lineHeight + (style.flourishes > 0 ? 550 : 150);
    CMetafileWriter writer(0, 0, width, height, UNITS_PER_INCH);
    writer.SetBkMode(TRANSPARENT);
    writer.SetTextColour(BLACK);
    writer.SetTextAlign(TA_CENTER | TA_BASELINE);
    int font = writer.CreateFont(-900, style.weight, style.italic, style.face);
    writer.SelectObject(font);
    int y = top;
    for (const char* line : lines) {
        y += lineHeight;
        writer.TextOut(width / 2, y - 250, line);
    }
    if (style.flourishes > 0) {
        int pen = writer.CreatePen(PS_SOLID, 40, BLACK);
        writer.SelectObject(pen);
        Flourish(writer, 900, width - 900, y + 150, 220, 3);
        if (style.flourishes == 2)
            Flourish(writer, 1500, width - 1500, top + 120, 180, 2);
    }
    return writer.Finish();
}

const WORDS_STYLE FANCY = {"Liberation Serif", FW_BOLD, TRUE, 2};
const WORDS_STYLE FLOWING = {"Liberation Serif", 400, TRUE, 1};
const WORDS_STYLE ITALIC = {"Liberation Serif", 400, TRUE, 0};

std::vector<BYTE> TwoLineFancy() { return DecorativeWords({"Pedigree", "Certificate"}, FANCY); }
std::vector<BYTE> TwoLineFlowing() { return DecorativeWords({"Pedigree", "Certificate"}, FLOWING); }
std::vector<BYTE> TwoLineItalic() { return DecorativeWords({"Pedigree", "Certificate"}, ITALIC); }
std::vector<BYTE> OneLineFancy() { return DecorativeWords({"Pedigree Certificate"}, FANCY); }
std::vector<BYTE> OneLineFlowing() { return DecorativeWords({"Pedigree Certificate"}, FLOWING); }
std::vector<BYTE> OneLineItalic() { return DecorativeWords({"Pedigree Certificate"}, ITALIC); }
std::vector<BYTE> PedigreeFancy() { return DecorativeWords({"Pedigree"}, FANCY); }
std::vector<BYTE> PedigreeItalic() { return DecorativeWords({"Pedigree"}, ITALIC); }

// A large black paw print in a ring: a two-colour watermark that takes the
// colour the form asks for.
std::vector<BYTE> PawWatermark()
{
    CMetafileWriter writer(0, 0, 4000, 4000, UNITS_PER_INCH);
    int ring = writer.CreatePen(PS_SOLID, 120, BLACK);
    int hollow = writer.CreateBrush(BS_NULL, BLACK);
    int ink = writer.CreateBrush(BS_SOLID, BLACK);
    int noPen = writer.CreatePen(PS_NULL, 0, BLACK);
    writer.SelectObject(ring);
    writer.SelectObject(hollow);
    writer.Ellipse(200, 200, 3800, 3800);
    writer.SelectObject(noPen);
    writer.SelectObject(ink);
    DrawPawPrint(writer, 2000, 2250, 380);
    return writer.Finish();
}

// A crest in colour: a shield halved in the chart colours with a paw print,
// under a band.
std::vector<BYTE> CrestWatermark()
{
    CMetafileWriter writer(0, 0, 3000, 3600, UNITS_PER_INCH);
    int outline = writer.CreatePen(PS_SOLID, 60, RGB(64, 64, 72));
    int blue = writer.CreateBrush(BS_SOLID, RGB(125, 158, 192));
    int pink = writer.CreateBrush(BS_SOLID, RGB(255, 192, 203));
    int gold = writer.CreateBrush(BS_SOLID, RGB(240, 200, 110));
    int brown = writer.CreateBrush(BS_SOLID, RGB(120, 80, 40));
    writer.SelectObject(outline);
    writer.SelectObject(blue);
    writer.Polygon({{300, 600}, {1500, 600}, {1500, 3400}, {850, 3000}, {300, 2200}});
    writer.SelectObject(pink);
    writer.Polygon({{1500, 600}, {2700, 600}, {2700, 2200}, {2150, 3000}, {1500, 3400}});
    writer.SelectObject(gold);
    writer.Rectangle(150, 150, 2850, 650);
    writer.SelectObject(brown);
    DrawPawPrint(writer, 1500, 1900, 230);
    return writer.Finish();
}

// A small black paw print with room around it, for tiling.
std::vector<BYTE> PawTile()
{
    CMetafileWriter writer(0, 0, 1000, 1000, UNITS_PER_INCH);
    int ink = writer.CreateBrush(BS_SOLID, BLACK);
    int noPen = writer.CreatePen(PS_NULL, 0, BLACK);
    writer.SelectObject(noPen);
    writer.SelectObject(ink);
    DrawPawPrint(writer, 500, 560, 90);
    return writer.Finish();
}

// The default logo: a framed paw print beside the words of a kennel's name.
std::vector<BYTE> DemoLogo()
{
    CMetafileWriter writer(0, 0, 4600, 1500, UNITS_PER_INCH);
    int frame = writer.CreatePen(PS_SOLID, 50, RGB(64, 64, 72));
    int gold = writer.CreateBrush(BS_SOLID, RGB(240, 200, 110));
    int brown = writer.CreateBrush(BS_SOLID, RGB(120, 80, 40));
    writer.SelectObject(frame);
    writer.SelectObject(gold);
    writer.Ellipse(100, 100, 1400, 1400);
    writer.SelectObject(brown);
    DrawPawPrint(writer, 750, 800, 140);
    writer.SetBkMode(TRANSPARENT);
    writer.SetTextColour(RGB(64, 64, 72));
    writer.SetTextAlign(TA_LEFT | TA_BASELINE);
    writer.SelectObject(writer.CreateFont(-420, FW_BOLD, FALSE, "Liberation Serif"));
    writer.TextOut(1600, 700, "Your Kennel");
    writer.SelectObject(writer.CreateFont(-300, 400, TRUE, "Liberation Serif"));
    writer.TextOut(1600, 1150, "logo goes here");
    return writer.Finish();
}

// The sample kennel's champion: a goat standing on grass, in the colours of a photograph
// (the sample animals' picture).
std::vector<BYTE> SampleGoat()
{
    const int width = 4000, height = 3000;
    CMetafileWriter writer(0, 0, width, height, UNITS_PER_INCH);
    const COLORREF sky = RGB(196, 222, 240), grass = RGB(104, 152, 72), coat = RGB(236, 228, 212),
                   shade = RGB(150, 128, 104), dark = RGB(60, 48, 40);
    writer.SelectObject(writer.CreatePen(PS_NULL, 0, sky));
    writer.SelectObject(writer.CreateBrush(BS_SOLID, sky));
    writer.Rectangle(0, 0, width, 2000);
    writer.SelectObject(writer.CreateBrush(BS_SOLID, grass));
    writer.Rectangle(0, 2000, width, height);
    writer.SelectObject(writer.CreatePen(PS_SOLID, 30, shade));
    writer.SelectObject(writer.CreateBrush(BS_SOLID, coat));
    // Legs, body, neck and head.
    for (int x : {1300, 1550, 2500, 2750})
        writer.Rectangle(x, 1700, x + 160, 2550);
    writer.Ellipse(1100, 1050, 3000, 1900);
    writer.Polygon({{2650, 1250}, {2900, 700}, {3150, 760}, {2950, 1400}});
    writer.Ellipse(2850, 450, 3450, 900);
    // Ears, horns, eye and beard.
    writer.Polygon({{2900, 560}, {2620, 700}, {2880, 680}});
    writer.SelectObject(writer.CreateBrush(BS_SOLID, shade));
    writer.Polygon({{3000, 500}, {2850, 200}, {2950, 220}, {3080, 480}});
    writer.Polygon({{3150, 480}, {3050, 170}, {3150, 190}, {3230, 470}});
    writer.SelectObject(writer.CreateBrush(BS_SOLID, dark));
    writer.Ellipse(3180, 600, 3250, 670);
    writer.Polygon({{3300, 860}, {3380, 1100}, {3420, 860}});
    // Hooves and tail.
    for (int x : {1300, 1550, 2500, 2750})
        writer.Rectangle(x, 2480, x + 160, 2560);
    writer.Polygon({{1120, 1250}, {950, 1050}, {1050, 1300}});
    return writer.Finish();
}

const SAMPLE_PICTURE_FILE s_files[] = {
    {"DemoLogo.qgf", &DemoLogo},
    {"SamplePictures/SampleWatermark.qgf", &PawWatermark},
    {"SamplePictures/SampleWatermark2.qgf", &CrestWatermark},
    {"SamplePictures/SampleWatermarkTile.qgf", &PawTile},
    {"SamplePictures/SampleGoat.qgf", &SampleGoat},
    {"DecorativeText/Pedigree/Fancy-01.qgf", &PedigreeFancy},
    {"DecorativeText/Pedigree/Italic-01.qgf", &PedigreeItalic},
    {"DecorativeText/PedigreeCertificate/OneLine/Fancy-01.qgf", &OneLineFancy},
    {"DecorativeText/PedigreeCertificate/OneLine/Flowing-01.qgf", &OneLineFlowing},
    {"DecorativeText/PedigreeCertificate/OneLine/Italic-01.qgf", &OneLineItalic},
    {"DecorativeText/PedigreeCertificate/TwoLine/Fancy-01.qgf", &TwoLineFancy},
    {"DecorativeText/PedigreeCertificate/TwoLine/Flowing-01.qgf", &TwoLineFlowing},
    {"DecorativeText/PedigreeCertificate/TwoLine/Italic-01.qgf", &TwoLineItalic},
};

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

BOOL WriteBytes(const std::filesystem::path& path, const BYTE* bytes, size_t count)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file || std::fwrite(bytes, 1, count, file.get()) != count)
        return FALSE;
    return std::fclose(file.release()) == 0;
}

} // namespace

const SAMPLE_PICTURE_FILE* GetSamplePictureFiles(int& count)
{
    count = static_cast<int>(std::size(s_files));
    return s_files;
}

BOOL WriteSamplePictureFiles(const char* folder, DWORD key, CString& failed)
{
    return WriteProgramPictureFiles(folder, key, s_files, static_cast<int>(std::size(s_files)), failed);
}

BOOL WriteProgramPictureFiles(const char* folder, DWORD key, const SAMPLE_PICTURE_FILE* files, int count,
                              CString& failed)
{
    for (const SAMPLE_PICTURE_FILE& entry : std::span(files, static_cast<size_t>(count))) {
        std::vector<BYTE> picture = entry.pfnDraw();
        BYTE_BLOCK packed;
        InitByteBlock(packed);
        std::filesystem::path path = std::filesystem::path(folder) / entry.pszPath;
        BOOL written = PackScrambledBytes(packed, picture.data(), static_cast<DWORD>(picture.size()), key) &&
                       WriteBytes(path, packed.pData, packed.nSize);
        FreeByteBlock(packed);
        if (!written) {
            failed = path.c_str();
            return FALSE;
        }
    }
    return TRUE;
}
