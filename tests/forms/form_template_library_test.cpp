// The built-in form template library: its 79 pedigree certificates in their order, the
// content each name promises, how an animal register offers them by name only, and a
// certificate printed for an animal (with its pictures, and with one missing).
#include "forms/certificate_forms.h"
#include "forms/doc_form_map_mgr.h"
#include "forms/doc_form_print_dlg.h"
#include "forms/form_template_library.h"
#include "forms/forms_layer.h"
#include "forms/special_field_codes.h"
#include "tests/forms/built_in_forms_support.h"
#include "tests/records/records_test_util.h"
#include "tests/support/window_pictures.h"

#include "boxes/details_box.h"
#include "boxes/frame_styles.h"
#include "boxes/logo_box.h"
#include "boxes/rect_anc_box.h"
#include "boxes/simple_text_box.h"
#include "fields/ent_config.h"
#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "render/output_layer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Each test takes certificate text from CFormTemplateLibrary directly, or through the entity
// configuration or an animal register's form collections, and then checks what a CDocForm makes of
// it. The record types are defined once before the first test, and each test builds its own forms
// and databases after that. The last test carries the text on through the print dialog into a PDF
// and reads the words back with pdftotext. That print depends on process-wide settings and a
// global output path, so the path and the modal answer have to be set before printing, and the
// fixture resets the settings after each test.
const char* const kDefaultCertificate = "Pedigree - 4 G Copperplate - With Signature, Watermark";

// The path provider is handed over as the address of a free function, which cannot capture a
// test's local folder. The path is left here instead, and has to be filled in before a print
// starts.
std::string g_strLibraryPdf;
// Ignores its argument, so successive prints in one test go to the same file. The text of one
// print must be read before the next one begins.
CString LibraryPdfPath(LPCTSTR) { return CString(g_strLibraryPdf.c_str()); }

// The "-" argument sends pdftotext's result to standard output, where it is collected once the
// tool ends or 60 seconds have passed. If the tool cannot be started the result is an empty
// string, so the caller's searches for words fail and show that empty text.
std::string LibraryPdfText(const std::string& path)
{
    QProcess tool;
    tool.start("pdftotext", {QString::fromStdString(path), "-"});
    tool.waitForFinished(60000);
    return tool.readAllStandardOutput().toStdString();
}

// Walks the rows until a name matches exactly. An unknown name gives an empty string and no
// failure here, so a misspelt name in a test shows up only in the caller's own checks.
CString LibraryTextOf(const char* name)
{
    const CFormTemplateLibrary& library = CFormTemplateLibrary::Get();
    for (int row = 0; row < library.GetCount(); ++row)
        if (library.GetName(row) == name)
            return library.GetText(row);
    return CString();
}

class FormTemplateLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DefineRecordTypesWithBuiltInForms(); }
    // GoogleTest runs this even when an ASSERT has ended the test early, so the modal answer, the
    // path provider and the remembered print date set during one test do not carry over into the
    // next.
    void TearDown() override
    {
        AfxSetUnansweredModalResult(FALSE);
        AfxSetPdfOutputPathProvider(nullptr);
        SetRememberedPrintDate(CDate());
    }
};

