// The guides built beside the program hold the pictures of the windows their steps
// open, as the program drew them while the guides were built (stirpex_guides): each
// guide in each wording has one picture for each window its text places, in order,
// whole and under a title bar with the window's caption, and its steps name only
// windows it shows and buttons those windows show.
#include "foundation/program_globals.h"
#include "foundation/term_definitions.h"
#include "foundation/term_expansion.h"
#include "render/guide_text.h"
#include "render/guide_writer.h"
#include "tests/app/found_help_files.h"
#include "tests/app/started_program.h"
#include "tests/support/pdf_images.h"
#include "tests/support/pdf_words.h"
#include "tests/support/source_folders.h"
#include "tests/support/window_pictures.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* WordingFolder(BOOL american) { return american ? "AmericanEnglish" : "BritishEnglish"; }

// A window as the guides' builder listed it (generated/guide-windows/windows.txt).
struct ListedWindow {
    std::string caption;
    std::string picture; // the PNG file's path
    std::vector<std::string> controls;
    std::string focus;
    std::vector<std::string> checked;
    std::vector<std::string> disabled;
    std::vector<std::string> texts; // every text it shows
};

std::string PicturesFolder() { return TestProgramFolder() + "/generated/guide-windows"; }

// The windows listed, by "<wording folder> <name>".
std::map<std::string, ListedWindow> ReadListedWindows()
{
    std::map<std::string, ListedWindow> windows;
    std::ifstream listing(PicturesFolder() + "/windows.txt");
    ListedWindow* current = nullptr;
    for (std::string line; std::getline(listing, line);) {
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            current = &windows[line.substr(1, line.size() - 2)];
            continue;
        }
        const size_t equals = line.find('=');
        if (current == nullptr || equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "caption")
            current->caption = value;
        else if (key == "picture")
            current->picture = PicturesFolder() + "/" + value;
        else if (key == "control")
            current->controls.push_back(value);
        else if (key == "focus")
            current->focus = value;
        else if (key == "checked")
            current->checked.push_back(value);
        else if (key == "disabled")
            current->disabled.push_back(value);
        else if (key == "text")
            current->texts.push_back(value);
    }
    return windows;
}

CGuideText ProgramGuidesText()
{
    std::ifstream file(std::string(TestSourceDir()) + "/render/guides/guides.txt", std::ios::binary);
    std::ostringstream source;
    source << file.rdbuf();
    CGuideText text;
    CString error;
    EXPECT_TRUE(text.Parse(source.str().c_str(), error)) << error.GetString();
    return text;
}

// The windows a guide places, in order.
std::vector<std::string> WindowsOfGuide(const CGuideText& text, const GUIDE_DOCUMENT& guide)
{
    std::vector<std::string> names;
    std::istringstream keys(guide.pszChapters);
    for (std::string key; keys >> key;)
        if (const GUIDE_CHAPTER* chapter = text.FindChapter(key.c_str()))
            for (const GUIDE_BLOCK& block : chapter->blocks)
                if (block.kind == GUIDE_WINDOW)
                    names.emplace_back(block.strText.GetString());
    return names;
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Whether the words stand one after another, on one line, on that page (from 0).
bool LineOnPage(const std::vector<CPdfWord>& words, int page, const std::vector<std::string>& line)
{
    for (size_t first = 0; first + line.size() <= words.size(); ++first) {
        bool found = !line.empty();
        for (size_t i = 0; found && i < line.size(); ++i) {
            const CPdfWord& word = words[first + i];
            found = word.page == page && word.text == line[i] && std::abs(word.top - words[first].top) < 1;
        }
        if (found)
            return true;
    }
    return false;
}

class GuideWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartedProgram();
        m_savedWording = g_bAmericanEnglish;
    }
    void TearDown() override { SetWordingTerms(m_savedWording); }
    BOOL m_savedWording = FALSE;
};

