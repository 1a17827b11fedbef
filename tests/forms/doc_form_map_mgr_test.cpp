// The registers' collections of document forms and form templates: built-in forms built
// by their templates or taken from the library by name, unchanged built-in templates
// never stored, user forms by name, the form a register shows with its fallbacks, and
// the real collection classes installed at start-up.
#include "forms/doc_form_map_mgr.h"
#include "forms/forms_layer.h"
#include "tests/forms/form_test_support.h"
#include "tests/records/records_test_util.h"
#include "tests/support/archive_bytes.h"

#include "document/collection_kinds.h"
#include "document/config_objects_dlg.h"
#include "document/reg_doc_settings.h"
#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "platform/gui/modal_answers.h"
#include "render/output_layer.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

namespace {

class FormCollections : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
    void SetUp() override
    {
        m_forms.SetRegister(&m_dictionary.m_reg);
        m_templates.SetRegister(&m_dictionary.m_reg);
    }

    CTestFormDictionary m_dictionary;
    CDocFormMapMgr m_forms{TRUE};
    CDocFormMapMgr m_templates{FALSE};
};

CString TextOf(const CConfigObjectMapMgr& collection, const char* name)
{
    CString text;
    collection.GetTexts().Lookup(name, text);
    return text;
}

int ImageOf(const CConfigObjectMapMgr& collection, const char* name)
{
    int image = -2;
    collection.GetValues().Lookup(name, image);
    return image;
}

TEST_F(FormCollections, TheKindsWordsAndSizes)
{
    EXPECT_STREQ("Form", m_forms.m_strKindName);
    EXPECT_STREQ("Forms", m_forms.m_strKindNamePlural);
    EXPECT_STREQ("Template", m_templates.m_strKindName);
    EXPECT_STREQ("Templates", m_templates.m_strKindNamePlural);
    EXPECT_STREQ("~Organise~ %s", m_forms.GetOrganiseCaption());
    EXPECT_STREQ("Document Form %s", m_templates.GetOrganiseCaption());
    std::unique_ptr<CForm> pForm(m_forms.CreateObject());
    EXPECT_NE(nullptr, dynamic_cast<CDocForm*>(pForm.get()));
}

TEST_F(FormCollections, AnEmptyFormsCollectionTakesTheAvailableBuiltInForms)
{
    m_forms.AddBuiltInObjects(&m_dictionary.m_reg);
    // the table's entry with a form name, built by its template on its configuration
    ASSERT_TRUE(m_forms.HasObject("Certificate - Classic Plain"));
    CDocForm built;
    ASSERT_TRUE(built.LoadFromString(TextOf(m_forms, "Certificate - Classic Plain")));
    EXPECT_STREQ("Default-Landscape", built.m_data.m_strPrinterConfigName);
    EXPECT_EQ(1, built.m_nTemplateFlag);
    ASSERT_EQ(2, built.GetBoxCount());
    EXPECT_STREQ("Style 3", static_cast<CSimpleTextBox*>(built.GetBoxByName("Body"))->m_textData.m_strText);
    EXPECT_EQ(42, ImageOf(m_forms, "Certificate - Classic Plain"));
    // the library's rows by name, with an empty text
    EXPECT_TRUE(m_forms.HasObject("Pedigree - Relative Watermark"));
    EXPECT_STREQ("", TextOf(m_forms, "Pedigree - Relative Watermark"));
    EXPECT_EQ(41, ImageOf(m_forms, "Pedigree - Relative Watermark"));
    // neither what is unavailable nor entries without a form name
    EXPECT_FALSE(m_forms.HasObject("Certificate - Modern Plain"));
    EXPECT_FALSE(m_forms.HasObject("Pedigree - Retired"));
    EXPECT_FALSE(m_forms.HasObject("Certificate - Classic Framed"));
    EXPECT_EQ(4, m_forms.GetCount());
}

TEST_F(FormCollections, AFormsCollectionHoldingAFormTakesNoBuiltInForms)
{
    m_forms.SetObject("My Own", CDocForm().SaveToString(), -1);
    m_forms.AddBuiltInObjects(&m_dictionary.m_reg);
    EXPECT_EQ(1, m_forms.GetCount());
}

