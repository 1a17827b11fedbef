// The simple search over the real record types: which field pairs a register searches,
// their names, and the conditions a query becomes, matched against stored animals.
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/ref_field_match_data.h"
#include "fields/simple_search_query.h"
#include "fields/text_field_match_data.h"
#include "storage/reg_index.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Packs a field pair into one DWORD: the field of the searched record goes into the high 16 bits,
// the field of the record it links to into the low 16. Pair(a_refcontact_owner, c_str_surname)
// thus means the surname of the owner contact, while a pair whose second half is field_none
// searches the record's own field. nSecond is not masked, so a value wider than 16 bits would run
// into the first field.
DWORD Pair(EField nFirst, EField nSecond = field_none) { return (DWORD(nFirst) << 16) | DWORD(nSecond); }

// Copied into a vector so that EXPECT_EQ can compare whole lists, length and order included, and
// print them when they differ.
std::vector<DWORD> Pairs(const CDWordArray& pairs)
{
    return std::vector<DWORD>(pairs.GetData(), pairs.GetData() + pairs.GetSize());
}

CDWordArray PairArray(std::initializer_list<DWORD> values)
{
    CDWordArray pairs;
    for (DWORD nValue : values)
        pairs.Add(nValue);
    return pairs;
}

class SimpleSearch : public RecordsTest {
protected:
    SimpleSearch() : pDoc(NewDatabase()), animals(pDoc->GetAnimals()), contacts(pDoc->GetContacts()) {}

    // Must stay declared before the two references: members are initialised in declaration order,
    // and both references are taken from the document this pointer holds. They are valid only as
    // long as it keeps that document.
    std::unique_ptr<CKnDoc> pDoc;
    CReg& animals;
    CReg& contacts;
};

TEST_F(SimpleSearch, EachRecordTypeSearchesItsNameByDefault)
{
    CDWordArray pairs;
    animals.GetSimpleSearchFields(pairs);
    EXPECT_EQ(Pairs(pairs), std::vector<DWORD>{Pair(a_str_name)});
    // The array still holds the animals' pair here, so the next expectation also needs
    // GetSimpleSearchFields to replace the contents and not append to them.
    contacts.GetSimpleSearchFields(pairs);
    EXPECT_EQ(Pairs(pairs), std::vector<DWORD>{Pair(c_str_surname)});
}

// Each case writes raw pairs straight into m_simpleSearchFields, past SetSimpleSearchFields, so
// the cleaning is seen to happen when GetSimpleSearchFields reads them. An unusable pair is
// dropped by itself and the rest keep their order; of duplicates the first one stays. The default
// name pair comes in only when nothing usable is left.
TEST_F(SimpleSearch, ConfiguredPairsAreCleanedInOrderAndFallBackToTheDefaults)
{
    const struct {
        const char* pszCase;
        std::vector<DWORD> configured;
        std::vector<DWORD> searched;
    } cases[] = {
        {"kept in order", {Pair(a_str_breed), Pair(a_str_name)}, {Pair(a_str_breed), Pair(a_str_name)}},
        {"through links",
         {Pair(a_refcontact_owner, c_str_surname), Pair(a_refanimal_father, a_str_name)},
         {Pair(a_refcontact_owner, c_str_surname), Pair(a_refanimal_father, a_str_name)}},
        {"duplicates dropped",
         {Pair(a_str_name), Pair(a_str_breed), Pair(a_str_name)},
         {Pair(a_str_name), Pair(a_str_breed)}},
        {"administrative fields dropped",
         {Pair(g_strmulti_history), Pair(g_date_created), Pair(a_str_breed),
          Pair(a_refcontact_owner, g_strmulti_history)},
         {Pair(a_str_breed)}},
        {"not a text field", {Pair(a_date_birth), Pair(a_flag_male), Pair(a_str_breed)}, {Pair(a_str_breed)}},
        {"a field pair on a field that is no link",
         {Pair(a_str_name, c_str_surname), Pair(a_str_breed)},
         {Pair(a_str_breed)}},
        {"a linked field of the wrong record type",
         {Pair(a_refcontact_owner, a_str_name), Pair(a_str_breed)},
         {Pair(a_str_breed)}},
        {"removed fields only: the defaults", {Pair(static_cast<EField>(99)), 0xFFFFFFFF}, {Pair(a_str_name)}},
        {"nothing configured: the defaults", {}, {Pair(a_str_name)}},
    };
    for (const auto& c : cases) {
        // The register is shared by all the cases, so without this the pairs of earlier cases
        // would pile up in front of the new ones.
        animals.m_simpleSearchFields.RemoveAll();
        for (DWORD nPair : c.configured)
            animals.m_simpleSearchFields.Add(nPair);
        CDWordArray pairs;
        animals.GetSimpleSearchFields(pairs);
        EXPECT_EQ(Pairs(pairs), c.searched) << c.pszCase;
    }
}

