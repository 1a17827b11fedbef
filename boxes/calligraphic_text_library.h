// CCalligraphicTextLibrary: the decorative texts that come with the program:
// pictures of words such as "Pedigree" in several lettering styles, kept as
// the program's own picture files (".qgf") in one sub-folder per wording
// below "DecorativeText" in the program's folder. Its styles are numbered
// from 1 over all wordings in library order (0 is no decorative text); a
// logo box's stored picture path is recognised as one of them even when it
// was written by another installation.
#pragma once

#include "platform/core/core.h"

#include <vector>

// The folder below the program's folder that holds the decorative texts.
extern const char* const DECORATIVE_TEXT_FOLDER;

class CCalligraphicWording {
public:
    CCalligraphicWording() = default;
    CCalligraphicWording(const char* folder, const char* displayName, int columns, double aspect);
    CCalligraphicWording(const CCalligraphicWording& other);
    CCalligraphicWording& operator=(const CCalligraphicWording& other);

    // Adds the picture files of the wording's folder below the library's
    // folder, by name; TRUE when there are any.
    BOOL AddStyles(const char* libraryFolder);

    CString m_strFolder; // "\" between folders, as stored paths name it
    CString m_strDisplayName;
    int m_nColumns = 3;
    double m_dAspect = 2.5;
    CStringArray m_styles; // file names with their extension
    CString m_strLastStyle;
    int m_nFirstNumber = 0;
};

class CCalligraphicTextLibrary {
public:
    // Looks for the built-in wordings in the folder.
    explicit CCalligraphicTextLibrary(const char* folder);

    int GetWordingCount() const { return static_cast<int>(m_wordings.size()); }
    const CCalligraphicWording& GetWording(int index) const { return m_wordings[static_cast<size_t>(index)]; }
    const CString& GetFolder() const { return m_strFolder; }
    // The full path of a style of a wording.
    CString GetStylePath(int wording, int style) const;
    // The full path of an item number; FALSE for 0 and numbers of no style.
    BOOL FindItem(int number, CString& path) const;

    // TRUE with this library's full path and item number when the path
    // names one of its pictures ("DecorativeText/..." relative, or below
    // any folder named "DecorativeText"); the outputs are untouched otherwise.
    BOOL FindPicture(const char* path, CString& fullPath, int& number) const;
    // The wording and style index a path names (-1 when none): the wording
    // is found even when its style is not.
    void AnalysePath(const char* path, int& wording, int& style) const;
    void SetLastStyle(int wording, const char* fileName);

private:
    std::vector<CCalligraphicWording> m_wordings;
    CString m_strFolder;
};