TEST_F(FormCollections, UnchangedBuiltInTemplatesAreNeverStored)
{
    m_templates.AddBuiltInObjects(&m_dictionary.m_reg);
    EXPECT_TRUE(m_templates.HasObject("Certificate - Classic Plain"));
    EXPECT_TRUE(m_templates.HasObject("Certificate - Classic Framed"));
    EXPECT_TRUE(m_templates.HasObject("Pedigree - Absolute Watermark"));
    EXPECT_FALSE(m_templates.HasObject("Certificate - Modern Plain"));
    EXPECT_EQ(44, ImageOf(m_templates, "Certificate - Classic Framed"));
    EXPECT_STREQ("", TextOf(m_templates, "Certificate - Classic Framed"));
    const int count = m_templates.GetCount();
    // stored: nothing at all; the collection keeps its members afterwards
    CRegConfigObjectMapMgr empty;
    EXPECT_EQ(StoreObject(empty), StoreObject(m_templates));
    EXPECT_EQ(count, m_templates.GetCount());

    // a user template under a built-in name is stored and survives refilling
    const CString mine(CTestFormDictionary::LibraryText("Mine.qgf").c_str());
    m_templates.SetObject("Certificate - Classic Framed", mine, 44);
    const Bytes bytes = StoreObject(m_templates);
    CDocFormMapMgr read(FALSE);
    read.SetRegister(&m_dictionary.m_reg);
    LoadObject(bytes, read);
    EXPECT_EQ(1, read.GetCount());
    read.AddBuiltInObjects(&m_dictionary.m_reg);
    EXPECT_STREQ(mine, TextOf(read, "Certificate - Classic Framed"));
    EXPECT_EQ(count, read.GetCount());
}

TEST_F(FormCollections, TheTextOfABuiltInFormIsMadeWhenNeeded)
{
    int image = 0;
    CString text;
    // by the template table's entry
    ASSERT_TRUE(m_forms.GetBuiltInFormTextByName(0, "Certificate - Classic Framed", image, text));
    CDocForm framed;
    ASSERT_TRUE(framed.LoadFromString(text));
    EXPECT_STREQ("Default-Landscape", framed.m_data.m_strPrinterConfigName); // the layout's own
    EXPECT_EQ(44, image);
    ASSERT_TRUE(m_forms.GetBuiltInFormTextByName(1, "Certificate - Classic Plain", image, text));
    EXPECT_EQ(42, image);
    EXPECT_STREQ("", text);
    // a name the register has no entry for
    text = "stale";
    image = 7;
    EXPECT_FALSE(m_forms.GetBuiltInFormTextByName(0, "Nothing Like It", image, text));
    EXPECT_STREQ("", text);
    EXPECT_EQ(-1, image);
    // the library's rows: a relative watermark comes out under the program's folder, an
    // absolute one as it is, and a text that is no form unchanged
    CDocForm library;
    ASSERT_TRUE(library.LoadFromString(m_forms.GetFormText("Pedigree - Relative Watermark")));
    EXPECT_STREQ(CombinePath(GetInstallFolder(), "SamplePictures/SampleWatermark2.qgf"),
                 library.m_data.m_strWatermarkFile);
    ASSERT_TRUE(library.LoadFromString(m_templates.GetFormText("Pedigree - Absolute Watermark")));
    EXPECT_STREQ("/srv/pictures/absolute.qgf", library.m_data.m_strWatermarkFile);
    EXPECT_STREQ("not a form", m_forms.GetFormText("Pedigree - Retired"));
    // a stored text is the collection's own
    m_forms.SetObject("Pedigree - Absolute Watermark", "stored", 41);
    EXPECT_STREQ("stored", m_forms.GetFormText("Pedigree - Absolute Watermark"));
    EXPECT_STREQ("", m_forms.GetFormText("Unknown"));
}

TEST_F(FormCollections, RemovingNamesAndBuiltInReferences)
{
    m_templates.AddBuiltInObjects(&m_dictionary.m_reg);
    m_templates.SetObject("Mine", "text", 1);
    EXPECT_TRUE(m_templates.RemoveName("Certificate - Classic Plain"));
    EXPECT_FALSE(m_templates.RemoveName("Certificate - Classic Plain"));
    m_templates.RemoveBuiltInReferences(FALSE);
    EXPECT_EQ(1, m_templates.GetCount());
    EXPECT_TRUE(m_templates.HasObject("Mine"));
    m_templates.RemoveBuiltInReferences(TRUE);
    EXPECT_EQ(0, m_templates.GetCount());
    // the fixed names are the template table's entries, the internal names add the library
    CStringArray fixed, internal;
    m_templates.GetFixedNames(fixed);
    m_templates.GetInternalNames(internal);
    EXPECT_EQ(3, fixed.GetSize());
    EXPECT_EQ(6, internal.GetSize());
    m_forms.GetFixedNames(fixed);
    EXPECT_EQ(0, fixed.GetSize());
}

