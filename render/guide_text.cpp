/*
 * Turns the guides' source into chapters of typed blocks and looks places up in the result. Parse
 * makes one pass over the lines: the first characters of a line decide what it is, and its block
 * goes at the end of the newest chapter, so the blocks keep the order of the source. Between lines
 * it holds a pointer to the block that further lines may lengthen. The lookups search the same
 * m_chapters, and Parse calls them on the half-built list to refuse keys already in use. The first
 * mistake ends the pass with its line number.
 */
#include "render/guide_text.h"

#include "render/pdf_named_destinations.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

std::string Trimmed(const std::string& text)
{
    size_t first = 0;
    // The cast matters: std::isspace is undefined for the negative values a plain char may have
    // for bytes above 127.
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    size_t last = text.size();
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    // For text that is all blanks, first and last both end at its size, so this gives an empty
    // string.
    return text.substr(first, last - first);
}

// "12. Text": the number and the text after the blank; FALSE for any other line.
BOOL ReadStepStart(const std::string& line, int& number, std::string& rest)
{
    size_t digits = 0;
    // Reads up to four digits so that a number of four or more can be told from one of three and
    // refused below; at most 999 gets to std::stoi, which therefore cannot overflow.
    while (digits < line.size() && digits < 4 && std::isdigit(static_cast<unsigned char>(line[digits])))
        ++digits;
    // In "12. Text" digits is 2, the point is at 2, the blank at 3 and the rest starts at 4. A
    // bare "12." is too short and stays ordinary text.
    if (digits == 0 || digits > 3 || digits + 1 >= line.size() || line[digits] != '.' || line[digits + 1] != ' ')
        return FALSE;
    number = std::stoi(line.substr(0, digits));
    rest = Trimmed(line.substr(digits + 2));
    return TRUE;
}

CString LineError(int line, const char* what)
{
    CString error;
    error.Format("line %d: %s", line, what);
    return error;
}

} // namespace

