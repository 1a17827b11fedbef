// The decorative-text library: the wordings found in a folder, their order
// and item numbers, and the stored paths recognised as its pictures; and the
// program's own library beside the program.
#include "boxes/calligraphic_text_library.h"

#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "render/image.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A library folder of the test's own with empty style files, removed afterwards.
class LibraryFolder {
public:
    LibraryFolder()
    {
        char pattern[] = "/tmp/stirpex-library-XXXXXX";
        m_path = ::mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~LibraryFolder()
    {
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    void AddFile(const std::string& relative)
    {
        const std::string path = m_path + "/" + relative;
        std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
        if (FILE* file = std::fopen(path.c_str(), "w"))
            std::fclose(file);
    }
    std::string m_path;
};

TEST(CalligraphicLibrary, WordingsInNameOrderNumberedAcrossStyles)
{
    LibraryFolder folder;
    for (const char* file :
         {"Pedigree/Gothic.qgf", "Pedigree/antique.qgf", "Pedigree/Zest.qgf", "PedigreeCertificate/TwoLine/A.qgf",
          "PedigreeCertificate/TwoLine/B.qgf", "PedigreeCertificate/TwoLine/C.qgf", "PedigreeCertificate/TwoLine/D.qgf",
          "PedigreeCertificate/TwoLine/E.qgf", "PedigreeCertificate/TwoLine/notes.txt",
          "PedigreeCertificate/TwoLine/.hidden.qgf", "Other/Stray.qgf"})
        folder.AddFile(file);
    ::mkdir((folder.m_path + "/PedigreeCertificate/OneLine").c_str(), 0700);
    const CCalligraphicTextLibrary library(folder.m_path.c_str());
    ASSERT_EQ(library.GetWordingCount(), 2) << "an empty wording folder is left out";
    struct Case {
        const char* name;
        const char* folder;
        int columns;
        double aspect;
        int first;
        const char* styles[5];
    } cases[] = {
        {"'Pedigree Certificate' (two lines)",
         "PedigreeCertificate\\TwoLine",
         3,
         2.5,
         1,
         {"A.qgf", "B.qgf", "C.qgf", "D.qgf", "E.qgf"}},
        {"'Pedigree'", "Pedigree", 2, 4.0, 6, {"antique.qgf", "Gothic.qgf", "Zest.qgf"}},
    };
    for (int i = 0; i < 2; i++) {
        const CCalligraphicWording& wording = library.GetWording(i);
        const Case& c = cases[i];
        EXPECT_EQ(wording.m_strDisplayName, c.name);
        EXPECT_EQ(wording.m_strFolder, c.folder);
        EXPECT_EQ(wording.m_nColumns, c.columns);
        EXPECT_EQ(wording.m_dAspect, c.aspect);
        EXPECT_EQ(wording.m_nFirstNumber, c.first);
        int count = 0;
        while (count < 5 && c.styles[count] != nullptr)
            count++;
        ASSERT_EQ(wording.m_styles.GetSize(), count) << c.name;
        for (int s = 0; s < count; s++) {
            EXPECT_EQ(wording.m_styles[s], c.styles[s]);
        }
    }
    CString path;
    EXPECT_TRUE(library.FindItem(7, path));
    EXPECT_EQ(path, CString(folder.m_path.c_str()) + "/Pedigree/Gothic.qgf");
    EXPECT_TRUE(library.FindItem(5, path));
    EXPECT_EQ(path, CString(folder.m_path.c_str()) + "/PedigreeCertificate/TwoLine/E.qgf");
    for (int number : {0, 9, -1}) {
        EXPECT_FALSE(library.FindItem(number, path)) << number;
    }
}

TEST(CalligraphicLibrary, StoredPathsAreRecognised)
{
    LibraryFolder folder;
    folder.AddFile("Pedigree/Gothic.qgf");
    folder.AddFile("PedigreeCertificate/OneLine/Plain.qgf");
    const CCalligraphicTextLibrary library(folder.m_path.c_str());
    const CString base(folder.m_path.c_str());
    struct Case {
        const char* path;
        BOOL found;
        CString full;
        int number;
    } cases[] = {
        {"DecorativeText\\Pedigree\\Gothic.qgf", TRUE, base + "/Pedigree/Gothic.qgf", 2},
        {"D:\\Other\\DecorativeText\\pedigree\\gothic.qgf", TRUE, base + "/Pedigree/Gothic.qgf", 2},
        {"/opt/old/DecorativeText/PedigreeCertificate/OneLine/PLAIN.QGF", TRUE,
         base + "/PedigreeCertificate/OneLine/Plain.qgf", 1},
        {"decorativetext/Pedigree/Gothic.qgf", TRUE, base + "/Pedigree/Gothic.qgf", 2},
        {"C:\\Other\\decorativetext\\Pedigree\\Gothic.qgf", FALSE, "", -5},
        {"DecorativeText\\Pedigree\\Missing.qgf", FALSE, "", -5},
        {"DecorativeText\\Unknown\\Gothic.qgf", FALSE, "", -5},
        {"DecorativeText\\Gothic.qgf", FALSE, "", -5},
        {"/home/me/logo.png", FALSE, "", -5},
        {"", FALSE, "", -5},
    };
    for (const Case& c : cases) {
        CString full = "";
        int number = -5;
        EXPECT_EQ(library.FindPicture(c.path, full, number), c.found) << c.path;
        EXPECT_EQ(full, c.full) << c.path;
        EXPECT_EQ(number, c.number) << c.path;
    }
    int wording = 0, style = 0;
    library.AnalysePath("DecorativeText\\Pedigree\\Missing.qgf", wording, style);
    EXPECT_EQ(library.GetWording(wording).m_strFolder, "Pedigree") << "the wording without its style";
    EXPECT_EQ(style, -1);
}

TEST(CalligraphicLibrary, AMissingFolderHasNoWordings)
{
    const CCalligraphicTextLibrary library("/proc/no-such-folder");
    EXPECT_EQ(library.GetWordingCount(), 0);
    CString full;
    int number = 0;
    EXPECT_FALSE(library.FindPicture("DecorativeText/Pedigree/Fancy-01.qgf", full, number));
}

TEST(CalligraphicLibrary, TheProgramsOwnPicturesAreListedAndLoad)
{
    const CCalligraphicTextLibrary library(CombinePath(GetInstallFolder(), DECORATIVE_TEXT_FOLDER));
    ASSERT_EQ(library.GetWordingCount(), 3);
    EXPECT_EQ(library.GetWording(0).m_strDisplayName, "'Pedigree Certificate' (one line)");
    EXPECT_EQ(library.GetWording(1).m_strDisplayName, "'Pedigree Certificate' (two lines)");
    EXPECT_EQ(library.GetWording(2).m_strDisplayName, "'Pedigree'");
    for (int i = 0; i < library.GetWordingCount(); i++) {
        for (int s = 0; s < library.GetWording(i).m_styles.GetSize(); s++) {
            CImage image;
            const CString path = library.GetStylePath(i, s);
            EXPECT_TRUE(image.Load(path, 96, 96, 1.0, 0, FALSE, 0, 0xFF000000, 0.0, FALSE))
                << static_cast<const char*>(path);
        }
    }
}

} // namespace
