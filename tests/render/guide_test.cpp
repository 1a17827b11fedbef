// The guides that come with the program: their text read into chapters (and
// the faults of a text named by line), the program's own text complete and in
// the program's words, and the PDF files written from it: where the Help menu
// looks for them, on the paper of each wording, with their pages in order and
// nothing cut, and the pictures of the windows their steps open set below the
// steps in a frame with the window's caption. (The guides built beside the
// program, with the windows as the program draws them, are checked with the
// program: tests/app/guide_windows_test.cpp.)
#include "foundation/program_globals.h"
#include "foundation/term_definitions.h"
#include "foundation/term_expansion.h"
#include "platform/gui/devmode.h"
#include "records/ent_configs.h"
#include "records/record_dictionaries.h"
#include "render/guide_figures.h"
#include "render/guide_tables.h"
#include "render/guide_text.h"
#include "render/guide_window_pictures.h"
#include "render/guide_writer.h"
#include "render/text_style.h"
#include "tests/render/render_test_support.h"
#include "tests/support/pdf_images.h"
#include "tests/support/pdf_words.h"
#include "tests/support/source_folders.h"
#include "tests/support/window_pictures.h"

#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ProgramGuidesText()
{
    std::ifstream file(std::string(TestSourceDir()) + "/render/guides/guides.txt", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string GuideWords(const std::vector<CPdfWord>& words, int page = -1)
{
    std::string all;
    for (const CPdfWord& word : words)
        if (page < 0 || word.page == page)
            all += word.text + " ";
    return all;
}

int PageCount(const std::vector<CPdfWord>& words) { return words.empty() ? 0 : words.back().page + 1; }

// A picture of a window as the guides' builder keeps one: a PNG file of that size in
// one colour, with a black line across its top row of pixels.
std::string WindowPicture(const std::string& name, int width, int height, QRgb colour = qRgb(240, 240, 240))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    for (int x = 0; x < width; ++x)
        image.setPixel(x, 0, qRgb(0, 0, 0));
    const std::string path = ArtefactPath(("window-" + name + ".png").c_str());
    image.save(QString::fromStdString(path), "PNG");
    return path;
}

// A picture of a dialog's size for every window the text places, in both wordings,
// captioned with the window's name.
void AddPlainWindows(const CGuideText& text, CGuideWindowPictures& windows)
{
    for (const GUIDE_CHAPTER& chapter : text.m_chapters)
        for (const GUIDE_BLOCK& block : chapter.blocks)
            if (block.kind == GUIDE_WINDOW)
                for (const BOOL american : {FALSE, TRUE}) {
                    CString error;
                    ASSERT_TRUE(windows.Add(block.strText, american, block.strText, {},
                                            WindowPicture(block.strText.GetString(), 480, 300).c_str(), error))
                        << error.GetString();
                }
}


// The first page as pdftoppm draws it, kept beside the other pictures.
QImage FirstPagePicture(const std::string& pdf, const std::string& name)
{
    const std::string stem = PicturePath(name);
    QProcess tool;
    tool.start("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(pdf),
                            QString::fromStdString(stem)});
    tool.waitForFinished(60000);
    return QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGB32);
}

class Guides : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallOutputLayerWithTerms();
        // The tables of the guides are the record types' own.
        DefineRecordDictionaries();
        SetWordingTerms(FALSE);
    }
    void TearDown() override { SetWordingTerms(g_bAmericanEnglish); }
};

TEST_F(Guides, TheTextIsReadIntoChaptersOfHeadingsParagraphsStepsAndFigures)
{
    const char* source = "# a comment\n"
                         "@ start First Steps\n"
                         "An opening paragraph\n"
                         "that goes on.\n"
                         "\n"
                         "## A section\n"
                         "1. The first step\n"
                         "   continued.\n"
                         "2. The second.\n"
                         "%figure pedigree\n"
                         "%window  new-database \n"
                         "12 is a number, not a step.\n"
                         "@ more More Things\r\n"
                         "## #the-2nd-part  The second part\r\n"
                         "Text.\r\n"
                         "= A Term:\r\n"
                         "What it means,\r\n"
                         "in full.\r\n"
                         "? Is it asked?\r\n"
                         "It is.\r\n"
                         "\r\n"
                         "= A term alone\r\n"
                         "%table animal-fields\r\n"
                         "%contents\r\n"
                         "%subject Keeping ~animals~: start  the-2nd-part\r\n"
                         "%index\r\n";
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(source, error)) << error.GetString();
    ASSERT_EQ(text.m_chapters.size(), 2u);
    const GUIDE_CHAPTER* start = text.FindChapter("start");
    ASSERT_NE(start, nullptr);
    EXPECT_STREQ(start->strTitle, "First Steps");
    ASSERT_EQ(start->blocks.size(), 7u);
    EXPECT_EQ(start->blocks[0].kind, GUIDE_PARAGRAPH);
    EXPECT_STREQ(start->blocks[0].strText, "An opening paragraph that goes on.");
    EXPECT_EQ(start->blocks[1].kind, GUIDE_HEADING);
    EXPECT_STREQ(start->blocks[1].strText, "A section");
    EXPECT_STREQ(start->blocks[1].strKey, "");
    EXPECT_EQ(start->blocks[2].kind, GUIDE_STEP);
    EXPECT_EQ(start->blocks[2].nNumber, 1);
    EXPECT_STREQ(start->blocks[2].strText, "The first step continued.");
    EXPECT_EQ(start->blocks[3].nNumber, 2);
    EXPECT_EQ(start->blocks[4].kind, GUIDE_FIGURE);
    EXPECT_STREQ(start->blocks[4].strText, "pedigree");
    EXPECT_EQ(start->blocks[5].kind, GUIDE_WINDOW);
    EXPECT_STREQ(start->blocks[5].strText, "new-database");
    EXPECT_EQ(start->blocks[6].kind, GUIDE_PARAGRAPH);
    const GUIDE_CHAPTER* more = text.FindChapter("more");
    ASSERT_EQ(more->blocks.size(), 9u);
    EXPECT_EQ(more->blocks[0].kind, GUIDE_HEADING);
    EXPECT_STREQ(more->blocks[0].strText, "The second part");
    EXPECT_STREQ(more->blocks[0].strKey, "the-2nd-part");
    EXPECT_STREQ(more->blocks[1].strText, "Text.");
    // A term and a question with the lines that explain them.
    EXPECT_EQ(more->blocks[2].kind, GUIDE_TERM);
    EXPECT_STREQ(more->blocks[2].strTerm, "A Term:");
    EXPECT_STREQ(more->blocks[2].strText, "What it means, in full.");
    EXPECT_EQ(more->blocks[3].kind, GUIDE_QUESTION);
    EXPECT_STREQ(more->blocks[3].strTerm, "Is it asked?");
    EXPECT_STREQ(more->blocks[3].strText, "It is.");
    EXPECT_EQ(more->blocks[4].kind, GUIDE_TERM);
    EXPECT_STREQ(more->blocks[4].strTerm, "A term alone");
    EXPECT_STREQ(more->blocks[4].strText, "");
    EXPECT_EQ(more->blocks[5].kind, GUIDE_TABLE);
    EXPECT_STREQ(more->blocks[5].strText, "animal-fields");
    EXPECT_EQ(more->blocks[6].kind, GUIDE_CONTENTS);
    // A subject: its title, and the keys of the places that tell of it.
    EXPECT_EQ(more->blocks[7].kind, GUIDE_SUBJECT);
    EXPECT_STREQ(more->blocks[7].strTerm, "Keeping ~animals~");
    EXPECT_STREQ(more->blocks[7].strText, "start  the-2nd-part");
    EXPECT_EQ(more->blocks[8].kind, GUIDE_INDEX);
    EXPECT_TRUE(text.FindPlace("the-2nd-part"));
    EXPECT_TRUE(text.FindPlace("more"));
    EXPECT_FALSE(text.FindPlace("A section"));
    EXPECT_EQ(text.FindChapter("none"), nullptr);
}