BOOL CGuideText::Parse(const char* text, CString& error)
{
    error.Empty();
    m_chapters.clear();
    // Points into the blocks of the last chapter, which move when a vector grows. So every
    // push_back below either comes after this is set to null or is followed by setting it anew.
    GUIDE_BLOCK* open = nullptr; // the paragraph or step that further lines go on
    const std::string all = text != nullptr ? text : "";
    int lineNumber = 0;
    // False while there is no chapter at all, so the first "@" line passes, and so does an empty
    // text.
    auto chapterIsEmpty = [this]() { return !m_chapters.empty() && m_chapters.back().blocks.empty(); };
    // The "<=" also reads what follows the last line break, an empty line at most; start then
    // passes the size and the loop ends.
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        // Counts comments and blank lines too, so that errors give the line as an editor shows it.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Skipped before the test for blank lines and without closing the open block: a comment in
        // the middle of a paragraph does not split it.
        if (line.compare(0, 1, "#") == 0 && line.compare(0, 2, "##") != 0)
            continue;
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty()) {
            open = nullptr;
            continue;
        }
        // This mark, like "##", "%", "=" and "?", counts only in the first column, as the
        // untrimmed line is tested. An indented one is read as text.
        if (line[0] == '@') {
            open = nullptr;
            if (chapterIsEmpty()) {
                error = LineError(lineNumber, "the chapter before this one has no text");
                return FALSE;
            }
            const std::string heading = Trimmed(line.substr(1));
            // The heading is trimmed, so a blank found here has a key before it and a title after
            // it.
            const size_t blank = heading.find(' ');
            if (blank == std::string::npos) {
                error = LineError(lineNumber, "a chapter needs a key and a title");
                return FALSE;
            }
            GUIDE_CHAPTER chapter;
            chapter.strKey = heading.substr(0, blank).c_str();
            chapter.strTitle = Trimmed(heading.substr(blank + 1)).c_str();
            if (FindChapter(chapter.strKey) != nullptr) {
                error = LineError(lineNumber, "a chapter of that key is there already");
                return FALSE;
            }
            m_chapters.push_back(chapter);
            continue;
        }
        if (m_chapters.empty()) {
            error = LineError(lineNumber, "text before the first chapter");
            return FALSE;
        }
        std::vector<GUIDE_BLOCK>& blocks = m_chapters.back().blocks;
        if (line.compare(0, 2, "##") == 0) {
            open = nullptr;
            std::string title = Trimmed(line.substr(2));
            // "#key" before the title names the section: the help opens the guide there.
            std::string key;
            if (title.compare(0, 1, "#") == 0) {
                const size_t blank = title.find(' ');
                // For "#faq Questions" the blank is at 4, so the key is the 3 characters from 1,
                // "faq". With no blank the whole word is the key and the title stays empty, which
                // is refused below.
                key = title.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
                title = blank == std::string::npos ? std::string() : Trimmed(title.substr(blank));
                if (!IsPdfDestinationName(key.c_str())) {
                    error = LineError(lineNumber, "a section's key is small letters, digits and dashes");
                    return FALSE;
                }
                if (FindPlace(key.c_str())) {
                    error = LineError(lineNumber, "a chapter or section of that key is there already");
                    return FALSE;
                }
            }
            if (title.empty()) {
                error = LineError(lineNumber, "a section needs a title");
                return FALSE;
            }
            blocks.push_back(GUIDE_BLOCK{GUIDE_HEADING, 0, title.c_str(), key.c_str(), CString()});
            continue;
        }
        if (line[0] == '%') {
            open = nullptr;
            const std::string directive = Trimmed(line.substr(1));
            const size_t blank = directive.find(' ');
            const std::string word = directive.substr(0, blank);
            const std::string name = blank == std::string::npos ? std::string() : Trimmed(directive.substr(blank));
            // GUIDE_PARAGRAPH serves here as the mark of an unknown directive, since no directive
            // makes a paragraph.
            EGuideBlock kind = GUIDE_FIGURE;
            if (word == "window")
                kind = GUIDE_WINDOW;
            else if (word == "table")
                kind = GUIDE_TABLE;
            else if (word == "index")
                kind = GUIDE_INDEX;
            else if (word == "contents")
                kind = GUIDE_CONTENTS;
            else if (word == "subject")
                kind = GUIDE_SUBJECT;
            else if (word != "figure")
                kind = GUIDE_PARAGRAPH;
            // The second test refuses both a name after "%index" or "%contents" and a missing name
            // after the others.
            if (kind == GUIDE_PARAGRAPH || name.empty() != (kind == GUIDE_INDEX || kind == GUIDE_CONTENTS)) {
                error = LineError(lineNumber, "the directives are \"%figure name\", \"%window name\", \"%table "
                                              "name\", \"%subject Title: keys\", \"%contents\" and \"%index\"");
                return FALSE;
            }
            if (kind == GUIDE_SUBJECT) {
                // "Title: key key ...": the places are named by their keys, which the
                // writer finds in the guide.
                const size_t colon = name.find(':');
                // Split at the first colon, so a title cannot hold one, while later colons go to
                // the keys. The keys are not looked up here, as they may name places further on.
                const std::string title = Trimmed(name.substr(0, colon));
                const std::string keys = colon == std::string::npos ? std::string() : Trimmed(name.substr(colon + 1));
                if (title.empty() || keys.empty()) {
                    error = LineError(lineNumber, "a subject needs a title, a colon and the keys of its places");
                    return FALSE;
                }
                blocks.push_back(GUIDE_BLOCK{kind, 0, keys.c_str(), CString(), title.c_str()});
                continue;
            }
            blocks.push_back(GUIDE_BLOCK{kind, 0, name.c_str(), CString(), CString()});
            continue;
        }
        if (line[0] == '=' || line[0] == '?') {
            // A term or a question; the lines after it explain it.
            const std::string term = Trimmed(line.substr(1));
            if (term.empty()) {
                error = LineError(lineNumber, line[0] == '=' ? "a term needs its words" : "a question needs its words");
                return FALSE;
            }
            blocks.push_back(
                GUIDE_BLOCK{line[0] == '=' ? GUIDE_TERM : GUIDE_QUESTION, 0, CString(), CString(), term.c_str()});
            // The term starts with no text; the lines below fill it. A blank line straight after
            // leaves it without an explanation.
            open = &blocks.back();
            continue;
        }
        int number = 0;
        std::string rest;
        // Tested on the trimmed line, so a step may be indented, and before the open block is
        // continued: a wrapped line of a paragraph that happens to start with "12. " becomes a
        // step.
        if (ReadStepStart(trimmed, number, rest)) {
            blocks.push_back(GUIDE_BLOCK{GUIDE_STEP, number, rest.c_str(), CString(), CString()});
            open = &blocks.back();
            continue;
        }
        if (open != nullptr) {
            // A soft line break becomes one blank, but none goes before the first line that
            // explains a term.
            if (!open->strText.IsEmpty())
                open->strText += ' ';
            open->strText += trimmed.c_str();
            continue;
        }
        blocks.push_back(GUIDE_BLOCK{GUIDE_PARAGRAPH, 0, trimmed.c_str(), CString(), CString()});
        open = &blocks.back();
    }
    // The check at "@" looks only at the chapter before it, so the last one is checked here.
    if (chapterIsEmpty()) {
        error = LineError(lineNumber, "the last chapter has no text");
        return FALSE;
    }
    return TRUE;
}

// The pointer goes into m_chapters and holds only until that list changes, as when Parse runs
// again. A null key finds nothing.
const GUIDE_CHAPTER* CGuideText::FindChapter(const char* key) const
{
    for (const GUIDE_CHAPTER& chapter : m_chapters)
        if (key != nullptr && chapter.strKey == key)
            return &chapter;
    return nullptr;
}

BOOL CGuideText::FindPlace(const char* key) const
{
    if (FindChapter(key) != nullptr)
        return TRUE;
    // Sections without a key are passed over, so that an empty key does not match them.
    for (const GUIDE_CHAPTER& chapter : m_chapters)
        for (const GUIDE_BLOCK& block : chapter.blocks)
            if (block.kind == GUIDE_HEADING && !block.strKey.IsEmpty() && block.strKey == key)
                return TRUE;
    return FALSE;
}

CString GetGuideSortKey(const CString& text)
{
    CString key = text;
    key.MakeUpper();
    // Only leading signs go: "<$Date>" gives "DATE>". A name of signs alone gives an empty key,
    // which the index lists under "#".
    int first = 0;
    while (first < key.GetLength() && !std::isalnum(static_cast<unsigned char>(key[first])))
        ++first;
    return key.Mid(first);
}
