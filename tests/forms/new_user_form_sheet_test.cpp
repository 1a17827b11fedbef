// The New Form wizard's "Copy from a template:" tree: every group and form in it
// carries the picture its image number names, from the shared command images, and
// shows it beside its text as the user sees the page.
#include "forms/new_user_form_sheet.h"
#include "tests/forms/built_in_forms_support.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/image_list.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/property_sheet.h"
#include "ui/hierarchy_node.h"
#include "ui/ui_globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const COLORREF kUnused = RGB(1, 2, 3);

// The opaque pixels of an image of the list: its offset in the cell and its colour.
struct CImagePixel {
    int x, y;
    QRgb colour;
};

std::vector<CImagePixel> OpaquePixels(CImageList& images, int index)
{
    int width = 0, height = 0;
    images.GetIconSize(width, height);
    std::vector<CImagePixel> pixels;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP target = ::CreateBitmap(width, height, 1, 32, nullptr);
    HGDIOBJ old = ::SelectObject(dc, target);
    CDC* pDC = CDC::FromHandle(dc);
    pDC->FillSolidRect(0, 0, width, height, kUnused);
    if (images.Draw(pDC, index, CPoint(0, 0), ILD_NORMAL))
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (const COLORREF colour = ::GetPixel(dc, x, y); colour != kUnused)
                    pixels.push_back({x, y, qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour))});
    ::SelectObject(dc, old);
    ::DeleteObject(target);
    ::DeleteDC(dc);
    return pixels;
}

// Whether the image's opaque pixels stand somewhere in a band of the picture.
bool ShowsImage(const QImage& picture, int top, int bottom, const std::vector<CImagePixel>& pixels)
{
    for (int y = std::max(0, top); y < std::min(bottom, picture.height()); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            bool matched = true;
            for (const CImagePixel& pixel : pixels) {
                const int px = x + pixel.x, py = y + pixel.y;
                if (px >= picture.width() || py >= picture.height() || picture.pixel(px, py) != pixel.colour) {
                    matched = false;
                    break;
                }
            }
            if (matched)
                return true;
        }
    return false;
}

// Every item of the tree below `parent`, in order.
void CollectItems(CTreeCtrl& tree, HTREEITEM parent, std::vector<HTREEITEM>& items)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item)) {
        items.push_back(item);
        CollectItems(tree, item, items);
    }
}

class NewFormWizard : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DefineRecordTypesWithBuiltInForms(); }
    void SetUp() override
    {
        AfxClearModalAnswers();
        AfxSetUnansweredModalResult(TRUE, IDOK);
        m_pDoc = NewDatabase();
    }
    void TearDown() override
    {
        AfxSetUnansweredModalResult(FALSE);
        AfxClearModalAnswers();
    }
    std::unique_ptr<CKnDoc> m_pDoc;
};

// The page as the user sees it: Alt+C chooses the templates, Tab goes into the tree, and
// Right opens the first group and the group below it; every item carries the image its
// hierarchy entry names (a group its open or closed folder, a form its own picture), and
// every item in view shows that image beside its text.
TEST_F(NewFormWizard, TheTemplateTreeShowsThePictureOfEachItem)
{
    CNewUserFormSheet wizard(&m_pDoc->GetAnimals(), nullptr, nullptr);
    CImageList* shared = GetCommandImageList(FALSE);
    ASSERT_NE(shared, nullptr);
    CImageList* attached = nullptr;
    bool treeHasFocus = false;
    struct Seen {
        CString text;
        int image = -1, expected = -2;
        bool inView = false, shown = false;
    };
    std::vector<Seen> seen;
    AfxPushModalAnswer("", [&](CWnd*) {
        PumpEventsFor(30);
        wizard.GetActivePage()->SetDlgItemText(IDC_NEW_USER_FORM_NAME, "Show Card");
        PressKeyIn("New Form", Qt::Key_Return); // Next
        PumpEventsFor(30);
        PressKeyIn("New Form", Qt::Key_C, Qt::AltModifier); // Copy from a template
        PressKeyIn("New Form", Qt::Key_Tab);
        PumpEventsFor(30);
        CMyTreeCtrl& tree = wizard.m_contentPage.m_templates;
        treeHasFocus = ::GetFocus() == tree.GetSafeHwnd();
        attached = tree.GetImageList(TVSIL_NORMAL);
        for (const int key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right})
            PressKeyAtTheFocus(key);
        PumpEventsFor(30);
        GrabPicture(wizard, "new-form-wizard-template-tree");
        const QImage picture = GrabPicture(tree, "new-form-template-tree");
        CRect client;
        tree.GetClientRect(&client);
        std::vector<HTREEITEM> items;
        CollectItems(tree, TVI_ROOT, items);
        for (HTREEITEM item : items) {
            Seen one;
            one.text = tree.GetItemText(item);
            int selected = -1;
            tree.GetItemImage(item, one.image, selected);
            const auto* object = reinterpret_cast<const CMyTreeCtrlItem*>(tree.GetItemData(item));
            if (const auto* node = dynamic_cast<const CHierarchyNode*>(object))
                one.expected = node->IsLeaf() ? node->m_nKind
                               : (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0
                                   ? node->m_nExpandedImage
                                   : node->m_nCollapsedImage;
            CRect rect;
            one.inView = tree.GetItemRect(item, &rect, TRUE) && rect.top >= client.top && rect.bottom <= client.bottom;
            if (one.inView && one.image >= 0 && one.image < shared->GetImageCount())
                one.shown = ShowsImage(picture, rect.top - 2, rect.bottom + 2, OpaquePixels(*shared, one.image));
            seen.push_back(one);
        }
        PressKeyIn("New Form", Qt::Key_Escape);
        return AFX_MODAL_KEEP_OPEN;
    });
    wizard.DoModal();
    EXPECT_TRUE(treeHasFocus);
    EXPECT_EQ(shared, attached) << "the tree draws from the shared command images";
    int inView = 0, openGroups = 0;
    for (const Seen& one : seen) {
        SCOPED_TRACE(one.text.GetString());
        EXPECT_EQ(one.expected, one.image);
        if (!one.inView)
            continue;
        ++inView;
        openGroups += one.image == 13 ? 1 : 0;
        EXPECT_GE(one.image, 0);
        EXPECT_TRUE(one.shown) << "image " << one.image;
    }
    EXPECT_GE(inView, 4);
    EXPECT_EQ(2, openGroups);
}

} // namespace
