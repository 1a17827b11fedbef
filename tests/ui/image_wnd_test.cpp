// The image window over a placeholder: a picture fitted to its area, shown
// only when laid out in a non-empty area, unreadable files refused.
#include "ui/edit_with_image_preview.h"
#include "ui/image_wnd.h"

#include "platform/gui/dc.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/picture_file.h"
#include "platform/gui/static_ctrl.h"
#include "platform/gui/window_styles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Lays image windows over placeholder controls and checks their size, their visibility and when a
// preview is loaded again. The fixture supplies a 200 x 100 placeholder with id 500, one with no
// area with id 501, and a small picture written to disk. Tests pass the placeholder's id to
// CreateOverControl and then load the picture by its path. The process id in the file name keeps
// test runs going on at the same time from overwriting each other's picture.
class ImageWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Photo"));
        frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(wide.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 110), frame, 500));
        ASSERT_TRUE(empty.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 120, 10, 120), frame, 501));
        // A 40 x 20 picture file.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(40, 20, 1, 32, nullptr));
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 40, 20, RGB(200, 30, 30));
        // The bitmap must leave the device context before it is saved and destroyed; it is
        // declared after the context, so it is destroyed first.
        dc.SelectObject(old);
        path = std::string("/tmp/stirpex-image-") + std::to_string(getpid()) + ".png";
        ASSERT_TRUE(SavePictureFile(static_cast<HBITMAP>(bitmap.GetSafeHandle()), path.c_str(), PictureFormat::Png));
    }
    void TearDown() override
    {
        remove(path.c_str());
        frame->DestroyWindow();
    }
    CFrameWnd* frame = nullptr;
    CStatic wide, empty;
    std::string path;
};

TEST_F(ImageWndTest, PictureFittedAndShown)
{
    CImageWnd image;
    // With -1 for both limits the window may use the whole placeholder. It stays hidden until a
    // picture has been loaded.
    ASSERT_TRUE(image.CreateOverControl(frame, 500, "Photo", -1, -1));
    EXPECT_FALSE(image.IsWindowVisible());
    EXPECT_FALSE(image.SetImage("/tmp/no-such-picture.png", TRUE));
    EXPECT_FALSE(image.IsWindowVisible());
    ASSERT_TRUE(image.SetImage(path.c_str(), TRUE));
    EXPECT_TRUE(image.IsWindowVisible());
    // 40 x 20 in a 200 x 100 area.
    EXPECT_EQ(CSize(200, 100), image.m_sizeFitted);
    image.SetVisible(FALSE);
    EXPECT_FALSE(image.IsWindowVisible());
    image.SetVisible(TRUE);
    EXPECT_TRUE(image.IsWindowVisible());
}

TEST_F(ImageWndTest, MaximumSizeAndEmptyAreas)
{
    CImageWnd limited;
    ASSERT_TRUE(limited.CreateOverControl(frame, 500, "logoimage", 50, 80));
    CRect r;
    limited.GetClientRect(&r);
    // Both limits are smaller than the 200 x 100 placeholder, so each side is cut to its own limit
    // and the placeholder's proportions are not kept.
    EXPECT_EQ(50, r.Width());
    EXPECT_EQ(80, r.Height());

    CImageWnd hidden;
    ASSERT_TRUE(hidden.CreateOverControl(frame, 501, "img", -1, -1));
    // Loading succeeds even without any area to draw in; only the showing is held back. A TRUE
    // from SetImage therefore does not mean that the window is visible.
    ASSERT_TRUE(hidden.SetImage(path.c_str(), TRUE));
    EXPECT_FALSE(hidden.IsWindowVisible());
    // No control has the id 999, and without a placeholder the creation fails.
    EXPECT_FALSE(CImageWnd().CreateOverControl(frame, 999, "none", -1, -1));
}

TEST_F(ImageWndTest, EditReloadsThePreviewOnlyWhenSomethingChanged)
{
    CImageWnd image;
    ASSERT_TRUE(image.CreateOverControl(frame, 500, "Photo", -1, -1));
    CMyEditWithImagePreview edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 130, 200, 150), frame, 502));
    // The preview and the scale are set before the text, because setting the text updates the
    // preview at once.
    edit.m_pPreview = &image;
    edit.m_dScale = 1.0;
    // The edit updates the preview itself when its text changes.
    edit.SetWindowText(path.c_str());
    EXPECT_TRUE(image.IsWindowVisible());
    EXPECT_STREQ(path.c_str(), edit.m_strLastName);
    // Name, scale, option and colour are as they were at the last load, so nothing is loaded and
    // the result is FALSE.
    EXPECT_FALSE(edit.UpdatePreview(FALSE));
    // A scale of 1.004 still counts as the 1.0 last used, while 1.006 causes a new load, so tiny
    // differences do not reread the file.
    edit.m_dScale = 1.004;
    EXPECT_FALSE(edit.UpdatePreview(FALSE));
    edit.m_dScale = 1.006;
    EXPECT_TRUE(edit.UpdatePreview(FALSE));
    edit.m_bOption = TRUE;
    EXPECT_TRUE(edit.UpdatePreview(FALSE));
    // TRUE forces a load although nothing has changed since the line before.
    EXPECT_TRUE(edit.UpdatePreview(TRUE));
    edit.m_crColour = RGB(1, 1, 1);
    EXPECT_TRUE(edit.UpdatePreview(FALSE));
}

} // namespace
