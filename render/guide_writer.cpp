#include "render/guide_writer.h"

#include "foundation/named_string_map.h"
#include "foundation/path_utils.h"
#include "foundation/program_globals.h"
#include "foundation/term_definitions.h"
#include "foundation/term_expansion.h"
#include "platform/core/win_string.h"
#include "platform/gui/dc.h"
#include "platform/gui/devmode.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/printers.h"
#include "render/guide_figures.h"
#include "render/guide_tables.h"
#include "render/guide_text.h"
#include "render/guide_window_pictures.h"
#include "render/pdf_named_destinations.h"
#include "render/typeset_line.h"
#include "render/typesetter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace {

const GUIDE_DOCUMENT s_guides[] = {
    {"Tutorial/%s/1-First-Steps.pdf", "First Steps", "first-steps"},
    {"User-Guide-%s.pdf", "User Guide",
     "first-steps importing-data where-things-are settings-and-files faq procedures preferences-reference "
     "fields-reference text-styles-reference glossary index"},
    {"Tutorial/%s/2-Importing-Data.pdf", "Importing Data", "importing-data"},
};

const char kBodyStyle[] = "Arial,11";
const char kHeadingColour[] = "#1F4E79"; // GUIDE_INK in the mark-up

std::vector<CString> SplitKeys(const char* keys)
{
    std::vector<CString> split;
    std::istringstream words(keys != nullptr ? keys : "");
    for (std::string word; words >> word;)
        split.emplace_back(word.c_str());
    return split;
}

// One text laid out at a width, ready to be drawn wherever the page has room.
class CLaidText {
public:
    CLaidText(CDC* dc, int width, const CString& markup)
    {
        CNamedStringMap styles;
        m_typesetter.Layout(styles, dc, width, -1, 0, ExpandTermsText(markup), kBodyStyle, -1, -1,
                            TYPESET_TRIM_LINE_FEEDS);
    }
    int Height() const { return m_typesetter.m_nExtentHeight; }
    int Width() const { return m_typesetter.m_nExtentWidth; }
    // The width of its last line, and the height of its first.
    int LastLineWidth() const
    {
        const int lines = m_typesetter.GetLineCount();
        return lines > 0 ? m_typesetter.GetLine(lines - 1)->GetWidth() : 0;
    }
    int FirstLineHeight() const
    {
        return m_typesetter.GetLineCount() > 0 ? m_typesetter.GetLine(0)->GetHeight() : Height();
    }
    void Draw(CDC* dc, int x, int y, const CRect& clip, int flags)
    {
        const CRect target(x, y, x + m_typesetter.m_nExtentWidth, y + m_typesetter.m_nExtentHeight);
        m_typesetter.Draw(dc, target, clip, flags);
    }

private:
    CTypesetter m_typesetter;
};

// The pages of one guide on one device context: where the next block goes, and
// the page breaks.
class CGuidePages {
public:
    CGuidePages(CDC* dc, int width, int height, BOOL printing, const CString& title)
        : m_dc(dc), m_nHeight(height), m_bPrinting(printing), m_strTitle(title)
    {
        m_nDpi = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
        m_rectText = CRect(Mm(22), Mm(20), width - Mm(22), height - Mm(24));
        m_nY = m_rectText.top;
    }

    int Mm(double mm) const { return static_cast<int>(std::lround(mm * m_nDpi / 25.4)); }
    int Dpi() const { return m_nDpi; }
    int Points(int points) const { return MulDiv(points, m_nDpi, 72); }
    int TextWidth() const { return m_rectText.Width(); }
    int TextHeight() const { return m_rectText.Height(); }
    int Left() const { return m_rectText.left; }
    int Pages() const { return m_nPages; }
    int Room() const { return m_rectText.bottom - m_nY; }
    BOOL AtTop() const { return m_nY == m_rectText.top; }

    BOOL StartPage()
    {
        ++m_nPages;
        m_nY = m_rectText.top;
        return !m_bPrinting || m_dc->StartPage() > 0;
    }
    BOOL EndPage()
    {
        DrawFooter();
        return !m_bPrinting || m_dc->EndPage() > 0;
    }
    BOOL NewPage() { return EndPage() && StartPage(); }

