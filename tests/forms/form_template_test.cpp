// Form templates: their layouts and styles, the forms they build with the choices of
// their dialog (page settings, template flag, image index, content for the style), the
// dialog itself, the choice of the template type, and rebuilding a form from a template.
#include "forms/choose_form_template_dlg.h"
#include "forms/doc_form_map_mgr.h"
#include "forms/form_template.h"
#include "forms/form_template_dlg.h"
#include "forms/forms_layer.h"
#include "tests/forms/form_test_support.h"
#include "tests/records/records_test_util.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include "platform/gui/modal_answers.h"
#include "render/output_layer.h"
#include "ui/dc_with_ppi_override.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A device of 100 pixels per inch.
class CDeviceAt100 {
public:
    CDeviceAt100()
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_dc.m_nPixelsPerInchX = m_dc.m_nPixelsPerInchY = 100;
    }
    CDC* get() { return &m_dc; }

private:
    CDCWithPPIOverride m_dc;
};

class FormTemplates : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
    void SetUp() override
    {
        AfxClearModalAnswers();
        m_pDoc = NewDatabase();
        Reg().SetDocument(m_pDoc.get(), 1);
    }
    void TearDown() override
    {
        Reg().SetDocument(nullptr, 1);
        AfxClearModalAnswers();
    }
    CReg& Reg() { return m_dictionary.m_reg; }
    CTestCertificateTemplate& Template() { return *m_dictionary.m_pTemplate; }

    // Runs a modal dialog with the action inside its loop.
    template <class TDialog>
    static INT_PTR Run(TDialog& dialog, std::function<int(TDialog&)> action)
    {
        AfxPushModalAnswer("", [&](CWnd*) {
            PumpEventsFor(30);
            return action(dialog);
        });
        return dialog.DoModal();
    }

    CTestFormDictionary m_dictionary;
    std::unique_ptr<CKnDoc> m_pDoc;
};

TEST_F(FormTemplates, LayoutsKeepTheirOrderImagesAndListing)
{
    CTestCertificateTemplate& t = Template();
    ASSERT_EQ(2, t.GetLayoutNames().GetSize());
    EXPECT_STREQ("Plain", t.GetLayoutNames()[0]);
    EXPECT_STREQ("Plain", t.m_defaultOptions.m_strLayoutName);
    EXPECT_EQ(42, t.GetLayoutImageIndex("Plain")); // the default image index
    EXPECT_EQ(44, t.GetLayoutImageIndex("Framed"));
    EXPECT_EQ(42, t.GetLayoutImageIndex("Missing"));
    EXPECT_STREQ("", t.GetLayoutText("Missing"));
    CStringArray names;
    CDWordArray values;
    t.GetListedLayouts(names, values);
    ASSERT_EQ(1, names.GetSize());
    EXPECT_STREQ("Plain", names[0]);
    EXPECT_EQ(7u, values[0]);
    // names pass through the terminology
    t.AddLayout("~Animal~ Card", "", -1, 1, 0);
    EXPECT_EQ(std::string::npos, std::string(t.GetLayoutNames()[2]).find('~'));
    // the dictionary's first style of the template is its default
    EXPECT_TRUE(t.HasData());
    EXPECT_EQ(3, t.m_defaultOptions.m_nStyle);
    EXPECT_STREQ("Certificate", t.GetFormNamePrefix());
}