// Each guide in each wording holds one picture for each window its text places, in the
// order of the text, each the whole picture the program drew of that window (pixel for
// pixel, not made lossy) with the window's caption in a title bar on its page.
TEST_F(GuideWindows, EachBuiltGuideHoldsThePicturesOfItsWindowsWholeUnderTheirCaptions)
{
    const CGuideText text = ProgramGuidesText();
    const std::map<std::string, ListedWindow> listed = ReadListedWindows();
    ASSERT_FALSE(listed.empty()) << "the builder's list of the windows it drew, in " << PicturesFolder();
    int count = 0;
    const GUIDE_DOCUMENT* guides = GetProgramGuides(count);
    int pictures = 0;
    for (const BOOL american : {FALSE, TRUE}) {
        for (int g = 0; g < count; ++g) {
            CString relative;
            relative.Format(guides[g].pszPath, WordingFolder(american));
            const std::string path = TestProgramFolder() + "/" + relative.GetString();
            SCOPED_TRACE(path);
            const std::vector<std::string> names = WindowsOfGuide(text, guides[g]);
            const std::vector<CPdfImage> images = ReadPdfImages(path);
            const std::vector<CPdfWord> words = ReadPdfWords(path);
            ASSERT_EQ(images.size(), names.size()) << "a picture for each window, and no other";
            // The pictures as the file holds them, to compare with what the program drew.
            const std::string extracted = PicturePath("guide-" + std::to_string(g) + WordingFolder(american));
            QDir().mkpath(QString::fromStdString(extracted));
            QProcess tool;
            tool.start("pdfimages", {"-png", QString::fromStdString(path), QString::fromStdString(extracted + "/i")});
            tool.waitForFinished(120000);
            int lastPage = 1;
            for (size_t i = 0; i < names.size(); ++i) {
                SCOPED_TRACE(names[i]);
                const auto found = listed.find(std::string(WordingFolder(american)) + " " + names[i]);
                ASSERT_NE(found, listed.end()) << "the builder drew it";
                const ListedWindow& window = found->second;
                const QImage drawn =
                    QImage(QString::fromStdString(window.picture)).convertToFormat(QImage::Format_RGB32);
                ASSERT_FALSE(drawn.isNull()) << window.picture;
                EXPECT_GT(InkPixels(drawn, drawn.rect()), 500) << "the window shows its controls";
                EXPECT_EQ(images[i].width, drawn.width());
                EXPECT_EQ(images[i].height, drawn.height());
                EXPECT_EQ(images[i].encoding, "image") << "kept as drawn, not as a JPEG";
                EXPECT_GE(images[i].page, lastPage) << "in the order of the text";
                lastPage = images[i].page;
                char file[32];
                std::snprintf(file, sizeof file, "/i-%03d.png", static_cast<int>(i));
                const QImage inFile =
                    QImage(QString::fromStdString(extracted + file)).convertToFormat(QImage::Format_RGB32);
                EXPECT_TRUE(inFile == drawn) << "the picture whole, pixel for pixel";
                EXPECT_TRUE(LineOnPage(words, images[i].page - 1, Words(window.caption)))
                    << "the caption \"" << window.caption << "\" on page " << images[i].page;
                ++pictures;
            }
        }
    }
    EXPECT_GT(pictures, 100);
}

