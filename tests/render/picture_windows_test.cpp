// The toolkit's windows show the program's pictures once the output layer
// is installed: an image window shows metafiles, enhanced metafiles and the
// program's own picture files fitted with their proportions, and a progress
// window shows the built-in picture in its lower right corner.
#include "render/image.h"
#include "render/output_layer.h"
#include "render/picture_settings.h"
#include "ui/edit_with_image_preview.h"
#include "ui/image_wnd.h"
#include "ui/progress_wnd.h"
#include "ui/toolkit_layers.h"

#include "platform/gui/frame_wnd.h"
#include "platform/gui/static_ctrl.h"
#include "platform/gui/window_styles.h"
#include "tests/render/picture_test_support.h"
#include "tests/support/progress_layout.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

// Pixels of the area within the tolerance of the colour.
int Matching(const QImage& picture, QRect area, QRgb colour, int tolerance)
{
    area &= picture.rect();
    return area.width() * area.height() - InkPixels(picture, area, colour, tolerance);
}

class PictureWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallOutputLayer(); }
    void SetUp() override
    {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Pictures"));
        frame->MoveWindow(0, 0, 400, 300);
        frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(placeholder.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 210), frame, 500));
    }
    void TearDown() override { frame->DestroyWindow(); }
    CFrameWnd* frame = nullptr;
    CStatic placeholder;
};

TEST_F(PictureWindows, ImageWindowShowsMetafilesAndOwnPictureFiles)
{
    const COLORREF RED = RGB(255, 0, 0), GREEN = RGB(0, 128, 0), BLUE = RGB(0, 0, 255);
    struct Case {
        const char* name;
        PictureBytes bytes;
        COLORREF colour;
        CSize fitted; // in the 200 x 200 area
    } cases[] = {
        {"wide.wmf", SolidWmf(200, 100, 100, RED), RED, CSize(200, 100)},  // 2 x 1 inches
        {"tall.emf", SolidEmf(2540, 5080, GREEN), GREEN, CSize(100, 200)}, // 1 x 2 inches
        {"own.qgf", QgfOf(SolidWmf(300, 300, 100, BLUE), g_dwPictureFileKey), BLUE, CSize(200, 200)},
        {"photo.bmp", SolidBmp(40, 10, RED), RED, CSize(200, 50)},
    };
    for (const Case& c : cases) {
        CImageWnd image;
        ASSERT_TRUE(image.CreateOverControl(frame, 500, "Photo", -1, -1));
        ASSERT_TRUE(image.SetImage(WritePictureFile(c.name, c.bytes).c_str(), TRUE)) << c.name;
        EXPECT_TRUE(image.IsWindowVisible()) << c.name;
        EXPECT_EQ(c.fitted, image.m_sizeFitted) << c.name;
        QImage shown = GrabPicture(image, std::string("image-window-") + c.name);
        ASSERT_FALSE(shown.isNull());
        QRgb colour = qRgb(GetRValue(c.colour), GetGValue(c.colour), GetBValue(c.colour));
        // the picture fills its fitted box, centred, and nothing else
        QRect box((200 - c.fitted.cx) / 2, (200 - c.fitted.cy) / 2, c.fitted.cx, c.fitted.cy);
        int inBox = Matching(shown, box, colour, 40);
        EXPECT_GT(inBox, c.fitted.cx * c.fitted.cy * 9 / 10) << c.name;
        EXPECT_EQ(inBox, Matching(shown, QRect(0, 0, 200, 200), colour, 40)) << c.name << ": outside its box";
    }
    CImageWnd image;
    ASSERT_TRUE(image.CreateOverControl(frame, 500, "Photo", -1, -1));
    EXPECT_FALSE(image.SetImage(WritePictureFile("bad.wmf", PictureBytes{1, 2, 3}).c_str(), TRUE));
    EXPECT_FALSE(image.HasPicture());
}

// The picture file's preview edit recolours a black-and-white picture with
// the dialog's colour and fades it by the dialog's scale.
TEST_F(PictureWindows, PreviewEditRecoloursAndFades)
{
    CImageWnd image;
    ASSERT_TRUE(image.CreateOverControl(frame, 500, "Watermark", -1, -1));
    CMyEditWithImagePreview edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 220, 300, 240), frame, 502));
    edit.m_pPreview = &image;
    edit.m_crColour = RGB(0, 0, 255);
    edit.SetWindowText(WritePictureFile("mark.wmf", SolidWmf(100, 100, 100, RGB(0, 0, 0))).c_str());
    QImage shown = GrabPicture(image, "preview-blue");
    EXPECT_GT(Matching(shown, QRect(0, 0, 200, 200), qRgb(0, 0, 255), 40), 200 * 200 / 2) << "black drawn blue";
    edit.m_dScale = 0.5;
    ASSERT_TRUE(edit.UpdatePreview(FALSE));
    shown = GrabPicture(image, "preview-faded");
    EXPECT_GT(Matching(shown, QRect(0, 0, 200, 200), qRgb(127, 127, 255), 8), 200 * 200 / 2)
        << "blue half-way to white";
}