TEST_F(FormTemplates, ASimpleTextLayoutIsOneTextBoxFillingThePage)
{
    CDocFormTemplate details;
    details.SetName("Record Details");
    details.m_nDefaultImageIndex = 43;
    details.AddSimpleTextLayout("Fixed", "~Animal~: <Name>", "Default", -1, "Default-Landscape");
    CDocForm form;
    ASSERT_TRUE(form.LoadFromString(details.GetLayoutText("Fixed")));
    EXPECT_EQ(43, details.GetLayoutImageIndex("Fixed"));
    EXPECT_STREQ("Default-Landscape", form.m_data.m_strPrinterConfigName);
    ASSERT_EQ(1, form.GetBoxCount());
    CSimpleTextBox* pText = form.GetTextBox();
    ASSERT_NE(nullptr, pText);
    EXPECT_STREQ("Default", pText->m_textData.m_strStyleName);
    EXPECT_EQ(6, pText->m_textData.m_nAnchor);
    EXPECT_EQ(1, pText->m_textData.m_bDropBlankLines);
    EXPECT_EQ(0, pText->m_textData.m_bSideways);
    EXPECT_EQ(std::string::npos, std::string(pText->m_textData.m_strText).find('~'));
    EXPECT_NE(std::string::npos, std::string(pText->m_textData.m_strText).find(": <Name>"));
    CDeviceAt100 device;
    ASSERT_TRUE(form.Layout(nullptr, device.get(), 850, 1100, TRUE));
    EXPECT_EQ(CRect(0, 0, 850, 1100), pText->m_rect);
    form.SetTextBoxText("~Animal~ notes");
    EXPECT_EQ(std::string::npos, std::string(form.GetTextBox()->m_textData.m_strText).find('~'));
    CDocForm none;
    none.SetTextBoxText("nothing to set");
    EXPECT_EQ(nullptr, none.GetTextBox());
    EXPECT_EQ(nullptr, none.MarkTextBox());
    // a form whose text box keeps its blank lines gets them dropped when marked
    CDocForm unmarked;
    unmarked.AddBox(new CSimpleTextBox("Title"));
    unmarked.AddBox(new CSimpleTextBox("Text"));
    ASSERT_EQ(unmarked.GetBox(1), unmarked.MarkTextBox());
    EXPECT_EQ(1, unmarked.GetTextBox()->m_textData.m_bDropBlankLines);
    EXPECT_EQ(0, static_cast<CSimpleTextBox*>(unmarked.GetBox(0))->m_textData.m_bDropBlankLines);
}

TEST_F(FormTemplates, WizardCaptionsSayFormOrTemplate)
{
    const struct {
        const char* format;
        BOOL isForm;
        const char* caption;
    } cases[] = {
        {"%sWizard", TRUE, "Form Wizard"},
        {"%sWizard", FALSE, "Template Wizard"},
        {"Record Details %sWizard", TRUE, "Record Details Wizard"},
        {"Record Details %sWizard", FALSE, "Record Details Template Wizard"},
    };
    for (const auto& c : cases) {
        Template().m_strWizardCaption = c.format;
        EXPECT_STREQ(c.caption, Template().GetWizardCaption(c.isForm)) << c.format;
    }
}

TEST_F(FormTemplates, AFormIsBuiltWithTheDialogsChoices)
{
    std::unique_ptr<CMyDlgOrSheetMixin> pDialog(Template().CreateTemplateDlg(&Reg(), "Framed", 5, nullptr, TRUE));
    CString text;
    int image = -1;
    Template().BuildForm(0, &Reg(), pDialog.get(), text, image, " for Rex");
    EXPECT_EQ(44, image);
    CDocForm form;
    ASSERT_TRUE(form.LoadFromString(text));
    EXPECT_STREQ("Default-Landscape", form.m_data.m_strPrinterConfigName);
    EXPECT_TRUE(form.m_data.m_pageBorder.HasAnyEdge());
    EXPECT_EQ(1, form.m_nTemplateFlag);
    ASSERT_EQ(2, form.GetBoxCount());
    EXPECT_STREQ("Style 5 for Rex", static_cast<CSimpleTextBox*>(form.GetBoxByName("Body"))->m_textData.m_strText);
    // bit 0: the image index alone
    Template().BuildForm(1, &Reg(), pDialog.get(), text, image, "");
    EXPECT_STREQ("", text);
    EXPECT_EQ(44, image);
    // the default choices: the first layout and the first style
    std::unique_ptr<CMyDlgOrSheetMixin> pDefaults(Template().CreateTemplateDlg(&Reg(), "", -1, nullptr, TRUE));
    Template().BuildForm(0, &Reg(), pDefaults.get(), text, image, "");
    ASSERT_TRUE(form.LoadFromString(text));
    EXPECT_STREQ("Default-Portrait", form.m_data.m_strPrinterConfigName);
    EXPECT_STREQ("Style 3", static_cast<CSimpleTextBox*>(form.GetBoxByName("Body"))->m_textData.m_strText);
    EXPECT_EQ(42, image);
}