TEST_F(SimpleSearch, PairsAreNamedByTheirFieldsShortLabels)
{
    EXPECT_EQ(animals.GetSimpleSearchPairName(Pair(a_str_name)), "Name");
    // The second half of the pair is a field of the linked record, so its label comes from the
    // contacts register and not from the animals.
    EXPECT_EQ(animals.GetSimpleSearchPairName(Pair(a_refcontact_owner, c_str_surname)),
              animals.GetFieldShortLabel(a_refcontact_owner) + ": " + contacts.GetFieldShortLabel(c_str_surname));
}

TEST_F(SimpleSearch, SettingThePairsMarksTheDatabaseOnlyWhenTheyChangeAndTheyAreKept)
{
    const CDWordArray pairs = PairArray({Pair(a_str_breed), Pair(a_refcontact_owner, c_str_surname)});
    // Cleared first, so that the flag checked after the call can only have been set by that call.
    pDoc->SetModifiedFlag(FALSE);
    EXPECT_TRUE(animals.SetSimpleSearchFields(pairs));
    EXPECT_TRUE(pDoc->IsModified());
    pDoc->SetModifiedFlag(FALSE);
    // The same pairs a second time are no change: the call returns FALSE and leaves the document
    // unmodified.
    EXPECT_FALSE(animals.SetSimpleSearchFields(pairs));
    EXPECT_FALSE(pDoc->IsModified());

    auto pReopened = Reopen(*pDoc);
    EXPECT_EQ(Pairs(pReopened->GetAnimals().m_simpleSearchFields), Pairs(pairs));
    // The stored member is checked and not GetSimpleSearchFields, which would answer with the
    // default surname pair. A list never set must come back empty, so that the register keeps
    // following its defaults.
    EXPECT_EQ(pReopened->GetContacts().m_simpleSearchFields.GetSize(), 0);
}

TEST_F(SimpleSearch, PairsNeverSetAreStoredAsAnEmptyText)
{
    // Only the animals get pairs; the contacts are left unset, so one round trip covers both a
    // filled and an empty list.
    animals.SetSimpleSearchFields(PairArray({Pair(a_str_breed)}));
    auto pReopened = Reopen(*pDoc);
    // Storing wrote the settings of both registers.
    EXPECT_EQ(contacts.GetSetting("simplesearchfields"), "");
    EXPECT_EQ(pReopened->GetContacts().GetSetting("simplesearchfields"), "");
    EXPECT_EQ(pReopened->GetContacts().m_simpleSearchFields.GetSize(), 0);
    // The empty text comes from the conversion itself, which has no special mark for an empty
    // list.
    EXPECT_EQ(CReg::SimpleSearchFieldsToText(CDWordArray()), "");
    EXPECT_EQ(Pairs(pReopened->GetAnimals().m_simpleSearchFields), std::vector<DWORD>{Pair(a_str_breed)});
}