    // Room for `height` below the last block (a new page when it is not on this one
    // and the page holds something already); FALSE when the device fails.
    BOOL MakeRoom(int height)
    {
        if (height > Room() && !AtTop())
            return NewPage();
        return TRUE;
    }
    // The text at x (the left margin plus `indent`) below the last block, then the
    // space after it. TRUE in `cut` when it did not fit on a whole page.
    void Place(CLaidText& text, int indent, int spaceAfter, BOOL& cut)
    {
        cut = text.Height() > Room();
        text.Draw(m_dc, m_rectText.left + indent, m_nY, m_rectText, cut ? TYPESET_DRAW_ELLIPSIS_IF_CUT : 0);
        Advance(text.Height() + spaceAfter);
    }
    void Advance(int height) { m_nY = std::min(m_rectText.bottom, m_nY + height); }
    int Top() const { return m_nY; }
    int Bottom() const { return m_rectText.bottom; }
    // The next block goes at y (text set beside the flow, as the index's columns).
    void MoveTo(int y) { m_nY = std::min(m_rectText.bottom, std::max(m_rectText.top, y)); }

    void Rule()
    {
        CPen pen(PS_SOLID, std::max(1, Points(1) / 2), GUIDE_INK);
        CPen* old = m_dc->SelectObject(&pen);
        m_dc->MoveTo(m_rectText.left, m_nY);
        m_dc->LineTo(m_rectText.right, m_nY);
        m_dc->SelectObject(old);
        Advance(Mm(5));
    }

private:
    void DrawFooter()
    {
        CFont font;
        font.CreateFont(-Points(9), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
        CFont* old = m_dc->SelectObject(&font);
        m_dc->SetBkMode(TRANSPARENT);
        m_dc->SetTextColor(GUIDE_FAINT);
        CRect line(m_rectText.left, m_nHeight - Mm(16), m_rectText.right, m_nHeight - Mm(10));
        const CString left = ExpandTermsText("~AppName~") + " - " + m_strTitle;
        CString right;
        right.Format("%d", m_nPages);
        m_dc->DrawText(left, &line, DT_LEFT | DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
        m_dc->DrawText(right, &line, DT_RIGHT | DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
        m_dc->SetTextColor(RGB(0, 0, 0));
        m_dc->SelectObject(old);
    }

    CDC* m_dc;
    int m_nHeight;
    BOOL m_bPrinting;
    CString m_strTitle;
    int m_nDpi = 600;
    CRect m_rectText;
    int m_nY = 0;
    int m_nPages = 0;
};

CString HeadingMarkup(const CString& text, int sizeChange)
{
    CString markup;
    markup.Format("{r%s}{b+}{h+%d}%s", kHeadingColour, sizeChange, static_cast<LPCTSTR>(text));
    return markup;
}

// What the index lists: by each text as the guide writes it, what it stands for ("" for
// a chapter, a section or a term of the text, else the kind of a term of the program's
// tables) and the pages it is on there.
using IndexedTexts = std::map<CString, std::map<CString, std::set<int>>>;

// The lines of the index: a chapter, a section or a term of the text as it is written;
// a term of the program's tables, whose name alone may stand for several things (a
// "Default", a "Status"), with what it stands for ("Default (text style)", "Status
// (field)").
std::vector<CGuideWriter::INDEX_ENTRY> IndexLines(const IndexedTexts& indexed)
{
    std::vector<CGuideWriter::INDEX_ENTRY> lines;
    for (const auto& [text, kinds] : indexed)
        for (const auto& [kind, onPages] : kinds) {
            const CString shown = kind.IsEmpty() ? text : text + " (" + kind + ")";
            lines.push_back(CGuideWriter::INDEX_ENTRY{shown, std::vector<int>(onPages.begin(), onPages.end())});
        }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        const int order = GetGuideSortKey(a.strText).Compare(GetGuideSortKey(b.strText));
        return order != 0 ? order < 0 : a.strText.Compare(b.strText) < 0;
    });
    return lines;
}

// The index: what the pages before it hold, in alphabetical order, under the letters
// they start with, in two columns a page. Each line's pages follow the last line of its
// text: a long text goes on over further lines, leaving room for them on its last, so
// that the pages never stand on a line of their own.
BOOL PlaceIndex(CDC* dc, CGuidePages& pages, const IndexedTexts& indexed, std::vector<CGuideWriter::INDEX_ENTRY>& lines)
{
    lines = IndexLines(indexed);
    const int gap = pages.Mm(8);
    const int columnWidth = (pages.TextWidth() - gap) / 2;
    const int letterSpace = pages.Mm(2);
    const int numbersSpace = pages.Mm(3);
    int column = 0;
    int top = pages.Top();
    int y = top;
    int lowest = top;
    char letter = 0;
    for (const CGuideWriter::INDEX_ENTRY& line : lines) {
        CString numbers;
        for (size_t p = 0; p < line.pages.size(); ++p) {
            CString number;
            number.Format(p == 0 ? "%d" : ", %d", line.pages[p]);
            numbers += number;
        }
        CLaidText pagesText(dc, columnWidth * 2 / 3, numbers);
        CLaidText text(dc, std::max(1, columnWidth - pagesText.Width() - numbersSpace), line.strText);
        const CString key = GetGuideSortKey(line.strText);
        const char first = key.IsEmpty() ? '#' : (std::isalpha(static_cast<unsigned char>(key[0])) ? key[0] : '#');
        std::unique_ptr<CLaidText> heading;
        const int lineHeight =
            std::max(text.Height(), text.Height() - pagesText.FirstLineHeight() + pagesText.Height());
        int height = lineHeight;
        if (first != letter) {
            heading = std::make_unique<CLaidText>(dc, columnWidth, HeadingMarkup(CString(first), 2));
            height += heading->Height() + (y > top ? letterSpace : 0);
        }
        if (height > pages.Bottom() - y && y > top) {
            if (column == 0) {
                column = 1;
            } else {
                if (!pages.NewPage())
                    return FALSE;
                column = 0;
                top = pages.Top();
                lowest = top;
            }
            y = top;
        }
        const int left = pages.Left() + column * (columnWidth + gap);
        if (heading != nullptr) {
            if (y > top)
                y += letterSpace;
            heading->Draw(dc, left, y, CRect(0, 0, 0x7FFF, 0x7FFF), 0);
            y += heading->Height();
            letter = first;
        }
        text.Draw(dc, left, y, CRect(0, 0, 0x7FFF, 0x7FFF), 0);
        // The pages' first line beside the text's last.
        const int pagesTop = y + std::max(0, text.Height() - pagesText.FirstLineHeight());
        pagesText.Draw(dc, left + text.LastLineWidth() + numbersSpace, pagesTop, CRect(0, 0, 0x7FFF, 0x7FFF), 0);
        y += lineHeight;
        lowest = std::max(lowest, y);
    }
    pages.MoveTo(lowest);
    return TRUE;
}

// The title of the chapter or named section of that key, and the key of the chapter it
// is in (empty when the text has no such place).
CString PlaceTitle(const CGuideText& text, const CString& key, CString& chapterKey)
{
    chapterKey.Empty();
    for (const GUIDE_CHAPTER& chapter : text.m_chapters) {
        if (chapter.strKey == key) {
            chapterKey = chapter.strKey;
            return chapter.strTitle;
        }
        for (const GUIDE_BLOCK& block : chapter.blocks)
            if (block.kind == GUIDE_HEADING && block.strKey == key) {
                chapterKey = chapter.strKey;
                return block.strText;
            }
    }
    return CString();
}

// A list of chapters or subjects, each in bold with the lines after it that start
// with two blanks (its sections or places) indented, every line with its page. A
// title stays on the page of its first line.
BOOL PlaceListing(CDC* dc, CGuidePages& pages, int indent, const std::vector<CGuideWriter::INDEX_ENTRY>& lines)
{
    const int lineSpace = pages.Mm(0.5);
    auto laid = [&](const CGuideWriter::INDEX_ENTRY& line) {
        const BOOL inner = line.strText.Left(2) == "  ";
        CString markup = (inner ? "" : "{b+}") + line.strText.Mid(inner ? 2 : 0);
        if (!line.pages.empty()) {
            CString number;
            number.Format("   %d", line.pages[0]);
            markup += number;
        }
        return std::make_unique<CLaidText>(dc, pages.TextWidth() - (inner ? indent : 0), markup);
    };
    for (size_t l = 0; l < lines.size(); ++l) {
        const BOOL inner = lines[l].strText.Left(2) == "  ";
        std::unique_ptr<CLaidText> text = laid(lines[l]);
        int keep = text->Height();
        if (!inner && l + 1 < lines.size() && lines[l + 1].strText.Left(2) == "  ")
            keep += lineSpace + laid(lines[l + 1])->Height();
        if (!inner && !pages.AtTop())
            pages.Advance(pages.Mm(2));
        if (!pages.MakeRoom(keep))
            return FALSE;
        BOOL cut = FALSE;
        pages.Place(*text, inner ? indent : 0, lineSpace, cut);
    }
    return TRUE;
}

} // namespace