TEST_F(Guides, AFaultyTextIsRefusedNamingItsLine)
{
    const char* const kDirectives =
        "line 2: the directives are \"%figure name\", \"%window name\", \"%table name\", \"%subject Title: "
        "keys\", \"%contents\" and \"%index\"";
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"text before any chapter", "Hello\n@ a A\nText\n", "line 1: text before the first chapter"},
        {"a chapter without a title", "@ lonely\nText\n", "line 1: a chapter needs a key and a title"},
        {"two chapters of one key", "@ a A\nText\n@ a Again\nText\n", "line 3: a chapter of that key is there already"},
        {"an empty chapter", "@ a A\n\n@ b B\nText\n", "line 3: the chapter before this one has no text"},
        {"an empty last chapter", "@ a A\n", "line 2: the last chapter has no text"},
        {"a section without a title", "@ a A\n##   \n", "line 2: a section needs a title"},
        {"an unknown directive", "@ a A\n%include other.txt\n", kDirectives},
        {"a figure without a name", "@ a A\n%figure\n", kDirectives},
        {"a window without a name", "@ a A\n%window   \n", kDirectives},
        {"a table without a name", "@ a A\n%table\n", kDirectives},
        {"an index with a name", "@ a A\n%index fields\n", kDirectives},
        {"contents with a name", "@ a A\n%contents all\n", kDirectives},
        {"a subject without anything", "@ a A\n%subject\n", kDirectives},
        {"a subject without its places", "@ a A\n%subject Backups\n",
         "line 2: a subject needs a title, a colon and the keys of its places"},
        {"a subject without its title", "@ a A\n%subject : backup\n",
         "line 2: a subject needs a title, a colon and the keys of its places"},
        {"a subject with a colon alone", "@ a A\n%subject Backups:  \n",
         "line 2: a subject needs a title, a colon and the keys of its places"},
        {"a term without its words", "@ a A\n=  \nText\n", "line 2: a term needs its words"},
        {"a question without its words", "@ a A\n?\nText\n", "line 2: a question needs its words"},
        {"a section's key of capitals", "@ a A\n## #Print Print\n",
         "line 2: a section's key is small letters, digits and dashes"},
        {"a section's key of a blank", "@ a A\n## # Print\n",
         "line 2: a section's key is small letters, digits and dashes"},
        {"a named section without a title", "@ a A\n## #print\n", "line 2: a section needs a title"},
        {"two sections of one key", "@ a A\n## #print Print\nText\n@ b B\n## #print Again\n",
         "line 5: a chapter or section of that key is there already"},
        {"a section of a chapter's key", "@ a A\n## #a Again\n",
         "line 2: a chapter or section of that key is there already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGuideText text;
        CString error;
        EXPECT_FALSE(text.Parse(c.text, error));
        EXPECT_STREQ(error, c.error);
    }
    // An empty text holds no chapter: a guide of it is refused by the writer.
    CGuideText empty;
    CString error;
    EXPECT_TRUE(empty.Parse("", error));
    EXPECT_TRUE(empty.m_chapters.empty());
}

// The text that comes with the program: every guide's chapters are there, its words are
// the program's (every ~Term~ known), and it uses nothing the typesetter would read as
// something else.
TEST_F(Guides, TheProgramsTextHoldsEveryChapterInTheProgramsWords)
{
    const std::string source = ProgramGuidesText();
    ASSERT_FALSE(source.empty());
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(source.c_str(), error)) << error.GetString();
    int count = 0;
    const GUIDE_DOCUMENT* guides = GetProgramGuides(count);
    ASSERT_GE(count, 2);
    std::set<std::string> used;
    for (int i = 0; i < count; ++i) {
        std::istringstream keys(guides[i].pszChapters);
        for (std::string key; keys >> key;) {
            EXPECT_NE(text.FindChapter(key.c_str()), nullptr) << key;
            used.insert(key);
        }
    }
    for (const GUIDE_CHAPTER& chapter : text.m_chapters) {
        EXPECT_EQ(used.count(chapter.strKey.GetString()), 1u) << "a chapter no guide holds: " << chapter.strKey;
        std::vector<CString> texts{chapter.strTitle};
        for (const GUIDE_BLOCK& block : chapter.blocks) {
            texts.push_back(block.strText);
            texts.push_back(block.strTerm);
        }
        for (const CString& item : texts) {
            const std::string expanded = ExpandTermsText(item).GetString();
            EXPECT_EQ(expanded.find('~'), std::string::npos) << "a term the program does not know: " << expanded;
            for (const char character : expanded) {
                EXPECT_TRUE(character >= ' ' && character < 0x7F) << "not plain text: " << expanded;
                EXPECT_TRUE(character != '[' && character != ']' && character != '_') << expanded;
            }
        }
    }
    // The tutorials are where the Help menu looks for them; the importing one by the
    // title a new database's import offers it by.
    ASSERT_GE(count, 3);
    EXPECT_STREQ(guides[0].pszPath, "Tutorial/%s/1-First-Steps.pdf");
    EXPECT_STREQ(guides[1].pszPath, "User-Guide-%s.pdf");
    EXPECT_STREQ(guides[2].pszPath, "Tutorial/%s/2-Importing-Data.pdf");
}

// The text of a named section: its blocks up to the next section, as one string.
std::string SectionText(const CGuideText& text, const char* key)
{
    std::string all;
    for (const GUIDE_CHAPTER& chapter : text.m_chapters) {
        bool inside = false;
        for (const GUIDE_BLOCK& block : chapter.blocks) {
            if (block.kind == GUIDE_HEADING)
                inside = block.strKey == key;
            else if (inside)
                all += std::string(block.strText.GetString()) + "\n";
        }
    }
    return all;
}