TEST_F(FormTemplates, TheDialogOffersLayoutsStylesAndPrinterPaper)
{
    std::unique_ptr<CMyDlgOrSheetMixin> pDialog(Template().CreateTemplateDlg(&Reg(), "", -1, nullptr, TRUE));
    auto& dialog = dynamic_cast<CDocFormTemplateDlg&>(*pDialog);
    BOOL layoutEnabled = FALSE, styleEnabled = FALSE;
    CString hint, printerBefore, printerAfter;
    EXPECT_EQ(IDOK, Run<CDocFormTemplateDlg>(dialog, [&](CDocFormTemplateDlg& d) {
                  layoutEnabled = d.GetDlgItem(IDC_FORM_TEMPLATE_LAYOUT)->IsWindowEnabled();
                  styleEnabled = d.GetDlgItem(IDC_FORM_TEMPLATE_STYLE)->IsWindowEnabled();
                  d.GetDlgItemText(IDC_FORM_TEMPLATE_HINT, hint);
                  printerBefore = d.m_data.m_printerConfigCtrls.GetSelectedName();
                  GrabPicture(d, "form-template-dialog");
                  // another layout brings its own printer/paper configuration
                  d.m_data.m_layoutCombo.SetCurSel(1);
                  d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FORM_TEMPLATE_LAYOUT, CBN_SELCHANGE),
                                reinterpret_cast<LPARAM>(d.m_data.m_layoutCombo.GetSafeHwnd()));
                  printerAfter = d.m_data.m_printerConfigCtrls.GetSelectedName();
                  d.m_data.m_styleCombo.SetCurSel(1);
                  return d.UpdateData(TRUE) ? IDOK : IDCANCEL;
              }));
    EXPECT_TRUE(layoutEnabled);
    EXPECT_TRUE(styleEnabled);
    EXPECT_STREQ("", hint);
    EXPECT_STREQ("Default-Portrait", printerBefore);
    EXPECT_STREQ("Default-Landscape", printerAfter);
    EXPECT_STREQ("Framed", dialog.m_data.m_strLayoutName);
    EXPECT_EQ(5, dialog.m_data.m_nStyle);
    EXPECT_STREQ("Default-Landscape", dialog.m_data.m_formData.m_strPrinterConfigName);
}

TEST_F(FormTemplates, OneLayoutAndOneStyleOfferNoChoiceAndATemplateShowsTheHint)
{
    auto* pSingle = new CDocFormTemplate;
    pSingle->SetName("Single");
    pSingle->AddLayout("Only", CDocForm().SaveToString(), 43, 1, 1);
    m_dictionary.m_config.AddTemplate(pSingle);
    m_dictionary.m_config.AddFormTemplate(pSingle, 0, "", "");
    std::unique_ptr<CMyDlgOrSheetMixin> pDialog(pSingle->CreateTemplateDlg(&Reg(), "", -1, nullptr, FALSE));
    auto& dialog = dynamic_cast<CDocFormTemplateDlg&>(*pDialog);
    BOOL layoutEnabled = TRUE, styleEnabled = TRUE;
    CString hint;
    Run<CDocFormTemplateDlg>(dialog, [&](CDocFormTemplateDlg& d) {
        layoutEnabled = d.GetDlgItem(IDC_FORM_TEMPLATE_LAYOUT)->IsWindowEnabled();
        styleEnabled = d.GetDlgItem(IDC_FORM_TEMPLATE_STYLE)->IsWindowEnabled();
        d.GetDlgItemText(IDC_FORM_TEMPLATE_HINT, hint);
        GrabPicture(d, "form-template-dialog-single");
        return IDCANCEL;
    });
    EXPECT_FALSE(layoutEnabled);
    EXPECT_FALSE(styleEnabled);
    EXPECT_EQ(0, std::string(hint).find("When you subsequently create a form from this template")) << hint.GetString();
    EXPECT_EQ(std::string::npos, std::string(hint).find('~'));
}