TEST_F(SimpleSearch, PairsTextFormReadsBackAndRefusesDamage)
{
    // 0 and 0xFFFFFFFF are the ends of the DWORD range and name no usable pair. The text form must
    // carry them unchanged all the same, since judging the fields is left to
    // GetSimpleSearchFields.
    const CDWordArray pairs = PairArray({Pair(a_str_name), Pair(a_refcontact_owner, c_str_surname), 0, 0xFFFFFFFF});
    CDWordArray back;
    EXPECT_TRUE(CReg::SimpleSearchFieldsFromText(CReg::SimpleSearchFieldsToText(pairs), back));
    EXPECT_EQ(Pairs(back), Pairs(pairs));
    // Among the damaged texts are values that cannot be held in a DWORD, such as -12 and
    // 99999999999, and numbers with a letter before or after the digit. Each must be refused as a
    // whole, not read up to the damage.
    for (const char* pszText : {"a1,", "a1,2,x5", "a1,3,-12", "a1,11,99999999999", "a2,1,1x"}) {
        // Puts a leftover entry into the array, so that the size of 0 checked below proves a
        // refused text empties it. Without this the array would already be empty from the second
        // text on.
        back.Add(7);
        EXPECT_FALSE(CReg::SimpleSearchFieldsFromText(pszText, back)) << pszText;
        EXPECT_EQ(back.GetSize(), 0) << pszText;
    }
    // The empty text is a valid form of an empty list, so unlike the damaged texts it returns
    // TRUE.
    EXPECT_TRUE(CReg::SimpleSearchFieldsFromText("", back));
    EXPECT_EQ(back.GetSize(), 0);
}

// The conditions run term by term, and within a term pair by pair: condition i belongs to term i /
// 2 and pair i % 2. Condition 2 is therefore "Smith" on the name, and condition 3 is "Smith" on
// the owner's surname.
TEST_F(SimpleSearch, TwoWordsOverTwoPairsGiveFourConditionsTermByTerm)
{
    CStringArray terms;
    CDWordArray modes;
    // Parsing takes the star off the word and turns it into a mode: "blue*" becomes the term
    // "blue" matched at the start of a text, while "Smith" without a star may stand anywhere in
    // it. The letters keep their case, as case is ignored through a flag.
    ASSERT_TRUE(ParseSimpleSearchQuery("blue* Smith", terms, modes));
    const CDWordArray pairs = PairArray({Pair(a_str_name), Pair(a_refcontact_owner, c_str_surname)});
    CEntMatchData condition;
    condition.m_conditions.Add(new CTextFieldMatchData(a_str_breed)); // replaced
    BuildSimpleSearchCondition(terms, modes, pairs, condition);
    // Two words times two pairs. A count of five would mean that the breed condition added above
    // had survived the call.
    ASSERT_EQ(condition.GetCount(), 4);
    // Relaxed means that one fulfilled condition is enough for a record to match, which is how a
    // word may be found in either of the two fields.
    EXPECT_TRUE(condition.m_bRelaxed);
    const struct {
        EField nField;
        EField nLinked;
        const char* pszPattern;
        int nFlags;
    } expected[] = {
        {a_str_name, field_none, "blue", TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE},
        {a_refcontact_owner, c_str_surname, "blue", TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE},
        {a_str_name, field_none, "Smith", TEXT_MATCH_CONTAINS | TEXT_MATCH_IGNORE_CASE},
        {a_refcontact_owner, c_str_surname, "Smith", TEXT_MATCH_CONTAINS | TEXT_MATCH_IGNORE_CASE},
    };
    for (int i = 0; i < 4; ++i) {
        const CFieldMatchData* pCondition = condition.m_conditions[i];
        EXPECT_EQ(pCondition->m_nField, expected[i].nField) << i;
        EXPECT_EQ(pCondition->m_nMode, MATCH_MODE_VALUE) << i;
        // A pair through a link gives two nested conditions: the outer one stands on the link
        // field, and its sub-condition carries the pattern for the field of the linked record.
        if (expected[i].nLinked != field_none) {
            const auto* pRef = dynamic_cast<const CRefFieldMatchData*>(pCondition);
            ASSERT_NE(pRef, nullptr) << i;
            // From here on pCondition is the inner condition, so the text checks below serve both
            // shapes. The ASSERT_NE lines stop the test before a null pointer would be used.
            pCondition = pRef->GetSubCondition();
            ASSERT_NE(pCondition, nullptr) << i;
            EXPECT_EQ(pCondition->m_nField, expected[i].nLinked) << i;
        }
        const auto* pText = dynamic_cast<const CTextFieldMatchData*>(pCondition);
        ASSERT_NE(pText, nullptr) << i;
        EXPECT_EQ(pText->m_strPattern, expected[i].pszPattern) << i;
        EXPECT_EQ(pText->m_nFlags, expected[i].nFlags) << i;
        EXPECT_EQ(pText->m_nMode, MATCH_MODE_VALUE) << i;
    }
    // The register recognises its own search's shape in the description.
    animals.m_simpleSearchFields.Copy(pairs);
    // The condition was built from terms and modes and never received the query text, so the
    // description has to put it together again: "blue" with the left match becomes blue*, and
    // "Smith" with the contains match stays bare.
    EXPECT_EQ(condition.GetDescription(&animals, "No search data set", TRUE), "'blue* Smith'");
}