// The steps name the controls of the windows they are taken in, in the order a user
// meets them: the printer is chosen one window further, behind "Adjust Margins...";
// a file is chosen with the button beside its box, named as the window shows it
// ("Select" in the GEDCOM and the text import, "..." in Kennora's).
TEST_F(Guides, TheStepsNameTheControlsOfTheirWindowsInOrder)
{
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(ProgramGuidesText().c_str(), error)) << error.GetString();
    struct Case {
        const char* section;
        std::vector<const char*> phrases; // in this order
    };
    const Case cases[] = {
        // The printer is chosen one window further, behind "Adjust Margins..."; its OK asks
        // whether to calibrate the printer, which a file does not need.
        {"print",
         {"{b+}Configure > Printer/Paper...{b-}", "{b+}Configure Printer/Paper{b-}", "{b+}Adjust Margins...{b-}",
          "{b+}Specific printer:{b-}", "{b+}PDF file on FILE:{b-}", "{b+}OK{b-}",
          "{i+}Do you want to calibrate the printer now?{i-}", "{b+}No{b-}", "{b+}OK{b-}",
          "{b+}Configure Printer/Paper{b-}", "{b+}Form > Print...{b-}", "{b+}Print...{b-}"}},
        {"import",
         {"{b+}Database > Import > GEDCOM...{b-}", "{b+}Select{b-}", "{b+}Select file:{b-}", "{b+}Add >>>{b-}",
          "{b+}Automatic mode{b-}", "{b+}Import...{b-}", "{b+}In a file:{b-}", "{b+}Select{b-}",
          "{b+}Import Layouts...{b-}", "{b+}New Layout...{b-}", "{b+}New Import Layout{b-}",
          "{b+}Get Columns From File...{b-}", "{b+}Import...{b-}"}},
        {"add-animal", {"{b+}General{b-}", "{b+}Ancestors{b-}", "{i+}Click here to select ~father~{i-}"}},
        {"backup",
         {"{b+}Database > Backup...{b-}", "{b+}Backup device folder:{b-}", "{b+}Database > Test Backup...{b-}",
          "{b+}Backup device folder:{b-}", "{b+}Database > Restore...{b-}", "{b+}Backup device folder:{b-}",
          "{b+}Restore to folder:{b-}"}},
        {"finding", {"{b+}Find{b-}", "{b+}View{b-}", "{b+}~Animal~ > Saved Searches... > Save Last Search...{b-}"}},
        // A new database's import: the question, the records' kinds, the file, its
        // columns, then the rows.
        {"import-new-database",
         {"{b+}Database > New{b-}", "{b+}By importing text/CSV data{b-}", "{b+}Record Types To Import{b-}",
          "{b+}Select ~Animal~ Records Text/CSV File...{b-}", "{b+}Import File{b-}", "{b+}Define Import Columns...{b-}",
          "{b+}Import Columns{b-}", "{b+}Import...{b-}", "{b+}Importing{b-}", "{b+}Add All{b-}"}},
        // The layout is made behind "Import Layouts...", one window further than the file.
        {"import-text",
         {"{b+}Database > Import > Text File (CSV) > ~Animals~...{b-}", "{b+}In a file:{b-}", "{b+}Select{b-}",
          "{b+}Import Layouts...{b-}", "{b+}Configure Import Layouts for ~Animals~{b-}", "{b+}New Layout...{b-}",
          "{b+}New Import Layout{b-}", "{b+}Automatic mode{b-}", "{b+}Import...{b-}"}},
        {"import-gedcom",
         {"{b+}Database > Import > GEDCOM...{b-}", "{b+}Select{b-}", "{b+}Select file:{b-}", "{b+}Add >>>{b-}",
          "{b+}GEDCOM Tag:{b-}", "{b+}Date format:{b-}", "{b+}Import...{b-}"}},
        {"import-opsx",
         {"{b+}Database > Import > From Kennora...{b-}", "{b+}...{b-}", "{b+}Select file:{b-}", "{b+}Options...{b-}",
          "{b+}Import contacts table{b-}", "{b+}Automatic mode{b-}", "{b+}Import...{b-}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const std::string section = SectionText(text, c.section);
        ASSERT_FALSE(section.empty());
        size_t from = 0;
        for (const char* phrase : c.phrases) {
            const size_t at = section.find(phrase, from);
            EXPECT_NE(at, std::string::npos) << phrase << " after " << section.substr(0, from);
            if (at != std::string::npos)
                from = at + std::strlen(phrase);
        }
    }
}

TEST_F(Guides, EveryGuideIsWrittenInBothWordingsOnTheirPaper)
{
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(ProgramGuidesText().c_str(), error)) << error.GetString();
    const std::string folder = ArtefactPath("guides");
    CGuideWindowPictures windows;
    AddPlainWindows(text, windows);
    CString failed;
    ASSERT_TRUE(WriteProgramGuides(text, windows, folder.c_str(), failed)) << failed.GetString();

    struct Expected {
        const char* path;
        double width, height; // points
        const char* wording;  // a word of the wording
        std::vector<const char*> phrases;
    };
    // The walk-through, in the program's words: the sire and dam, the litter, the
    // printer that writes files, the imports and the backups; the form a GEDCOM
    // import's tag takes, with an example.
    const std::vector<const char*> firstSteps = {"Sire",       "Dam",        "Litter",    "PDF",
                                                 "GEDCOM",     "CSV",        "Backup...", "Restore...",
                                                 "GEDCOM Tag", "TAG|SUBTAG", "BIRT|DATE", "Importing Data"};
    // The imports one by one: a new database's, a CSV file's with its layout, the
    // contacts', the GEDCOM and the interchange file's, the clashes, the report and
    // taking an import back.
    const std::vector<const char*> importing = {"By importing text/CSV data",
                                                "Define Import Columns...",
                                                "Text File (CSV)",
                                                "Import Layouts...",
                                                "Get Columns From File...",
                                                "Edit Field...",
                                                "Contacts...",
                                                "Importing Clash",
                                                "Same for all",
                                                "GEDCOM Tag",
                                                "BIRT|DATE",
                                                "From Kennora...",
                                                "Text Import",
                                                "No data was imported.",
                                                "Cancel",
                                                "Restore..."};
    const Expected expected[] = {
        {"/Tutorial/BritishEnglish/1-First-Steps.pdf", 595, 842, "Organise", firstSteps},
        {"/Tutorial/AmericanEnglish/1-First-Steps.pdf", 612, 792, "Organize", firstSteps},
        {"/User-Guide-BritishEnglish.pdf", 595, 842, "Organise", firstSteps},
        {"/User-Guide-AmericanEnglish.pdf", 612, 792, "Organize", firstSteps},
        {"/Tutorial/BritishEnglish/2-Importing-Data.pdf", 595, 842, "Surname", importing},
        {"/Tutorial/AmericanEnglish/2-Importing-Data.pdf", 612, 792, "Last Name", importing},
    };
    for (const Expected& guide : expected) {
        SCOPED_TRACE(guide.path);
        const std::vector<CPdfWord> words = ReadPdfWords(folder + guide.path);
        ASSERT_FALSE(words.empty());
        EXPECT_NEAR(words[0].pageWidth, guide.width, 2);
        EXPECT_NEAR(words[0].pageHeight, guide.height, 2);
        const std::string all = GuideWords(words);
        EXPECT_NE(all.find(guide.wording), std::string::npos);
        EXPECT_EQ(all.find('~'), std::string::npos) << "every term put in";
        for (const char* phrase : guide.phrases)
            EXPECT_NE(all.find(phrase), std::string::npos) << phrase;
        // Every word stays inside the page's margins.
        for (const CPdfWord& word : words) {
            EXPECT_GE(word.left, 30) << word.text;
            EXPECT_LE(word.right, word.pageWidth - 30) << word.text;
            EXPECT_LE(word.bottom, word.pageHeight - 20) << word.text;
        }
    }
    // The tutorial: its title on the first page, and more than one page of steps; the
    // user guide holds it and more, each chapter starting a page.
    const std::vector<CPdfWord> tutorial = ReadPdfWords(folder + expected[0].path);
    const std::vector<CPdfWord> guide = ReadPdfWords(folder + expected[2].path);
    EXPECT_NE(GuideWords(tutorial, 0).find("First Steps"), std::string::npos);
    EXPECT_GE(PageCount(tutorial), 2);
    EXPECT_GT(PageCount(guide), PageCount(tutorial));
    EXPECT_NE(GuideWords(guide, 0).find("User Guide"), std::string::npos);
    EXPECT_NE(GuideWords(guide).find("Where Things Are"), std::string::npos);
    // The pages are numbered at their foot.
    const std::string lastPage = GuideWords(tutorial, PageCount(tutorial) - 1);
    EXPECT_NE(lastPage.find(std::to_string(PageCount(tutorial))), std::string::npos) << lastPage;

    // As a reader sees the first page: the title, the text and the pedigree picture.
    const QImage page = FirstPagePicture(folder + expected[0].path, "guide_first_steps_page1");
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(InkPixels(page, QRect(0, 0, page.width(), page.height() / 5)), 200) << "the title";
    EXPECT_GT(InkPixels(page, page.rect()), 5000);

    // The importing tutorial opens with its title and a spreadsheet beside the same rows
    // as a CSV file, the dates in each wording's order; its steps take pages more.
    for (const Expected& importingGuide : {expected[4], expected[5]}) {
        SCOPED_TRACE(importingGuide.path);
        const std::vector<CPdfWord> importingWords = ReadPdfWords(folder + importingGuide.path);
        const std::string opening = GuideWords(importingWords, 0);
        EXPECT_NE(opening.find("Importing Data"), std::string::npos) << opening;
        EXPECT_NE(opening.find("Name,Sex,DOB,Sire,Dam,Breeder"), std::string::npos) << "the file's first line";
        const bool american = importingGuide.width > 600; // on Letter paper
        EXPECT_NE(opening.find(american ? "03/12/2019" : "12/03/2019"), std::string::npos) << opening;
        EXPECT_EQ(opening.find(american ? "12/03/2019" : "03/12/2019"), std::string::npos) << opening;
        EXPECT_GE(PageCount(importingWords), 3);
    }
    const QImage importingPage = FirstPagePicture(folder + expected[4].path, "guide_importing_data_page1");
    ASSERT_FALSE(importingPage.isNull());
    EXPECT_GT(InkPixels(importingPage,
                        QRect(0, importingPage.height() / 5, importingPage.width(), importingPage.height() / 4)),
              1000)
        << "the spreadsheet";
}

