// CGuideText: the text of the guides that come with the program, read from
// its source (render/guides/guides.txt): chapters of section headings,
// paragraphs, numbered steps and figures, each text in the typesetter's
// mark-up with ~Term~ words. Lines starting with "#" are comments; "@ key
// Title" starts a chapter, "## Title" a section ("## #key Title" one named by
// its key, where the help opens the guide), "N. " a numbered step,
// "%figure name" a figure and "%window name" the picture of one of the
// program's windows; single line breaks are soft and a blank line ends a
// paragraph or step.
#pragma once

#include "platform/core/core.h"

#include <vector>

enum EGuideBlock {
    GUIDE_HEADING,   // a section's title
    GUIDE_PARAGRAPH, // running text
    GUIDE_STEP,      // a numbered step (its number in m_nNumber)
    GUIDE_FIGURE,    // a picture drawn by the writer (its name in m_strText)
    GUIDE_WINDOW,    // a window of the program as it draws it (its name in m_strText)
};

struct GUIDE_BLOCK {
    EGuideBlock kind = GUIDE_PARAGRAPH;
    int nNumber = 0;
    CString strText;
    CString strKey; // a section's name in the written guide (may be empty)
};

struct GUIDE_CHAPTER {
    CString strKey;
    CString strTitle;
    std::vector<GUIDE_BLOCK> blocks;
};

class CGuideText {
public:
    // FALSE with the line and what is wrong in `error` ("line 3: ..."); the chapters
    // read before it stay.
    BOOL Parse(const char* text, CString& error);
    const GUIDE_CHAPTER* FindChapter(const char* key) const;
    // TRUE when a chapter or a section has that key.
    BOOL FindPlace(const char* key) const;

    std::vector<GUIDE_CHAPTER> m_chapters;
};
