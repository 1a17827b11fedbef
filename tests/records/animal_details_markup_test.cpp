// The animal's record-details texts: each kind's sections in order with the tab stop
// after its longest label as written, the line forms of fields, linked names, contacts
// and text sections, and nothing for an unknown kind or the empty switch.
#include "foundation/term_expansion.h"
#include "records/animal_ent.h"
#include "records/ent_details_form_creation_helper.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

namespace {

class AnimalDetailsMarkup : public RecordsTest {
protected:
    CString Markup(int nKind, BOOL bEmpty = FALSE) { return animal.GetDetailsMarkup(bEmpty, nKind); }
    // The line of a field as the details forms print it.
    static CString FieldLine(const char* pszLabel, const char* pszKey)
    {
        CString strLine;
        strLine.Format("[e,{b+}[m%s]:{t}{b-}%%,[m<%s>]]\r\n", LPCTSTR(ExpandTermsText(pszLabel)), pszKey);
        return strLine;
    }
    CAnimalEnt animal;
};

TEST_F(AnimalDetailsMarkup, EachKindHoldsItsSectionsAfterTheName)
{
    const CString strName = FieldLine("~Name~", "Name");
    struct Case {
        int nKind;
        const char* pszTabStop;
        const char* pszAfterName; // what follows the name line
        std::vector<const char*> has;
        std::vector<const char*> lacks;
    };
    const Case cases[] = {
        {0,
         "{T34}",
         "\r\n",
         {"<Title>", "<FatherTitledName>", "<OwnerFullName>", "<PictureFileName>"},
         {"<Source>", "<Notes>", "<User1>"}},
        {1, "{T35}", "\r\n", {"<Source>", "<DateCreated>", "<TimeUpdated>", "<History>"}, {"<Title>", "<Notes>"}},
        {2, "{T36}", "\r\n", {"<Title>", "<Source>", "<History>", "<Notes>", "<User1,name>", "<UserCount5>"}, {}},
        {3, "{T17}", "\r\n", {"<Notes>"}, {"<Title>", "<User1>"}},
        {4, "{T36}", "\r\n", {"<UserAttributes>", "<UserDate3>", "<UserCurrency5,name>"}, {"<Notes>", "<UserFlag"}},
    };
    for (const Case& test : cases) {
        const CString strText = Markup(test.nKind);
        const CString strStart = CString(test.pszTabStop) + strName + test.pszAfterName;
        EXPECT_EQ(strText.Left(strStart.GetLength()), strStart) << test.nKind;
        EXPECT_EQ(strText.Find('~'), -1) << test.nKind;
        for (const char* pszHas : test.has)
            EXPECT_GE(strText.Find(pszHas), 0) << test.nKind << " " << pszHas;
        for (const char* pszLacks : test.lacks)
            EXPECT_EQ(strText.Find(pszLacks), -1) << test.nKind << " " << pszLacks;
    }
    // All details: the general lines, then the administrative ones, the notes and the
    // user fields.
    const CString strAll = Markup(2);
    EXPECT_LT(strAll.Find("<Cage>"), strAll.Find("<Source>"));
    EXPECT_LT(strAll.Find("<History>"), strAll.Find("<Notes>"));
    EXPECT_LT(strAll.Find("<Notes>"), strAll.Find("<User1>"));
}

TEST_F(AnimalDetailsMarkup, LinesTakeTheFormOfTheirKind)
{
    const CString strGeneral = Markup(0);
    EXPECT_GE(strGeneral.Find(FieldLine("~ShowMissingAncestorsAs~", "ShowMissingAncestorsAs")), 0);
    CString strFather;
    strFather.Format("[e,{b+}[m%s]:{t}{b-}{k+}%%{k-},[m<FatherTitledName>]]\r\n", LPCTSTR(ExpandTermsText("~Father~")));
    EXPECT_GE(strGeneral.Find(strFather), 0);
    EXPECT_GE(strGeneral.Find("{p%||3in|nw},[m[u[m<PictureFileName>]]]]\r\n"), 0);
    // The breeder's block names every contact field through its prefix.
    for (const char* pszPart : {"<BreederFullName>", "<BreederAddress>", "<BreederPhone>", "<BreederFax>",
                                "[u<BreederEmail>]", "[u<BreederWebsite>]"})
        EXPECT_GE(strGeneral.Find(pszPart), 0) << pszPart;
    // A text section stands after a blank line, its text on lines of its own.
    CString strNotes;
    strNotes.Format("\r\n[e,{b+}[m%s]:{t}{b-}%%,[m[e,\r\n%%\r\n\r\n,[m<Notes>]]]]\r\n",
                    LPCTSTR(ExpandTermsText("~Notes~")));
    EXPECT_EQ(Markup(3).Right(strNotes.GetLength()), strNotes);
}

TEST_F(AnimalDetailsMarkup, AnUnknownKindOrTheEmptySwitchGivesNothing)
{
    EXPECT_TRUE(Markup(5).IsEmpty());
    EXPECT_TRUE(Markup(-1).IsEmpty());
    EXPECT_TRUE(Markup(0, TRUE).IsEmpty());
    CEntDetailsFormCreationHelper none;
    EXPECT_EQ(none.GetOutput(), "{T10}");
}

TEST_F(AnimalDetailsMarkup, AppendedSectionsKeepTheirMarksAfterTheLabelsHeld)
{
    CEntDetailsFormCreationHelper first;
    first.AddFieldLine("A", "A");
    first.AddFieldLine("B", "B");
    first.AddSectionBreak();
    CEntDetailsFormCreationHelper second;
    second.AddFieldLine("C", "C");
    second.AddSectionBreak();
    second.AddFieldLine("Longest label", "D");
    first.Append(second);
    EXPECT_EQ(first.GetLabels().GetSize(), 4);
    EXPECT_EQ(first.GetSectionMarks(), (std::vector<int>{1, 2}));
    EXPECT_EQ(first.GetOutput().Left(5), "{T23}");
}

} // namespace