class DatabaseForms : public FormCollections {
protected:
    void SetUp() override { m_pDoc = NewDatabase(); }
    CReg& Animals() { return m_pDoc->GetAnimals(); }
    std::unique_ptr<CKnDoc> m_pDoc;
};

TEST_F(DatabaseForms, TheProgramsStartUpGivesEveryRegisterTheRealCollections)
{
    for (CReg* pReg : {&m_pDoc->GetAnimals(), &m_pDoc->GetContacts()}) {
        EXPECT_NE(nullptr, GetDocFormCollection(pReg, TRUE));
        EXPECT_NE(nullptr, GetDocFormCollection(pReg, FALSE));
        EXPECT_TRUE(GetDocFormCollection(pReg, TRUE)->IsForms());
        EXPECT_FALSE(GetDocFormCollection(pReg, FALSE)->IsForms());
    }
    // a user form is stored in the database and read back with its image index
    CDocForm form;
    form.AddBox(PlacedTextBox("Title", 0, 0, 2, 1, "<Name>"));
    GetDocFormCollection(&Animals(), TRUE)->SetObject("Show Entry", form.SaveToString(), 43);
    auto pReopened = Reopen(*m_pDoc);
    CDocFormMapMgr* pForms = GetDocFormCollection(&pReopened->GetAnimals(), TRUE);
    ASSERT_NE(nullptr, pForms);
    EXPECT_STREQ(form.SaveToString(), TextOf(*pForms, "Show Entry"));
    EXPECT_EQ(43, ImageOf(*pForms, "Show Entry"));
}

TEST_F(DatabaseForms, TheShownFormFallsBackToTheDefaultThenToTheFirst)
{
    CDocFormMapMgr* pForms = GetDocFormCollection(&Animals(), TRUE);
    CRegDocSettings& settings = m_pDoc->GetDocSettings();
    const int position = Animals().GetRegisterPosition();
    const CString strDefault = Animals().GetConfig()->GetDefaultFormName(0);
    pForms->RemoveAll();
    pForms->SetObject("Zebra", "", 41);
    pForms->SetObject(strDefault, "", 41);
    settings.SetFormName(position, 0, "Zebra");
    EXPECT_STREQ("Zebra", ChooseRegisterFormName(&Animals(), 0));
    // the remembered form was deleted: the default
    pForms->RemoveName("Zebra");
    pForms->SetObject("Aardvark", "", 41);
    EXPECT_STREQ(strDefault, ChooseRegisterFormName(&Animals(), 0));
    EXPECT_STREQ(strDefault, settings.GetFormName(position, 0));
    // the default too: the collection's first
    pForms->RemoveName(strDefault);
    EXPECT_STREQ("Aardvark", ChooseRegisterFormName(&Animals(), 0));
    EXPECT_STREQ("Aardvark", settings.GetFormName(position, 0));
}

TEST_F(DatabaseForms, TheOrganiseDialogsListTheFormsAndTemplates)
{
    CDocFormMapMgr* pForms = GetDocFormCollection(&Animals(), TRUE);
    // only the forms of this test, whether or not the built-in forms came with the database
    pForms->RemoveAll();
    GetDocFormCollection(&Animals(), FALSE)->RemoveAll();
    pForms->SetObject("Show Entry", CDocForm().SaveToString(), 43);
    pForms->SetObject("Kennel Card", CDocForm().SaveToString(), 41);
    const struct {
        BOOL forms;
        const char* caption;
        const char* picture;
    } cases[] = {{TRUE, "Organise Forms", "organise-forms"}, {FALSE, "Document Form Templates", "form-templates"}};
    for (const auto& c : cases) {
        CString caption;
        int listed = -1;
        AfxPushModalAnswer("", [&](CWnd* pWnd) {
            PumpEventsFor(30);
            pWnd->GetWindowText(caption);
            listed = int(pWnd->SendDlgItemMessage(IDC_CONFIG_OBJECTS_LIST, LB_GETCOUNT, 0, 0));
            GrabPicture(*pWnd, c.picture);
            EXPECT_TRUE(PressKeyIn(caption, Qt::Key_Escape));
            return AFX_MODAL_KEEP_OPEN;
        });
        EXPECT_FALSE(GetDocFormCollection(&Animals(), c.forms)->RunObjectsDlg(&Animals(), nullptr, ""));
        EXPECT_STREQ(c.caption, caption);
        EXPECT_EQ(c.forms ? 2 : 0, listed);
    }
}

} // namespace
