// What the output layer installs in the database document: every database
// keeps its text styles in the text style collection, with the standard
// styles added without overwriting the user's and stored with the file, and
// answers the title highlight field with brace codes.
#include "render/printer_config.h"
#include "render/text_style.h"
#include "render/text_style_map_mgr.h"
#include "render/title_highlight.h"

#include "document/kn_doc.h"
#include "tests/document/doc_test_util.h"
#include "tests/render/render_test_support.h"
#include "tests/support/memory_canvas.h"
#include "ui/ellipsis_text_button.h"

#include "platform/gui/frame_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class OutputLayer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallOutputLayerWithTerms(); }
};

TEST_F(OutputLayer, DatabasesKeepTheirTextStylesInTheirOwnCollection)
{
    CKnDoc doc;
    CRegDocConfigObjectMapMgr* styles = doc.GetTextStyles();
    ASSERT_NE(nullptr, styles);
    ASSERT_TRUE(styles->IsKindOf(RUNTIME_CLASS(CTextStyleMapMgr)));
    EXPECT_STREQ("Text Style", styles->m_strKindName);
    EXPECT_STREQ("Text Styles", styles->m_strKindNamePlural);
    CStringArray internal;
    styles->GetInternalNames(internal);
    EXPECT_EQ(124, internal.GetSize());
    CStringArray fixed;
    styles->GetFixedNames(fixed);
    EXPECT_EQ(0, fixed.GetSize());

    EXPECT_EQ(0, styles->GetCount());
    doc.NotifyLoaded();
    EXPECT_EQ(124, styles->GetCount());
    // the user's own style and a changed standard one survive the file and
    // the next adding of the standard styles
    styles->SetObject("My Heading", "Arial,16,Bold Dark blue", TEXT_STYLE_OBJECT_VALUE);
    styles->SetObject("Default", "Arial,20,Italic", TEXT_STYLE_OBJECT_VALUE);
    const Bytes bytes = StoreDocument(doc);

    CBoxScript answers;
    CKnDoc loaded;
    ASSERT_EQ(0, LoadDocument(loaded, bytes).id);
    loaded.NotifyLoaded();
    CRegDocConfigObjectMapMgr* read = loaded.GetTextStyles();
    EXPECT_EQ(125, read->GetCount());
    CTextStyle style;
    ASSERT_TRUE(style.LoadFromMap(read->GetTexts(), "Default"));
    EXPECT_STREQ("Arial,20,Italic", style.SaveToString());
    ASSERT_TRUE(style.LoadFromMap(read->GetTexts(), "My Heading"));
    EXPECT_STREQ("Arial,16,Bold Dark blue", style.SaveToString());
    ASSERT_TRUE(style.LoadFromMap(read->GetTexts(), "8G - GGGGGGG-P Details"));
    EXPECT_STREQ("Times New Roman,4,Normal", style.SaveToString());
    int value = 0;
    ASSERT_TRUE(read->GetValues().Lookup("My Heading", value));
    EXPECT_EQ(TEXT_STYLE_OBJECT_VALUE, value);
}

TEST_F(OutputLayer, TitleHighlightOfADatabase)
{
    CKnDoc doc;
    CTitleHighLight* highlight = dynamic_cast<CTitleHighLight*>(doc.GetTitleHighLight());
    ASSERT_NE(nullptr, highlight);
    EXPECT_EQ(TITLE_HIGHLIGHT_OBJECT_VALUE, highlight->m_nObjectValue);
    EXPECT_EQ(0, highlight->m_attrs.m_wFlags);
    EXPECT_STREQ("{r#ff0000}", doc.GetSpecialFieldText("TitleHighlightStyle", nullptr));
    highlight->LoadFromString("Bold SmallCaps Blue");
    EXPECT_STREQ("{b+}{s+}{r#0000ff}", doc.GetSpecialFieldText("TitleHighlightStyle", nullptr));
    // a database closed and made new again starts from the defaults
    doc.DeleteContents();
    EXPECT_STREQ("{r#ff0000}", doc.GetSpecialFieldText("TitleHighlightStyle", nullptr));
}