// The steps name only the windows that their guide shows, by their captions, and only
// buttons that those windows show: "the X window" is the caption of a window pictured
// in the same chapter, "the X button" and "beside X" name a control of a window
// pictured in the same section or of the main window, where each section starts. The
// file dialog is the desktop's own: the guides show none.
TEST_F(GuideWindows, TheStepsNameOnlyWindowsAndButtonsThatTheGuidesShow)
{
    const CGuideText text = ProgramGuidesText();
    const std::map<std::string, ListedWindow> listed = ReadListedWindows();
    ASSERT_FALSE(listed.empty());
    static const QRegularExpression namedWindow(R"re(\{b\+\}([^{]*)\{b-\}\s+window)re");
    static const QRegularExpression namedButton(R"re(\{b\+\}([^{]*)\{b-\}\s+button)re");
    static const QRegularExpression beside(R"re(beside\s+\{b\+\}([^{]*)\{b-\})re");
    const std::set<std::string> desktopWindows = {"Import File"};
    int windowsNamed = 0, buttonsNamed = 0;
    for (const BOOL american : {FALSE, TRUE}) {
        SetWordingTerms(american);
        const std::string wording = WordingFolder(american);
        const auto mainWindow = listed.find(wording + " main-window");
        ASSERT_NE(mainWindow, listed.end());
        for (const GUIDE_CHAPTER& chapter : text.m_chapters) {
            // The captions of the chapter's windows; section by section its texts and the
            // controls of the windows shown there.
            std::set<std::string> captions;
            std::vector<std::string> sections;
            std::map<std::string, std::vector<std::string>> texts;
            std::map<std::string, std::set<std::string>> controls;
            std::string section = chapter.strKey.GetString();
            sections.push_back(section);
            for (const GUIDE_BLOCK& block : chapter.blocks) {
                if (block.kind == GUIDE_HEADING) {
                    section = block.strText.GetString();
                    sections.push_back(section);
                } else if (block.kind == GUIDE_WINDOW) {
                    const auto found = listed.find(wording + " " + block.strText.GetString());
                    ASSERT_NE(found, listed.end()) << block.strText.GetString();
                    captions.insert(found->second.caption);
                    controls[section].insert(found->second.controls.begin(), found->second.controls.end());
                } else if (block.kind != GUIDE_FIGURE) {
                    texts[section].emplace_back(ExpandTermsText(block.strText).GetString());
                }
            }
            for (const std::string& title : sections) {
                controls[title].insert(mainWindow->second.controls.begin(), mainWindow->second.controls.end());
                for (const std::string& block : texts[title]) {
                    SCOPED_TRACE(wording + ", " + title + ": " + block);
                    const QString expanded = QString::fromStdString(block);
                    for (auto match = namedWindow.globalMatch(expanded); match.hasNext();) {
                        const std::string name = match.next().captured(1).simplified().toStdString();
                        ++windowsNamed;
                        EXPECT_TRUE(captions.count(name) || desktopWindows.count(name))
                            << "the guide does not show the window \"" << name << "\"";
                    }
                    for (const QRegularExpression* pattern : {&namedButton, &beside})
                        for (auto match = pattern->globalMatch(expanded); match.hasNext();) {
                            const std::string name = match.next().captured(1).simplified().toStdString();
                            ++buttonsNamed;
                            EXPECT_TRUE(controls[title].count(name)) << "no window shown here shows \"" << name << "\"";
                        }
                }
            }
        }
    }
    EXPECT_GT(windowsNamed, 20);
    EXPECT_GT(buttonsNamed, 10);
}

bool Holds(const std::vector<std::string>& texts, const std::string& part)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return text.find(part) != std::string::npos; });
}

// No picture shows the folders of the computer that built the guides (the build fails
// when one would); the backup windows show a user's documents folder instead of the
// session's, and a user's folder is all the guides name.
TEST_F(GuideWindows, NoPictureShowsTheBuildsFolderAndTheBackupsShowAUsersDocuments)
{
    const std::map<std::string, ListedWindow> listed = ReadListedWindows();
    ASSERT_FALSE(listed.empty());
    const std::string build = TestProgramFolder();
    for (const auto& [name, window] : listed) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(window.texts.empty()) << "every text of the window is listed";
        EXPECT_FALSE(Holds(window.texts, build));
        EXPECT_EQ(window.caption.find(build), std::string::npos);
    }
    for (const BOOL american : {FALSE, TRUE})
        for (const char* name : {"test-backup", "restore"}) {
            const auto found = listed.find(std::string(WordingFolder(american)) + " " + name);
            ASSERT_NE(found, listed.end()) << name;
            EXPECT_TRUE(Holds(found->second.controls, "/home/ann/Documents")) << name;
        }
}