// The texts of the program's resource scripts as a user reads them: the captions and
// controls of its dialogs and the items of its menus, without mnemonic marks or shortcuts
// and with the terms put in.
std::set<std::string> ResourceTexts()
{
    static const QRegularExpression statement(
        R"re(^\s*(CAPTION|LTEXT|RTEXT|CTEXT|PUSHBUTTON|DEFPUSHBUTTON|AUTORADIOBUTTON|AUTOCHECKBOX|GROUPBOX|MENUITEM|POPUP)\s+"((?:[^"]|"")*)")re",
        QRegularExpression::MultilineOption);
    std::set<std::string> texts;
    const std::filesystem::path source(TestSourceDir());
    for (const char* folder : {"app", "document", "fields_ui", "interchange", "record_ui", "records", "render", "ui"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
            if (entry.path().extension() != ".rc")
                continue;
            QFile file(QString::fromStdString(entry.path().string()));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString script = QString::fromUtf8(file.readAll());
            for (auto match = statement.globalMatch(script); match.hasNext();) {
                QString text = match.next().captured(2).replace("\"\"", "\"");
                text = text.left(text.indexOf("\\t") >= 0 ? text.indexOf("\\t") : text.size());
                text.replace("&&", "\x01").remove('&').replace("\x01", "&");
                texts.insert(ExpandTermsText(text.toStdString().c_str()).GetString());
            }
        }
    return texts;
}

// Every name the importing tutorial sets in bold is the program's own: a window's
// caption, a control or a menu item, in full or up to where its text goes on (a radio
// button's explanation after " - ", a clash choice's ", or"), and a menu path item by
// item. The few names the program makes as it runs are named where it makes them.
TEST_F(Guides, TheImportingTutorialNamesTheProgramsOwnWindowsAndControls)
{
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(ProgramGuidesText().c_str(), error)) << error.GetString();
    const GUIDE_CHAPTER* chapter = text.FindChapter("importing-data");
    ASSERT_NE(chapter, nullptr);
    const std::set<std::string> resources = ResourceTexts();
    ASSERT_GT(resources.size(), 500u) << "the resource scripts were read";

    struct MadeName {
        const char* name;
        const char* file;     // where the program makes it
        const char* fragment; // the text there it is made of
    };
    const MadeName made[] = {
        {"Import File", "interchange/import_text_file_dlg.cpp", "\"Import File\""},
        {"Select", "interchange/import_text_file_dlg.cpp", "\"Select\""},
        {"Import Columns", "interchange/import_text_file_dlg.cpp", "\"Import Columns\""},
        {"Configure Import Layouts for ~Animals~", "interchange/export_text_file_layout_map_mgr.cpp",
         "\"Configure %s for \""},
        {"New Import Layout", "interchange/import_text_file_layout_map_mgr.cpp", "m_strKindName = \"Import Layout\""},
        {"New Layout...", "interchange/import_text_file_layout_dlg.cpp", "m_strButtonWord = \"Layout\""},
        {"Ignore Field", "interchange/import_text_item.cpp", "\"Ignore Field\""},
        {"GEDCOM Tag:", "fields_ui/import_text_item_dlg.cpp", "\"GEDCOM Tag:\""},
        {"Text Import", "interchange/import_text_file_source.h", "\"Text Import\""},
        {"GEDCOM Import", "interchange/import_gedcom_source.h", "\"GEDCOM Import\""},
    };
    std::set<std::string> madeNames;
    for (const MadeName& name : made) {
        std::ifstream file(std::string(TestSourceDir()) + "/" + name.file, std::ios::binary);
        std::ostringstream code;
        code << file.rdbuf();
        EXPECT_NE(code.str().find(name.fragment), std::string::npos) << name.name << " is made in " << name.file;
        madeNames.insert(ExpandTermsText(name.name).GetString());
    }
    auto known = [&](const std::string& name) {
        if (madeNames.count(name) || resources.count(name))
            return true;
        for (const std::string& resource : resources)
            for (const char* goesOn : {" - ", ", ", " ("})
                if (resource.rfind(name + goesOn, 0) == 0)
                    return true;
        return false;
    };

    static const QRegularExpression bold(R"re(\{b\+\}(.*?)\{b-\})re");
    int names = 0;
    for (const GUIDE_BLOCK& block : chapter->blocks) {
        const QString expanded = QString::fromLatin1(ExpandTermsText(block.strText).GetString());
        for (auto match = bold.globalMatch(expanded); match.hasNext();) {
            const QString name = match.next().captured(1).simplified();
            for (const QString& item : name.split(" > ")) {
                ++names;
                EXPECT_TRUE(known(item.toStdString())) << "not a name of the program: " << item.toStdString();
            }
        }
    }
    EXPECT_GT(names, 100);
}

// The preferences reference names each setting as the Preferences window labels it and
// each command as the menus name it: every term it explains is a label, a menu item or
// a path of menu items of the program's resource scripts, so that a setting renamed or
// taken away in the program shows here.
TEST_F(Guides, ThePreferencesReferenceNamesEachSettingAndCommandAsTheProgramDoes)
{
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(ProgramGuidesText().c_str(), error)) << error.GetString();
    const GUIDE_CHAPTER* chapter = text.FindChapter("preferences-reference");
    ASSERT_NE(chapter, nullptr);
    const std::set<std::string> resources = ResourceTexts();
    int terms = 0;
    for (const GUIDE_BLOCK& block : chapter->blocks) {
        if (block.kind != GUIDE_TERM)
            continue;
        ++terms;
        const QString term = QString::fromLatin1(ExpandTermsText(block.strTerm).GetString());
        // "Advanced > Columns... and Default Index Columns...": each item by itself.
        static const QRegularExpression between(R"re((?<=\.\.\.) and )re");
        for (const QString& path : term.split(between))
            for (const QString& item : path.split(" > ")) {
                const std::string name = item.trimmed().toStdString();
                EXPECT_TRUE(resources.count(name)) << "not a label or menu item of the program: " << name;
            }
    }
    EXPECT_GT(terms, 45);
}

// Every chapter and named section of each written guide is a named destination at its
// title: on the page the title is on, the title's first word just below the place.
TEST_F(Guides, TheGuidesNameTheirChaptersAndSectionsForTheHelp)
{
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(ProgramGuidesText().c_str(), error)) << error.GetString();
    const std::string folder = ArtefactPath("guides-places");
    CGuideWindowPictures windows;
    AddPlainWindows(text, windows);
    CString failed;
    ASSERT_TRUE(WriteProgramGuides(text, windows, folder.c_str(), failed)) << failed.GetString();

    int count = 0;
    const GUIDE_DOCUMENT* guides = GetProgramGuides(count);
    int named = 0;
    for (const BOOL american : {FALSE, TRUE}) {
        SetWordingTerms(american);
        for (int i = 0; i < count; ++i) {
            CString relative;
            relative.Format(guides[i].pszPath, american ? "AmericanEnglish" : "BritishEnglish");
            const std::string path = folder + "/" + relative.GetString();
            SCOPED_TRACE(path);
            const std::map<std::string, CPdfDestination> destinations = ReadPdfDestinations(path);
            const std::vector<CPdfWord> words = ReadPdfWords(path);
            ASSERT_FALSE(words.empty());
            auto expectAt = [&](const CString& key, const CString& title) {
                SCOPED_TRACE(key.GetString());
                const auto found = destinations.find(key.GetString());
                ASSERT_NE(found, destinations.end());
                ++named;
                if (title.IsEmpty()) {
                    // The guide's first chapter: the top of its first page, its title and all.
                    EXPECT_EQ(found->second.page, 1);
                    EXPECT_GE(found->second.top, words[0].pageHeight - 1);
                    return;
                }
                const std::string first = ExpandTermsText(title).SpanExcluding(" ").GetString();
                bool there = false;
                for (const CPdfWord& word : words) {
                    const double fromTop = word.pageHeight - found->second.top;
                    there |= word.page + 1 == found->second.page && word.text == first && word.top >= fromTop - 1 &&
                             word.top <= fromTop + 30;
                }
                EXPECT_TRUE(there) << first << " on page " << found->second.page << " at " << found->second.top;
            };
            std::istringstream keys(guides[i].pszChapters);
            for (std::string key; keys >> key;) {
                const GUIDE_CHAPTER* chapter = text.FindChapter(key.c_str());
                ASSERT_NE(chapter, nullptr);
                const bool first = std::string(guides[i].pszChapters).rfind(key, 0) == 0;
                expectAt(chapter->strKey, first ? CString() : chapter->strTitle);
                for (const GUIDE_BLOCK& block : chapter->blocks)
                    if (block.kind == GUIDE_HEADING && !block.strKey.IsEmpty())
                        expectAt(block.strKey, block.strText);
            }
        }
    }
    EXPECT_GE(named, 20);
    SetWordingTerms(FALSE);
}

