// What the layers above the toolkit (foundation, ui) do for it. The toolkit is the
// lowest of the program's own layers, so it reaches text output and the program only
// through these interfaces, which each of them implements and installs once at start-up
// from its own Install function (never from a static initialiser). Until then, as in
// the toolkit's own tests, a stand-in answers: each function's stand-in is said with it.
#pragma once

#include "platform/core/core.h"

class CDC;
class CDocument;
class CImage;
class CWnd;

// Text output (render): the program's pictures (CImage: bitmaps, placeable and enhanced
// metafiles, the program's own picture files), labels typeset in a text style, and the
// plain-text print job.
class CToolkitOutputLayer {
public:
    virtual ~CToolkitOutputLayer() = default;
    // A new picture loaded from the file with CImage's load parameters, or null when it
    // cannot be loaded. While the layer is not installed, image windows read BMP, JPEG
    // and PNG files themselves and background pictures are not drawn.
    virtual CImage* LoadPicture(const char* /*path*/, int /*resolutionX*/, int /*resolutionY*/, double /*scale*/,
                                int /*modeA*/, BOOL /*modeB*/, int /*pageIndex*/, COLORREF /*colour*/, double /*fade*/,
                                BOOL /*transparent*/)
    {
        return nullptr;
    }
    virtual void DeletePicture(CImage* /*image*/) {}
    // The program's built-in picture, loaded once and kept by the layer (never deleted by
    // its users). Stand-in: null, and the windows that show it show none.
    virtual CImage* BuiltInPicture() { return nullptr; }
    // Stretched into the rectangle.
    virtual void DrawPicture(CImage* /*image*/, CDC* /*pDC*/, const RECT& /*rect*/) {}
    // Its full size (the rectangle's), or fitted into the rectangle keeping its physical
    // proportions, placed by the anchor, tiled as asked.
    virtual void DrawPictureAligned(CImage* /*image*/, CDC* /*pDC*/, const RECT& /*rect*/, int /*anchor*/,
                                    int /*tiling*/, BOOL /*fit*/)
    {}
    // The largest size with the picture's physical proportions on the device that fits
    // the box. Stand-in: the box.
    virtual CSize FitPictureSize(CImage* /*image*/, CDC* /*pDC*/, SIZE box) { return CSize(box); }
    // Draws mark-up typeset in a saved text style, centred in the rectangle. FALSE when
    // it cannot (the stand-in): the caller draws the plain text.
    virtual BOOL DrawStyledText(CDC* /*pDC*/, const RECT& /*rect*/, const char* /*style*/, const char* /*markup*/)
    {
        return FALSE;
    }
    // The plain-text print job: prints the text under the title and returns when done.
    // Stand-in: the text printed line by line on the default printer.
    virtual BOOL PrintPlainText(CDocument* document, const char* title, const char* text);
};

// The program (app).
class CToolkitProgram {
public:
    virtual ~CToolkitProgram() = default;
    // The main window's answer to the end of the session, asked by a modal dialog or
    // sheet that the session's end closes. Stand-in: TRUE.
    virtual BOOL MainFrameEndSessionAnswer() { return TRUE; }
    // The alias of a help context id. Stand-in: the id unchanged.
    virtual DWORD MapHelpContext(DWORD context) { return context; }
};

// Installs the layer's implementation (not owned; it lives as long as the program), or
// the stand-in again for null.
void InstallToolkitOutputLayer(CToolkitOutputLayer* pLayer);
void InstallToolkitProgram(CToolkitProgram* pProgram);
// The layer installed, else the stand-in.
CToolkitOutputLayer& GetToolkitOutputLayer();
CToolkitProgram& GetToolkitProgram();
// Whether the layer has installed its own.
BOOL IsToolkitOutputLayerInstalled();
BOOL IsToolkitProgramInstalled();
