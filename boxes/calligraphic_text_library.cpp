/*
 * Finds the lettered pictures on disk and translates between item numbers, wording and style
 * indexes, and paths. The constructor lists the files of each built-in wording, keeps the wordings
 * that have some, sorts them and then numbers their styles in one run. FindItem goes from number
 * to path; FindPicture goes from path to number by way of AnalysePath. Numbers and indexes
 * therefore depend on which files were present at construction.
 */
#include "boxes/calligraphic_text_library.h"

#include "foundation/dir_list_array.h"
#include "foundation/path_utils.h"
#include "foundation/string_utils.h"

#include <algorithm>

const char* const DECORATIVE_TEXT_FOLDER = "DecorativeText";

namespace {

struct BUILT_IN_WORDING {
    const char* folder;
    const char* displayName;
    int columns;
    double aspect;
};

const BUILT_IN_WORDING s_builtInWordings[] = {
    {"Pedigree", "'Pedigree'", 2, 4.0},
    {"PedigreeCertificate\\OneLine", "'Pedigree Certificate' (one line)", 2, 7.0},
    {"PedigreeCertificate\\TwoLine", "'Pedigree Certificate' (two lines)", 3, 2.5},
};

// Folder names are compared in this form, so stored paths match whichever slash they use; null
// gives an empty text.
CString WithSlashes(const char* path)
{
    CString slashed(path != nullptr ? path : "");
    slashed.Replace('\\', '/');
    return slashed;
}

bool LessNoCase(const CString& a, const CString& b) { return CompareNoCase1252(a, b) < 0; }

} // namespace

CCalligraphicWording::CCalligraphicWording(const char* folder, const char* displayName, int columns, double aspect)
    : m_strFolder(folder), m_strDisplayName(displayName), m_nColumns(columns), m_dAspect(aspect)
{}

// The vector copies wordings through here when it grows or is sorted. The in-class defaults are
// set first and the assignment then replaces them, so a new field has to be added there.
CCalligraphicWording::CCalligraphicWording(const CCalligraphicWording& other) { *this = other; }

CCalligraphicWording& CCalligraphicWording::operator=(const CCalligraphicWording& other)
{
    m_strFolder = other.m_strFolder;
    m_strDisplayName = other.m_strDisplayName;
    m_nColumns = other.m_nColumns;
    m_dAspect = other.m_dAspect;
    m_styles.Copy(other.m_styles);
    m_strLastStyle = other.m_strLastStyle;
    m_nFirstNumber = other.m_nFirstNumber;
    return *this;
}

// A folder listing comes in no particular order here, so the styles are
// put in name order: every installation then numbers them alike.
BOOL CCalligraphicWording::AddStyles(const char* libraryFolder)
{
    CDirListArray entries;
    entries.AddMatches(CombinePath(CombinePath(libraryFolder, m_strFolder), "*.qgf"));
    std::vector<CString> names;
    for (int i = 0; i < entries.GetCount(); i++) {
        if (!entries.IsFolderAt(i))
            names.emplace_back(entries.GetAt(i)->cFileName);
    }
    std::stable_sort(names.begin(), names.end(), LessNoCase);
    // Names are appended, so a second call would list the files twice.
    for (const CString& name : names)
        m_styles.Add(name);
    return !names.empty();
}

CCalligraphicTextLibrary::CCalligraphicTextLibrary(const char* folder) : m_strFolder(folder != nullptr ? folder : "")
{
    for (const BUILT_IN_WORDING& builtIn : s_builtInWordings) {
        CCalligraphicWording wording(builtIn.folder, builtIn.displayName, builtIn.columns, builtIn.aspect);
        if (wording.AddStyles(m_strFolder))
            m_wordings.push_back(wording);
    }
    std::stable_sort(m_wordings.begin(), m_wordings.end(),
                     [](const CCalligraphicWording& a, const CCalligraphicWording& b) {
                         return LessNoCase(a.m_strDisplayName, b.m_strDisplayName);
                     });
    // Numbering must follow the sort. Wordings with 5, 3 and 4 styles start at 1, 6 and 9.
    int number = 1;
    for (CCalligraphicWording& wording : m_wordings) {
        wording.m_nFirstNumber = number;
        number += static_cast<int>(wording.m_styles.GetSize());
    }
}

CString CCalligraphicTextLibrary::GetStylePath(int wording, int style) const
{
    // Neither index is checked here, so both must exist.
    const CCalligraphicWording& entry = GetWording(wording);
    return CombinePath(CombinePath(m_strFolder, entry.m_strFolder), entry.m_styles[style]);
}

BOOL CCalligraphicTextLibrary::FindItem(int number, CString& path) const
{
    for (int i = 0; i < GetWordingCount(); i++) {
        const CCalligraphicWording& wording = GetWording(i);
        // For a wording starting at 6 with 3 styles, number 7 gives style 1. Number 0 comes out
        // negative for each wording, since numbering starts at 1, and so finds nothing.
        const int style = number - wording.m_nFirstNumber;
        if (style >= 0 && style < wording.m_styles.GetSize()) {
            path = GetStylePath(i, style);
            return TRUE;
        }
    }
    return FALSE;
}

void CCalligraphicTextLibrary::AnalysePath(const char* path, int& wording, int& style) const
{
    wording = style = -1;
    const CString slashed = WithSlashes(path);
    const CString marker = CString(DECORATIVE_TEXT_FOLDER) + "/";
    CString rest;
    if (slashed.GetLength() >= marker.GetLength() && CompareNoCase1252(slashed.Left(marker.GetLength()), marker) == 0)
        rest = slashed.Mid(marker.GetLength());
    else {
        const int found = slashed.Find("/" + marker);
        if (found < 0)
            return;
        // The extra 1 skips the slash before the folder name. In
        // C:/Old/DecorativeText/Pedigree/Gold.qgf that slash is at 6 and the marker has 15
        // characters, so the rest starts at 22 as Pedigree/Gold.qgf.
        rest = slashed.Mid(found + marker.GetLength() + 1);
    }
    // The last slash divides folder from file, since a wording's folder may itself have two
    // levels, as PedigreeCertificate/OneLine has. Without a folder part both results stay -1.
    const int split = rest.ReverseFind('/');
    if (split < 1)
        return;
    const CString folder = rest.Left(split), name = rest.Mid(split + 1);
    for (int i = 0; i < GetWordingCount(); i++) {
        const CCalligraphicWording& entry = GetWording(i);
        if (CompareNoCase1252(WithSlashes(entry.m_strFolder), folder) != 0)
            continue;
        wording = i;
        for (INT_PTR s = 0; s < entry.m_styles.GetSize(); s++) {
            if (CompareNoCase1252(entry.m_styles[s], name) == 0) {
                style = static_cast<int>(s);
                return;
            }
        }
        return;
    }
}

BOOL CCalligraphicTextLibrary::FindPicture(const char* path, CString& fullPath, int& number) const
{
    int wording = -1, style = -1;
    AnalysePath(path, wording, style);
    // A style is found only within a wording, so this one test covers both indexes.
    if (style < 0)
        return FALSE;
    fullPath = GetStylePath(wording, style);
    number = GetWording(wording).m_nFirstNumber + style;
    return TRUE;
}

// An index out of range is ignored, and a null name clears the stored style.
void CCalligraphicTextLibrary::SetLastStyle(int wording, const char* fileName)
{
    if (wording >= 0 && wording < GetWordingCount())
        m_wordings[static_cast<size_t>(wording)].m_strLastStyle = fileName != nullptr ? fileName : "";
}
