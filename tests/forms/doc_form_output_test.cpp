// What a form does for each record it outputs: the watermark file for the record (fixed,
// or named by a field code of the record) and the print-time parameters that boxes may
// ask for before printing, offered to every box in form order.
#include "forms/doc_form.h"
#include "forms/forms_layer.h"
#include "tests/forms/form_test_support.h"
#include "tests/records/records_test_util.h"

#include "render/output_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

// A box that records the print-time calls it gets, and fails them when told to.
class CAskingBox : public CSimpleTextBox {
public:
    explicit CAskingBox(const char* name, BOOL bFails = FALSE) : CSimpleTextBox(name), m_bFails(bFails) {}
    BOOL SetUpOutputOptions(CReg*, CForm*, DWORD, CWnd* pOptions, UINT, const char*) override
    {
        g_calls.push_back(std::string("add ") + LPCTSTR(m_data.m_strName) + (pOptions == nullptr ? "" : " to a page"));
        return !m_bFails;
    }
    BOOL TakeOutputOptions(CReg*, CForm*, DWORD, CWnd*, UINT, const char*) override
    {
        g_calls.push_back(std::string("read ") + LPCTSTR(m_data.m_strName));
        return TRUE;
    }
    BOOL m_bFails;
};

// A box with a named output option of three choices, as a pedigree chart's highlighting.
class COptionBox : public CSimpleTextBox {
public:
    COptionBox(const char* name, const char* option) : CSimpleTextBox(name), m_strOption(option) {}
    BOOL DescribeOutputOption(CBoxPropertyChoices& choices, DWORD, DWORD) override
    {
        g_calls.push_back(std::string("describe ") + LPCTSTR(m_data.m_strName));
        if (m_strOption.IsEmpty())
            return FALSE;
        choices.m_strName = m_strOption;
        return TRUE;
    }
    void SetOutputOption(CReg*, const char* name, int value) override
    {
        g_calls.push_back(std::string("set ") + LPCTSTR(m_data.m_strName));
        if (m_strOption == name)
            m_nValue = value >= 0 && value <= 2 ? value : 0;
    }
    CString m_strOption;
    int m_nValue = 0;
};

class DocFormOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
    void SetUp() override { g_calls.clear(); }
};

TEST_F(DocFormOutput, TheWatermarkFileIsTheFixedOneOrTheRecordsValue)
{
    auto pDoc = NewDatabase();
    const DWORD nRecord = AddAnimal(*pDoc, "Wendover Bramble");
    const struct {
        int source;
        const char* file;
        const char* code;
        const char* resolved;
    } cases[] = {
        {1, "/pictures/mark.qgf", "<Name>", "/pictures/mark.qgf"},
        {0, "/pictures/mark.qgf", "<Name>", "Wendover Bramble"},
        {0, "", "Name", "Wendover Bramble"},
        {0, "", "/watermarks/<Name>.qgf", "/watermarks/Wendover Bramble.qgf"},
        {0, "/pictures/mark.qgf", "", ""},
        {1, "", "<Name>", ""},
    };
    for (const auto& c : cases) {
        CDocForm form;
        form.m_data.m_nWatermarkSource = c.source;
        form.m_data.m_strWatermarkFile = c.file;
        form.m_data.m_strWatermarkField = c.code;
        form.PrepareForRecord(&pDoc->GetAnimals(), nRecord);
        EXPECT_STREQ(c.resolved, form.m_strResolvedWatermarkFile) << c.source << " " << c.code;
        // the resolved file is not stored
        CDocForm read;
        ASSERT_TRUE(read.LoadFromString(form.SaveToString()));
        EXPECT_STREQ("", read.m_strResolvedWatermarkFile);
    }
}

TEST_F(DocFormOutput, BoxesAddAndReadTheirPrintTimeParametersInFormOrder)
{
    CDocForm form;
    form.AddBox(new CAskingBox("First"));
    form.AddBox(new CAskingBox("Second"));
    // asked only whether there is anything to ask: nothing, and nobody is called
    EXPECT_FALSE(form.GetPrintTimeParameters(nullptr, NO_RECORD, nullptr, "Print", TRUE));
    EXPECT_TRUE(g_calls.empty());
    // printing: every box adds its items with no page, then every box reads them back
    EXPECT_TRUE(form.GetPrintTimeParameters(nullptr, NO_RECORD, nullptr, "Print", FALSE));
    EXPECT_EQ((std::vector<std::string>{"add First", "add Second", "read First", "read Second"}), g_calls);
    // a box that fails ends it
    g_calls.clear();
    CDocForm failing;
    failing.AddBox(new CAskingBox("First", TRUE));
    failing.AddBox(new CAskingBox("Second"));
    EXPECT_FALSE(failing.GetPrintTimeParameters(nullptr, NO_RECORD, nullptr, "Print", FALSE));
    EXPECT_EQ((std::vector<std::string>{"add First"}), g_calls);
    // a form without boxes has nothing to ask
    EXPECT_TRUE(CDocForm().GetPrintTimeParameters(nullptr, NO_RECORD, nullptr, "Print", FALSE));
}

TEST_F(DocFormOutput, TheFirstBoxWithAnOutputOptionDescribesItAndEveryBoxIsGivenTheChoice)
{
    const struct {
        std::vector<const char*> options; // per box, "" for none
        BOOL has;
        const char* description;
        std::vector<std::string> asked;
    } cases[] = {
        {{}, FALSE, "", {}},
        {{"", ""}, FALSE, "", {"describe B1", "describe B2"}},
        {{"", "AncHighlight", "Other"}, TRUE, "AncHighlight", {"describe B1", "describe B2"}},
        {{"AncHighlight", "AncHighlight"}, TRUE, "AncHighlight", {"describe B1"}},
    };
    for (const auto& c : cases) {
        CDocForm form;
        for (size_t i = 0; i < c.options.size(); ++i)
            form.AddBox(new COptionBox(("B" + std::to_string(i + 1)).c_str(), c.options[i]));
        g_calls.clear();
        CBoxPropertyChoices choices;
        EXPECT_EQ(c.has, form.AnyBoxHasProperty(choices)) << c.options.size();
        EXPECT_STREQ(c.description, choices.m_strName);
        EXPECT_EQ(c.asked, g_calls);
        // the value chosen goes to every box; only those with that option take it
        g_calls.clear();
        form.SetBoxProperty(nullptr, "AncHighlight", 2);
        ASSERT_EQ(c.options.size(), g_calls.size());
        for (int i = 0; i < form.GetBoxCount(); ++i) {
            auto* pBox = static_cast<COptionBox*>(form.GetBox(i));
            EXPECT_EQ(pBox->m_strOption == "AncHighlight" ? 2 : 0, pBox->m_nValue) << i;
        }
    }
}

} // namespace
