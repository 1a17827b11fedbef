// CTypesetter: turns a text in the program's mark-up ("{b+}", "{h+20%}",
// "{T19}", "{pname}" ...) into lines laid out within a width on one device
// context, and draws them scaled into a rectangle of any size: one layout
// serves the screen at any zoom, the printer and picture files.
//
// Fonts, metrics and ABC widths are cached per device-context object
// (CTypesetterCacheInfo on CDC::m_pTypesetterCache) under the text form of
// their style, so that the many typesetters of a printed page share them.
#pragma once

#include "foundation/array_ex.h"
#include "foundation/named_string_map.h"
#include "foundation/owning_ob_array.h"
#include "render/text_style.h"
#include "render/typesetter_cache.h"

#include <memory>
#include <vector>

class CTypesetLine;
class CTypesetSpecialObject;
class CWnd;

// Layout flags.
enum : int {
    TYPESET_TRIM_LINE_FEEDS = 0x01,   // drop line feeds at the start and end
    TYPESET_ROTATED = 0x02,           // for drawing turned by 90 degrees
    TYPESET_KEEP_ON_LINE = 0x04,      // never start a line that would not fit the height
    TYPESET_BRACKETS_EXPANDED = 0x08, // the markup's bracket expressions are expanded already
};
// Draw flags (bit 0 black text is TYPESET_DRAW_BLACK of typeset_line.h).
enum : int {
    TYPESET_DRAW_ELLIPSIS = 0x02,        // the last drawn line ends with "..."
    TYPESET_DRAW_ELLIPSIS_IF_CUT = 0x04, // ... when it reaches beyond the clip
};

class CTypesetter : public CObject {
public:
    // The current character style during layout.
    struct CFaceData {
        CTextStyle style;
        // Nesting counters: bold, small caps, all caps, underline, italic.
        int counters[5] = {0, 0, 0, 0, 0};
        CArrayEx<int> sizeChanges;
    };
    struct CLayoutState;

    CTypesetter();
    CTypesetter(const CTypesetter& other);
    CTypesetter& operator=(const CTypesetter& other);
    ~CTypesetter() override;

    // Lays out `markup` within `width` device pixels (`height` -1: no limit).
    // Bands: firstBand pixels are left in the first band, then a band every
    // bandPitch pixels; -1 and -1 switch them off.
    void Layout(const CNamedStringMap& styleNames, CDC* dc, int width, int height, int paragraphSpacing,
                const char* markup, const char* styleSpec, int firstBand, int bandPitch, int flags);
    // Each line's left offset within the widest: 1 centre, 2 right, else left.
    void JustifyLines(int mode, BOOL clampAtZero);
    int GetMaxLineWidth() const;
    // Draws the first lineCount lines (-1: all) so that the extent fills the
    // target rectangle, clipped to `clip`.
    void Draw(CDC* dc, const RECT& target, const RECT& clip, int flags, int lineCount = -1);
    int RealizePalettes(CWnd* window, BOOL foreground);
    void Clear();

    int GetLineCount() const { return static_cast<int>(m_lines.GetSize()); }
    CTypesetLine* GetLine(int index) const;
    int GetObjectCount() const { return static_cast<int>(m_objects.GetSize()); }
    CTypesetSpecialObject* GetObject(int index) const;
    int GetFaceCount() const { return static_cast<int>(m_faceStyles.GetSize()); }
    const CTextStyle& GetFaceStyle(int face) const;
    const TEXTMETRIC& GetFaceMetrics(int face) const { return m_faceMetrics[face]; }
    const LOGFONT& GetFaceFont(int face) const { return m_faceFonts[face]; }

    // Services of the lines while a layout or drawing runs.
    void SelectLayoutFace(CDC* dc, int face);
    // Extent of the text in the face (selected first), with its ink reaching
    // left of the start and right of the end.
    CSize MeasureText(CDC* dc, int face, const char* text, int count, int* leftOverhang, int* rightOverhang);
    // The width of a tab at x in the face.
    int TabWidth(int face, int x) const;
    // Drawing: selects the face's drawing font (scaled to the target) and
    // colour; answers its metrics.
    const TEXTMETRIC& SelectDrawFace(CDC* dc, int face, int flags);
    // Drawing: scaled x and y distances, and the target-space rectangle
    // turned for a rotated layout (unchanged otherwise).
    int ScaleX(int x) const;
    int ScaleY(int y) const;
    CRect TurnRect(const CRect& rect) const;
    // Drawing: the clip rectangle as the unturned text sees it.
    CRect UnturnedClip() const;
    BOOL IsRotated() const { return m_bRotated; }

    int m_nExtentWidth = 0;
    int m_nExtentHeight = 0; // during layout the y of the next line
    int m_nLeftOverhang = 0;
    int m_nRightOverhang = 0;
    int m_nPixelsPerInchX = 0;
    int m_nPixelsPerInchY = 0;
    BOOL m_bRotated = FALSE;

private:
    // TRUE when the style text reads (a text form or a style name).
    BOOL SelectBaseStyle(CDC* dc, const char* styleText);
    void SelectStyle(CDC* dc);
    int FaceForStyle(CDC* dc, const CTextStyle& style);
    int AddFace(TYPESETTER_FACE* entry);
    void LayoutLine(CDC* dc, const char* text, const int* faces, CTypesetSpecialObject* const* objects, int length,
                    int extraPoints, int width, int heightLeft, int flags);
    void PlaceFinishedLine(CDC* dc, CTypesetLine* line);
    void CountDownBand(int pixels);
    void SizePicture(CDC* dc, CTypesetSpecialObject* picture, int availableWidth, int availableHeight,
                     bool unlimitedHeight);
    CTypesetLine* StartLine(int top, int face);
    void CopyFrom(const CTypesetter& other);

    COwningObArray m_lines;
    COwningObArray m_objects;
    COwningObArray m_faceStyles;
    CArrayEx<TEXTMETRIC> m_faceMetrics;
    CArrayEx<LOGFONT> m_faceFonts;
    std::vector<CFaceData> m_styleStack;
    std::unique_ptr<CLayoutState> m_pState;
    // Lines of an earlier layout, with their room, for the next to reuse.
    std::vector<std::unique_ptr<CTypesetLine>> m_spareLines;
};