const GUIDE_DOCUMENT* GetProgramGuides(int& count)
{
    count = static_cast<int>(std::size(s_guides));
    return s_guides;
}

BOOL CGuideWriter::Typeset(CDC* dc, int pageWidth, int pageHeight, const char* title, const char* chapters,
                           BOOL printing, CString& error)
{
    m_nPages = 0;
    m_nCutBlocks = 0;
    m_places.clear();
    m_windowPlaces.clear();
    m_index.clear();
    m_contents.clear();
    m_subjects.clear();
    m_placesAhead.clear();
    error.Empty();
    // Each chapter's blocks, the tables written out from the program's tables.
    struct PART {
        const GUIDE_CHAPTER* chapter;
        std::vector<GUIDE_BLOCK> blocks;
    };
    std::vector<PART> parts;
    for (const CString& key : SplitKeys(chapters)) {
        const GUIDE_CHAPTER* chapter = m_text.FindChapter(key);
        if (chapter == nullptr) {
            error.Format("the guides' text has no chapter \"%s\"", static_cast<LPCTSTR>(key));
            return FALSE;
        }
        PART part{chapter, {}};
        for (const GUIDE_BLOCK& block : chapter->blocks) {
            if (block.kind == GUIDE_FIGURE && GetGuideFigureHeight(block.strText, 600) == 0) {
                error.Format("there is no figure \"%s\"", static_cast<LPCTSTR>(block.strText));
                return FALSE;
            }
            if (block.kind == GUIDE_WINDOW && (m_pWindows == nullptr || !m_pWindows->Has(block.strText, m_bAmerican))) {
                error.Format("there is no picture of the window \"%s\"", static_cast<LPCTSTR>(block.strText));
                return FALSE;
            }
            if (block.kind == GUIDE_SUBJECT)
                for (const CString& key : SplitKeys(block.strText)) {
                    CString chapterKey;
                    PlaceTitle(m_text, key, chapterKey);
                    const std::vector<CString> guideChapters = SplitKeys(chapters);
                    if (std::find(guideChapters.begin(), guideChapters.end(), chapterKey) == guideChapters.end()) {
                        error.Format("the subject \"%s\" names \"%s\", which is no place of the guide",
                                     block.strTerm.GetString(), key.GetString());
                        return FALSE;
                    }
                }
            if (block.kind == GUIDE_TABLE) {
                if (!GetGuideTable(block.strText, part.blocks)) {
                    error.Format("there is no table \"%s\"", static_cast<LPCTSTR>(block.strText));
                    return FALSE;
                }
                continue;
            }
            part.blocks.push_back(block);
        }
        parts.push_back(std::move(part));
    }
    if (parts.empty()) {
        error = "the guide has no chapters";
        return FALSE;
    }
    const CString guideTitle = ExpandTermsText(title != nullptr ? title : "");
    CGuidePages pages(dc, pageWidth, pageHeight, printing, guideTitle);
    auto failed = [&]() {
        error = "the printer failed";
        return FALSE;
    };
    if (!pages.StartPage())
        return failed();
    const int width = pages.TextWidth();
    const int paragraphSpace = pages.Mm(2.5);
    auto place = [&](CLaidText& text, int indent, int spaceAfter) {
        BOOL cut = FALSE;
        pages.Place(text, indent, spaceAfter, cut);
        if (cut)
            ++m_nCutBlocks;
    };
    // What the contents list: the chapters and sections in their order.
    std::vector<CGuideWriter::INDEX_ENTRY> contents;
    auto listed = [&](const CString& text, BOOL section) {
        contents.push_back(CGuideWriter::INDEX_ENTRY{(section ? "  " : "") + ExpandTermsText(text), {pages.Pages()}});
    };
    // What the index lists, by its text as the guide writes it and what it stands for.
    IndexedTexts indexed;
    auto index = [&](const CString& text, const CString& kind) {
        CString shown = ExpandTermsText(text);
        shown.Trim();
        if (!shown.IsEmpty())
            indexed[shown][kind].insert(pages.Pages());
    };

    // The guide's title above its first chapter.
    CLaidText program(dc, width, "{r#7F7F7F}{h+2}~FullAppName~");
    place(program, 0, pages.Mm(1));
    CLaidText heading(dc, width, HeadingMarkup(guideTitle, 16));
    place(heading, 0, pages.Mm(3));
    pages.Rule();

    for (size_t c = 0; c < parts.size(); ++c) {
        const GUIDE_CHAPTER& chapter = *parts[c].chapter;
        const std::vector<GUIDE_BLOCK>& blocks = parts[c].blocks;
        // Each chapter starts a page; a guide of one chapter of its own title does
        // not name it twice.
        if (c > 0 && !pages.NewPage())
            return failed();
        // The first chapter is the guide from its first page's top, its title and all.
        m_places.push_back(PLACE{chapter.strKey, pages.Pages() - 1, c > 0 ? pages.Top() : 0});
        if (parts.size() > 1 || ExpandTermsText(chapter.strTitle) != guideTitle) {
            CLaidText chapterTitle(dc, width, HeadingMarkup(chapter.strTitle, 8));
            place(chapterTitle, 0, pages.Mm(4));
        }
        index(chapter.strTitle, CString());
        listed(chapter.strTitle, FALSE);
        const int stepIndent = pages.Mm(7);
        // A window's picture stands under the step that opens it, as wide as the
        // step's text at most.
        auto windowIndent = [&](size_t b) { return b > 0 && blocks[b - 1].kind == GUIDE_STEP ? stepIndent : 0; };
        auto windowSize = [&](size_t b) {
            return m_pWindows->Measure(blocks[b].strText, m_bAmerican, pages.Dpi(), width - windowIndent(b),
                                       pages.TextHeight());
        };
        // A term or a question in bold, what explains it indented below.
        auto termMarkup = [](const GUIDE_BLOCK& block) {
            return block.bRunIn ? "{b+}" + block.strTerm + "{b-}   " + block.strText : "{b+}" + block.strTerm;
        };
        auto explained = [](const GUIDE_BLOCK& block) {
            return block.kind == GUIDE_TERM || block.kind == GUIDE_QUESTION;
        };
        // The height of a block's text as it is set.
        auto textHeight = [&](const GUIDE_BLOCK& block) {
            if (explained(block) && block.bRunIn)
                return CLaidText(dc, width, termMarkup(block)).Height();
            if (explained(block))
                return CLaidText(dc, width, termMarkup(block)).Height() +
                       (block.strText.IsEmpty() ? 0 : CLaidText(dc, width - stepIndent, block.strText).Height());
            return CLaidText(dc, block.kind == GUIDE_STEP ? width - stepIndent : width, block.strText).Height();
        };
        // The height a text block keeps on its page: with the window that follows it
        // (the window its step opens) when both fit on one.
        auto keptHeight = [&](size_t b, int height) {
            if (b + 1 < blocks.size() && blocks[b + 1].kind == GUIDE_WINDOW) {
                const int withWindow = height + paragraphSpace + windowSize(b + 1).cy;
                if (withWindow <= pages.TextHeight())
                    return withWindow;
            }
            return height;
        };
        // Text the blocks after it go on from: a paragraph that ends in a colon leads into
        // the steps or terms below it.
        auto leadsIn = [&](size_t b) {
            const GUIDE_BLOCK& block = blocks[b];
            return block.kind == GUIDE_PARAGRAPH && block.strText.Right(1) == ":" && b + 1 < blocks.size() &&
                   (blocks[b + 1].kind == GUIDE_STEP || explained(blocks[b + 1]));
        };
        // The room a block takes on its page, with the space after it.
        auto blockHeight = [&](size_t b) {
            const GUIDE_BLOCK& block = blocks[b];
            if (block.kind == GUIDE_WINDOW)
                return windowSize(b).cy + paragraphSpace;
            if (block.kind == GUIDE_FIGURE)
                return GetGuideFigureHeight(block.strText, pages.Dpi()) + paragraphSpace;
            return textHeight(block) + paragraphSpace;
        };
        // What a text block keeps on its page: its window, and the step or term a
        // leading paragraph goes on to, where they fit on one page.
        auto keptWithNext = [&](size_t b, int height) {
            if (leadsIn(b)) {
                const int withNext = height + paragraphSpace + keptHeight(b + 1, textHeight(blocks[b + 1]));
                if (withNext <= pages.TextHeight())
                    return withNext;
            }
            return keptHeight(b, height);
        };
        // What a section's title keeps on its page: the text up to its first step (the
        // step's window with it), where that fits on one page; else the block after it.
        auto keptWithHeading = [&](size_t b, int height) {
            int upToStep = height;
            for (size_t n = b + 1; n < blocks.size(); ++n) {
                const EGuideBlock kind = blocks[n].kind;
                if (kind == GUIDE_HEADING || kind == GUIDE_INDEX || kind == GUIDE_CONTENTS || kind == GUIDE_SUBJECT)
                    break;
                if (kind == GUIDE_STEP) {
                    upToStep += keptHeight(n, textHeight(blocks[n]));
                    if (upToStep <= pages.TextHeight())
                        return upToStep;
                    break;
                }
                upToStep += blockHeight(n);
            }
            if (b + 1 >= blocks.size())
                return height;
            const GUIDE_BLOCK& next = blocks[b + 1];
            if (next.kind == GUIDE_FIGURE)
                return height + GetGuideFigureHeight(next.strText, pages.Dpi());
            if (next.kind == GUIDE_WINDOW)
                return height + windowSize(b + 1).cy;
            if (next.kind == GUIDE_INDEX || next.kind == GUIDE_CONTENTS || next.kind == GUIDE_SUBJECT)
                return height;
            return height + keptWithNext(b + 1, textHeight(next));
        };
        for (size_t b = 0; b < blocks.size(); ++b) {
            const GUIDE_BLOCK& block = blocks[b];
            if (block.kind == GUIDE_WINDOW) {
                const CSize size = windowSize(b);
                if (!pages.MakeRoom(size.cy))
                    return failed();
                const int left = pages.Left() + windowIndent(b);
                if (!m_pWindows->Draw(dc, block.strText, m_bAmerican, left, pages.Top(), pages.Dpi(),
                                      width - windowIndent(b), pages.TextHeight()))
                    return failed();
                m_windowPlaces.push_back(WINDOW_PLACE{block.strText, pages.Pages() - 1,
                                                      CRect(left, pages.Top(), left + size.cx, pages.Top() + size.cy)});
                // A window by its caption; not the program's own name, which the main
                // window and the messages bear.
                const CString caption = m_pWindows->GetCaption(block.strText, m_bAmerican);
                if (caption.Find(ExpandTermsText("~AppName~")) != 0)
                    index(caption + " window", CString());
                pages.Advance(size.cy + paragraphSpace);
                continue;
            }
            if (block.kind == GUIDE_FIGURE) {
                const int height = GetGuideFigureHeight(block.strText, pages.Dpi());
                if (!pages.MakeRoom(height))
                    return failed();
                GUIDE_FIGURE_PLACE place;
                place.pDC = dc;
                place.nLeft = pages.Left();
                place.nTop = pages.Top();
                place.nDpi = pages.Dpi();
                place.bAmerican = m_bAmerican;
                DrawGuideFigure(block.strText, place);
                pages.Advance(height + paragraphSpace);
                continue;
            }
            if (block.kind == GUIDE_INDEX) {
                if (!PlaceIndex(dc, pages, indexed, m_index))
                    return failed();
                continue;
            }
            if (block.kind == GUIDE_CONTENTS) {
                // Up to the chapter that holds the contents.
                m_contents.assign(contents.begin(), contents.end() - 1);
                if (!PlaceListing(dc, pages, stepIndent, m_contents))
                    return failed();
                continue;
            }
            if (block.kind == GUIDE_SUBJECT) {
                // The subject's title, then each place that tells of it with its page.
                std::vector<INDEX_ENTRY> lines{INDEX_ENTRY{ExpandTermsText(block.strTerm), {}}};
                for (const CString& key : SplitKeys(block.strText)) {
                    CString chapterKey;
                    lines.push_back(
                        INDEX_ENTRY{"  " + ExpandTermsText(PlaceTitle(m_text, key, chapterKey)), {PageOfPlace(key)}});
                }
                if (!PlaceListing(dc, pages, stepIndent, lines))
                    return failed();
                m_subjects.insert(m_subjects.end(), lines.begin(), lines.end());
                continue;
            }
            if (block.kind == GUIDE_HEADING) {
                CLaidText text(dc, width, HeadingMarkup(block.strText, 3));
                // A section's title stays with the start of its text, and with its first
                // step.
                const int keep = keptWithHeading(b, text.Height() + pages.Mm(1.5));
                if (!pages.AtTop())
                    pages.Advance(pages.Mm(3));
                if (keep > pages.Room() && !pages.AtTop() && !pages.NewPage())
                    return failed();
                if (!block.strKey.IsEmpty())
                    m_places.push_back(PLACE{block.strKey, pages.Pages() - 1, pages.Top()});
                index(block.strText, CString());
                listed(block.strText, TRUE);
                place(text, 0, pages.Mm(1.5));
                continue;
            }
            if (explained(block)) {
                if (!pages.MakeRoom(keptWithNext(b, textHeight(block))))
                    return failed();
                if (block.kind == GUIDE_TERM)
                    index(block.strTerm, block.strKind);
                CLaidText term(dc, width, termMarkup(block));
                place(term, 0, block.strText.IsEmpty() || block.bRunIn ? paragraphSpace : 0);
                if (!block.strText.IsEmpty() && !block.bRunIn) {
                    CLaidText text(dc, width - stepIndent, block.strText);
                    place(text, stepIndent, paragraphSpace);
                }
                continue;
            }
            const int indent = block.kind == GUIDE_STEP ? stepIndent : 0;
            CLaidText text(dc, width - indent, block.strText);
            if (!pages.MakeRoom(keptWithNext(b, text.Height())))
                return failed();
            if (block.kind == GUIDE_STEP) {
                CString number;
                number.Format("{b+}{r%s}%d.", kHeadingColour, block.nNumber);
                CLaidText label(dc, stepIndent, number);
                label.Draw(dc, pages.Left(), pages.Top(), CRect(0, 0, pageWidth, pageHeight), 0);
            }
            place(text, indent, paragraphSpace);
        }
    }
    if (!pages.EndPage())
        return failed();
    m_nPages = pages.Pages();
    return TRUE;
}