TEST_F(FormTemplates, RebuildingWithOneTemplateTypeAsksNoTypeAndACancelChangesNothing)
{
    CDocForm form;
    form.AddBox(PlacedTextBox("Old", 0, 0, 1, 1));
    const CString before = form.SaveToString();
    // the template's dialog is the only window: no choice of a type
    auto onlyTheTemplatesDialog = []() {
        const CStringArray& texts = AfxGetAnsweredModalTexts();
        bool sawTemplate = false;
        for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
            EXPECT_EQ(std::string::npos, std::string(texts[i]).find("Select Form Type")) << texts[i].GetString();
            sawTemplate = sawTemplate || std::string(texts[i]).find("Configure Form") == 0;
        }
        EXPECT_TRUE(sawTemplate);
        AfxGetAnsweredModalTexts().RemoveAll();
    };
    AfxGetAnsweredModalTexts().RemoveAll();
    AfxPushModalAnswer("", IDCANCEL);
    EXPECT_FALSE(form.EditWithTemplateDlg(&Reg(), nullptr, TRUE));
    EXPECT_STREQ(before, form.SaveToString());
    onlyTheTemplatesDialog();

    AfxPushModalAnswer("", IDOK);
    ASSERT_TRUE(form.EditWithTemplateDlg(&Reg(), nullptr, TRUE));
    onlyTheTemplatesDialog();
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_EQ(42, form.GetImageIndex());
    EXPECT_NE(nullptr, form.GetBoxByName("Title"));
    EXPECT_NE(nullptr, form.GetBoxByName("Body"));
    EXPECT_EQ(nullptr, form.GetBoxByName("Old"));
}

TEST_F(FormTemplates, WithSeveralTypesTheUserChoosesOne)
{
    auto* pSecond = new CDocFormTemplate;
    pSecond->SetName("Record Card");
    CDocForm card;
    card.AddBox(PlacedTextBox("Card", 0, 0, 3, 2));
    pSecond->AddLayout("Card", card.SaveToString(), 43, 1, 1);
    m_dictionary.m_config.AddTemplate(pSecond);
    m_dictionary.m_config.AddFormTemplate(pSecond, 0, "", "");

    CChooseFormTemplateDlg choose(&m_dictionary.m_config, 0, FALSE, nullptr);
    ASSERT_EQ(2, choose.GetTypeCount());
    CString caption, label;
    EXPECT_EQ(IDOK, Run<CChooseFormTemplateDlg>(choose, [&](CChooseFormTemplateDlg& d) {
                  d.GetWindowText(caption);
                  d.GetDlgItemText(IDC_CHOOSE_FORM_TEMPLATE_LABEL, label);
                  EXPECT_EQ(0, d.m_list.GetCurSel());
                  GrabPicture(d, "choose-form-template");
                  // Down, then Enter
                  EXPECT_TRUE(PressKeyIn(caption, Qt::Key_Down));
                  EXPECT_TRUE(PressKeyIn(caption, Qt::Key_Return));
                  return AFX_MODAL_KEEP_OPEN;
              }));
    EXPECT_STREQ("Select Template Type", caption);
    EXPECT_STREQ("&Please select the type of template you wish to create:", label) << "with its letter";
    EXPECT_STREQ("Record Card", choose.m_strChosenName);

    // rebuilding a form: the type chosen, then that template's dialog
    CDocForm form;
    AfxPushModalAnswer("", [](CWnd* pWnd) {
        static_cast<CChooseFormTemplateDlg*>(pWnd)->m_list.SetCurSel(1);
        return pWnd->UpdateData(TRUE) ? IDOK : IDCANCEL;
    });
    AfxPushModalAnswer("", IDOK);
    ASSERT_TRUE(form.EditWithTemplateDlg(&Reg(), nullptr, TRUE));
    EXPECT_NE(nullptr, form.GetBoxByName("Card"));
    EXPECT_EQ(43, form.GetImageIndex());
    // cancelling the type changes nothing
    AfxPushModalAnswer("", IDCANCEL);
    EXPECT_FALSE(form.EditWithTemplateDlg(&Reg(), nullptr, TRUE));
    EXPECT_NE(nullptr, form.GetBoxByName("Card"));
}

TEST_F(FormTemplates, ANewFormOfACollectionIsBuiltFromATemplate)
{
    CDocFormMapMgr forms(TRUE);
    forms.SetRegister(&Reg());
    AfxPushModalAnswer("", IDOK);
    ASSERT_TRUE(forms.AddObjectWithEditor("Show Certificate", nullptr, &Reg(), 1));
    CString text;
    ASSERT_TRUE(forms.GetTexts().Lookup("Show Certificate", text));
    int image = 0;
    ASSERT_TRUE(forms.GetValues().Lookup("Show Certificate", image));
    EXPECT_EQ(42, image);
    CDocForm form;
    ASSERT_TRUE(form.LoadFromString(text));
    EXPECT_NE(nullptr, form.GetBoxByName("Body"));
    EXPECT_TRUE(m_pDoc->IsModified());
}

} // namespace
