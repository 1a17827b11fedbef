// The shared command images (bitmap resource 1351): 16 x 15 cells in one
// strip, the normal images in the top row and the disabled ones below,
// magenta transparent. The pixel art is drawn here at start-up: a few
// pictograms for well-known commands and, for the other cells, simple
// coloured shapes that differ from one another. The menus' own pictures,
// numbered after the strip, are drawn the same way into the toolbars from
// which menus take their items' pictures.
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
        // A light grey that stays visible in menus, which take the button grey as transparent.
        case 'e': return {224, 224, 224};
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
    // The animals: a dog's head.
    {9,
     {"................", ".kk.kkkkkkkk.kk.", "kmmkooooooookmmk", "kmmkooooooookmmk", "kmmkokkookkokmmk",
      "kmmkooooooookmmk", "kmmkooppppookmmk", ".kkkoppkkppokkk.", "...koppkkppok...", "...koppppppok...",
      "....kopkkpok....", ".....koppok.....", "......kkkk......", "................", "................"}},
    // The groups of the trees: a closed folder, and an open one showing its inside.
    {12,
     {"................", "................", ".kkkkk..........", "kyyyyyk.........", "kyyyyyykkkkkkkk.",
      "kwwwwwwwwwwwwwk.", "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.",
      "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.", "koooooooooooook.", "kkkkkkkkkkkkkkk.", "................"}},
    {13,
     {"................", "................", ".kkkkk..........", "kooooook........", "koooooookkkkkk..",
      "koooooooooooook.", "kooookkkkkkkkkkk", "koookyyyyyyyyyk.", "koookyyyyyyyyyk.", "kookyyyyyyyyyk..",
      "kookyyyyyyyyyk..", "kokyyyyyyyyyk...", "kokyyyyyyyyyk...", "kkkkkkkkkkkkk...", "................"}},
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
    // The contacts: a person.
    {17,
     {"................", "......kkkk......", ".....kppppk.....", "....kppppppk....", "....kpkppkpk....",
      "....kppppppk....", "....kppkkppk....", ".....kppppk.....", "......kppk......", "...kkkbbbbkkk...",
      "..kbbbbwwbbbbk..", ".kbbbbbwwbbbbbk.", ".kbbbbbwwbbbbbk.", ".kbbbbbbbbbbbbk.", ".kkkkkkkkkkkkkk."}},
    // The calculator of the currency buttons: a display over three rows of keys.
    {25,
     {"................", "..kkkkkkkkkkk...", "..klllllllllk...", "..klkkkkkkklk...", "..klkwwwwwklk...",
      "..klkkkkkkklk...", "..klllllllllk...", "..klwwlwwlwwk...", "..klllllllllk...", "..klwwlwwlwwk...",
      "..klllllllllk...", "..klwwlwwlrrk...", "..klllllllllk...", "..kkkkkkkkkkk...", "................"}},
    // The painter's palette of the colour buttons.
    {26,
     {"................", "....kkkkkk......", "..kkppppppkk....", ".kpprrppbbppk...", ".kpprrppbbpppk..",
      "kppppppppppppk..", "kppnnpppppppk...", "kppnnpppppkk....", "kppppppppk......", "kppyyppppk......",
      ".kpyyppppppk....", ".kppppppppppk...", "..kkpppppppk....", "....kkkkkkk.....", "................"}},
    // The breeders and owners: two people.
    {34,
     {"................", "..kkkk..........", ".kyyyyk..kkkk...", ".kyyyyk.kyyyyk..", ".kyyyyk.kyyyyk..",
      "..kkkk..kyyyyk..", "..kbbk...kkkk...", ".kbbbbk..knnk...", "kbbbbbbkknnnnk..", "kbbbbbbknnnnnnk.",
      "kbbbbbbknnnnnnk.", "kbbbbbbknnnnnnk.", "kkkkkkkknnnnnnk.", ".......kkkkkkkk.", "................"}},
    // The pedigree forms: a chart of boxes joined by brackets, three generations.
    {41,
     {"kkkkkkkkkkkkkkk.", "kwwwwwwwwwwwwwk.", "kwwwwwwwwwkbbbk.", "kwwwwwwwwwkwwwk.", "kwwwwkbbbkkwwwk.",
      "kwwwwkwwwwkwwwk.", "kwwwwkwwwwkrrrk.", "kyyykkwwwwwwwwk.", "kwwwwkwwwwkbbbk.", "kwwwwkwwwwkwwwk.",
      "kwwwwkrrrkkwwwk.", "kwwwwkwwwwkwwwk.", "kwwwwwwwwwkrrrk.", "kwwwwwwwwwwwwwk.", "kkkkkkkkkkkkkkk."}},
    // The cover sheets: a title over a picture and a name.
    {42,
     {".kkkkkkkkkkkkk..", ".kwwwwwwwwwwwk..", ".kwbbbbbbbbbwk..", ".kwwwwwwwwwwwk..", ".kwwkkkkkkkwwk..",
      ".kwwkcccyykwwk..", ".kwwkcccyykwwk..", ".kwwkcnccckwwk..", ".kwwknnncnkwwk..", ".kwwknnnnnkwwk..",
      ".kwwkkkkkkkwwk..", ".kwwwwwwwwwwwk..", ".kwwgggggggwwk..", ".kwwwwwwwwwwwk..", ".kkkkkkkkkkkkk.."}},
    // The record details forms: labels beside their values.
    {43,
     {".kkkkkkkkkkkkk..", ".kwwwwwwwwwwwk..", ".kwgggwbbbbbwk..", ".kwwwwwwwwwwwk..", ".kwggwwbbbbwwk..",
      ".kwwwwwwwwwwwk..", ".kwgggwbbbwwwk..", ".kwwwwwwwwwwwk..", ".kwwwwwwwwwwwk..", ".kwggwwbbbbbwk..",
      ".kwwwwwwwwwwwk..", ".kwgggwbbbwwwk..", ".kwwwwwwwwwwwk..", ".kwwwwwwwwwwwk..", ".kkkkkkkkkkkkk.."}},
    // E-mail: an envelope.
    {47,
     {"................", "................", "kkkkkkkkkkkkkkkk", "kkyyyyyyyyyyyykk", "kwkyyyyyyyyyykwk",
      "kwwkyyyyyyyykwwk", "kwwwkyyyyyykwwwk", "kwwwwkyyyykwwwwk", "kwwwwwkyykwwwwwk", "kwwwwwwkkwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kkkkkkkkkkkkkkkk", "................", "................"}},
    // Records exported: a list and an arrow out.
    {51,
     {"kkkkkkkkkkk.....", "kyyyyyyyyyk.....", "kkkkkkkkkkk.....", "kwwwkwwwwwk.....", "kkkkkkkkkkk.....",
      "kwwwkwwwwwk..n..", "kkkkkkkkkkk..nn.", "kwwwkwnnnnnnnnnn", "kkkkkknnnnnnnnnn", "kwwwkwwwwwk..nn.",
      "kkkkkkkkkkk..n..", "kwwwkwwwwwk.....", "kkkkkkkkkkk.....", "................", "................"}},
    // The text styles: a letter over three colours.
    {52,
     {"......kk........", ".....kkkk.......", ".....kkkk.......", "....kk..kk......", "....kk..kk......",
      "...kk....kk.....", "...kkkkkkkk.....", "..kk......kk....", "..kk......kk....", ".kkk......kkk...",
      "................", "rrrrrnnnnnbbbbbb", "rrrrrnnnnnbbbbbb", "................", "................"}},
    // The champions' highlighting: a cup.
    {55,
     {"................", ".kkkkkkkkkkkkkk.", "kykyyyyyyyyyykyk", "kykyyyyyyyyyykyk", "kykoyyyyyyyyoky.",
      ".kkoyyyyyyyyokk.", "...koyyyyyyok...", "....koyyyyok....", ".....kooook.....", "......kook......",
      "......kyyk......", ".....kyyyyk.....", "....kkkkkkkk....", "....kooooook....", "....kkkkkkkk...."}},
    // The justifications of a text: lines aligned left, centred and right.
    {65,
     {"................", "................", ".kkkkkkkkkkkkkk.", "................", ".kkkkkkkkkk.....",
      "................", ".kkkkkkkkkkkkkk.", "................", ".kkkkkkkk.......", "................",
      ".kkkkkkkkkkkk...", "................", ".kkkkkk.........", "................", "................"}},
    {66,
     {"................", "................", ".kkkkkkkkkkkkkk.", "................", "...kkkkkkkkkk...",
      "................", ".kkkkkkkkkkkkkk.", "................", "....kkkkkkkk....", "................",
      "..kkkkkkkkkkkk..", "................", ".....kkkkkk.....", "................", "................"}},
    {67,
     {"................", "................", ".kkkkkkkkkkkkkk.", "................", ".....kkkkkkkkkk.",
      "................", ".kkkkkkkkkkkkkk.", "................", ".......kkkkkkkk.", "................",
      "...kkkkkkkkkkkk.", "................", ".........kkkkkk.", "................", "................"}},
    // The nine anchors, in the order the anchor lists give them: Centre, North, South,
    // East, West, North-East, North-West, South-East, South-West; each a frame with its
    // mark in that ninth.
    {68,
     {"kkkkkkkkkkkkkkkk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwbbbbwwwwwk", "kwwwwwbbbbwwwwwk", "kwwwwwbbbbwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kkkkkkkkkkkkkkkk"}},
    {69,
     {"kkkkkkkkkkkkkkkk", "kwwwwwwwwwwwwwwk", "kwwwwwbbbbwwwwwk", "kwwwwwbbbbwwwwwk", "kwwwwwbbbbwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kkkkkkkkkkkkkkkk"}},
    {70,
     {"kkkkkkkkkkkkkkkk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwbbbbwwwwwk", "kwwwwwbbbbwwwwwk", "kwwwwwbbbbwwwwwk", "kwwwwwwwwwwwwwwk", "kkkkkkkkkkkkkkkk"}},
    {71,
     {"kkkkkkkkkkkkkkkk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwbbbbwk", "kwwwwwwwwwbbbbwk", "kwwwwwwwwwbbbbwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kkkkkkkkkkkkkkkk"}},
    {72,
     {"kkkkkkkkkkkkkkkk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwbbbbwwwwwwwwwk", "kwbbbbwwwwwwwwwk", "kwbbbbwwwwwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kkkkkkkkkkkkkkkk"}},
    {73,
     {"kkkkkkkkkkkkkkkk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwbbbbwk", "kwwwwwwwwwbbbbwk", "kwwwwwwwwwbbbbwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kkkkkkkkkkkkkkkk"}},
    {74,
     {"kkkkkkkkkkkkkkkk", "kwwwwwwwwwwwwwwk", "kwbbbbwwwwwwwwwk", "kwbbbbwwwwwwwwwk", "kwbbbbwwwwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kkkkkkkkkkkkkkkk"}},
    {75,
     {"kkkkkkkkkkkkkkkk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwwwwwbbbbwk", "kwwwwwwwwwbbbbwk", "kwwwwwwwwwbbbbwk", "kwwwwwwwwwwwwwwk", "kkkkkkkkkkkkkkkk"}},
    {76,
     {"kkkkkkkkkkkkkkkk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kwwwwwwwwwwwwwwk",
      "kwbbbbwwwwwwwwwk", "kwbbbbwwwwwwwwwk", "kwbbbbwwwwwwwwwk", "kwwwwwwwwwwwwwwk", "kkkkkkkkkkkkkkkk"}},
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
    // The tilings of a frame line's pictures along its edge: Not Tiled (one picture in the
    // middle), Tiled (Whole) (only whole pictures, the room left over at the ends) and
    // Tiled (pictures from one end to the other, the last one cut by the edge's end).
    {90,
     {"................", "................", "................", "gggggggggggggggg", "gwwwwwwwwwwwwwwg",
      "gwwwwwwkkwwwwwwg", "gwwwwwkyykwwwwwg", "gwwwwwkyykwwwwwg", "gwwwwwkyykwwwwwg", "gwwwwwwkkwwwwwwg",
      "gwwwwwwwwwwwwwwg", "gggggggggggggggg", "................", "................", "................"}},
    {91,
     {"................", "................", "................", "gggggggggggggggg", "gwwwwwwwwwwwwwwg",
      "gwwkkwwkkwwkkwwg", "gwkyykkyykkyykwg", "gwkyykkyykkyykwg", "gwkyykkyykkyykwg", "gwwkkwwkkwwkkwwg",
      "gwwwwwwwwwwwwwwg", "gggggggggggggggg", "................", "................", "................"}},
    {92,
     {"................", "................", "................", "gggggggggggggggg", "gwwwwwwwwwwwwwwg",
      "gwkkwwkkwwkkwwkg", "gkyykkyykkyykkyg", "gkyykkyykkyykkyg", "gkyykkyykkyykkyg", "gwkkwwkkwwkkwwkg",
      "gwwwwwwwwwwwwwwg", "gggggggggggggggg", "................", "................", "................"}},
    // The browse button of a picture file: a picture.
    {120,
     {"................", ".kkkkkkkkkkkkkk.", ".kccccccccccyck.", ".kcccccccccyyyk.", ".kccccccccccyck.",
      ".kcccccccccccck.", ".kcccncccccccck.", ".kccnnnccccncck.", ".kcnnnnncccnnnk.", ".knnnnnnncnnnnk.",
      ".knnnnnnnnnnnnk.", ".knnnnnnnnnnnnk.", ".kkkkkkkkkkkkkk.", "................", "................"}},

    // The pictures drawn only for menus.
    // The large toolbar down the window's side, and a pencil.
    {MENU_PICTURE_LARGE_TOOLBAR,
     {"kkkkkkk.........", "kwwwwwk.........", "kwbbbwk.........", "kwbbbwk.........", "kwwwwwk.........",
      "kwnnnwk......kk.", "kwnnnwk.....krrk", "kwwwwwk....krrk.", "kwyyywk...kyyk..", "kwyyywk..kyyk...",
      "kwwwwwk.kyyk....", "kwrrrwk.kppk....", "kwrrrwk.kpk.....", "kwwwwwk.kk......", "kkkkkkk........."}},
    // A small toolbar, and a pencil.
    {MENU_PICTURE_SMALL_TOOLBAR,
     {"................", "kkkkkkkkkkkkkkkk", "kwwwwwwwwwwwwwwk", "kwbbwnnwyywrrwwk", "kwbbwnnwyywrrwwk",
      "kwwwwwwwwwwwwwwk", "kkkkkkkkkkkkkkkk", ".............kk.", "............krrk", "...........krrk.",
      "..........kyyk..", ".........kyyk...", "........kyyk....", "........kppk....", "........kkk....."}},
    // The database copied into a box.
    {MENU_PICTURE_BACKUP,
     {"................", ".kkkkkk.........", "kwwwwwwk........", "kckkkkck........", "kccccccknnnn....",
      "kccccccknnnn....", "kcccccck..nn....", "kcccccck..nn....", "kcccccck.nnnnnn.", ".kkkkkk...nnnn..",
      "...........nn...", "........kkkkkkk.", "........koooook.", "........kkmmmkk.", "........kkkkkkk."}},
    // The box copied back into the database.
    {MENU_PICTURE_RESTORE,
     {"................", ".kkkkkk.........", "kwwwwwwk..n.....", "kckkkkck.nn.....", "kccccccknnnnnn..",
      "kccccccknnnnnn..", "kcccccck.nn.nn..", "kcccccck..n.nn..", "kcccccck....nn..", ".kkkkkk.....nn..",
      "............nn..", "........kkkkkkk.", "........koooook.", "........kkmmmkk.", "........kkkkkkk."}},
    // The box, found good.
    {MENU_PICTURE_TEST_BACKUP,
     {"..............nn", ".............nnn", "............nnn.", "...........nnn..", "..........nnn...",
      "....nn...nnn....", "kkkknnnknnnk....", "kooonnnnnnok....", "kkkkknnnnkkk....", "koooooonoook....",
      "koookmmmkook....", "kooooooooook....", "kooooooooook....", "kkkkkkkkkkkk....", "................"}},
    // The database and a sheet of its details.
    {MENU_PICTURE_DATABASE_PROPERTIES,
     {"................", ".kkkkkk.........", "kwwwwwwk........", "kckkkkck........", "kcccccck........",
      "kcccccckkkkkkkk.", "kccccckwwwwwwwk.", "kccccckwbbbbbwk.", "kccccckwwwwwwwk.", ".kkkkkkwbbbbwwk.",
      "......kwwwwwwwk.", "......kwbbbbbwk.", "......kwwwwwwwk.", "......kkkkkkkkk.", "................"}},
    // Records taken into a database.
    {MENU_PICTURE_IMPORT_DATABASE,
     {"................", "........kkkkkk..", ".......kwwwwwwk.", ".......kckkkkck.", "...n...kcccccck.",
      "...nn..kcccccck.", "nnnnnnnkcccccck.", "nnnnnnnnkccccck.", "...nn..kcccccck.", "...n...kcccccck.",
      "........kkkkkk..", "................", "................", "................", "................"}},
    // Records taken from a text file.
    {MENU_PICTURE_TEXT_IMPORT,
     {".....kkkkkkk....", ".....kwwwwwkk...", ".....kwwwwwkwk..", ".....kwkkwkkkkk.", "...n.kwwwwwwwwk.",
      "...nnkwkkkwkkwk.", "nnnnnnnwwwwwwwk.", "nnnnnnnnkwkkkwk.", "...nnkwwwwwwwwk.", "...n.kwkkwkkkwk.",
      ".....kwwwwwwwwk.", ".....kwkkkwkkwk.", ".....kwwwwwwwwk.", ".....kwkkwkkkwk.", ".....kkkkkkkkkk."}},
    // A pile of forms.
    {MENU_PICTURE_ORGANISE_FORMS,
     {"....kkkkkkkkkk..", "....kwwwwwwwwk..", "..kkkkkkkkkkwk..", "..kwwwwwwwwkwk..", "kkkkkkkkkkwkwk..",
      "kwwwwwwwwkwkwk..", "kwbbbbbwwkwkwk..", "kwwwwwwwwkwkwk..", "kwbbbbwwwkwkkk..", "kwwwwwwwwkwk....",
      "kwbbbbbbwkkk....", "kwwwwwwwwk......", "kwbbbwwwwk......", "kwwwwwwwwk......", "kkkkkkkkkk......"}},
    // The form templates: dotted pages holding a pedigree chart, lines of text, and the
    // mark-up's brackets.
    {MENU_PICTURE_DOC_FORM_TEMPLATES,
     {"kkwkkwkkwkkwk...", "kwwwwwwwwwwwk...", "wwwwwwwkbbbww...", "kwwwwwwkwwwwk...", "kwwwkbbkwwwwk...",
      "wwwwkwwkwwwww...", "kwwwkwwkrrrwk...", "kyykkwwwwwwwk...", "wwwwkwwkbbbww...", "kwwwkwwkwwwwk...",
      "kwwwkrrkwwwwk...", "wwwwwwwkwwwww...", "kwwwwwwkrrrwk...", "kwwwwwwwwwwwk...", "kkwkkwkkwkkwk..."}},
    {MENU_PICTURE_TEXT_FORM_TEMPLATES,
     {"kkwkkwkkwkkwk...", "kwwwwwwwwwwwk...", "wwkkkkkkkwwww...", "kwwwwwwwwwwwk...", "kwkkkkkkkkkwk...",
      "wwwwwwwwwwwww...", "kwkkkkkkkwwwk...", "kwwwwwwwwwwwk...", "wwkkkkkkkkkww...", "kwwwwwwwwwwwk...",
      "kwkkkkkwwwwwk...", "wwwwwwwwwwwww...", "kwkkkkkkkkwwk...", "kwwwwwwwwwwwk...", "kkwkkwkkwkkwk..."}},
    {MENU_PICTURE_HTML_FORM_TEMPLATES,
     {"kkwkkwkkwkkwk...", "kwwwwwwwwwwwk...", "wwwwwwwwwwwww...", "kwwwwwwwwwwwk...", "kwwwbwwwbwwwk...",
      "wwwbbwwwbbwww...", "kwbbwwwwwbbwk...", "kbbwwwwwwwbbk...", "wwbbwwwwwbbww...", "kwwbbwwwbbwwk...",
      "kwwwbwwwbwwwk...", "wwwwwwwwwwwww...", "kwwwwwwwwwwwk...", "kwwwwwwwwwwwk...", "kkwkkwkkwkkwk..."}},
    // A form sent out of the program.
    {MENU_PICTURE_EXPORT_FORM,
     {"kkkkkkkk........", "kwwwwwwkk.......", "kwwwwwwkwk......", "kwbbbbwkkkk.....", "kwwwwwwwwwk.....",
      "kwbbbbbbwwk.....", "kwwwwwwwwwk..n..", "kwbbbbbwwwk..nn.", "kwwwwwnnnnnnnnnn", "kwbbbbnnnnnnnnnn",
      "kwwwwwwwwwk..nn.", "kwbbbbbwwwk..n..", "kwwwwwwwwwk.....", "kkkkkkkkkkk.....", "................"}},
    // A form in the printer.
    {MENU_PICTURE_FORM_PRINTER,
     {"..kkkkkkkk......", "..kwwwwwwkk.....", "..kwbbbbwkwk....", "..kwwwwwwkkkk...", "..kwbbbbbbbwk...",
      "..kwwwwwwwwwk...", "kkkkkkkkkkkkkkk.", "keeeeeeeeeeeeek.", "keeeeeeeeeeennk.", "kgggggggggggggk.",
      "kggkkkkkkkkkggk.", "kkkkwwwwwwwkkkk.", "...kwbbbbbwk....", "...kwwwwwwwk....", "...kkkkkkkkk...."}},
    // Paper upright and sideways.
    {MENU_PICTURE_PRINTER_CONFIGS,
     {"kkkkkkkk........", "kwwwwwwk........", "kwbbbbwk........", "kwwwwwwk........", "kwbbbbwk........",
      "kwwwwwwk........", "kwbbbkkkkkkkkkkk", "kwwwwkwwwwwwwwwk", "kwbbbkwbbbbbbbwk", "kwwwwkwwwwwwwwwk",
      "kwbbbkwbbbbbwwwk", "kwwwwkwwwwwwwwwk", "kkkkkkwbbbbbbwwk", ".....kwwwwwwwwwk", ".....kkkkkkkkkkk"}},
    // A report: a title over a table.
    {MENU_PICTURE_REPORT_LAYOUTS,
     {".kkkkkkkkkkkkk..", ".kwwwwwwwwwwwk..", ".kwbbbbbbbbbwk..", ".kwwwwwwwwwwwk..", ".kkkkkkkkkkkkk..",
      ".kyyykyyykyyyk..", ".kkkkkkkkkkkkk..", ".kwwwkwwwkwwwk..", ".kkkkkkkkkkkkk..", ".kwwwkwwwkwwwk..",
      ".kkkkkkkkkkkkk..", ".kwwwkwwwkwwwk..", ".kkkkkkkkkkkkk..", ".kwwwwwwwwwwwk..", ".kkkkkkkkkkkkk.."}},
    // A person with a name tag.
    {MENU_PICTURE_CONTACT_TITLES,
     {"....kkkk........", "...kppppk.......", "..kppppppk......", "..kppppppk......", "..kppppppk......",
      "...kppppk.......", "....kkkk........", "..kkbbbbkk......", ".kbbbbbbbbk.....", "kbbbbbkkkkkkkkk.",
      "kbbbbbkyyyyyyyk.", "kbbbbbkykkykyyk.", "kbbbbbkykykkyyk.", "kbbbbbkyyyyyyyk.", "kkkkkkkkkkkkkkk."}},
    // A telephone.
    {MENU_PICTURE_PHONE_FORMATS,
     {"................", "..kkkk....kkkk..", ".krrrrkkkkrrrrk.", ".krrrrrrrrrrrrk.", "..kkkkrrrrkkkk..",
      ".....krrrrk.....", "....krrrrrrk....", "...krwrwrwrrk...", "...krrrrrrrrk...", "..krwrwrwrwrrk..",
      "..krrrrrrrrrrk..", "..krwrwrwrwrrk..", "..krrrrrrrrrrk..", "..kkkkkkkkkkkk..", "................"}},
    // A book of words.
    {MENU_PICTURE_TERMINOLOGY,
     {"..kkkkkkkkkkk...", ".kbbbbbbbbbbk...", ".kbbbbbwbbbbk...", ".kbbbbwbwbbbk...", ".kbbbwbbbwbbk...",
      ".kbbbwwwwwbbk...", ".kbbbwbbbwbbk...", ".kbbbwbbbwbbk...", ".kbbbbbbbbbbk...", ".kbbbbbbbbbbk...",
      ".kbbbbbbbbbbk...", ".kkkkkkkkkkkk...", ".kwwwwwwwwwwwk..", "..kkkkkkkkkkkk..", "................"}},
    // A capital and a small letter.
    {MENU_PICTURE_CHANGE_CASE,
     {"................", "................", "...kk...........", "..kkkk..........", "..kkkk..........",
      ".kk..kk.........", ".kk..kk...kkkk..", "kk....kk.....kk.", "kkkkkkkk..kkkkk.", "kk....kk.kk..kk.",
      "kk....kk.kk..kk.", "kk....kk..kkkkk.", "................", "................", "................"}},
    // Back to the start: an arrow turning round.
    {MENU_PICTURE_RESET_CONFIGURATION,
     {"................", ".....kkkkk......", "...kkbbbbbkk.k..", "..kbbkkkkkbbkbk.", ".kbbk....kkbbbk.",
      ".kbk......kbbbk.", "kbbk.....kbbbbk.", "kbk......kkkkkk.", "kbk.............", "kbbk.........k..",
      ".kbk........kbk.", ".kbbk......kbbk.", "..kbbkkkkkkbbk..", "...kkbbbbbbkk...", ".....kkkkkk....."}},
    // A magnifying glass and a tag.
    {MENU_PICTURE_SEARCH_AND_TAG,
     {"..kkkkk.........", ".kcwwwck........", "kcwwwwwck.......", "kwwwwwwwk.......", "kwwwwwwwk.......",
      "kcwwwwwck.......", ".kcwwwck........", "..kkkkkmm..kkkkk", ".......mmmkrrrrk", "........mkrrrrrk",
      ".........krrkrrk", "..........krrrrk", "...........krrrk", "............kkkk", "................"}},
    // A litter: three paw prints.
    {MENU_PICTURE_LITTER,
     {"................", "......m.m.......", ".....m...m......", "......mmm.......", ".....mmmmm......",
      "......mmm.......", "................", "................", ".m.m.......m.m..", "m...m.....m...m.",
      ".mmm.......mmm..", "mmmmm.....mmmmm.", ".mmm.......mmm..", "................", "................"}},
    // A tutorial: an open book with its bookmark.
    {MENU_PICTURE_TUTORIAL,
     {"................", "................", ".kkkkkk..kkkkkk.", "kwwwwwwkkwwwwwwk", "kwggggwkkwggggwk",
      "kwwwwwwkkwwwwwwk", "kwggggwkkwggggwk", "kwwwwwwkkwwwwwwk", "kwggggwkkwggggwk", "kwwwwwwkkwwwwwwk",
      "kwwwwwwkkwwwwwwk", "kkkkkkkrrkkkkkkk", ".......rr.......", ".......rr.......", "......r..r......"}},
    // Linked records: two links of a chain.
    {MENU_PICTURE_LINKED_RECORDS,
     {"................", "........kkkkk...", ".......kgggggk..", "......kggkkkggk.", "......kgk...kgk.",
      ".kkkkkkgk...kgk.", "kgggggkggkkkggk.", "kggkkkkkggggggk.", "kgk...kgkkkkkk..", "kgk...kgk.......",
      "kggkkkggk.......", ".kgggggk........", "..kkkkk.........", "................", "................"}},
    // A question asked.
    {MENU_PICTURE_QUESTIONS,
     {"................", "..kkkkkkkkkkk...", ".kwwwwwwwwwwwk..", "kwwwwbbbbwwwwwk.", "kwwwbbwwbbwwwwk.",
      "kwwwwwwwbbwwwwk.", "kwwwwwwbbwwwwwk.", "kwwwwwbbwwwwwwk.", "kwwwwwwwwwwwwwk.", "kwwwwwbbwwwwwwk.",
      ".kwwwwwwwwwwwk..", "..kkkkwwkkkkk...", ".....kwk........", "....kwk.........", "....kk.........."}},
};

typedef Rgb Cell[kHeight][kWidth];

const Pictogram* FindPictogram(int index)
{
    // Images that appear twice: the web site, the calculator and the printer; the lists
    // of fathers and mothers take the male and female signs.
    if (index == 46)
        index = 8;
    else if (index == 49)
        index = 25;
    else if (index == 53)
        index = 3;
    else if (index == 10)
        index = 15;
    else if (index == 11)
        index = 14;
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
        if (imageIndexes[n] < 0 || imageIndexes[n] >= MENU_PICTURE_END)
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