// The Importing picture shows the first row of the spreadsheet the guide works through,
// with its parents and breeder, as the guide's text reads it.
TEST_F(GuideWindows, TheImportingPictureShowsTheRowTheGuideWorksThrough)
{
    const std::map<std::string, ListedWindow> listed = ReadListedWindows();
    for (const BOOL american : {FALSE, TRUE}) {
        const auto importing = listed.find(std::string(WordingFolder(american)) + " importing");
        ASSERT_NE(importing, listed.end());
        // The date as the window shows dates; the breeder's name in its two parts.
        for (const char* value : {"Bramble Star", "12-Mar-2019", "Oakhill Duke", "Meadow Rose", "Jane", "Smith"})
            EXPECT_TRUE(Holds(importing->second.texts, value)) << value;
        EXPECT_FALSE(Holds(importing->second.texts, "Larkspur")) << "the sample herd's names are not in the file";
    }
    // The guide's text names that row, and the count of rows the picture after it shows.
    const CGuideText text = ProgramGuidesText();
    std::string importing;
    for (const GUIDE_BLOCK& block : text.FindChapter("importing-data")->blocks)
        importing += std::string(block.strText.GetString()) + "\n";
    EXPECT_NE(importing.find("3 import records processed."), std::string::npos);
    const auto count = listed.find("BritishEnglish import-count");
    ASSERT_NE(count, listed.end());
    EXPECT_TRUE(Holds(count->second.texts, "3 import records processed.")) << "three rows under their names";
}

