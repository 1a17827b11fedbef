// The sample database's animals printed through the animal register's default
// pedigree form to one PDF: a page per animal, the animal's name in the
// heading, its sire in the chart's first column below it; two pages are kept as
// pictures.
#include "forms/doc_form_print_dlg.h"
#include "forms/form_print_dlg.h"
#include "forms/form_template.h"
#include "forms/forms_layer.h"
#include "forms/special_field_codes.h"
#include "tests/forms/built_in_forms_support.h"
#include "tests/forms/form_test_support.h"
#include "tests/records/records_test_util.h"
#include "tests/support/pdf_words.h"
#include "tests/support/window_pictures.h"

#include "fields/field_ids.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "render/output_layer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string g_strCertificatesPdf;
CString CertificatesPdfPath(LPCTSTR) { return CString(g_strCertificatesPdf.c_str()); }

// Every word with its box in fractions of its page.
std::vector<CPdfWord> PdfWordsInPageFractions(const std::string& path)
{
    std::vector<CPdfWord> words = ReadPdfWords(path);
    for (CPdfWord& word : words) {
        word.left /= word.pageWidth;
        word.right /= word.pageWidth;
        word.top /= word.pageHeight;
        word.bottom /= word.pageHeight;
    }
    return words;
}

bool SameWord(const std::string& a, const CString& b)
{
    return QString::fromStdString(a).compare(QString::fromUtf8(static_cast<LPCTSTR>(b)), Qt::CaseInsensitive) == 0;
}

// The first word of the name where the whole name stands on the page at or
// below that height; else a word off the page.
CPdfWord FindName(const std::vector<CPdfWord>& words, int page, const CString& name, double below = 0)
{
    std::vector<CString> parts;
    for (const QString& part : QString::fromUtf8(static_cast<LPCTSTR>(name)).split(' ', Qt::SkipEmptyParts))
        parts.emplace_back(part.toUtf8().constData());
    for (size_t first = 0; first + parts.size() <= words.size(); ++first) {
        const CPdfWord& word = words[first];
        if (word.page != page || word.top < below)
            continue;
        size_t matched = 0;
        while (matched < parts.size() && SameWord(words[first + matched].text, parts[matched]))
            ++matched;
        if (matched == parts.size())
            return word;
    }
    CPdfWord missing;
    missing.page = page;
    missing.left = missing.top = missing.right = missing.bottom = -1;
    missing.text = static_cast<LPCTSTR>(name);
    return missing;
}

class PedigreeCertificates : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DefineRecordTypesWithBuiltInForms(); }
    void SetUp() override
    {
        g_strCertificatesPdf = PicturePath("pedigree-certificates.pdf");
        AfxSetPdfOutputPathProvider(&CertificatesPdfPath);
        AfxSetUnansweredModalResult(TRUE, IDOK);
    }
    void TearDown() override
    {
        AfxSetUnansweredModalResult(FALSE);
        AfxSetPdfOutputPathProvider(nullptr);
        SetRememberedPrintDate(CDate());
    }
};

TEST_F(PedigreeCertificates, EverySampleAnimalGetsItsPageWithItsParentsInTheChart)
{
    auto doc = NewDatabase();
    doc->AddSampleData();
    CReg& animals = doc->GetAnimals();
    CRegIndex* index = animals.GetIndex(0);
    const std::vector<DWORD> order = IndexRecords(*index);
    ASSERT_GE(order.size(), 30u);
    const CString formName = DefaultPedigreeFormName(animals);
    ASSERT_FALSE(GetRegisterFormText(&animals, TRUE, formName).IsEmpty()) << formName;
    SetRememberedPrintDate(CDate(2025, 3, 14));
    CDocFormPrintDlg print(IDD_PRINT_FORM, doc.get(), formName, nullptr, index, order[0], 1);
    AfxPushModalAnswer("", [&](CWnd*) {
        print.OnOK();
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(IDOK, print.DoModal());

    const std::vector<CPdfWord> words = PdfWordsInPageFractions(g_strCertificatesPdf);
    int pages = 0;
    for (const CPdfWord& word : words)
        pages = std::max(pages, word.page + 1);
    ASSERT_EQ(static_cast<int>(order.size()), pages);
    int withParents = 0;
    for (size_t page = 0; page < order.size(); ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page + 1);
        // the name heads the page, in the heading's band
        const CPdfWord name = FindName(words, static_cast<int>(page), animals.GetRecordName(order[page]));
        EXPECT_GE(name.top, 0) << name.text << " is not on its page";
        EXPECT_LT(name.top, 0.3) << name.text;
        const DWORD father = animals.ReadLinkField(order[page], a_refanimal_father);
        if (father == NO_RECORD)
            continue;
        ++withParents;
        // the father stands in the chart's first column, below the heading
        const CPdfWord sire = FindName(words, static_cast<int>(page), animals.GetRecordName(father), 0.3);
        EXPECT_GT(sire.top, 0.3) << sire.text;
        EXPECT_LT(sire.left, 0.3) << sire.text;
    }
    EXPECT_GT(withParents, 10);

    // two certificates as pictures to look at: the first page and one of an animal with parents
    for (const int page : {1, static_cast<int>(order.size())}) {
        const std::string base = PicturePath("pedigree-certificate-" + std::to_string(page));
        QProcess tool;
        tool.start("pdftoppm",
                   {"-png", "-r", "60", "-f", QString::number(page), "-l", QString::number(page), "-singlefile",
                    QString::fromStdString(g_strCertificatesPdf), QString::fromStdString(base)});
        tool.waitForFinished(60000);
        EXPECT_FALSE(QImage(QString::fromStdString(base + ".png")).isNull()) << base;
    }
}

} // namespace
