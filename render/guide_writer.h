// The guides that come with the program: the chapters of the guides' text
// (CGuideText) typeset page by page on the "PDF file" printer, each text with
// its ~Term~ words in the current wording. Written beside the program at
// build time (stirpex_guides) where the program's Help menu finds them: the
// numbered tutorials in "Tutorial/<language>" and the user guide, in British
// and in American wording.
#pragma once

#include "platform/core/core.h"

#include <map>
#include <vector>

class CDC;
class CGuideText;
class CGuideWindowPictures;

struct GUIDE_DOCUMENT {
    // Relative to the program's folder, "/" between folders; "%s" is the language.
    const char* pszPath;
    const char* pszTitle;
    // The keys of its chapters, in order, separated by blanks.
    const char* pszChapters;
};

// Every guide of the program, `count` of them.
const GUIDE_DOCUMENT* GetProgramGuides(int& count);

class CGuideWriter {
public:
    // The pictures of the windows the text places ("%window name"), when it places any.
    explicit CGuideWriter(const CGuideText& text, const CGuideWindowPictures* windows = nullptr)
        : m_text(text), m_pWindows(windows)
    {}

    // The chapters typeset from the top of a page of `pageWidth` x `pageHeight`
    // device pixels: on a printer's DC (each page started and ended) when
    // `printing`, else drawn one over another on the DC, as a measure. FALSE with
    // `error` when a chapter is not in the text, a figure, a window or a table it
    // places is not there, a subject names a place that is not in the guide, or the
    // device fails. A subject's place further on has the page an earlier pass found.
    BOOL Typeset(CDC* dc, int pageWidth, int pageHeight, const char* title, const char* chapters, BOOL printing,
                 CString& error);
    // The guide as a PDF file on paper of that DMPAPER_ size, written again where its
    // subjects name places further on, until their pages are right.
    BOOL WritePdf(const char* path, const char* title, const char* chapters, short paperSize, CString& error);

    // Where a chapter or a named section starts: its key, its page (from 0) and the
    // top of its title in device pixels.
    struct PLACE {
        CString strKey;
        int nPage = 0;
        int nTop = 0;
    };

    // A line of the index: what it names (a chapter, a section, a term or a window,
    // as the guide writes it) and the pages it is on (from 1, as their feet number them).
    struct INDEX_ENTRY {
        CString strText;
        std::vector<int> pages;
    };

    // Where a window's picture was set: its name, its page (from 0) and its frame,
    // title bar and all, in device pixels.
    struct WINDOW_PLACE {
        CString strName;
        int nPage = 0;
        CRect rect;
    };

    // Of the last Typeset: the pages, the text blocks that did not fit on a page
    // and were cut, the places of its chapters and named sections (each PDF
    // written names them, so that the help opens the guide at one), of its
    // windows' pictures, and the lines of its index in their order ("%index": what
    // the pages before it hold).
    int m_nPages = 0;
    int m_nCutBlocks = 0;
    std::vector<PLACE> m_places;
    std::vector<WINDOW_PLACE> m_windowPlaces;
    std::vector<INDEX_ENTRY> m_index;
    // The lines of its contents ("%contents"): each chapter and section before it
    // with its page, a section's text after two blanks.
    std::vector<INDEX_ENTRY> m_contents;
    // The lines of its subjects ("%subject"): each subject's title without a page, then
    // each place it names with its page, after two blanks.
    std::vector<INDEX_ENTRY> m_subjects;

    // The guide is in American wording: the dates of its figures read month first,
    // and its windows are the pictures drawn in American wording.
    BOOL m_bAmerican = FALSE;

private:
    // The page (from 1) of a chapter or named section that a subject names: where the
    // pages typeset so far put it, else where an earlier pass of the same guide did (0
    // before there was one), which is then noted in m_placesAhead.
    int PageOfPlace(const CString& key);

    const CGuideText& m_text;
    const CGuideWindowPictures* m_pWindows;
    std::vector<PLACE> m_knownPlaces;
    std::map<CString, int> m_placesAhead;
};

// Writes every guide in both wordings into the folder (sub-folders made as
// needed): British wording on A4 paper, American on Letter, each with the
// pictures of its windows in its wording. FALSE with the path and the reason in
// `failed`.
BOOL WriteProgramGuides(const CGuideText& text, const CGuideWindowPictures& windows, const char* folder,
                        CString& failed);
