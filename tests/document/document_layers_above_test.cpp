// The layers above the documents layer reach it only through their interfaces, which
// they install at start-up: in this layer's own tests none is installed, and each
// stand-in leaves its step out as the documents layer expects.
#include "document/document_hooks.h"
#include "document/document_program.h"
#include "document/kn_doc.h"
#include "foundation/term_definitions.h"
#include "tests/document/doc_test_util.h"

namespace {

TEST(DocumentLayersAbove, NoneIsInstalledBelowThemAndTheStandInsLeaveTheirStepsOut)
{
    if (GetDefaultTerminologyMap() == nullptr) {
        InitTerminology();
        SetProductTerms();
    }
    EXPECT_FALSE(IsDocumentOutputLayerInstalled());
    EXPECT_FALSE(IsDocumentFormsLayerInstalled());
    EXPECT_FALSE(IsDocumentProgramInstalled());

    CKnDoc doc;
    // No title highlight without the output layer, and no special field codes without
    // the forms.
    EXPECT_EQ(nullptr, GetDocumentOutputLayer().CreateTitleHighLight());
    EXPECT_EQ(COLORREF(0xFF000000), GetDocumentOutputLayer().TitleColour(&doc));
    EXPECT_EQ("", std::string(doc.GetSpecialFieldText("TitleHighlightStyle", CStringArray(), 0)));
    EXPECT_EQ("", std::string(doc.GetSpecialFieldText("Date", CStringArray(), 0)));
    EXPECT_FALSE(GetDocumentProgram().IsSplashVisible());
    // A report without its window is shown in a box with its caption.
    CBoxScript boxes;
    GetDocumentOutputLayer().ShowTextReport(nullptr, "Caption", "Title", "Line 1\r\nLine 2", 0);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ("Caption", boxes.captions[0]);
    EXPECT_EQ(0u, boxes.texts[0].find("Line 1\r\nLine 2"));

    // A layer's own, once installed, answers instead.
    {
        CTestOutputLayer output;
        EXPECT_TRUE(IsDocumentOutputLayerInstalled());
        GetDocumentOutputLayer().ShowTextReport(nullptr, "Caption", "Title", "Text", 0);
        EXPECT_EQ(1u, output.reports.size());
        EXPECT_EQ(1u, boxes.texts.size());
    }
    EXPECT_FALSE(IsDocumentOutputLayerInstalled());
}

} // namespace
