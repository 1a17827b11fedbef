// The contact register's set-up: the built-in indexes with their keys, titles, sorts,
// subsets and columns; the field order, usual sort order and column sets; and an older
// database gaining a missing index.
#include "foundation/term_expansion.h"
#include "records/reg_setup_support.h"
#include "tests/records/index_description.h"
#include "tests/records/records_test_util.h"

#include <map>

namespace {

// Adds nothing to its base. It gives these tests a suite name of their own.
class ContactIndexesTest : public RecordsTest {};

// The usual sort order as text: field numbers with "+" for ascending, the most important first.
// Field 65 is the surname, so Adams comes before Smith, and the other two numbers settle ties.
const std::string kByName = "Text(65+), Text(64+), Text(63+)";

// Gives one row for each built-in index, with its key, title, sort order, subset and columns as
// text. It is a function because some titles need the term expansion at run time. The last test
// also uses the number of rows as the expected index count.
std::vector<IndexCase> ContactIndexCases()
{
    // The loop adds fields 2 to 26 after the three name fields, which makes 3 + 25 = 28 columns.
    std::string strUserFields = "65, 64, 63";
    for (int nField = 2; nField <= 26; ++nField)
        strUserFields += ", " + std::to_string(nField);
    // Rows that do not sort by name first still end with the name order, so records with the same
    // country or date stay sorted by name. The "-" in the date rows puts the newest first. The
    // e-mail and web-site rows take in records by flags 76 and 77.
    return {
        {"", "By name", kByName, "all", 0, 1, 35, "65, 64, 63, 73, 68, 71, 87, 86"},
        {"allfields", "All columns", kByName, "all", 0, 1, 35, ""},
        {"userfields", "User defined fields", kByName, "all", 0, 1, 35, strUserFields},
        {"d-uniq", "contacts", kByName, "all", 1, 0, -1, "65, 64, 63"},
        {"subset", "Search Results", kByName, "none", 0, 0, 37, "65, 64, 63"},
        {"country", "By country", "Text(73+), " + kByName, "all", 0, 1, 35, "73, 65, 64, 63, 72, 68, 71, 87, 86"},
        {"s-c-unique", "", kByName, "all", 0, 1, 35, "65, 64, 63"},
        {"s-c-withemailaddresses-byname", "", kByName, "Flag(76=1 mode 0)", 0, 1, 35, "65, 64, 63, 71"},
        {"s-c-withwebsites-byname", "", kByName, "Flag(77=1 mode 0)", 0, 1, 35, "65, 64, 63, 74"},
        {"bycreationdate", ExpandTermsText("By date of creation"), "Date(27-), TimeOfDay(28-), " + kByName, "all", 0, 1,
         35, "27, 28, 65, 64, 63"},
        {"byupdatedate", "By date of last update", "Date(29-), TimeOfDay(30-), " + kByName, "all", 0, 1, 35,
         "29, 30, 65, 64, 63"},
    };
}

TEST_F(ContactIndexesTest, ANewDatabaseHasTheBuiltInIndexesInOrder)
{
    auto pDoc = NewDatabase();
    const CReg& contacts = pDoc->GetContacts();
    ExpectIndexes(contacts, ContactIndexCases());
    // The column's heading comes from the terms, so it is expanded here and not written out. The
    // part after "=" is the field name the column shows.
    const std::string strAttributes = std::string(ExpandTermsText("~Attributes~").GetString()) + "=<Attributes>";
    for (const char* pszKey : {"s-c-withemailaddresses-byname", "s-c-withwebsites-byname"})
        EXPECT_EQ(strAttributes, DescribeColumns(contacts.FindIndexByName(pszKey)->m_typicalColumns)) << pszKey;
    ASSERT_EQ(1, contacts.m_popupIndexNames.GetSize());
    EXPECT_EQ("d-uniq", contacts.m_popupIndexNames[0]);

    // All columns: the name columns, the name parts, the dictionary's extra columns, the
    // contact fields, then the common ones.
    CRegIndexColItemArray dictionaryColumns;
    // The dictionary's columns are asked from the register and spliced into the expected text.
    // Their number is checked first, so that an empty answer cannot pass unnoticed.
    contacts.BuildIndexColItems(0, 0, dictionaryColumns);
    ASSERT_EQ(2, dictionaryColumns.GetSize());
    // Fields such as 73, 68 and 71 appear twice, once among the name columns and once among the
    // contact fields. The repeats are expected and must not be dropped.
    std::string strAll = "73, 68, 71, 87, 86, 63, 64, 65, " + DescribeColumns(dictionaryColumns) +
                         ", 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 86, 87, 2, 3, 4, 5, 6, 32";
    for (int nField = 7; nField <= 31; ++nField)
        strAll += ", " + std::to_string(nField);
    EXPECT_EQ(strAll, DescribeColumns(contacts.FindIndexByName("allfields")->m_extraColumns));
}

TEST_F(ContactIndexesTest, FieldOrderSortOrderAndColumnSets)
{
    auto pDoc = NewDatabase();
    CReg& contacts = pDoc->GetContacts();
    // Twenty fields are named here and the loop adds numbers 7 to 33, so the full order has 20 +
    // 27 = 47 entries.
    std::vector<EField> expected = {c_str_title,       c_str_forename,
                                    c_str_surname,     c_strtel_phone,
                                    c_strtel_mobile,   c_stremail_email,
                                    c_str_country,     g_str_u1,
                                    g_str_u2,          g_str_u3,
                                    g_str_u4,          g_str_u5,
                                    c_strmulti_addr,   c_strwebsite_website,
                                    c_flag_hidden1,    c_flag_hasemailaddress,
                                    c_flag_haswebsite, c_strtel_fax,
                                    c_brc_owned,       c_brc_bred};
    for (int nField = 7; nField <= 33; ++nField)
        expected.push_back(static_cast<EField>(nField));
    EXPECT_EQ(expected, FieldList(contacts.GetFieldOrder()));
    EXPECT_EQ(kByName, DescribeSortOrder(contacts.GetDefaultSortOrder()));
    const std::string strAttributes = std::string(ExpandTermsText("~Attributes~").GetString()) + "=<Attributes>";
    EXPECT_EQ(strAttributes, DescribeColumns(contacts.m_builtInTypicalColumns));
    EXPECT_EQ(0, contacts.m_builtInPopupColumns.GetSize());
    // In a new database the columns in use equal the built-in ones. They are separate members
    // because a user's choice replaces the first and not the second.
    EXPECT_EQ(strAttributes, DescribeColumns(contacts.m_typicalColumns));
    EXPECT_EQ(0, contacts.m_popupColumns.GetSize());

    // An existing database keeps its own columns.
    contacts.SetDefaultIndexColumns(MakeFieldColumns({c_str_surname, c_str_country}));
    auto pReopened = Reopen(*pDoc);
    // The saved choice of surname and country comes back alone. Opening must not add the built-in
    // attributes column to it again.
    EXPECT_EQ("65, 73", DescribeColumns(pReopened->GetContacts().m_typicalColumns));
}

// Removing two indexes from a current database makes it look like an older one. Opening it has to
// create them again, fill them from the stored contacts and leave the rest as they were.
TEST_F(ContactIndexesTest, AnOlderDatabaseGainsAMissingIndexBuiltAndKeepsTheOthers)
{
    auto pDoc = NewDatabase();
    const DWORD nSmith = AddContact(*pDoc, "Mr", "John", "Smith");
    const DWORD nAdams = AddContact(*pDoc, "Mrs", "Ann", "Adams");
    CReg& contacts = pDoc->GetContacts();
    // The record order of each index is noted by name before any is removed, so the rebuilt ones
    // can be compared with what they held.
    std::map<std::string, std::vector<DWORD>> before;
    for (int i = 0; i < contacts.GetIndexCount(); ++i)
        before[contacts.GetIndex(i)->GetName().GetString()] = IndexRecords(*contacts.GetIndex(i));
    EXPECT_EQ((std::vector<DWORD>{nAdams, nSmith}), before["s-c-unique"]);
    ASSERT_TRUE(contacts.RemoveIndexByName("s-c-unique", TRUE, FALSE));
    ASSERT_TRUE(contacts.RemoveIndexByName("country", TRUE, FALSE));
    // Both titles are changed to tell two rules apart: opening puts back the title of "d-uniq" but
    // keeps the changed title of the index with the empty name.
    contacts.FindIndexByName("d-uniq")->SetTitle("Renamed");
    contacts.FindIndexByName("")->SetTitle("Renamed");
    pDoc->SetModifiedFlag(FALSE);

    auto pReopened = Reopen(*pDoc);
    // Adding the missing indexes counts as a change, so the database is marked as modified as soon
    // as it is open.
    EXPECT_TRUE(pReopened->IsModified());
    const CReg& reopened = pReopened->GetContacts();
    ASSERT_EQ(int(ContactIndexCases().size()), reopened.GetIndexCount());
    for (int i = 0; i < reopened.GetIndexCount(); ++i) {
        const CRegIndex& index = *reopened.GetIndex(i);
        SCOPED_TRACE(index.GetName().GetString());
        // A name that was not noted before gives an empty list here, so an unexpected index
        // holding records would fail. A restored index left unfilled fails as well.
        EXPECT_EQ(before[index.GetName().GetString()], IndexRecords(index));
    }
    EXPECT_EQ("contacts", reopened.FindIndexByName("d-uniq")->GetTitle());
    EXPECT_EQ("Renamed", reopened.FindIndexByName("")->GetTitle());
    EXPECT_EQ("By country", reopened.FindIndexByName("country")->GetTitle());
}

} // namespace