TEST_F(Guides, TheWriterRefusesWhatItCannotSetAndCutsWhatDoesNotFitAPage)
{
    std::string longText = "@ long Long\n";
    for (int i = 0; i < 900; ++i)
        longText += "a long paragraph of words that never ends ";
    longText += "\n@ bad Bad\n%figure unicorn\n";
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(longText.c_str(), error)) << error.GetString();
    CGuideWriter writer(text);
    const std::string path = ArtefactPath("guide_long.pdf");
    ASSERT_TRUE(writer.WritePdf(path.c_str(), "Long", "long", DMPAPER_A4, error)) << error.GetString();
    EXPECT_EQ(writer.m_nCutBlocks, 1) << "a paragraph longer than a page is cut, not lost in a loop";
    EXPECT_EQ(writer.m_nPages, 2) << "the title's page, then the paragraph from the top of the next";

    EXPECT_FALSE(
        writer.WritePdf(ArtefactPath("guide_missing.pdf").c_str(), "Missing", "long nowhere", DMPAPER_A4, error));
    EXPECT_STREQ(error, "the guides' text has no chapter \"nowhere\"");
    EXPECT_FALSE(writer.WritePdf(ArtefactPath("guide_bad.pdf").c_str(), "Bad", "bad", DMPAPER_A4, error));
    EXPECT_STREQ(error, "there is no figure \"unicorn\"");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ArtefactPath("guide_bad.pdf")))) << "nothing half written";
    EXPECT_FALSE(writer.WritePdf(ArtefactPath("guide_none.pdf").c_str(), "None", "", DMPAPER_A4, error));
}

// A window's picture stands below the step that opens it, framed, with the window's
// caption in its title bar: at the size a screen shows it, or as wide as the step's
// text at most, or as high as a page; a step stays on the page of its window when
// both fit there. A window without a picture in the guide's wording is refused by
// name.
TEST_F(Guides, AWindowStandsBelowItsStepInAFrameWithItsCaption)
{
    std::string source = "@ windows Windows\n"
                         "1. Open the window.\n"
                         "%window small\n"
                         "2. Then the wide one.\n"
                         "%window wide\n"
                         "A paragraph of its own.\n"
                         "%window tall\n";
    for (int i = 0; i < 30; ++i)
        source += "\nA paragraph that fills the page, so that the next step has no room for its window.\n";
    source += "\n## Kept Together\n3. The step kept with its window.\n%window small\n";
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(source.c_str(), error)) << error.GetString();
    CGuideWindowPictures windows;
    const QRgb inside = qRgb(200, 230, 200);
    ASSERT_TRUE(
        windows.Add("small", FALSE, "Small Window", {}, WindowPicture("small", 480, 300, inside).c_str(), error))
        << error.GetString();
    ASSERT_TRUE(windows.Add("wide", FALSE, "Wide Window", {}, WindowPicture("wide", 1600, 200).c_str(), error));
    ASSERT_TRUE(windows.Add("tall", FALSE, "Tall Window", {}, WindowPicture("tall", 300, 3000).c_str(), error));
    EXPECT_STREQ(windows.GetCaption("small", FALSE), "Small Window");
    EXPECT_FALSE(windows.Has("small", TRUE)) << "the American wording has pictures of its own";

    CGuideWriter writer(text, &windows);
    const std::string path = ArtefactPath("guide_windows.pdf");
    ASSERT_TRUE(writer.WritePdf(path.c_str(), "Windows", "windows", DMPAPER_A4, error)) << error.GetString();
    EXPECT_EQ(writer.m_nCutBlocks, 0);
    ASSERT_EQ(writer.m_windowPlaces.size(), 4u);
    const std::vector<CPdfWord> words = ReadPdfWords(path);
    ASSERT_FALSE(words.empty());

    // Where each stands, in the printer's pixels: A4 at 600 dpi is 4961 wide, the text
    // 22 mm in from each side; a step's text 7 mm further in.
    const int dpi = 600;
    const int margin = static_cast<int>(std::lround(22 * dpi / 25.4));
    const int textWidth = 4961 - 2 * margin;
    const int stepIndent = static_cast<int>(std::lround(7 * dpi / 25.4));
    const CGuideWriter::WINDOW_PLACE& small = writer.m_windowPlaces[0];
    EXPECT_STREQ(small.strName, "small");
    EXPECT_EQ(small.nPage, 0);
    EXPECT_NEAR(small.rect.left, margin + stepIndent, 2) << "below its step's text";
    EXPECT_NEAR(small.rect.Width(), (480 + 2) * dpi / 96, 8) << "as a screen of 96 pixels an inch shows it";
    const CGuideWriter::WINDOW_PLACE& wide = writer.m_windowPlaces[1];
    EXPECT_NEAR(wide.rect.right, margin + textWidth, 8) << "as wide as the step's text";
    EXPECT_GT(wide.rect.top, small.rect.bottom);
    const CGuideWriter::WINDOW_PLACE& tall = writer.m_windowPlaces[2];
    EXPECT_NEAR(tall.rect.left, margin, 2) << "below a paragraph: at the margin";
    const int textHeight = 7016 - static_cast<int>(std::lround(44 * dpi / 25.4));
    EXPECT_LE(tall.rect.Height(), textHeight) << "no higher than a page's text";
    EXPECT_EQ(tall.nPage, 1) << "a new page, the window whole";
    const CGuideWriter::WINDOW_PLACE& kept = writer.m_windowPlaces[3];
    EXPECT_GT(kept.nPage, tall.nPage);
    bool stepWithWindow = false, headingWithStep = false;
    for (const CPdfWord& word : words) {
        stepWithWindow |= word.text == "kept" && word.page == kept.nPage;
        headingWithStep |= word.text == "Together" && word.page == kept.nPage;
    }
    EXPECT_TRUE(stepWithWindow) << "the step went to its window's page";
    EXPECT_TRUE(headingWithStep) << "and its section's title with it";

    // In the file: one image for each window, at the picture's own pixels, and each
    // caption in the title bar at the top of its frame.
    const std::vector<CPdfImage> images = ReadPdfImages(path);
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[0].page, 1);
    EXPECT_EQ(images[0].width, 480);
    EXPECT_EQ(images[0].height, 300);
    EXPECT_EQ(images[1].width, 1600);
    const double points = 72.0 / dpi;
    int captions = 0;
    for (const CGuideWriter::WINDOW_PLACE& place : writer.m_windowPlaces) {
        const std::string first = windows.GetCaption(place.strName, FALSE).SpanExcluding(" ").GetString();
        for (const CPdfWord& word : words)
            if (word.page == place.nPage && word.text == first && word.top >= place.rect.top * points - 1 &&
                word.bottom <= place.rect.top * points + 20 && word.left >= place.rect.left * points)
                ++captions;
    }
    EXPECT_EQ(captions, 4);

    // As a reader sees it: the title bar in the guides' ink, the window's inside below it.
    QProcess tool;
    const std::string stem = PicturePath("guide_windows_page1");
    tool.start("pdftoppm", {"-png", "-r", "72", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(path),
                            QString::fromStdString(stem)});
    tool.waitForFinished(60000);
    const QImage page = QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    const QPoint bar(static_cast<int>((small.rect.left + 20) * points),
                     static_cast<int>((small.rect.top + 20) * points));
    EXPECT_LT(ColourDistance(page.pixel(bar), qRgb(31, 78, 121)), 24);
    const QPoint middle(static_cast<int>(small.rect.CenterPoint().x * points),
                        static_cast<int>(small.rect.CenterPoint().y * points));
    EXPECT_LT(ColourDistance(page.pixel(middle), inside), 8);

    // A window that has no picture in the guide's wording, or no pictures at all.
    writer.m_bAmerican = TRUE;
    EXPECT_FALSE(
        writer.WritePdf(ArtefactPath("guide_windows_us.pdf").c_str(), "Windows", "windows", DMPAPER_LETTER, error));
    EXPECT_STREQ(error, "there is no picture of the window \"small\"");
    CGuideWriter without(text);
    EXPECT_FALSE(
        without.WritePdf(ArtefactPath("guide_windows_none.pdf").c_str(), "Windows", "windows", DMPAPER_A4, error));
    EXPECT_STREQ(error, "there is no picture of the window \"small\"");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ArtefactPath("guide_windows_none.pdf"))));

    // A picture that cannot be read is refused as it is handed over.
    const std::string notPicture = ArtefactPath("window-not-a-picture.png");
    std::ofstream(notPicture) << "not a picture";
    EXPECT_FALSE(windows.Add("broken", FALSE, "Broken", {}, notPicture.c_str(), error));
    EXPECT_EQ(std::string(error.GetString()), "the picture of the window \"broken\" cannot be read from " + notPicture);
    EXPECT_FALSE(windows.Has("broken", FALSE));
}