TEST_F(SimpleSearch, QueriesFindTheRecordsTheirWordsDescribe)
{
    const DWORD nSmith = AddContact(*pDoc, "Mrs", "Ann", "Smithers");
    const DWORD nJones = AddContact(*pDoc, "Mr", "Bob", "Jones");
    // NO_RECORD leaves the owner link unset. Such animals show that a condition through a missing
    // link simply does not match, while the name conditions still can.
    const auto addOwned = [&](const char* pszName, DWORD nOwner) {
        return StoreNew(*pDoc, animals, [&](CEnt& ent) {
            ent.SetTextField(a_str_name, pszName);
            if (nOwner != NO_RECORD)
                ent.SetRefField(a_refcontact_owner, nOwner);
        });
    };
    const DWORD nBlue = addOwned("Bluebell of Avon", nJones);
    const DWORD nTrueBlue = addOwned("Avon True Blue", NO_RECORD);
    const DWORD nRosie = addOwned("Rosie", nSmith);
    // The escapes are the single bytes of É and é in Latin-1, so the stored text does not depend
    // on the encoding of the source. The letter after an escape must not be a hex digit, or the
    // compiler would read it into the escape.
    const DWORD nEle = addOwned("\xC9l\xE9gante", NO_RECORD);
    const CDWordArray pairs = PairArray({Pair(a_str_name), Pair(a_refcontact_owner, c_str_surname)});
    // The stars choose where a word must stand: "avon*" finds only the name beginning with Avon,
    // "*blue" only the one ending in Blue. "smith" reaches Rosie through her owner Smithers.
    // "rosie jones" finds Rosie by name and Bluebell by her owner Jones, since one matching word
    // suffices.
    const struct {
        const char* pszQuery;
        std::vector<DWORD> found;
    } cases[] = {
        {"blue", {nBlue, nTrueBlue}},   {"BLUE*", {nBlue}},     {"*blue", {nTrueBlue}},
        {"*blue*", {nBlue, nTrueBlue}}, {"smith", {nRosie}},    {"rosie jones", {nBlue, nRosie}},
        {"elegante", {nEle}},           {"avon*", {nTrueBlue}}, {"nothing", {}},
    };
    for (const auto& c : cases) {
        CStringArray terms;
        CDWordArray modes;
        ASSERT_TRUE(ParseSimpleSearchQuery(c.pszQuery, terms, modes)) << c.pszQuery;
        CEntMatchData condition;
        BuildSimpleSearchCondition(terms, modes, pairs, condition);
        std::vector<DWORD> found;
        // The records are tested in this fixed order and compared by position, so the expected
        // lists above must name them in the same order, whatever the order of the words in the
        // query.
        for (DWORD nRecord : {nBlue, nTrueBlue, nRosie, nEle}) {
            if (condition.Matches(*animals.GetEnt(nRecord), &animals))
                found.push_back(nRecord);
        }
        EXPECT_EQ(found, c.found) << c.pszQuery;
    }
}

