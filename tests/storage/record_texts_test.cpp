#include "fields/field_array.h"
#include "foundation/date_format.h"
#include "foundation/term_expansion.h"
#include "foundation/text_utilities.h"
#include "tests/storage/change_test_support.h"

namespace {

// Animals with a name, a father and some values; the father is "Sire", his son "Colt".
class CRecordTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        CReg& reg = db.Animals();
        nSire = db.animals.Add("Sire", 7);
        nColt = db.animals.Add("Colt", 12);
        CEnt* pColt = reg.GetEnt(nColt);
        pColt->SetRefField(a_refanimal_father, nSire);
        pColt->SetDateField(a_date_birth, CDate(2019, 4, 2));
        pColt->SetBOOLField(g_flag_u1, FALSE);
        pColt->SetTextField(g_str_u1, "Name");
    }
    void TearDown() override { CReg::s_pfnExpandBracketFunctions = nullptr; }

    CTestDatabase db;
    DWORD nSire = 0;
    DWORD nColt = 0;
};

TEST_F(CRecordTexts, SpecLinesComeFromTheOverridesFirst)
{
    CReg& reg = db.Animals();
    EXPECT_EQ(reg.GetFieldLabel(a_date_birth), "Date of birth");
    EXPECT_EQ(reg.GetFieldShortLabel(a_date_birth), "Born");
    EXPECT_EQ(reg.GetFieldColumnHeading(g_str_u1), "Note");
    EXPECT_EQ(reg.GetFieldWidth(g_int_u1), 8);
    reg.GetFieldSpecOverrides().SetAt("g_str_u1", "Notes one\nRemarks\nRem.\nUserText1\n0");
    EXPECT_EQ(reg.GetFieldShortLabel(g_str_u1), "Remarks");
    EXPECT_EQ(reg.GetFieldColumnHeading(g_str_u1), "Rem.");
    EXPECT_EQ(reg.GetFieldWidth(g_str_u1), 0);
    // Several tokens in one template, terms expanded afterwards.
    SetTerm("RecordTextsWord", "Color", FALSE);
    EXPECT_EQ(reg.GetFieldSpecLine(g_str_u1, "(@,1) in ~RecordTextsWord~: (@,4)"), "Remarks in Color: 0");
}

TEST_F(CRecordTexts, JoinedLabels)
{
    CReg& reg = db.Animals();
    EXPECT_EQ(reg.JoinFieldLabels(CFieldArray(a_str_name, 0)), "Name field");
    EXPECT_EQ(reg.JoinFieldLabels(CFieldArray(a_str_name, g_int_u1, 0)), "Name and Count fields");
    EXPECT_EQ(reg.JoinFieldLabels(CFieldArray(a_str_name, g_int_u1, a_date_birth, 0)), "Name, Count and Born fields");
}

TEST_F(CRecordTexts, FieldCodes)
{
    CReg& reg = db.Animals();
    struct {
        DWORD nRecord;
        const char* pszCode;
        CString strExpected;
    } cases[] = {
        {nColt, "Name", "Colt"},
        {nColt, " born ", "02/04/2019"},        // a key, whatever its case, trimmed
        {nColt, "Date of birth", "02/04/2019"}, // a label
        {nSire, "Born,name", "Born"},           // the short label, even with no value
        {nSire, "Born", ""},                    // no value: nothing
        {42, "RecordID", "42"},                 // the record number as it is
        {nColt, "recordid", "1"},
        {nColt, "UserFlag1,no way,yes sir", "no way"},
        {nColt, "UserFlag1,CNV=1,maybe", "MAYBE"}, // the conversion leaves the parameters
        {nColt, "UserFlag1,(Name) said (no,never)", "<Name> said <no,never>"},
        {nColt, "Name,cnv=2", "colt"},
        {nColt, "Name,cnv=x", "Colt"}, // a conversion that does not read: none
        {nColt, "$Today,long,(x)", "doc:Today|long|<x>"},
        {nColt, "UserAttributes", ""}, // a name the record class answers
        {NO_RECORD, "Name", ""},
        {NO_RECORD, "@Name", "Proto"}, // the prototype record
        {nColt, "@Name", "Colt"},
        {nColt, "", ""},
    };
    reg.GetPrototype()->SetTextField(a_str_name, "Proto");
    const CString strFormat = g_strOutputDateFormat;
    g_strOutputDateFormat = "dd/mm/yyyy";
    for (const auto& c : cases)
        EXPECT_EQ(reg.FormatFieldBySpec(c.nRecord, c.pszCode), c.strExpected) << c.pszCode;
    g_strOutputDateFormat = strFormat;
}

TEST_F(CRecordTexts, Templates)
{
    CReg& reg = db.Animals();
    struct {
        const char* pszTemplate;
        const char* pszPrefix;
        const char* pszAltPrefix;
        CString strExpected;
    } cases[] = {
        {"<Name> by <FatherName>", nullptr, nullptr, "Colt by Sire"},
        {"<Name>", "Father", nullptr, "Sire"},              // the prefix leads to the father
        {"<Name>/<^Name>", nullptr, "Father", "Colt/Sire"}, // "^" takes the other prefix
        {"\\<Name> is <Name>", nullptr, nullptr, "<Name> is Colt"},
        {"<<UserText1>>", nullptr, nullptr, "Colt"}, // the inner code names the field
        {"<Count><Mother>", nullptr, nullptr, "12"},
        {"son of <Father>", nullptr, nullptr, "son of Sire"}, // a link shows its record's name
        {"<$Now,short>!", nullptr, nullptr, "doc:Now|short!"},
        {"open <Name", nullptr, nullptr, "open "}, // an unfinished code is dropped
        {"no codes at all", nullptr, nullptr, "no codes at all"},
        {"", nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reg.ExpandFieldTemplate(nColt, c.pszTemplate, c.pszPrefix, c.pszAltPrefix), c.strExpected)
            << c.pszTemplate;
    // A record whose name is not set.
    reg.GetEnt(nSire)->SetFieldMissing(a_str_name);
    EXPECT_EQ(reg.ExpandFieldTemplate(nSire, "<Name>"), "");
}

TEST_F(CRecordTexts, RecordNamesFromTheNameTemplates)
{
    CReg& reg = db.Animals();
    // Without a template the name field names the record.
    EXPECT_EQ(reg.GetRecordName(nColt), "Colt");
    db.animals.config.SetNameTemplate("<Name> (<FatherName>)");
    db.animals.config.SetLongNameTemplate("<Name>, <Count>");
    EXPECT_EQ(reg.GetRecordName(nColt), "Colt (Sire)");
    EXPECT_EQ(reg.GetRecordShortName(nColt), "Colt, 12");
    // The output layer evaluates the bracket functions of the result.
    CReg::s_pfnExpandBracketFunctions = [](const char* pszText) { return CString("[") + pszText + "]"; };
    EXPECT_EQ(reg.GetRecordName(nSire), "[Sire ()]");
}

} // namespace
