// The picture file dialog as the user meets it: the file dialog with its OK
// button named by the caller and a preview column beside it, where the
// selected picture shows before it is chosen; the "&Preview" check box turns
// it off and on; driven with the keyboard and looked at as a picture.
#include "tests/support/modal_windows_guard.h"
#include "ui/file_chooser.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/picture_file.h"

#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const char* const kTitle = "Choose a Photo";

class PicturePreviewTest : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/stirpex-preview-XXXXXX";
        folder = mkdtemp(pattern);
        ASSERT_TRUE(WritePicture("blue.bmp", RGB(20, 40, 220)));
        ASSERT_TRUE(WritePicture("red.bmp", RGB(220, 30, 30)));
        FILE* text = std::fopen((folder + "/notes.bmp").c_str(), "w");
        std::fputs("not a picture", text);
        std::fclose(text);
    }
    void TearDown() override
    {
        for (const char* name : {"blue.bmp", "red.bmp", "notes.bmp"})
            std::remove((folder + "/" + name).c_str());
        rmdir(folder.c_str());
    }
    bool WritePicture(const char* name, COLORREF colour)
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        if (!bitmap.CreateBitmap(60, 40, 1, 32, nullptr))
            return false;
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 60, 40, colour);
        dc.SelectObject(old);
        return SavePictureFile(static_cast<HBITMAP>(bitmap.GetSafeHandle()), (folder + "/" + name).c_str(),
                               PictureFormat::Bmp) != FALSE;
    }
    std::string folder;
};

// How many pixels of the dialog's picture are near a colour.
int PixelsNear(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ColourDistance(image.pixel(x, y), colour) < 40)
                ++count;
    return count;
}

QImage GrabDialog(const std::string& name)
{
    QWidget* window = VisibleWindowTitled(kTitle);
    if (window == nullptr)
        return QImage();
    const std::string png = PicturePath(name + ".png");
    window->grab().save(QString::fromStdString(png));
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

QString AcceptButtonText()
{
    QWidget* window = VisibleWindowTitled(kTitle);
    if (window == nullptr)
        return QString();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text() == "Use Photo")
            return button->text();
    return QString();
}

TEST_F(PicturePreviewTest, TheSelectedPictureShowsBeforeItIsChosen)
{
    CBrowseFileDlg dialog(TRUE, kTitle, "", folder.c_str(), FILEKIND_PICTURE, "Use Photo", 0, 0x1804, nullptr);
    const QRgb red = qRgb(220, 30, 30);
    const QRgb blue = qRgb(20, 40, 220);
    AfxPushFileDialogUser([&](CFileDialog& running) {
        ASSERT_EQ(&running, &dialog);
        ASSERT_NE(VisibleWindowTitled(kTitle), nullptr);
        EXPECT_EQ(AcceptButtonText(), "Use Photo");
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_PICTURE_PREVIEW_CHECK), BST_CHECKED);
        PumpEventsFor(300); // the folder is read in the background
        EXPECT_FALSE(dialog.m_wndPreview.HasPicture());
        EXPECT_EQ(PixelsNear(GrabDialog("preview_none"), red), 0);

        // From the file name to the list of files, to the first file and the next.
        PressKeyIn(kTitle, Qt::Key_Backtab);
        PressKeyIn(kTitle, Qt::Key_Home);
        PumpEventsFor(50);
        EXPECT_TRUE(dialog.GetPathName().Right(9) == "/blue.bmp") << dialog.GetPathName().GetString();
        EXPECT_TRUE(dialog.m_wndPreview.HasPicture());
        QImage shown = GrabDialog("preview_blue");
        EXPECT_GT(PixelsNear(shown, blue), 1000);
        EXPECT_EQ(PixelsNear(shown, red), 0);

        // A file that is no picture shows nothing, not the one before it.
        PressKeyIn(kTitle, Qt::Key_Down);
        PumpEventsFor(50);
        EXPECT_TRUE(dialog.GetPathName().Right(10) == "/notes.bmp") << dialog.GetPathName().GetString();
        EXPECT_FALSE(dialog.m_wndPreview.HasPicture());
        EXPECT_LT(PixelsNear(GrabDialog("preview_not_a_picture"), blue), 50);

        PressKeyIn(kTitle, Qt::Key_Down);
        PumpEventsFor(50);
        EXPECT_TRUE(dialog.GetPathName().Right(8) == "/red.bmp") << dialog.GetPathName().GetString();
        shown = GrabDialog("preview_red");
        EXPECT_GT(PixelsNear(shown, red), 1000);
        EXPECT_LT(PixelsNear(shown, blue), 50);

        // Alt+P turns the preview off, and on again with the selected picture.
        PressKeyIn(kTitle, Qt::Key_P, Qt::AltModifier);
        PumpEventsFor(100);
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_PICTURE_PREVIEW_CHECK), BST_UNCHECKED);
        EXPECT_FALSE(dialog.m_wndPreview.HasPicture());
        EXPECT_EQ(PixelsNear(GrabDialog("preview_off"), red), 0);
        PressKeyIn(kTitle, Qt::Key_P, Qt::AltModifier);
        PumpEventsFor(100);
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_PICTURE_PREVIEW_CHECK), BST_CHECKED);
        EXPECT_GT(PixelsNear(GrabDialog("preview_on_again"), red), 1000);

        // Enter chooses the selected picture.
        PressKeyIn(kTitle, Qt::Key_Backtab);
        PressKeyIn(kTitle, Qt::Key_Return);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.m_strFileName, (folder + "/red.bmp").c_str());
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

// Esc leaves the dialog without a choice; a dialog for files that are not
// pictures has no preview column and still names its OK button.
TEST_F(PicturePreviewTest, EscapeChoosesNothingAndOtherKindsHaveNoPreview)
{
    const std::string red = folder + "/red.bmp";
    CBrowseFileDlg pictures(TRUE, kTitle, red.c_str(), "", FILEKIND_PICTURE, "Use Photo", 0, 0x1804, nullptr);
    AfxPushFileDialogUser([&](CFileDialog&) {
        // The file it opens on is shown at once.
        EXPECT_TRUE(pictures.m_wndPreview.HasPicture());
        PressKeyIn(kTitle, Qt::Key_Escape);
        EXPECT_EQ(VisibleWindowTitled(kTitle), nullptr);
    });
    EXPECT_EQ(pictures.DoModal(), IDCANCEL);

    CBrowseFileDlg all(TRUE, kTitle, "", folder.c_str(), FILEKIND_ALL, "Use Photo", 0, 0x1804, nullptr);
    AfxPushFileDialogUser([&](CFileDialog& running) {
        EXPECT_EQ(running.GetDlgItem(IDC_PICTURE_PREVIEW_CHECK), nullptr);
        EXPECT_EQ(AcceptButtonText(), "Use Photo");
        EXPECT_EQ(all.m_wndPreview.GetSafeHwnd(), nullptr);
    });
    EXPECT_EQ(all.DoModal(), IDCANCEL);
}

} // namespace