// Searching into an index tests the records still packed in their clusters word by
// word: every kind of match, case, accents, runs of blanks, texts kept plainly and
// fields before the searched one must find what testing each record finds.
TEST_F(SimpleSearch, SearchesOverPackedRecordsFindWhatTestingEachRecordFinds)
{
    // 310 characters with "Blue" at the very end, so a search that reads only the first part of a
    // long text would miss it. The string must outlive the table below, which keeps a pointer to
    // its characters.
    const std::string longName = "Long " + std::string(300, 'x') + " Blue";
    const struct {
        const char* pszName;
        const char* pszBreed;
    } animalsToAdd[] = {
        {"Bluebell of Avon", "Border Collie"}, {"Avon True Blue", ""}, {"Rosie", "Blue Merle"},
        {"\xC9l\xE9gante  Blue", "collie"},    {"Blue", nullptr},      {"Tab\tBlue Star", "Beagle"},
        {longName.c_str(), "Border  Collie"},  {"blueBLUE", "Avon"},   {"Sky", "Sky blue"},
    };
    for (const auto& a : animalsToAdd) {
        StoreNew(*pDoc, animals, [&](CEnt& ent) {
            ent.SetTextField(a_str_name, a.pszName);
            // A null breed leaves the field unset, whereas "" stores an empty text through
            // SetTextField; the table holds one animal of each sort.
            if (a.pszBreed != nullptr)
                ent.SetTextField(a_str_breed, a.pszBreed);
        });
    }
    const CDWordArray namePairs = PairArray({Pair(a_str_name)});
    const CDWordArray twoPairs = PairArray({Pair(a_str_breed), Pair(a_str_name)});
    const struct {
        const char* pszQuery;
        // Only a reference, so the two pair arrays must be declared before the table and stay
        // alive as long as it does.
        const CDWordArray& pairs;
    } queries[] = {
        {"blue", namePairs},       {"BLUE*", namePairs},         {"*blue", namePairs},   {"*blue*", namePairs},
        {"elegante", namePairs},   {"avon* rosie", namePairs},   {"nothing", namePairs}, {"collie", twoPairs},
        {"border* sky", twoPairs}, {"\"blue merle\"", twoPairs}, {"xxx", namePairs},
    };
    // The searches run on the reopened database, whose records come from storage and not from the
    // objects just filled in.
    auto pReopened = Reopen(*pDoc);
    CReg& stored = pReopened->GetAnimals();
    CRegIndex* pSubset = stored.GetIndexByName("subset");
    ASSERT_NE(pSubset, nullptr);
    // Conditions made apart from the simple search: every kind, with and without case.
    std::vector<std::pair<CString, CEntMatchData>> conditions;
    for (const auto& q : queries) {
        CStringArray terms;
        CDWordArray modes;
        ASSERT_TRUE(ParseSimpleSearchQuery(q.pszQuery, terms, modes)) << q.pszQuery;
        CEntMatchData condition;
        BuildSimpleSearchCondition(terms, modes, q.pairs, condition);
        conditions.emplace_back(q.pszQuery, condition);
    }
    // Four kinds, with and without case, for four patterns, each plain and relaxed, make 64
    // conditions on top of the 11 queries.
    for (const int nKind : {TEXT_MATCH_EXACT, TEXT_MATCH_LEFT, TEXT_MATCH_RIGHT, TEXT_MATCH_CONTAINS}) {
        // The cast gives both elements the type int, which a braced list in a range-based for
        // needs.
        for (const int nCase : {0, int(TEXT_MATCH_IGNORE_CASE)}) {
            for (const char* pszPattern : {"Blue", "blue", "Sky", "Rosie"}) {
                CEntMatchData condition;
                condition.m_conditions.Add(
                    new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE, nKind | nCase, pszPattern));
                CString strCase;
                strCase.Format("%s kind %d flags %d", pszPattern, nKind, nCase);
                conditions.emplace_back(strCase, condition);
                // The vector already holds its own copy of the condition, so this changes only the
                // second entry and leaves the first one strict.
                condition.m_bRelaxed = TRUE;
                conditions.emplace_back(strCase + " relaxed", condition);
            }
        }
    }
    // All indexes first, while the records are still packed, then each record tested.
    std::vector<std::vector<DWORD>> indexed;
    for (const auto& [strCase, condition] : conditions) {
        CEntCompareData order;
        stored.GetEntCompareData(order, condition);
        // Redefine gives the one "subset" index new contents for each condition, so its entries
        // are copied out before the next round overwrites them.
        pSubset->Redefine(order, condition);
        std::vector<DWORD> found;
        for (int i = 0; i < pSubset->GetCount(); ++i)
            found.push_back(pSubset->GetEntNo(i));
        // The index lists the records in its sort order, while the check below walks them by
        // ascending number. Sorting leaves only the question of which records were found.
        std::sort(found.begin(), found.end());
        // Stored at the same position as its condition, so indexed[0] belongs to the first query,
        // "blue" over the names. Its fixed count below guards against both ways of searching
        // agreeing on a wrong result.
        indexed.push_back(found);
    }
    for (size_t c = 0; c < conditions.size(); ++c) {
        std::vector<DWORD> tested;
        CRegMap& map = stored.GetAllocationMap();
        // FindNextSet gives the next number in use from its argument onwards, and a result of
        // REG_MAP_NUMBERS or more ends the walk. Passing n + 1 steps past the record just tested.
        for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
            if (conditions[c].second.Matches(*stored.GetEnt(n), &stored))
                tested.push_back(n);
        }
        EXPECT_EQ(indexed[c], tested) << conditions[c].first.GetString();
    }
    // "blue" is in seven of the names.
    EXPECT_EQ(indexed[0].size(), 7u);
}

