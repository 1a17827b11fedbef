// The ancestors a pedigree chart sees: parents read from the records, and how often each
// ancestor (or each common ancestor) takes a place, with loops in the data ending.
#include "records/ancestor_entry_data.h"
#include "tests/records/pedigree_test_util.h"

namespace {

class AncestorEntryDataTest : public RecordsTest {};

TEST_F(AncestorEntryDataTest, OccurrencesOfAncestorsAndOfCommonAncestors)
{
    auto pDoc = NewDatabase();
    const PublishedPedigree pedigree = ReadPublishedPedigree("mrode2005_table2_1.csv");
    const std::map<std::string, DWORD> n = StorePedigree(*pDoc, pedigree.rows);
    // 6 = 5 x 2, 5 = 4 x 3, 4 = 1 x ?, 3 = 1 x 2.
    CAncestorEntryData chart;
    chart.SetRegister(&pDoc->GetAnimals());
    chart.SetAnimal(NO_RECORD, n.at("5"), n.at("2")); // a chart of a new animal by 5 out of 2
    chart.LoadKnownParents(n.at("5"), 3);
    chart.LoadKnownParents(n.at("2"), 3);
    EXPECT_EQ(n.at("4"), chart.GetKnownFather(n.at("5")));
    EXPECT_EQ(NO_RECORD, chart.GetKnownMother(n.at("4")));

    std::map<DWORD, int> all;
    chart.GetAncestorOccurrences(4, all);
    const std::map<DWORD, int> expectedAll = {
        {n.at("5"), 1}, {n.at("2"), 2}, {n.at("4"), 1}, {n.at("3"), 1}, {n.at("1"), 2}};
    EXPECT_EQ(expectedAll, all);
    std::map<DWORD, int> common;
    chart.GetCommonAncestorOccurrences(4, common);
    EXPECT_EQ((std::map<DWORD, int>{{n.at("2"), 2}}), common);
    // Two generations: the parents and grandparents only.
    chart.GetAncestorOccurrences(2, all);
    EXPECT_EQ((std::map<DWORD, int>{{n.at("5"), 1}, {n.at("2"), 1}, {n.at("4"), 1}, {n.at("3"), 1}}), all);

    // The same animal through its record number: the walk stops at the depth asked.
    CAncestorEntryData entry;
    entry.SetRegister(&pDoc->GetAnimals());
    entry.SetAnimal(n.at("6"), NO_RECORD, NO_RECORD);
    entry.LoadKnownParents(n.at("6"), 4);
    std::vector<int> depths;
    std::vector<DWORD> paths;
    entry.WalkAncestors(4, [&](DWORD, DWORD, int nDepth, BOOL, BOOL, DWORD dwPath) {
        depths.push_back(nDepth);
        paths.push_back(dwPath);
    });
    EXPECT_EQ((std::vector<int>{0, 1, 2, 1, 2, 2, 0}), depths);  // 5, 4, 1, 3, 1, 2, 2
    EXPECT_EQ((std::vector<DWORD>{0, 1, 3, 1, 1, 1, 0}), paths); // turns to a father by depth
}

TEST_F(AncestorEntryDataTest, LoopsInTheDataEnd)
{
    auto pDoc = NewDatabase();
    const DWORD nFirst = AddAnimal(*pDoc, "First", 1);
    const DWORD nSecond = AddAnimal(*pDoc, "Second", 1, nFirst);
    Update(*pDoc, pDoc->GetAnimals(), nFirst, [&](CEnt& ent) { ent.SetRefField(a_refanimal_father, nSecond); });
    const DWORD nPup = AddAnimal(*pDoc, "Pup", 1, nSecond, NO_RECORD);
    CAncestorEntryData entry;
    entry.SetRegister(&pDoc->GetAnimals());
    entry.SetAnimal(nPup, NO_RECORD, NO_RECORD);
    entry.LoadKnownParents(nPup, 20);
    std::map<DWORD, int> all;
    entry.GetAncestorOccurrences(20, all);
    EXPECT_EQ((std::map<DWORD, int>{{nSecond, 1}, {nFirst, 1}}), all);
}

} // namespace