// A window whose step chooses an option shows that option chosen with the focus on it,
// as a click leaves it, and what the choice enables enabled: "Same for all" goes with
// any answer of the clash but examining.
TEST_F(GuideWindows, TheChosenOptionHasTheFocusAndWhatItEnablesIsEnabled)
{
    const std::map<std::string, ListedWindow> listed = ReadListedWindows();
    SetWordingTerms(FALSE);
    const struct {
        const char* name;
        std::string chosen;
    } cases[] = {
        {"new-database", ExpandTermsText("By adding some sample data (artificial ~animals~ etc).").GetString()},
        {"new-database-import", ExpandTermsText("By importing text/CSV data (e.g. to import ~animal~ records from a "
                                                "spreadsheet or some other external data source).")
                                    .GetString()},
        {"importing-clash", "Merge, with priority to the existing data, or"},
        {"import-field-error", "Cancel the import entirely"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = listed.find(std::string("BritishEnglish ") + c.name);
        ASSERT_NE(found, listed.end());
        EXPECT_EQ(found->second.focus, c.chosen);
        EXPECT_EQ(found->second.checked, std::vector<std::string>{c.chosen});
    }
    const ListedWindow& clash = listed.at("BritishEnglish importing-clash");
    EXPECT_TRUE(Holds(clash.controls, "Same for all"));
    EXPECT_FALSE(Holds(clash.disabled, "Same for all")) << "the guide says to tick it";
}

// The built user guide holds what the Help menu's index, references and questions open:
// each chapter they name starts its page with its title, and the index lists the
// guide's sections with their pages.
TEST_F(GuideWindows, TheBuiltUserGuideHoldsEachChapterTheHelpMenuOpens)
{
    const struct {
        const char* chapter;
        const char* title;
    } chapters[] = {
        {"index", "Index"},
        {"preferences-reference", "Preferences And Configuration Reference"},
        {"fields-reference", "Fields And Field Codes Reference"},
        {"text-styles-reference", "Text Styles Reference"},
        {"procedures", "Procedures By Subject"},
        {"glossary", "Glossary"},
        {"faq", "Frequently Asked Questions"},
    };
    for (const BOOL american : {FALSE, TRUE}) {
        const std::string path = TestProgramFolder() + "/User-Guide-" + WordingFolder(american) + ".pdf";
        SCOPED_TRACE(path);
        const auto destinations = ReadPdfDestinations(path);
        const std::vector<CPdfWord> words = ReadPdfWords(path);
        ASSERT_FALSE(words.empty());
        std::set<int> pages;
        for (const auto& c : chapters) {
            SCOPED_TRACE(c.chapter);
            const auto found = destinations.find(c.chapter);
            ASSERT_NE(found, destinations.end());
            pages.insert(found->second.page);
            EXPECT_GT(found->second.page, 1) << "not the guide's first page";
            // The title's words on one line just below the place.
            const std::vector<std::string> title = Words(c.title);
            bool there = false;
            for (const CPdfWord& word : words)
                if (word.page + 1 == found->second.page && word.text == title[0] &&
                    std::abs(word.top - (word.pageHeight - found->second.top)) < 30)
                    there = LineOnPage(words, word.page, title) || there;
            EXPECT_TRUE(there);
        }
        EXPECT_EQ(pages.size(), std::size(chapters)) << "each on a page of its own";
        // The index names the sections of the guide, each with its page.
        const int indexPage = destinations.at("index").page - 1;
        std::string index;
        for (const CPdfWord& word : words)
            if (word.page >= indexPage)
                index += word.text + " ";
        for (const char* entry : {"Glossary", "Keep backups", "Importing Clash window", "Default Logo"})
            EXPECT_NE(index.find(entry), std::string::npos) << entry;
    }
}

// Each picture shows its window in the state its step leaves it, as the program shows
// it then: the new animal's pedigree with the sire and the dam chosen; the backups'
// folder chosen; the printer's window with the PDF file printer chosen in its list,
// which has the focus, and Setup... enabled for it; the question its OK asks; the main
// window titled with the name the database was saved under.
TEST_F(GuideWindows, EachPictureShowsItsWindowAsItsStepLeavesIt)
{
    const std::map<std::string, ListedWindow> listed = ReadListedWindows();
    ASSERT_FALSE(listed.empty());
    for (const BOOL american : {FALSE, TRUE}) {
        SetWordingTerms(american);
        const std::string wording = WordingFolder(american);
        SCOPED_TRACE(wording);
        auto window = [&](const char* name) -> const ListedWindow& {
            static const ListedWindow none;
            const auto found = listed.find(wording + " " + name);
            EXPECT_NE(found, listed.end()) << name;
            return found != listed.end() ? found->second : none;
        };
        const ListedWindow& ancestors = window("add-animal-ancestors");
        for (const char* parent : {"~father~", "~mother~"}) {
            const std::string prompt = ExpandTermsText(CString("Click here to select ") + parent).GetString();
            for (const std::string& control : ancestors.controls)
                EXPECT_NE(CString(control.c_str()).CompareNoCase(prompt.c_str()), 0) << "the parent is chosen";
        }
        for (const char* name : {"backup", "test-backup", "restore"})
            EXPECT_TRUE(Holds(window(name).controls, "/home/ann/Documents/Backups")) << name << ": the folder chosen";
        const ListedWindow& printer = window("printer-settings");
        EXPECT_NE(printer.caption.find("Default-Landscape"), std::string::npos) << printer.caption;
        EXPECT_EQ(printer.focus, "PDF file on FILE:") << "the list, at the printer chosen";
        EXPECT_TRUE(Holds(printer.checked, "Specific printer:"));
        EXPECT_TRUE(Holds(printer.controls, "Setup..."));
        EXPECT_FALSE(Holds(printer.disabled, "Setup...")) << "the printer chosen can be set up";
        EXPECT_TRUE(Holds(window("calibrate-question").texts, "Do you want to calibrate the printer now?"));
        EXPECT_NE(window("main-window").caption.find("Larkspur.gzk"), std::string::npos)
            << "saved under the name the step gives: " << window("main-window").caption;
    }
}

} // namespace