// Every kind of progress window the long jobs show takes the built-in picture whole, in a
// column of its own at the right: none of it under the bar, the button or the texts, none
// of it cut off at the window's edge; a status line is drawn only where there is one.
TEST_F(PictureWindows, ProgressWindowsShowTheBuiltInPictureWholeBesideTheirContents)
{
    struct Kind {
        const char* name;
        UINT iconId;
        const char* message;
        UINT flags;
    };
    const Kind kinds[] = {
        {"bar", 0, "Rebuilding indexes...", PWF_PROGRESS},
        {"icon-bar-status", 0xFFFF, "Saving Database...", PWF_PROGRESS | PWF_SMOOTH | PWF_STATUS},
        {"icon-bar-cancel-status", 0xFFFF, "Searching...", PWF_BUTTON | PWF_PROGRESS | PWF_SMOOTH | PWF_STATUS},
        {"icon-message-ok", 0xFFFF, "Importing records...\n\nThe records are checked as they come.",
         PWF_BUTTON | PWF_OKBUTTON},
        {"message", 0, "Building sire/dam linkage table.", 0},
    };
    const QRgb sire = qRgb(125, 158, 192), dam = qRgb(255, 192, 203);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CProgressWnd progress;
        progress.AddBuiltInPicture();
        ASSERT_TRUE(progress.Show(frame, kind.iconId, "Working", kind.message, kind.flags));
        progress.SetRange(60, 100);
        progress.SetStatusTextF("Step %d of %d", 3, 5);
        EXPECT_EQ("", ProgressLayoutFaults(progress));
        const QImage shown = GrabPicture(progress, std::string("progress-picture-") + kind.name);
        ASSERT_FALSE(shown.isNull());
        const CRect& at = progress.m_rectPicture;
        const QRect picture(at.left, at.top, at.Width(), at.Height());
        EXPECT_GT(Matching(shown, picture, sire, 6), 20);
        EXPECT_GT(Matching(shown, picture, dam, 6), 20);
        // Nothing of it elsewhere: the parts beside it show none of its colours.
        EXPECT_EQ(Matching(shown, shown.rect(), sire, 6), Matching(shown, picture, sire, 6));
        EXPECT_EQ(Matching(shown, shown.rect(), dam, 6), Matching(shown, picture, dam, 6));
        // Whole: its lowest box (a dam's) ends above the picture's bottom edge, with the
        // window's margin below it.
        int lowestDam = -1;
        for (int y = 0; y < shown.height(); ++y)
            if (Matching(shown, QRect(0, y, shown.width(), 1), dam, 6) > 0)
                lowestDam = y;
        EXPECT_GT(lowestDam, picture.top() + picture.height() * 3 / 4);
        EXPECT_LE(lowestDam, picture.bottom());
        EXPECT_LT(picture.bottom(), shown.height() - 4);
        // A window without a status line shows no status text below its other parts.
        if (!(kind.flags & PWF_STATUS)) {
            int bottom = progress.m_rectMessage.bottom;
            if (kind.flags & (PWF_PROGRESS | PWF_BUTTON))
                bottom = std::max(bottom, static_cast<int>(progress.m_rectProgress.bottom));
            const QRect below(0, bottom + 1, picture.left() - 1, shown.height() - bottom - 1);
            EXPECT_EQ(0, InkPixels(shown, below, CommonColour(shown, below)));
        }
        progress.DestroyWindow();
    }
}

// The long jobs' progress windows take the built-in picture the output layer loads once and
// keeps: it shows at the right, beside the message, which stays readable.
TEST_F(PictureWindows, LongJobsShowTheBuiltInPictureTheLayerKeeps)
{
    CImage* kept = GetToolkitOutputLayer().BuiltInPicture();
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(kept, GetToolkitOutputLayer().BuiltInPicture()) << "loaded once";
    CProgressWnd progress;
    progress.AddBuiltInPicture();
    EXPECT_EQ(kept, progress.m_pPicture);
    ASSERT_TRUE(progress.Show(frame, 0xFFFF, "Similarity Search", "Searching...",
                              PWF_TITLE | PWF_BUTTON | PWF_PROGRESS | PWF_ICON));
    progress.SetRange(40, 100);
    QImage shown = GrabPicture(progress, "progress-long-job-picture");
    ASSERT_FALSE(shown.isNull());
    const QRgb sire = qRgb(125, 158, 192);
    const QRect all = shown.rect();
    EXPECT_GT(Matching(shown, QRect(all.width() * 3 / 4, 0, all.width() / 4, all.height()), sire, 6), 20);
    // The message in black.
    const CRect& message = progress.m_rectMessage;
    EXPECT_GT(Matching(shown, QRect(message.left, message.top, message.Width(), message.Height()), qRgb(0, 0, 0), 60),
              30);
}
