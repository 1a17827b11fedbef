// The file dialog as the user meets it: each file type's pattern shown once, and
// a dialog that is given no folder starting in the folder last used, or in the
// user's documents before any was used, never in the process's working folder.
#include "window_test_support.h"

#include "platform/gui/file_dialog.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const char kDatabases[] = "Animal Database (*.gzk)|*.gzk|Text Files|*.txt;*.csv|All Files (*.*)|*.*||";

class FileDialogTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        char pattern[] = "/tmp/stirpex-file-dialog-XXXXXX";
        m_folder = mkdtemp(pattern);
        std::fclose(std::fopen((m_folder + "/Kennel.gzk").c_str(), "w"));
        char* working = getcwd(nullptr, 0);
        m_working = working;
        std::free(working);
    }
    void TearDown() override
    {
        if (chdir(m_working.c_str()) != 0)
            ADD_FAILURE() << "the working folder is back";
        std::remove((m_folder + "/Kennel.gzk").c_str());
        rmdir(m_folder.c_str());
        WindowTest::TearDown();
    }

    // Runs an Open dialog on the database filter; `use` works the running dialog.
    static INT_PTR RunOpen(const std::function<void(QFileDialog&)>& use)
    {
        CFileDialog dialog(TRUE, "gzk", nullptr, OFN_FILEMUSTEXIST, kDatabases, nullptr);
        dialog.m_ofn.lpstrTitle = "Open Database";
        AfxPushFileDialogUser([&](CFileDialog&) {
            auto* shown = qobject_cast<QFileDialog*>(VisibleWindowTitled("Open Database"));
            ASSERT_NE(shown, nullptr);
            use(*shown);
        });
        return dialog.DoModal();
    }

    std::string m_folder;
    std::string m_working;
};

TEST_F(FileDialogTest, EachPatternIsShownOnce)
{
    QStringList filters;
    RunOpen([&](QFileDialog& shown) {
        filters = shown.nameFilters();
        shown.grab().save(QString::fromStdString(PicturePath("file_dialog_open.png")));
    });
    const QStringList expected = {"Animal Database (*.gzk)", "Text Files (*.txt *.csv)", "All Files (*.*)"};
    EXPECT_EQ(filters, expected) << filters.join(";;").toStdString();
}

TEST_F(FileDialogTest, ItStartsInTheLastFolderUsedOrTheUsersDocuments)
{
    // The process works somewhere the user never chose.
    ASSERT_EQ(chdir("/"), 0);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString expectedFirst = QDir(documents).exists() ? documents : QDir::homePath();
    QString first;
    // The user goes to a folder and opens a database there.
    const std::string chosen = m_folder + "/Kennel.gzk";
    EXPECT_EQ(RunOpen([&](QFileDialog& shown) {
                  first = shown.directory().absolutePath();
                  shown.setDirectory(QString::fromStdString(m_folder));
                  shown.selectFile(QString::fromStdString(chosen));
                  static_cast<QDialog&>(shown).accept(); // Open, as the button does
              }),
              IDOK);
    EXPECT_EQ(QDir(first).canonicalPath(), QDir(expectedFirst).canonicalPath()) << first.toStdString();

    QString second;
    RunOpen([&](QFileDialog& shown) { second = shown.directory().absolutePath(); });
    EXPECT_EQ(QDir(second).canonicalPath(), QDir(QString::fromStdString(m_folder)).canonicalPath())
        << second.toStdString();
}

} // namespace