// The red label of a 200 x 40 button drawn in a text style: the rectangle its
// red pixels cover (empty when nothing red was drawn).
CRect StyledLabelBounds(CEllipsisTextButton& button, const char* style)
{
    button.SetTextStyle(style);
    CMemoryCanvas canvas(200, 40);
    DRAWITEMSTRUCT dis = canvas.DrawItemFor(ODT_BUTTON);
    button.DrawItem(&dis);
    CRect bounds(200, 40, -1, -1);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF pixel = canvas.dc.GetPixel(x, y);
            if (GetRValue(pixel) > 150 && GetGValue(pixel) < 100 && GetBValue(pixel) < 100) {
                bounds.left = std::min<int>(bounds.left, x);
                bounds.top = std::min<int>(bounds.top, y);
                bounds.right = std::max<int>(bounds.right, x + 1);
                bounds.bottom = std::max<int>(bounds.bottom, y + 1);
            }
        }
    return bounds.right < 0 ? CRect() : bounds;
}

TEST_F(OutputLayer, ButtonLabelsAreTypesetInTheirTextStyleAndCentred)
{
    CFrameWnd* host = new CFrameWnd;
    ASSERT_TRUE(host->Create(nullptr, "Styled labels"));
    CEllipsisTextButton button;
    ASSERT_TRUE(button.Create("Champion", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 200, 40), host, 170));
    button.SetTextColours(RGB(200, 0, 0), FALSE);

    const CRect small = StyledLabelBounds(button, "Arial,8,Normal");
    const CRect large = StyledLabelBounds(button, "Arial,20,Bold");
    // a style text that does not load draws in the standard style
    const CRect fallback = StyledLabelBounds(button, "no such style,,,");
    for (const CRect& label : {small, large, fallback}) {
        ASSERT_FALSE(label.IsRectEmpty());
        EXPECT_NEAR(label.left, 200 - label.right, 3);
        // the line (with its leading above the capitals) is centred, not the ink
        EXPECT_NEAR(label.top, 40 - label.bottom, 6);
    }
    EXPECT_GT(large.Height(), small.Height() * 3 / 2);
    EXPECT_GT(large.Width(), small.Width() * 3 / 2);
    host->DestroyWindow();
}

// A database opened on a computer without one of its printers has that configuration
// reset to the system default printer, and the user is told which.
TEST_F(OutputLayer, AnOpenResetsConfigurationsOfPrintersThisComputerHasNot)
{
    const std::string path = ScratchPath("printers.gzk");
    CPrinterConfig usable = PdfPrinterConfig();
    CPrinterConfig gone = usable;
    gone.m_strPrinterName = "Old Office Printer";
    gone.m_nOrientation = 1;
    gone.m_bOrientationSelectable = FALSE;
    gone.m_strLabelPaperName = "Avery L7160";
    gone.m_bCalibrated = TRUE;
    {
        CKnDoc doc;
        ASSERT_TRUE(StartEmptyDatabase(doc));
        doc.GetPrinterConfigs()->SetObject("Kennel PDF", usable.SaveToString(), usable.m_nObjectValue);
        doc.GetPrinterConfigs()->SetObject("Office", gone.SaveToString(), gone.m_nObjectValue);
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    }
    {
        CBoxScript boxes;
        CKnDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0].rfind("The following printer/paper configuration(s) were found to be invalid:\n- "
                                       "Office.\n\nIf you are seeing",
                                       0),
                  0u)
            << boxes.texts[0];
        EXPECT_EQ(boxes.texts[0].find("~AppName~"), std::string::npos);
        CPrinterConfig reset;
        ASSERT_TRUE(reset.LoadFromMap(opened.GetPrinterConfigs()->GetTexts(), "Office"));
        EXPECT_FALSE(reset.NamesPrinter());
        EXPECT_FALSE(reset.m_bCalibrated);
        EXPECT_EQ(reset.m_nOrientation, 1);
        EXPECT_FALSE(reset.m_bOrientationSelectable);
        EXPECT_STREQ(reset.m_strLabelPaperName, "Avery L7160");
        CString strKept;
        ASSERT_TRUE(opened.GetPrinterConfigs()->GetTexts().Lookup("Kennel PDF", strKept));
        EXPECT_STREQ(strKept, usable.SaveToString());
        EXPECT_FALSE(opened.IsModified());
    }
    // With "resetprinters" on the command line the database keeps only the built-in two.
    CRegDoc::s_bResetPrinters = TRUE;
    CBoxScript boxes;
    CKnDoc opened;
    const BOOL bOpened = opened.OnOpenDocument(path.c_str());
    CRegDoc::s_bResetPrinters = FALSE;
    ASSERT_TRUE(bOpened);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(opened.GetPrinterConfigs()->GetCount(), 2);
    ::unlink(path.c_str());
}

} // namespace