// A window whose texts name the build's folders is refused by name: a guide shows a
// user's folders, never those of the computer that built it.
TEST_F(Guides, AWindowThatShowsTheBuildsFolderIsRefused)
{
    CGuideWindowPictures windows;
    windows.SetPrivateFolders({"/work/wt/guides/build/dbg/", "/"});
    const std::string picture = WindowPicture("restore", 300, 200);
    struct Case {
        const char* name;
        const char* caption;
        std::vector<CString> texts;
        bool kept;
    };
    const Case cases[] = {
        {"a user's folder", "Restore Database", {"Restore to folder:", "/home/ann/Documents"}, true},
        {"the build's folder in a control",
         "Restore Database",
         {"Restore to folder:", "/work/wt/guides/build/dbg/generated/guides-run/Documents"},
         false},
        {"the build's folder itself", "Test Backup", {"/work/wt/guides/build/dbg"}, false},
        {"the build's folder in the caption", "Import /work/wt/guides/build/dbg/herd.csv", {}, false},
        {"a folder whose name only starts alike",
         "Restore Database",
         {"/work/wt/guides/build/dbg-old/Documents"},
         true},
        {"no folder at all", "Restore Database", {"", "OK"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString error;
        EXPECT_EQ(windows.Add("restore", FALSE, c.caption, c.texts, picture.c_str(), error) != FALSE, c.kept);
        if (!c.kept) {
            EXPECT_NE(std::string(error.GetString())
                          .find("the window \"restore\" shows the folder /work/wt/guides/build/dbg, which is the "
                                "build's, not a user's"),
                      std::string::npos)
                << error.GetString();
        }
    }
}

// The spreadsheet the importing guide shows is the file its pictures import: the same
// lines, the dates in each wording's order.
TEST_F(Guides, TheSpreadsheetsLinesAreTheCsvFileTheGuideShows)
{
    for (const BOOL american : {FALSE, TRUE}) {
        SCOPED_TRACE(american ? "American" : "British");
        SetWordingTerms(american);
        CStringArray lines;
        GetGuideSpreadsheetLines(american, lines);
        ASSERT_EQ(lines.GetSize(), 4);
        EXPECT_STREQ(lines[0], "Name,Sex,DOB,Sire,Dam,Breeder");
        EXPECT_STREQ(lines[1], american ? "Bramble Star,F,03/12/2019,Oakhill Duke,Meadow Rose,Jane Smith"
                                        : "Bramble Star,F,12/03/2019,Oakhill Duke,Meadow Rose,Jane Smith");
        EXPECT_STREQ(lines[2], american ? "Oakhill Duke,M,05/02/2015,,," : "Oakhill Duke,M,02/05/2015,,,");
    }
}

// The words a text set in the guide reads as.
std::string PlainWords(const CString& markup)
{
    static const QRegularExpression codes(R"re(\{[a-zA-Z][^}]*\})re");
    return QString::fromLatin1(ExpandTermsText(markup).GetString()).remove(codes).simplified().toStdString();
}

// The tables the guides take from the program: every field of each record type with
// its code, every name the program works out and every link; each code one the program
// answers to.
TEST_F(Guides, TheFieldTablesHoldEveryFieldOfTheRecordTypesWithItsCode)
{
    for (const BOOL animals : {TRUE, FALSE}) {
        SCOPED_TRACE(animals ? "animals" : "contacts");
        const CEntConfig& config = GetEntConfig(animals);
        std::vector<GUIDE_BLOCK> fields, names, links;
        ASSERT_TRUE(GetGuideTable(animals ? "animal-fields" : "contact-fields", fields));
        ASSERT_TRUE(GetGuideTable(animals ? "animal-names" : "contact-names", names));
        ASSERT_TRUE(GetGuideTable(animals ? "animal-links" : "contact-links", links));
        std::string all;
        for (const std::vector<GUIDE_BLOCK>* table : {&fields, &names, &links})
            for (const GUIDE_BLOCK& block : *table) {
                EXPECT_EQ(block.kind, GUIDE_TERM);
                EXPECT_FALSE(block.strTerm.IsEmpty());
                all += PlainWords(block.strTerm) + ": " + PlainWords(block.strText) + "\n";
            }
        // Each stored field that is shown, by its label and its code.
        int stored = 0;
        for (INT_PTR i = 0; i < config.m_allFields.GetSize(); ++i) {
            const EField field = config.m_allFields[i];
            if (config.m_hiddenFields.Contains(field))
                continue;
            const std::string code = "<" + std::string(config.GetSpecLine(field, 3).GetString()) + ">";
            EXPECT_NE(all.find(code), std::string::npos) << code << "\n" << all;
            // A user field among those of its kind ("User Date 1 to User Date 5").
            if (!config.m_userFields.Contains(field)) {
                EXPECT_NE(all.find(config.GetSpecLine(field, 0).GetString()), std::string::npos) << code;
            }
            ++stored;
        }
        EXPECT_GT(stored, 20);
        // Each name the record type's codes take besides its fields.
        for (POSITION position = config.m_fieldLabels.GetStartPosition(); position != nullptr;) {
            CString key, label;
            config.m_fieldLabels.GetNextAssoc(position, key, label);
            BOOL linked = FALSE;
            for (INT_PTR p = 0; p < config.m_linkPrefixes.GetSize(); ++p)
                linked |= key.GetLength() > config.m_linkPrefixes[p].GetLength() &&
                          key.Left(config.m_linkPrefixes[p].GetLength()) == config.m_linkPrefixes[p];
            if (!linked) {
                EXPECT_NE(all.find("<" + std::string(key.GetString()) + ">"), std::string::npos) << key.GetString();
            }
        }
        // Each link with the codes that reach through it.
        EXPECT_EQ(links.size(), static_cast<size_t>(config.m_linkPrefixes.GetSize()));
        for (INT_PTR p = 0; p < config.m_linkPrefixes.GetSize(); ++p)
            EXPECT_NE(all.find("<" + std::string(config.m_linkPrefixes[p].GetString()) + ">"), std::string::npos);
        // Every code listed is one the program answers to.
        static const QRegularExpression code(R"re(<([A-Za-z0-9]+)>)re");
        int codes = 0;
        for (auto match = code.globalMatch(QString::fromLatin1(all.c_str())); match.hasNext();) {
            const CString name = match.next().captured(1).toLatin1().constData();
            CString label;
            BOOL known = config.m_fieldLabels.Lookup(name, label);
            for (INT_PTR p = 0; !known && p < config.m_linkPrefixes.GetSize(); ++p)
                known = name.Left(config.m_linkPrefixes[p].GetLength()) == config.m_linkPrefixes[p];
            for (const CFieldArray* fields : {&config.m_allFields, &config.m_computedFields, &config.m_backrefFields})
                for (INT_PTR i = 0; !known && i < fields->GetSize(); ++i)
                    known = config.GetSpecLine((*fields)[i], 3) == name;
            EXPECT_TRUE(known) << name.GetString();
            ++codes;
        }
        EXPECT_GT(codes, stored);
    }
    // The text styles every database starts with, each with its font; those of each
    // generation of the pedigree charts are told of together.
    std::vector<GUIDE_BLOCK> styles;
    ASSERT_TRUE(GetGuideTable("text-styles", styles));
    CStringArray standard;
    GetStandardTextStyleNames(standard);
    int generations = 0;
    for (int i = 0; i < standard.GetSize(); ++i) {
        const bool listed = std::any_of(styles.begin(), styles.end(),
                                        [&](const GUIDE_BLOCK& block) { return block.strTerm == standard[i]; });
        EXPECT_NE(listed, IsGenerationTextStyle(standard[i]) != FALSE) << standard[i].GetString();
        generations += IsGenerationTextStyle(standard[i]) ? 1 : 0;
    }
    EXPECT_GT(generations, 100);
    EXPECT_GT(styles.size(), 10u);
    for (const GUIDE_BLOCK& block : styles) {
        if (block.strTerm == "Pedigree - Name") {
            EXPECT_STREQ(block.strText, "Times New Roman, 14 points, bold, small capitals.");
        }
    }

    std::vector<GUIDE_BLOCK> none;
    EXPECT_FALSE(GetGuideTable("unicorns", none));
    EXPECT_TRUE(none.empty());

    // A guide that places a table there is not is refused by its name.
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse("@ t Tables\n%table unicorns\n", error)) << error.GetString();
    CGuideWriter writer(text);
    EXPECT_FALSE(writer.WritePdf(ArtefactPath("guide_no_table.pdf").c_str(), "Tables", "t", DMPAPER_A4, error));
    EXPECT_STREQ(error, "there is no table \"unicorns\"");
}

// The index lists, in alphabetical order, the chapters, sections, terms and windows of
// the pages before it, each with the pages it is on as their feet number them; a
// question is no entry.
TEST_F(Guides, TheIndexListsWhatThePagesBeforeItHoldWithTheirPages)
{
    std::string source = "@ one Bravo Chapter\n## Delta section\nText.\n= Alpha term\nWhat it means.\n"
                         "? A question?\nAn answer.\n%window small\n";
    for (int i = 0; i < 40; ++i)
        source += "\nA paragraph that fills the page, so that the next section has to go on another one.\n";
    source += "## #charlie Charlie section\nMore text.\n= alpha term\nThe same words in small letters.\n"
              "@ two Echo Chapter\n= Delta section\nNamed twice.\n@ contents Contents\nWhat is where.\n%contents\n"
              "@ index Index\n%index\n";
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(source.c_str(), error)) << error.GetString();
    CGuideWindowPictures windows;
    ASSERT_TRUE(windows.Add("small", FALSE, "Small", {}, WindowPicture("index-small", 200, 100).c_str(), error));
    CGuideWriter writer(text, &windows);
    const std::string path = ArtefactPath("guide_index.pdf");
    ASSERT_TRUE(writer.WritePdf(path.c_str(), "Indexed", "one two contents index", DMPAPER_A4, error))
        << error.GetString();

    // The pages as their feet number them.
    auto page = [&](const char* key) {
        for (const CGuideWriter::PLACE& place : writer.m_places)
            if (place.strKey == key)
                return std::to_string(place.nPage + 1);
        return std::string("none");
    };
    const std::vector<CPdfWord> words = ReadPdfWords(path);
    ASSERT_EQ(page("one"), "1");
    ASSERT_GT(std::stoi(page("charlie")), 1) << "the section is on a page of its own";
    std::vector<std::string> lines;
    for (const CGuideWriter::INDEX_ENTRY& entry : writer.m_index) {
        std::string line = entry.strText.GetString();
        for (const int onPage : entry.pages)
            line += " " + std::to_string(onPage);
        lines.push_back(line);
    }
    const std::vector<std::string> expected = {"Alpha term 1",
                                               "alpha term " + page("charlie"),
                                               "Bravo Chapter 1",
                                               "Charlie section " + page("charlie"),
                                               "Contents " + page("contents"),
                                               "Delta section 1 " + page("two"),
                                               "Echo Chapter " + page("two"),
                                               "Index " + page("index"),
                                               "Small window 1"};
    EXPECT_EQ(lines, expected);

    // The contents: the chapters and their sections before them, in their order.
    std::vector<std::string> contents;
    for (const CGuideWriter::INDEX_ENTRY& entry : writer.m_contents)
        contents.push_back(std::string(entry.strText.GetString()) + " " + std::to_string(entry.pages.at(0)));
    EXPECT_EQ(contents,
              (std::vector<std::string>{"Bravo Chapter 1", "  Delta section 1", "  Charlie section " + page("charlie"),
                                        "Echo Chapter " + page("two")}));
    const std::string contentsPage = GuideWords(words, std::stoi(page("contents")) - 1);
    EXPECT_NE(contentsPage.find("Charlie section " + page("charlie")), std::string::npos) << contentsPage;

    // As the reader sees the index: its lines with their pages, under their letters.
    const std::string indexPage = GuideWords(words, PageCount(words) - 1);
    for (const std::string& line : {std::string("A Alpha term 1"), "Charlie section " + page("charlie"),
                                    "Delta section 1, " + page("two"), "E Echo Chapter " + page("two")})
        EXPECT_NE(indexPage.find(line), std::string::npos) << line << " in: " << indexPage;
    EXPECT_EQ(indexPage.find("question"), std::string::npos);
}

