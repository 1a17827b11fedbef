// CGuideWindowPictures: the pictures of the program's windows that the guides
// show ("%window name"), each as the program draws it, in British and in
// American wording. The layer that has the windows draws them (the guides'
// builder) and hands them to the guide writer, which sets each below the step
// that opens it in a frame with the window's caption, as a title bar shows it.
#pragma once

#include "platform/core/core.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDC;
class CImage;

class CGuideWindowPictures {
public:
    CGuideWindowPictures();
    ~CGuideWindowPictures();
    CGuideWindowPictures(const CGuideWindowPictures&) = delete;
    CGuideWindowPictures& operator=(const CGuideWindowPictures&) = delete;

    // The folders of the computer that draws the windows (the build's), which no
    // picture may show: a guide names a user's folders, never the build's.
    void SetPrivateFolders(const std::vector<CString>& folders);
    // The window of that name in one wording: its caption, the texts it shows (its
    // caption, its controls' texts and its lists' items) and its picture (a PNG
    // file of its inside, one pixel a screen pixel). FALSE with the reason in
    // `error` when the file cannot be read, or when a text names a private folder.
    BOOL Add(const char* name, BOOL american, const char* caption, const std::vector<CString>& texts,
             const char* pngPath, CString& error);
    BOOL Has(const char* name, BOOL american) const;
    CString GetCaption(const char* name, BOOL american) const;

    // The size in device pixels of the window with its title bar at `dpi`: the
    // size a screen of 96 pixels an inch shows it at, its inside made smaller to
    // fit `maxWidth` x `maxHeight`. (0, 0) when there is no such window.
    CSize Measure(const char* name, BOOL american, int dpi, int maxWidth, int maxHeight) const;
    // Draws it at that size with its top left corner at (left, top); FALSE when
    // there is no such window.
    BOOL Draw(CDC* dc, const char* name, BOOL american, int left, int top, int dpi, int maxWidth, int maxHeight) const;

private:
    struct WINDOW {
        CString strCaption;
        std::unique_ptr<CImage> picture;
        CSize pixels;
    };
    // Where the parts of a window's frame go, in device pixels.
    struct LAYOUT {
        CSize size;   // the whole frame
        CSize inside; // the window's picture
        int nBorder = 0;
        int nTitleBar = 0;
        int nLetters = 0; // the caption's letters at most
    };
    const WINDOW* Find(const char* name, BOOL american) const;
    static LAYOUT Lay(const WINDOW& window, int dpi, int maxWidth, int maxHeight);

    std::map<std::string, WINDOW> m_windows;
    std::vector<CString> m_privateFolders;
};
