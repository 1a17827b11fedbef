/*
 * Adds named destinations to an existing PDF by appending an incremental update, leaving the old
 * bytes as they were. The reader finds the last cross-reference table and notes where each object
 * in use starts; from there it reaches the catalogue and walks the page tree for each page's
 * object number and media box. The update holds a new copy of the catalogue, a dictionary of
 * destinations, a small cross-reference table and a trailer that points back to the old table. The
 * file is written only after every destination has passed its checks.
 */
#include "render/pdf_named_destinations.h"

#include "platform/core/save_file.h"
#include "platform/core/win_string.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>
#include <string>

namespace {

// A page of the file: its object and the top and left of its media box.
struct PDF_PAGE {
    // The object number, which a destination uses to point at the page.
    int nObject = 0;
    double dLeft = 0.0;
    double dTop = 0.0;
};

// Read must succeed before Dictionary or CollectPages is called, as both look objects up in the
// offsets it gathers. Objects are searched as plain text, not parsed into a tree.
class CPdfReader {
public:
    explicit CPdfReader(const std::string& bytes) : m_bytes(bytes) {}

    BOOL Read(CString& error)
    {
        // Searched from the end, because each incremental update appends its own startxref and the
        // last one is in force.
        const size_t start = m_bytes.rfind("startxref");
        if (start == std::string::npos) {
            error = "the file has no cross-reference table";
            return FALSE;
        }
        size_t cursor = start + 9;
        long offset = 0;
        // The offset must lie inside the file before the comparison, as compare throws when it
        // starts past the end. A file whose offset leads to a cross-reference stream does not have
        // the word "xref" there and is refused.
        if (!ReadInteger(cursor, offset) || offset < 0 || static_cast<size_t>(offset) >= m_bytes.size() ||
            m_bytes.compare(static_cast<size_t>(offset), 4, "xref") != 0) {
            error = "the file has no cross-reference table";
            return FALSE;
        }
        // Kept so that the new trailer's /Prev can lead back to this table.
        m_nXref = offset;
        cursor = static_cast<size_t>(offset) + 4;
        // Subsections of "first count" and then count entries, up to the trailer.
        for (;;) {
            SkipBlanks(cursor);
            if (m_bytes.compare(cursor, 7, "trailer") == 0)
                break;
            long first = 0, count = 0;
            // The limit on the count bounds the loop below when the number is damaged.
            if (!ReadInteger(cursor, first) || !ReadInteger(cursor, count) || first < 0 || count < 0 ||
                count > 1000000) {
                error = "the cross-reference table cannot be read";
                return FALSE;
            }
            for (long i = 0; i < count; ++i) {
                long where = 0, generation = 0;
                if (!ReadInteger(cursor, where) || !ReadInteger(cursor, generation)) {
                    error = "the cross-reference table cannot be read";
                    return FALSE;
                }
                SkipBlanks(cursor);
                if (cursor >= m_bytes.size()) {
                    error = "the cross-reference table cannot be read";
                    return FALSE;
                }
                // Only entries in use are kept; a free entry, marked 'f', is passed over, so
                // Dictionary answers empty for its object. Entry i of a subsection belongs to
                // object first + i: in "3 2" the entries are objects 3 and 4.
                if (m_bytes[cursor] == 'n')
                    m_offsets[static_cast<int>(first + i)] = static_cast<size_t>(where);
                ++cursor;
            }
        }
        const size_t end = m_bytes.find(">>", cursor);
        // With no ">>" the trailer text stays empty, and the search for /Root below then fails.
        m_strTrailer = end == std::string::npos ? std::string() : m_bytes.substr(cursor, end - cursor);
        if (!Reference(m_strTrailer, "/Root", m_nRoot) || !Integer(m_strTrailer, "/Size", m_nSize)) {
            error = "the file's trailer names no catalogue";
            return FALSE;
        }
        // /Info is optional: without it m_nInfo stays 0 and the new trailer leaves it out.
        Reference(m_strTrailer, "/Info", m_nInfo);
        return TRUE;
    }

    // The dictionary of an object, between its outer "<<" and ">>"; empty when
    // there is none.
    std::string Dictionary(int object) const
    {
        const auto found = m_offsets.find(object);
        if (found == m_offsets.end())
            return std::string();
        const size_t start = m_bytes.find("<<", found->second);
        const size_t end = m_bytes.find("endobj", found->second);
        if (start == std::string::npos || end == std::string::npos || start > end)
            return std::string();
        // Searching back from "endobj" finds the outer ">>", where a forward search would stop at
        // the end of a nested dictionary.
        const size_t close = m_bytes.rfind(">>", end);
        if (close == std::string::npos || close < start)
            return std::string();
        return m_bytes.substr(start + 2, close - start - 2);
    }