TEST_F(SimpleSearch, NoPairsGiveNoConditions)
{
    CStringArray terms;
    CDWordArray modes;
    ASSERT_TRUE(ParseSimpleSearchQuery("blue", terms, modes));
    CEntMatchData condition;
    BuildSimpleSearchCondition(terms, modes, CDWordArray(), condition);
    // BuildSimpleSearchCondition uses just the pairs it is given. The fallback to the default name
    // pair belongs to GetSimpleSearchFields, so an empty array gives an empty condition.
    EXPECT_EQ(condition.GetCount(), 0);
}

TEST_F(SimpleSearch, ResultsSortAndShowTheSearchedFieldsFirst)
{
    CStringArray terms;
    CDWordArray modes;
    ASSERT_TRUE(ParseSimpleSearchQuery("blue", terms, modes));
    CEntMatchData condition;
    // Breed is put before name, the reverse of what the default would suggest, so the order
    // checked below can only come from the pairs.
    BuildSimpleSearchCondition(terms, modes, PairArray({Pair(a_str_breed), Pair(a_str_name)}), condition);
    CEntCompareData order;
    animals.GetEntCompareData(order, condition);
    // At least two, because further sort keys may follow the searched fields; the check also keeps
    // the two index accesses below within the array.
    ASSERT_GE(order.GetCount(), 2);
    EXPECT_EQ(order.m_keys[0]->m_nField, a_str_breed);
    EXPECT_EQ(order.m_keys[1]->m_nField, a_str_name);
    CRegIndexColItemArray columns;
    animals.BuildSearchColumns(order, condition, columns);
    ASSERT_GE(columns.GetSize(), 2);
    EXPECT_EQ(columns[0].m_nField, a_str_breed);
    EXPECT_EQ(columns[1].m_nField, a_str_name);
    for (INT_PTR i = 0; i < columns.GetSize(); ++i) {
        // Compares each column with all those before it. Columns are built from the sort order and
        // the condition, and both name breed and name here, yet each field may be shown only once.
        for (INT_PTR k = 0; k < i; ++k)
            EXPECT_FALSE(columns[i] == columns[k]) << i;
    }
}

} // namespace