int CGuideWriter::PageOfPlace(const CString& key)
{
    for (const PLACE& place : m_places)
        if (place.strKey == key)
            return place.nPage + 1;
    // A place further on: the page an earlier pass of the same guide found it on.
    int page = 0;
    for (const PLACE& place : m_knownPlaces)
        if (place.strKey == key)
            page = place.nPage + 1;
    m_placesAhead[key] = page;
    return page;
}

BOOL CGuideWriter::WritePdf(const char* path, const char* title, const char* chapters, short paperSize, CString& error)
{
    DEVMODE settings = {};
    settings.dmSize = sizeof(DEVMODE);
    settings.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    settings.dmPaperSize = paperSize;
    settings.dmOrientation = DMORIENT_PORTRAIT;
    const CString name = ExpandTermsText(title != nullptr ? title : "");
    int offset = 0;
    double dpi = 1;
    // A guide whose subjects name places further on is written again with the pages the
    // pass before found those on, until each page it names is its place's.
    m_knownPlaces.clear();
    BOOL settled = FALSE;
    for (int pass = 0; pass < 3 && !settled; ++pass) {
        CDC dc;
        if (!dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, &settings)) {
            error = "there is no \"" PDF_PRINTER_NAME "\" printer";
            return FALSE;
        }
        DOCINFO document = {};
        document.cbSize = sizeof(document);
        document.lpszDocName = name;
        document.lpszOutput = path;
        if (dc.StartDoc(&document) <= 0) {
            error.Format("%s cannot be written", path);
            return FALSE;
        }
        const int width = dc.GetDeviceCaps(HORZRES);
        const int height = dc.GetDeviceCaps(VERTRES);
        dpi = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
        offset = dc.GetDeviceCaps(PHYSICALOFFSETY);
        if (!Typeset(&dc, width, height, title, chapters, TRUE, error)) {
            dc.AbortDoc();
            m_knownPlaces.clear();
            return FALSE;
        }
        if (dc.EndDoc() <= 0) {
            error.Format("%s cannot be written", path);
            m_knownPlaces.clear();
            return FALSE;
        }
        settled = TRUE;
        for (const auto& [key, page] : m_placesAhead)
            for (const PLACE& place : m_places)
                if (place.strKey == key && place.nPage + 1 != page)
                    settled = FALSE;
        m_knownPlaces = m_places;
    }
    m_knownPlaces.clear();
    if (!settled) {
        error.Format("the pages of the places that %s names further on do not settle", path);
        return FALSE;
    }
    // The places by name, in points from the top of the paper.
    std::vector<PDF_DESTINATION> destinations;
    for (const PLACE& place : m_places)
        destinations.push_back(PDF_DESTINATION{place.strKey, place.nPage, (place.nTop + offset) * 72.0 / dpi});
    return AddPdfNamedDestinations(path, destinations, error);
}

BOOL WriteProgramGuides(const CGuideText& text, const CGuideWindowPictures& windows, const char* folder,
                        CString& failed)
{
    CGuideWriter writer(text, &windows);
    BOOL written = TRUE;
    for (const BOOL american : {FALSE, TRUE}) {
        SetWordingTerms(american);
        writer.m_bAmerican = american;
        const char* language = american ? "AmericanEnglish" : "BritishEnglish";
        for (const GUIDE_DOCUMENT& guide : s_guides) {
            CString relative;
            relative.Format(guide.pszPath, language);
            const CString path = CombinePath(folder, relative);
            CString parent;
            SplitPath(path, &parent, nullptr);
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(CStringToUtf8(parent)), ignored);
            CString error;
            if (!writer.WritePdf(path, guide.pszTitle, guide.pszChapters, american ? DMPAPER_LETTER : DMPAPER_A4,
                                 error)) {
                failed.Format("%s: %s", static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(error));
                written = FALSE;
                break;
            }
        }
        if (!written)
            break;
    }
    // The wording the program was using before.
    SetWordingTerms(g_bAmericanEnglish);
    return written;
}
