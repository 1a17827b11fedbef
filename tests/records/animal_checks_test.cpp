// The animal register's inconsistency checks: the options offered, the cost estimate,
// parents of the wrong sex, animals of unknown sex, circular ancestry and a cancelled run.
#include "foundation/term_expansion.h"
#include "storage/consistency_check_list.h"
#include "storage/inconsistency_report.h"
#include "tests/records/pedigree_test_util.h"
#include "ui/progress_wnd.h"

#include <algorithm>
#include <vector>

namespace {

// The checks a record type offers, as the check-selection dialog would list them.
class CCheckListRecorder : public CConsistencyCheckList {
public:
    // Appends the mask and its text together, so masks[i] and texts[i] describe the same option;
    // the tests rely on this and on the order in which the options arrive.
    void AddOption(DWORD dwMask, const char* pszText) override
    {
        masks.push_back(dwMask);
        texts.emplace_back(pszText);
    }
    void AddExclusionGroup(DWORD dwMask) override { groups.push_back(dwMask); }
    std::vector<DWORD> masks;
    std::vector<CString> texts;
    std::vector<DWORD> groups;
};

class AnimalChecksTest : public RecordsTest {};

// Builds one expected report line, with the leading "E" the report's lines carry: Line("'%s' sex
// unknown", "Pat") gives "E'Pat' sex unknown". All five strings are always passed and a format may
// use fewer, but every placeholder in it must be a %s and there may be at most five.
CString Line(const char* pszFormat, const CString& a, const CString& b = CString(), const CString& c = CString(),
             const CString& d = CString(), const CString& e = CString())
{
    CString strLine;
    strLine.Format(pszFormat, LPCTSTR(a), LPCTSTR(b), LPCTSTR(c), LPCTSTR(d), LPCTSTR(e));
    return "E" + strLine;
}

// Copied into a vector so that one comparison covers the texts, their number and their order.
std::vector<CString> Lines(const CInconsistencyReport& report)
{
    std::vector<CString> lines;
    for (INT_PTR i = 0; i < report.m_lines.GetSize(); ++i)
        lines.push_back(report.m_lines[i]);
    return lines;
}

// The records marked in a register, ascending.
std::vector<DWORD> MarkedRecords(const CInconsistencyReport& report, int nRegister)
{
    std::vector<DWORD> records;
    const CRegMap& marked = report.GetMarkedRecords(nRegister);
    // Each search resumes one past the record just found, and a result of REG_MAP_NUMBERS or above
    // ends the loop.
    for (DWORD n = marked.FindNextSet(0); n < REG_MAP_NUMBERS; n = marked.FindNextSet(n + 1))
        records.push_back(n);
    return records;
}

TEST_F(AnimalChecksTest, TheChecksOfferedAndTheirCost)
{
    auto pDoc = NewDatabase();
    for (int i = 0; i < 3; ++i) {
        CString strName;
        strName.Format("Animal %d", i);
        AddAnimal(*pDoc, strName, 1);
    }
    CAnimalRegTransientState& state = AnimalState(*pDoc);
    CCheckListRecorder checks;
    state.AddConsistencyChecks(checks);
    // Stops the test here on a wrong count, since the lines below index up to the fifth option.
    ASSERT_EQ(5u, checks.masks.size());
    const DWORD masks[] = {0x1, 0x2000, 0x4, 0x8, 0x10};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(masks[i], checks.masks[i]);
    EXPECT_EQ(ExpandTermsText("~Father~/~mother~ links with inconsistent sex in ~animal~ records"), checks.texts[0]);
    EXPECT_EQ("Ancestor circularity detection, 32 generations", checks.texts[4]);
    ASSERT_EQ(1u, checks.groups.size());
    // 28 is 0x4 | 0x8 | 0x10, so the last three options form the group.
    EXPECT_EQ(28u, checks.groups[0]);

    struct Case {
        DWORD dwFlags;
        int nPerRecord;
    };
    // The costs of 0x1 and 0x2000 add up, but of the grouped options only the dearest counts: all
    // five together cost 1 + 1 + 100 = 102 a record, 306 steps for the three animals, and 0x8 with
    // 0x4 costs 20, not 25.
    for (const Case& c : {Case{0x1, 1}, Case{0x2000, 1}, Case{0x4, 5}, Case{0x8, 20}, Case{0x10, 100},
                          Case{0x1 | 0x2000 | 0x4 | 0x8 | 0x10, 102}, Case{0x8 | 0x4, 20}, Case{0, 0}}) {
        SCOPED_TRACE(c.dwFlags);
        EXPECT_EQ(3 * c.nPerRecord, state.CountCheckSteps(c.dwFlags));
    }
}

TEST_F(AnimalChecksTest, ParentsOfTheWrongSexUnknownSexAndCircularAncestry)
{
    auto pDoc = NewDatabase();
    const DWORD nMale = AddAnimal(*pDoc, "Rex", 1);
    const DWORD nUnknown = AddAnimal(*pDoc, "Pat", -1);
    const DWORD nFemale = AddAnimal(*pDoc, "Bella", 0);
    const DWORD nPupOne = AddAnimal(*pDoc, "Pup One", 1, nUnknown, nMale); // Rex, a male, as a mother
    const DWORD nPupTwo = AddAnimal(*pDoc, "Pup Two", 0, nFemale, nUnknown);
    const DWORD nLoop = AddAnimal(*pDoc, "Loop", 1);
    // The record number exists only once the animal is added, so the link to itself has to be set
    // by an update.
    Update(*pDoc, pDoc->GetAnimals(), nLoop, [&](CEnt& ent) { ent.SetRefField(a_refanimal_father, nLoop); });

    const CString strMale = ExpandTermsText("~male~");
    const CString strFemale = ExpandTermsText("~female~");
    const CString strFather = ExpandTermsText("~father~");
    const CString strMother = ExpandTermsText("~mother~");
    const CString strKind = ExpandTermsText("~animal~").MakeLower();
    CInconsistencyReport report;
    // TRUE although inconsistencies are found: the result tells that the run went to its end, not
    // that the records are in order.
    EXPECT_TRUE(AnimalState(*pDoc).ValidateLinks(nullptr, 0x1 | 0x2000 | 0x10, report));
    // The order is part of the expectation. Lines are grouped by the animal referred to, not by
    // its offspring, and Pat's wrong links come before the line on its own unknown sex.
    const std::vector<CString> expected = {
        Line("'%s' %s, but %s '%s' refers to it as %s", "Rex", "is " + strMale, strKind, "Pup One", strMother),
        Line("'%s' %s, but %s '%s' refers to it as %s", "Pat", "is of unknown sex", strKind, "Pup Two", strMother),
        Line("'%s' %s, but %s '%s' refers to it as %s", "Pat", "is of unknown sex", strKind, "Pup One", strFather),
        Line("'%s' sex unknown", "Pat"),
        Line("'%s' %s, but %s '%s' refers to it as %s", "Bella", "is " + strFemale, strKind, "Pup Two", strFather),
        Line("'%s' %s", "Loop", "Circularity detected, G0-1: Loop-> Loop "),
    };
    EXPECT_EQ(expected, Lines(report));
    // The animals named by the lines are marked in the animals' register alone.
    const int nAnimals = pDoc->GetAnimals().GetRegisterPosition();
    // Pups count as involved too, being named as the referring animals. Sorted because
    // MarkedRecords returns ascending numbers.
    std::vector<DWORD> involved = {nMale, nUnknown, nFemale, nPupOne, nPupTwo, nLoop};
    std::sort(involved.begin(), involved.end());
    EXPECT_EQ(involved, MarkedRecords(report, nAnimals));
    EXPECT_EQ(std::vector<DWORD>{}, MarkedRecords(report, pDoc->GetContacts().GetRegisterPosition()));

    // Sex alone.
    CInconsistencyReport unknownOnly;
    // Pat is still a parent of both pups, yet without 0x1 those links give no lines and the pups
    // stay unmarked.
    EXPECT_TRUE(AnimalState(*pDoc).ValidateLinks(nullptr, 0x2000, unknownOnly));
    EXPECT_EQ(std::vector<CString>{Line("'%s' sex unknown", "Pat")}, Lines(unknownOnly));
    EXPECT_EQ(std::vector<DWORD>{nUnknown}, MarkedRecords(unknownOnly, nAnimals));
}

TEST_F(AnimalChecksTest, ACancelledRunKeepsWhatItFound)
{
    auto pDoc = NewDatabase();
    AddAnimal(*pDoc, "Pat", -1);
    CProgressWnd progress;
    // Cancelled before the run starts, so Pat, who would give a line under 0x2000, is not reported
    // and the result is FALSE.
    progress.m_bCancelled = TRUE;
    CInconsistencyReport report;
    EXPECT_FALSE(AnimalState(*pDoc).ValidateLinks(&progress, 0x2000, report));
    EXPECT_EQ(0, report.m_lines.GetSize());
}

} // namespace