// The page (from 1) the writer set a chapter or named section on; 0 when it set none.
int PageOf(const CGuideWriter& writer, const CString& key)
{
    for (const CGuideWriter::PLACE& place : writer.m_places)
        if (place.strKey == key)
            return place.nPage + 1;
    return 0;
}

// The lines of one column of a page as the reader sees them: the words of the column on
// each line, left to right, above the page's foot.
std::vector<std::vector<CPdfWord>> ColumnLines(const std::vector<CPdfWord>& words, int page, bool left)
{
    std::map<int, std::vector<CPdfWord>> lines;
    for (const CPdfWord& word : words)
        if (word.page == page && (word.left < word.pageWidth / 2) == left && word.top < word.pageHeight - 70)
            lines[static_cast<int>(std::lround(word.top))].push_back(word);
    std::vector<std::vector<CPdfWord>> shown;
    for (auto& [top, line] : lines) {
        std::sort(line.begin(), line.end(), [](const CPdfWord& a, const CPdfWord& b) { return a.left < b.left; });
        shown.push_back(line);
    }
    return shown;
}

bool IsPageNumbers(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789,") == std::string::npos;
}

// A term of the program's tables is listed with what it stands for ("Default (text
// style)"), apart from a term of the same words that the text explains; and each line of
// the index keeps its pages beside the last words of its entry: a long entry goes on over
// further lines before them, and no line holds pages alone.
TEST_F(Guides, TheIndexNamesWhatATableTermStandsForAndKeepsEachPageOnItsEntrysLine)
{
    // Long entries of every length from two lines of a column to three, so that one of
    // them ends where its pages would not fit beside it.
    const std::string longTerm = "A term whose words go on and on over more than one line of a column of the index "
                                 "and further still";
    std::vector<std::string> terms{longTerm};
    std::string growing = "Zeta entry whose words go on over a line of the column";
    for (int word = 0; word < 16; ++word) {
        growing += word % 2 == 0 ? " and" : " on";
        terms.push_back(growing);
    }
    std::string source = "@ one One\n= Default\nA word of the text.\n%table text-styles\n";
    for (int page = 0; page < 5; ++page) {
        for (const std::string& term : terms)
            source += "= " + term + "\nOn this page.\n";
        for (int i = 0; i < 45; ++i)
            source += "\nA paragraph that fills the page, so that the terms stand on the next page too.\n";
    }
    source += "@ index Index\n%index\n";
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(source.c_str(), error)) << error.GetString();
    CGuideWriter writer(text);
    const std::string path = ArtefactPath("guide_index_lines.pdf");
    ASSERT_TRUE(writer.WritePdf(path.c_str(), "Indexed", "one index", DMPAPER_A4, error)) << error.GetString();
    std::map<std::string, std::vector<int>> entries;
    for (const CGuideWriter::INDEX_ENTRY& entry : writer.m_index)
        entries[entry.strText.GetString()] = entry.pages;
    EXPECT_EQ(entries["Default"], std::vector<int>{1});
    EXPECT_EQ(entries["Default (text style)"], std::vector<int>{1});
    EXPECT_EQ(entries.count("Print Header (text style)"), 1u);
    EXPECT_EQ(entries.count("Print Header"), 0u) << "a table's term is named with what it stands for";
    ASSERT_EQ(entries[longTerm].size(), 5u) << "on five pages";

    const std::vector<CPdfWord> words = ReadPdfWords(path);
    const int indexPage = PageOf(writer, "index") - 1;
    ASSERT_GE(indexPage, 0);
    bool longEntrySeen = false;
    for (int page = indexPage; page < writer.m_nPages; ++page)
        for (const bool left : {true, false})
            for (const std::vector<CPdfWord>& line : ColumnLines(words, page, left)) {
                std::string shown;
                bool numbersOnly = true;
                for (const CPdfWord& word : line) {
                    shown += word.text + " ";
                    numbersOnly = numbersOnly && IsPageNumbers(word.text);
                }
                EXPECT_FALSE(numbersOnly) << "pages on a line of their own: " << shown;
                if (shown.find("still") != std::string::npos) {
                    longEntrySeen = true;
                    EXPECT_NE(shown.find("still 1, "), std::string::npos) << shown;
                    EXPECT_TRUE(IsPageNumbers(line.back().text)) << "the pages end the line: " << shown;
                }
            }
    EXPECT_TRUE(longEntrySeen);
}