    // The pages in order under the page tree node `object`.
    BOOL CollectPages(int object, const double* inheritedBox, int depth, std::vector<PDF_PAGE>& pages) const
    {
        const std::string node = Dictionary(object);
        // The depth limit ends the walk when a damaged tree has a node among its own descendants.
        if (node.empty() || depth > 32)
            return FALSE;
        // A media box may be inherited: the node's own wins, then the parent's, and without either
        // it is 612 by 792 points, US Letter.
        double box[4] = {0, 0, 612, 792};
        const BOOL hasBox = MediaBox(node, box);
        if (!hasBox && inheritedBox != nullptr)
            std::copy(inheritedBox, inheritedBox + 4, box);
        // A node that is not marked /Pages is taken as a page, so the order of pages is the order
        // in which the walk meets them.
        if (node.find("/Type /Pages") == std::string::npos && node.find("/Type/Pages") == std::string::npos) {
            pages.push_back(PDF_PAGE{object, box[0], box[3]});
            return TRUE;
        }
        const size_t kids = node.find("/Kids");
        const size_t open = kids == std::string::npos ? kids : node.find('[', kids);
        const size_t close = open == std::string::npos ? open : node.find(']', open);
        if (close == std::string::npos)
            return FALSE;
        std::istringstream references(node.substr(open + 1, close - open - 1));
        int kid = 0, generation = 0;
        std::string r;
        // Each kid is three tokens: "3 0 R 4 0 R" gives objects 3 and 4. The loop ends when no
        // full triple is left.
        while (references >> kid >> generation >> r) {
            if (r != "R" || !CollectPages(kid, box, depth + 1, pages))
                return FALSE;
        }
        return TRUE;
    }

    // Takes the object number, the first number after the key: "/Pages 2 0 R" gives 2. When it
    // fails, `object` keeps its value.
    static BOOL Reference(const std::string& dictionary, const char* key, int& object)
    {
        int value = 0;
        if (!Integer(dictionary, key, value))
            return FALSE;
        object = value;
        return TRUE;
    }
    static BOOL Integer(const std::string& dictionary, const char* key, int& value)
    {
        size_t at = dictionary.find(key);
        if (at == std::string::npos)
            return FALSE;
        at += std::strlen(key);
        while (at < dictionary.size() && std::isspace(static_cast<unsigned char>(dictionary[at])))
            ++at;
        size_t digits = at;
        while (digits < dictionary.size() && std::isdigit(static_cast<unsigned char>(dictionary[digits])))
            ++digits;
        // At most nine digits, so the value fits an int and stoi cannot throw.
        if (digits == at || digits - at > 9)
            return FALSE;
        value = std::stoi(dictionary.substr(at, digits - at));
        return TRUE;
    }

    long m_nXref = 0;
    int m_nRoot = 0;
    int m_nSize = 0;
    int m_nInfo = 0;

private:
    static BOOL MediaBox(const std::string& dictionary, double box[4])
    {
        const size_t at = dictionary.find("/MediaBox");
        const size_t open = at == std::string::npos ? at : dictionary.find('[', at);
        const size_t close = open == std::string::npos ? open : dictionary.find(']', open);
        if (close == std::string::npos)
            return FALSE;
        std::istringstream numbers(dictionary.substr(open + 1, close - open - 1));
        // The classic locale reads "841.89" with a decimal point whatever locale the program has
        // set.
        numbers.imbue(std::locale::classic());
        return (numbers >> box[0] >> box[1] >> box[2] >> box[3]) ? TRUE : FALSE;
    }

    void SkipBlanks(size_t& cursor) const
    {
        while (cursor < m_bytes.size() && std::isspace(static_cast<unsigned char>(m_bytes[cursor])))
            ++cursor;
    }
    // Skips blanks, then reads digits only, so a sign makes it fail. The cursor moves past the
    // number on success.
    BOOL ReadInteger(size_t& cursor, long& value) const
    {
        SkipBlanks(cursor);
        size_t digits = cursor;
        while (digits < m_bytes.size() && std::isdigit(static_cast<unsigned char>(m_bytes[digits])))
            ++digits;
        if (digits == cursor || digits - cursor > 12)
            return FALSE;
        value = std::stol(m_bytes.substr(cursor, digits - cursor));
        cursor = digits;
        return TRUE;
    }

    // A reference, not a copy: the bytes must outlive the reader.
    const std::string& m_bytes;
    std::map<int, size_t> m_offsets;
    std::string m_strTrailer;
};

std::string XrefEntry(size_t offset)
{
    char entry[32];
    // An entry must be exactly 20 bytes, since PDF readers find entries by multiplying; the blank
    // before the line feed makes up the length.
    std::snprintf(entry, sizeof(entry), "%010lu 00000 n \n", static_cast<unsigned long>(offset));
    return entry;
}

} // namespace

