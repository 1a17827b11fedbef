// CGuideText: the text of the guides that come with the program, read from
// its source (render/guides/guides.txt): chapters of section headings,
// paragraphs, numbered steps and figures, each text in the typesetter's
// mark-up with ~Term~ words. Lines starting with "#" are comments; "@ key
// Title" starts a chapter, "## Title" a section ("## #key Title" one named by
// its key, where the help opens the guide), "N. " a numbered step,
// "= Term" a term explained by the lines after it (the index lists it), "? Question"
// a question answered by the lines after it, "%figure name" a figure, "%window
// name" the picture of one of the program's windows, "%table name" a part the
// program writes from its own tables, "%contents" the list of the chapters and
// sections before it, "%subject Title: key key" a subject with the chapters and
// named sections that tell of it, each with its page, and "%index" the index of
// the guide; single
// line breaks are soft and a blank line ends a paragraph, step, term or question.
#pragma once

#include "platform/core/core.h"

#include <vector>

enum EGuideBlock {
    GUIDE_HEADING,   // a section's title
    GUIDE_PARAGRAPH, // running text
    GUIDE_STEP,      // a numbered step (its number in m_nNumber)
    GUIDE_FIGURE,    // a picture drawn by the writer (its name in m_strText)
    GUIDE_WINDOW,    // a window of the program as it draws it (its name in m_strText)
    GUIDE_TERM,      // a term (m_strTerm) and what it means
    GUIDE_QUESTION,  // a question (m_strTerm) and its answer
    GUIDE_TABLE,     // written from the program's tables (its name in m_strText)
    GUIDE_INDEX,     // the index of the guide's terms, sections and windows
    GUIDE_CONTENTS,  // the chapters and sections before it, with their pages
    GUIDE_SUBJECT,   // a subject (m_strTerm) and the keys of its places (m_strText)
};

struct GUIDE_BLOCK {
    EGuideBlock kind = GUIDE_PARAGRAPH;
    int nNumber = 0;
    CString strText;
    CString strKey;  // a section's name in the written guide (may be empty)
    CString strTerm; // the term or question a block explains
    // A term set on one line with what explains it (the rows of the program's tables);
    // else the term stands on a line of its own above its text.
    BOOL bRunIn = FALSE;
    // What a term of the program's tables stands for ("field", "text style"): the index
    // names it after the term.
    CString strKind{};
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

// How the guides order a name in their lists (the index, the tables): by its letters
// and digits, whatever their case, the signs before them left out ("#Offspring" among
// the O, "<$Date>" among the D).
CString GetGuideSortKey(const CString& text);