TEST_F(FormTemplateLibrary, TheAnimalDictionaryHoldsTheCertificatesInOrder)
{
    const CEntConfig& animals = GetEntConfig(TRUE);
    // Certificates belong to list 0 of the animal configuration alone; its list 1 and both lists
    // of the other configuration have to stay empty.
    EXPECT_EQ(CERTIFICATE_FORM_COUNT, animals.CountLibraryForms(0));
    EXPECT_EQ(0, animals.CountLibraryForms(1));
    EXPECT_EQ(0, GetEntConfig(FALSE).CountLibraryForms(0));
    EXPECT_EQ(0, GetEntConfig(FALSE).CountLibraryForms(1));
    // Positions are zero-based rows, so the last of the 79 certificates is at 78. The two rows
    // expecting -1 pin down exact matching: one differs from a real name only in its capitals, the
    // other is just the beginning of several real names.
    const struct {
        const char* name;
        int position;
    } cases[] = {
        {"Pedigree - 4 G Large Title", 0},
        {"Pedigree - 6 G Copperplate Portrait", 6},
        {"Pedigree - 4 G Copperplate - Standard", 9},
        {kDefaultCertificate, 23},
        {"Pedigree - 5 G Logo With Fancy Border - With Watermark", 78},
        {"pedigree - 4 g copperplate - standard", -1},
        {"Pedigree - 4 G Copperplate", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.position, animals.FindLibraryFormByName(0, c.name));
        EXPECT_EQ(c.position, animals.FindLibraryFormByAltName(0, c.name));
        EXPECT_EQ(-1, animals.FindLibraryFormByName(1, c.name));
    }
    EXPECT_STREQ(kDefaultCertificate, animals.GetDefaultFormName(0));
    for (int row = 0; row < CERTIFICATE_FORM_COUNT; ++row) {
        CString name, displayName;
        // The starting values -1 and 99 differ from the expected results, so a call that succeeds
        // without filling in its outputs is still caught.
        int imageIndex = -1;
        DWORD flags = 99;
        ASSERT_TRUE(animals.GetLibraryForm(0, row, &name, nullptr, &imageIndex, &displayName, &flags));
        EXPECT_EQ(displayName, name);
        EXPECT_EQ(CERTIFICATE_IMAGE_INDEX, imageIndex);
        EXPECT_EQ(0u, flags);
    }
    // Valid rows run from 0 to CERTIFICATE_FORM_COUNT - 1, so the count itself is the first row
    // out of range. The exception is thrown as a pointer in the MFC manner, and the catcher has to
    // release it with Delete.
    BOOL thrown = FALSE;
    try {
        animals.GetLibraryForm(0, CERTIFICATE_FORM_COUNT, nullptr, nullptr, nullptr, nullptr, nullptr);
    } catch (CInvalidArgException* pError) {
        thrown = TRUE;
        pError->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST_F(FormTemplateLibrary, EveryCertificateIsAFormOnItsPaperThatLaysOut)
{
    const CFormTemplateLibrary& library = CFormTemplateLibrary::Get();
    ASSERT_EQ(CERTIFICATE_FORM_COUNT, library.GetCount());
    for (int row = 0; row < library.GetCount(); ++row) {
        const CString name = library.GetName(row);
        SCOPED_TRACE(name.GetString());
        CDocForm form;
        ASSERT_TRUE(form.LoadFromString(library.GetText(row)));
        // Two certificates are expected on portrait paper and the rest on landscape. A new
        // portrait certificate has to be added to this condition.
        const BOOL portrait =
            name == "Pedigree - 4 G Portrait With Notes" || name == "Pedigree - 6 G Copperplate Portrait";
        EXPECT_STREQ(portrait ? "Default-Portrait" : "Default-Landscape", form.m_data.m_strPrinterConfigName);
        // Large Title is the one certificate expected to open without a first-show message; the
        // comparison also fails if it gains one.
        EXPECT_EQ(name != "Pedigree - 4 G Large Title", !form.m_data.m_strFirstShowMessage.IsEmpty());
        // CheckLayout reports as text, and an empty string means it found nothing to complain
        // about.
        EXPECT_STREQ("", form.CheckLayout());
        ASSERT_NE(nullptr, dynamic_cast<CRectAncBox*>(form.GetBoxByName("Ancestors")));
    }
}

TEST_F(FormTemplateLibrary, EachCertificateHoldsWhatItsNameSays)
{
    // These picture paths are relative, as they stand in the library's own text. Text fetched
    // through a register has the install folder put in front, which a later test checks.
    const char* const fancy = "DecorativeText/PedigreeCertificate/TwoLine/Fancy-01.qgf";
    const char* const flowing = "DecorativeText/PedigreeCertificate/TwoLine/Flowing-01.qgf";
    const char* const crest = "SamplePictures/SampleWatermark2.qgf";
    // the frame styles whose corner pictures are "Std-Corner-Leaves" and "Std-Corner-Curly"
    const char* const leaves = "Frame - Double Line With Leaves";
    const char* const curly = "Frame - Single Line With Curly Corners";
    // A null logoPicture means the form must have no logo box at all, and the logoMode of such a
    // row is then not compared. An empty watermark, border or title is a real expectation: the
    // form must have none.
    const struct {
        const char* name;
        std::vector<std::string> boxes;
        int generations;
        const char* logoPicture;
        int logoMode;
        const char* watermark;
        int fade;
        const char* border; // the standard frame style of the page border ("": none)
        const char* title;  // first-show message title
    } cases[] = {
        {kDefaultCertificate,
         {"Logo", "Details", "Ancestors", "Signature"},
         4,
         fancy,
         LOGO_MODE_PICTURE,
         crest,
         90,
         leaves,
         "Animal_CopperplatePedigree"},
        {"Pedigree - 4 G Copperplate - Standard",
         {"Logo", "Details", "Ancestors"},
         4,
         flowing,
         LOGO_MODE_PICTURE,
         "",
         0,
         curly,
         "Animal_CopperplatePedigree"},
        {"Pedigree - 5 G Copperplate - With Reg. No.s, Picture, Signature",
         {"Logo", "Details", "Picture", "Ancestors", "Signature"},
         5,
         fancy,
         LOGO_MODE_PICTURE,
         "",
         0,
         leaves,
         "Animal_CopperplatePedigree"},
        {"Pedigree - 4 G Logo With Fancy Border - With Inbreeding, Picture",
         {"Logo", "Details", "Picture", "Ancestors"},
         4,
         flowing,
         LOGO_MODE_DEFAULT,
         "",
         0,
         curly,
         "Animal_LogoWithFancyBorderPedigree"},
        {"Pedigree - 5 G Logo With Fancy Border - With Watermark",
         {"Logo", "Details", "Ancestors"},
         5,
         flowing,
         LOGO_MODE_DEFAULT,
         crest,
         90,
         curly,
         "Animal_LogoWithFancyBorderPedigree"},
        {"Pedigree - 4 G Large Title",
         {"Text", "Dog's Details", "Ancestors"},
         4,
         nullptr,
         0,
         "SamplePictures/SampleWatermarkTile.qgf",
         90,
         "",
         ""},
        {"Pedigree - 4 G Portrait With Notes",
         {"Cat's Details", "Cat's Picture", "Ancestors", "Text"},
         4,
         nullptr,
         0,
         "",
         0,
         "",
         "Animal_PortraitWithNotesPedigree"},
        {"Pedigree - 4 G With Text Watermark",
         {"Logo", "Details", "Ancestors", "Signature"},
         4,
         fancy,
         LOGO_MODE_PICTURE,
         "DecorativeText/PedigreeCertificate/OneLine/Italic-01.qgf",
         95,
         "",
         "Animal_TextWatermarkPedigree"},
        {"Pedigree - 6 G Copperplate Portrait",
         {"Logo", "Details", "Ancestors"},
         6,
         "DecorativeText/PedigreeCertificate/TwoLine/Italic-01.qgf",
         LOGO_MODE_PICTURE,
         "SamplePictures/SampleWatermarkTile.qgf",
         90,
         "Frame - Swirl Top And Bottom",
         "Animal_CopperplatePedigree"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDocForm form;
        ASSERT_TRUE(form.LoadFromString(LibraryTextOf(c.name)));
        // Compares whole vectors, so an extra box, a missing one or a different order each fails
        // the row.
        EXPECT_EQ(c.boxes, BoxNamesOf(form));
        auto* chart = dynamic_cast<CRectAncBox*>(form.GetBoxByName("Ancestors"));
        ASSERT_NE(nullptr, chart);
        EXPECT_EQ(c.generations, chart->m_settings.m_nGenerations);
        auto* logo = dynamic_cast<CLogoBox*>(form.GetBoxByName("Logo"));
        // Works in both directions: a missing logo fails, and so does a logo box in a form that
        // should have none, such as the Large Title one.
        EXPECT_EQ(c.logoPicture != nullptr, logo != nullptr);
        if (logo != nullptr) {
            EXPECT_STREQ(c.logoPicture, logo->m_logo.m_strPicturePath);
            EXPECT_EQ(c.logoMode, logo->m_logo.m_nMode);
        }
        EXPECT_STREQ(c.watermark, form.m_data.m_strWatermarkFile);
        EXPECT_EQ(CDecimal::FromDouble(c.fade, 5), form.m_data.m_decWatermarkFade);
        // With no border named, the page border must have no edge at all. Otherwise the whole
        // border has to equal the standard style, whose lookup is asserted first because the
        // result is dereferenced.
        if (*c.border == '\0') {
            EXPECT_FALSE(form.m_data.m_pageBorder.HasAnyEdge());
        } else {
            ASSERT_NE(nullptr, FindFrameStyle(c.border));
            EXPECT_EQ(*FindFrameStyle(c.border), form.m_data.m_pageBorder);
        }
        EXPECT_STREQ(c.title, form.m_data.m_strFirstShowTitle);
    }
}

TEST_F(FormTemplateLibrary, InbreedingAndRegistrationNumbersTurnOnOneMoreOption)
{
    // Returns the details box's style options together with the first style of the ancestor chart.
    // The ASSERT macros return without a value, so they cannot be used in a lambda that returns a
    // pair; pass only certificates that have both boxes, since both are read.
    auto detailsOf = [](const char* name) {
        CDocForm form;
        EXPECT_TRUE(form.LoadFromString(LibraryTextOf(name)));
        auto* details = dynamic_cast<CDetailsBox*>(form.GetBoxByName("Details"));
        auto* chart = dynamic_cast<CRectAncBox*>(form.GetBoxByName("Ancestors"));
        EXPECT_NE(nullptr, details);
        EXPECT_NE(nullptr, chart);
        return std::make_pair(details->m_details.m_styleOptions, chart->m_settings.m_aStyles[0]);
    };
    const auto standard = detailsOf("Pedigree - 4 G Copperplate - Standard");
    const auto inbreeding = detailsOf("Pedigree - 4 G Copperplate - With Inbreeding");
    const auto regNos = detailsOf("Pedigree - 4 G Copperplate - With Reg. No.s");
    // Inbreeding must change the details box and leave the chart's first style alone, while
    // registration numbers must do the reverse. The equal pairs matter as much as the unequal
    // ones, as they catch an option switched on in the wrong box.
    EXPECT_NE(standard.first, inbreeding.first);
    EXPECT_EQ(standard.second, inbreeding.second);
    EXPECT_EQ(standard.first, regNos.first);
    EXPECT_NE(standard.second, regNos.second);
}

TEST_F(FormTemplateLibrary, AnAnimalRegisterOffersTheCertificatesByNameOnly)
{
    auto pDoc = NewDatabase();
    CDocFormMapMgr* pForms = GetDocFormCollection(&pDoc->GetAnimals(), TRUE);
    CDocFormMapMgr* pTemplates = GetDocFormCollection(&pDoc->GetAnimals(), FALSE);
    ASSERT_NE(nullptr, pForms);
    ASSERT_NE(nullptr, pTemplates);
    // Emptied first, so that whatever is found afterwards was put there by AddBuiltInObjects.
    pForms->RemoveAll();
    pForms->AddBuiltInObjects(nullptr);
    // a changed certificate among the templates keeps its text
    CDocForm changed;
    changed.m_data.m_strFirstShowTitle = "Mine";
    // Stored before the built-in forms are added, so that AddBuiltInObjects meets a name already
    // in use and has to leave its text alone.
    pTemplates->SetObject("Pedigree - 4 G Pictorial", changed.SaveToString(), 41);
    pTemplates->AddBuiltInObjects(nullptr);
    for (CDocFormMapMgr* pCollection : {pForms, pTemplates}) {
        CString text;
        int imageIndex = -1;
        // The lookup must succeed and still give empty text: the collection holds the name and
        // image index, and the content is brought in when GetFormText is called.
        EXPECT_TRUE(pCollection->GetTexts().Lookup(kDefaultCertificate, text));
        EXPECT_STREQ("", text);
        EXPECT_TRUE(pCollection->GetValues().Lookup(kDefaultCertificate, imageIndex));
        EXPECT_EQ(CERTIFICATE_IMAGE_INDEX, imageIndex);
    }
    EXPECT_STREQ(changed.SaveToString(), pTemplates->GetFormText("Pedigree - 4 G Pictorial"));

    // the text fetched has the watermark beside the program
    CDocForm fetched;
    ASSERT_TRUE(fetched.LoadFromString(pForms->GetFormText("Pedigree - 4 G With Watermark")));
    EXPECT_STREQ(CombinePath(GetInstallFolder(), "SamplePictures/SampleWatermark2.qgf"),
                 fetched.m_data.m_strWatermarkFile);
    auto* logo = dynamic_cast<CLogoBox*>(fetched.GetBoxByName("Logo"));
    ASSERT_NE(nullptr, logo);
    EXPECT_STREQ(CombinePath(GetInstallFolder(), "DecorativeText/PedigreeCertificate/TwoLine/Fancy-01.qgf"),
                 logo->m_logo.m_strPicturePath);

    // stored by name only: reopened, every certificate is there again with no text
    const Bytes bytes = StoreDocument(*pDoc);
    // Built from the iterator pair, so zero bytes in the stored document do not cut the string
    // short. The title searched for is part of the Copperplate certificates' text, including the
    // default one, so finding it would mean that text had been written out with the names.
    const std::string stored(bytes.begin(), bytes.end());
    EXPECT_EQ(std::string::npos, stored.find("Animal_CopperplatePedigree"));
    auto pReopened = Reopen(*pDoc);
    CDocFormMapMgr* pReopenedForms = GetDocFormCollection(&pReopened->GetAnimals(), TRUE);
    ASSERT_NE(nullptr, pReopenedForms);
    const CFormTemplateLibrary& library = CFormTemplateLibrary::Get();
    for (int row = 0; row < library.GetCount(); ++row)
        EXPECT_TRUE(pReopenedForms->HasObject(library.GetName(row))) << library.GetName(row).GetString();
}

TEST_F(FormTemplateLibrary, TheDefaultCertificatePrintsForAnAnimalEvenWithAPictureMissing)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    const DWORD nRecord = StoreNew(*pDoc, animals, [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Ravensworth Bramble");
        ent.SetTextField(a_str_breed, "Border Collie");
    });
    CDocFormMapMgr* pForms = GetDocFormCollection(&animals, TRUE);
    ASSERT_NE(nullptr, pForms);
    pForms->RemoveAll();
    pForms->AddBuiltInObjects(nullptr);
    // Starts from the default certificate's own text and changes only the logo path, so the two
    // printed cases differ in nothing but that picture. The cast relies on this certificate having
    // a CLogoBox named "Logo", which an earlier test checks.
    CDocForm missing;
    ASSERT_TRUE(missing.LoadFromString(pForms->GetFormText(kDefaultCertificate)));
    static_cast<CLogoBox*>(missing.GetBoxByName("Logo"))->m_logo.m_strPicturePath =
        CombinePath(GetInstallFolder(), "DecorativeText/Nowhere/Gone-01.qgf");
    const struct {
        const char* picture;
        CString text;
        BOOL errorShown;
    } cases[] = {
        {"library-default-certificate", pForms->GetFormText(kDefaultCertificate), FALSE},
        {"library-certificate-missing-logo", missing.SaveToString(), TRUE},
    };
    // Declared outside the loop because both cases print into it; the folder and the PDF are
    // removed when the test ends.
    QTemporaryDir folder;
    g_strLibraryPdf = folder.filePath("certificate.pdf").toStdString();
    AfxSetPdfOutputPathProvider(&LibraryPdfPath);
    // Gives IDOK as the answer to modal windows that the test does not answer itself, so that
    // printing can run with nobody at the screen.
    AfxSetUnansweredModalResult(TRUE, IDOK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        CDocFormPrintDlg print(IDD_PRINT_FORM, pDoc.get(), kDefaultCertificate, c.text, animals.GetIndex(0), nRecord,
                               FORM_PRINT_DISPLAYED_RECORD);
        ASSERT_TRUE(print.SetUpPrinter());
        ASSERT_TRUE(print.RunPrint());
        const std::string text = LibraryPdfText(g_strLibraryPdf);
        // The name was stored as "Ravensworth Bramble" but is expected in capitals, because the
        // certificate prints it that way.
        EXPECT_NE(std::string::npos, text.find("RAVENSWORTH BRAMBLE")) << text;
        EXPECT_NE(std::string::npos, text.find("I certify that this pedigree is correct")) << text;
        // A missing picture must not stop the print: the name and the certifying sentence are
        // still required, and the error words appear on the page as well. In the intact case the
        // same words must be absent.
        EXPECT_EQ(c.errorShown, text.find("error: unable to display") != std::string::npos) << text;
        // Leaves a 50 dpi PNG of the first page to look at; no expectation depends on it.
        QProcess::execute("pdftoppm", {"-png", "-r", "50", "-singlefile", QString::fromStdString(g_strLibraryPdf),
                                       QString::fromStdString(PicturePath(c.picture))});
    }
}

} // namespace