BOOL IsPdfDestinationName(const char* name)
{
    if (name == nullptr || *name == '\0')
        return FALSE;
    // These characters can stand in a PDF name as they are, without "#" escapes, so the name is
    // written unchanged after its slash.
    for (const char* at = name; *at != '\0'; ++at) {
        const unsigned char character = static_cast<unsigned char>(*at);
        if (!(std::islower(character) || std::isdigit(character) || character == '-'))
            return FALSE;
    }
    return TRUE;
}

BOOL AddPdfNamedDestinations(const char* path, const std::vector<PDF_DESTINATION>& destinations, CString& error)
{
    error.Empty();
    std::ifstream file(CStringToUtf8(path), std::ios::binary);
    std::ostringstream read;
    // Inserting an empty buffer sets the stream's fail bit, so an empty file ends here as well.
    if (!file.is_open() || !(read << file.rdbuf())) {
        error.Format("%s cannot be read", path);
        return FALSE;
    }
    file.close();
    const std::string bytes = read.str();
    CPdfReader reader(bytes);
    if (!reader.Read(error))
        return FALSE;
    const std::string catalogue = reader.Dictionary(reader.m_nRoot);
    int pageTree = 0;
    if (catalogue.empty() || !CPdfReader::Reference(catalogue, "/Pages", pageTree)) {
        error = "the file's catalogue names no pages";
        return FALSE;
    }
    // A second /Dests key in the same dictionary would be ambiguous, so a file that has one is
    // refused; this also stops a second run on the same file.
    if (catalogue.find("/Dests") != std::string::npos) {
        error = "the file has named destinations already";
        return FALSE;
    }
    std::vector<PDF_PAGE> pages;
    if (!reader.CollectPages(pageTree, nullptr, 0, pages)) {
        error = "the file's pages cannot be read";
        return FALSE;
    }

    // The update: the catalogue again, now naming the destinations' dictionary.
    const int destsObject = reader.m_nSize;
    std::string update = bytes.empty() || bytes.back() == '\n' ? "" : "\n";
    // Offsets count from the start of the file and must be taken just before the object is
    // appended: 1000 old bytes and an added line feed put the catalogue at 1001.
    const size_t catalogueOffset = bytes.size() + update.size();
    update += std::to_string(reader.m_nRoot) + " 0 obj\n<<" + catalogue + "/Dests " + std::to_string(destsObject) +
              " 0 R\n>>\nendobj\n";
    const size_t destsOffset = bytes.size() + update.size();
    update += std::to_string(destsObject) + " 0 obj\n<<\n";
    for (const PDF_DESTINATION& destination : destinations) {
        if (!IsPdfDestinationName(destination.strName)) {
            error.Format("\"%s\" cannot name a destination", static_cast<LPCTSTR>(destination.strName));
            return FALSE;
        }
        // Pages are numbered from 0 here and from 1 in the message.
        if (destination.nPage < 0 || destination.nPage >= static_cast<int>(pages.size())) {
            error.Format("\"%s\" is on page %d of %d", static_cast<LPCTSTR>(destination.strName), destination.nPage + 1,
                         static_cast<int>(pages.size()));
            return FALSE;
        }
        const PDF_PAGE& page = pages[static_cast<size_t>(destination.nPage)];
        // Whole points: the numbers are written the same whatever the locale.
        const long left = std::lround(page.dLeft);
        // dTop is measured down from the page's top, while PDF coordinates rise from the bottom:
        // 72 below a top of 792 gives 720.
        const long top = std::lround(page.dTop - destination.dTop);
        CString strEntry;
        // The null keeps the viewer's current zoom.
        strEntry.Format("/%s [%d 0 R /XYZ %ld %ld null]\n", destination.strName.GetString(), page.nObject, left, top);
        update += strEntry.GetString();
    }
    update += ">>\nendobj\n";
    const size_t xrefOffset = bytes.size() + update.size();
    // Two subsections of one entry each, as the two object numbers need not be neighbours: with
    // catalogue 1 and /Size 12 they are "1 1" and "12 1", and the new /Size is 13.
    update += "xref\n" + std::to_string(reader.m_nRoot) + " 1\n" + XrefEntry(catalogueOffset) +
              std::to_string(destsObject) + " 1\n" + XrefEntry(destsOffset);
    update += "trailer\n<<\n/Size " + std::to_string(destsObject + 1) + "\n/Root " + std::to_string(reader.m_nRoot) +
              " 0 R\n";
    if (reader.m_nInfo > 0)
        update += "/Info " + std::to_string(reader.m_nInfo) + " 0 R\n";
    // Through /Prev a viewer still finds every object that the update does not replace.
    update +=
        "/Prev " + std::to_string(reader.m_nXref) + "\n>>\nstartxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";

    try {
        CSaveFile save(path);
        // The old bytes go first and unchanged, because both the old and the new offsets depend on
        // their position.
        save.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        save.Write(update.data(), static_cast<UINT>(update.size()));
        save.Close();
    } catch (CFileException* exception) {
        exception->Delete();
        error.Format("%s cannot be written", path);
        return FALSE;
    }
    return TRUE;
}