// A section's title never stands at a page's foot apart from its steps: it goes to the
// next page with the text that leads into its first step, wherever the page before
// would end.
TEST_F(Guides, ASectionsTitleStaysOnThePageOfItsFirstStep)
{
    CGuideWindowPictures windows;
    CString error;
    ASSERT_TRUE(windows.Add("small", FALSE, "Small", {}, WindowPicture("kept-small", 480, 200).c_str(), error));
    int separated = 0, broken = 0;
    for (int paragraphs = 20; paragraphs < 46; ++paragraphs) {
        SCOPED_TRACE(paragraphs);
        std::string source = "@ one One\n";
        for (int i = 0; i < paragraphs; ++i)
            source += "\nA paragraph that fills the page, so that the section comes near its foot.\n";
        source += "## #kept Kept Together\nA paragraph that leads into the steps of the section, long enough to "
                  "go over a line of the page.\n\nAnother paragraph before them.\n"
                  "1. The first step.\n%window small\n2. The second step.\n";
        CGuideText text;
        ASSERT_TRUE(text.Parse(source.c_str(), error)) << error.GetString();
        CGuideWriter writer(text, &windows);
        const std::string path = ArtefactPath("guide_kept.pdf");
        ASSERT_TRUE(writer.WritePdf(path.c_str(), "Kept", "one", DMPAPER_A4, error)) << error.GetString();
        ASSERT_EQ(writer.m_windowPlaces.size(), 1u);
        const int heading = PageOf(writer, "kept");
        const int step = writer.m_windowPlaces[0].nPage + 1; // the first step stays with its window
        separated += heading != step ? 1 : 0;
        broken += heading < step - 1 || heading > step ? 1 : 0;
        EXPECT_EQ(heading, step) << "the title on page " << heading << ", its first step on page " << step;
    }
    EXPECT_EQ(separated, 0);
    EXPECT_EQ(broken, 0);
}

// Procedures By Subject lists the guide's procedures under their subjects, each with the
// page its place starts on, also a place further on in the guide; every section of steps
// before it is under a subject. A subject that names no place of the guide is refused.
TEST_F(Guides, TheProceduresAreListedBySubjectWithTheirPages)
{
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(ProgramGuidesText().c_str(), error)) << error.GetString();
    CGuideWindowPictures windows;
    AddPlainWindows(text, windows);
    int count = 0;
    const GUIDE_DOCUMENT* guides = GetProgramGuides(count);
    const GUIDE_DOCUMENT& userGuide = guides[1];
    ASSERT_STREQ(userGuide.pszTitle, "User Guide");
    CGuideWriter writer(text, &windows);
    const std::string path = ArtefactPath("guide_procedures.pdf");
    ASSERT_TRUE(writer.WritePdf(path.c_str(), userGuide.pszTitle, userGuide.pszChapters, DMPAPER_A4, error))
        << error.GetString();
    EXPECT_TRUE(writer.m_contents.empty()) << "the chapters' contents are not repeated";
    // Each place by its title as the guide shows it.
    std::map<std::string, std::string> keyOfTitle;
    std::set<std::string> withSteps;
    const int procedures = PageOf(writer, "procedures");
    for (const GUIDE_CHAPTER& chapter : text.m_chapters) {
        keyOfTitle[ExpandTermsText(chapter.strTitle).GetString()] = chapter.strKey.GetString();
        std::string section;
        for (const GUIDE_BLOCK& block : chapter.blocks) {
            if (block.kind == GUIDE_HEADING) {
                section = block.strKey.GetString();
                if (!section.empty())
                    keyOfTitle[ExpandTermsText(block.strText).GetString()] = section;
            } else if (block.kind == GUIDE_STEP && !section.empty() && PageOf(writer, section.c_str()) > 0 &&
                       PageOf(writer, section.c_str()) < procedures) {
                withSteps.insert(section);
            }
        }
    }
    ASSERT_GT(withSteps.size(), 10u);
    int subjects = 0;
    std::set<std::string> listed;
    bool further = false;
    for (const CGuideWriter::INDEX_ENTRY& line : writer.m_subjects) {
        if (line.strText.Left(2) != "  ") {
            ++subjects;
            EXPECT_TRUE(line.pages.empty()) << line.strText.GetString();
            continue;
        }
        const std::string title = line.strText.Mid(2).GetString();
        SCOPED_TRACE(title);
        ASSERT_EQ(keyOfTitle.count(title), 1u);
        const std::string key = keyOfTitle[title];
        listed.insert(key);
        ASSERT_EQ(line.pages.size(), 1u);
        EXPECT_EQ(line.pages[0], PageOf(writer, key.c_str()));
        further = further || line.pages[0] > procedures;
    }
    EXPECT_GE(subjects, 5);
    EXPECT_TRUE(further) << "a place after the procedures is listed with its page";
    for (const std::string& section : withSteps)
        EXPECT_EQ(listed.count(section), 1u) << section << " is under no subject";
    // As the reader sees it: a subject's title, then its places with their pages.
    const std::vector<CPdfWord> words = ReadPdfWords(path);
    const std::string page = GuideWords(words, procedures - 1);
    EXPECT_NE(page.find("Keep backups " + std::to_string(PageOf(writer, "backup"))), std::string::npos) << page;

    CGuideText wrong;
    ASSERT_TRUE(wrong.Parse("@ one One\n## #here Here\nText.\n@ two Two\n%subject Lost: here nowhere\n", error));
    CGuideWriter refusing(wrong);
    EXPECT_FALSE(refusing.WritePdf(ArtefactPath("guide_lost.pdf").c_str(), "Lost", "one two", DMPAPER_A4, error));
    EXPECT_STREQ(error, "the subject \"Lost\" names \"nowhere\", which is no place of the guide");
    EXPECT_FALSE(refusing.WritePdf(ArtefactPath("guide_lost.pdf").c_str(), "Lost", "two", DMPAPER_A4, error))
        << "a place of the text, but not of this guide";
}

} // namespace
