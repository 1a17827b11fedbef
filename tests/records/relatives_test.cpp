// An animal's relatives: which of the five relations are available and enabled (only
// when some other animal is related), which animals each lists and how it is titled,
// the columns the list adds, the context menu that offers them, and the index of one
// litter; a contact's animals owned and bred, and the contact's context menu.
#include "document/reg_view_search.h"
#include "foundation/date.h"
#include "foundation/term_expansion.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/menu.h"
#include "platform/gui/modal_answers.h"
#include "record_ui/dynamic_menu_cmds.h"
#include "record_ui/ent_ui.h"
#include "record_ui/record_context_menu.h"
#include "records/animal_ent.h"
#include "records/contact_ent.h"
#include "records/contact_ent_cmds.h"
#include "records/ent_sheet.h"
#include "records/kn_doc_record_cmds.h"
#include "records/litter_mates_index.h"
#include "records/search_subset_from_ent_cmd.h"
#include "tests/records/records_test_util.h"
#include "ui/keyboard_letters.h"
#include "ui/my_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The record view of the animals, as plain state.
class CTestView : public CRegViewSearch {
public:
    CReg* GetSearchRegister() const override { return m_pReg; }
    CRegIndex* GetDisplayedIndex() const override { return m_pIndex; }
    int GetSelectedPosition() const override { return m_nSelected; }
    void SelectPosition(int nPosition) override { m_nSelected = nPosition; }
    void ResetSelectedPosition() override { m_nSelected = -1; }
    void ShowIndex(CRegIndex* pIndex) override { m_pIndex = pIndex; }
    void UpdateSearchView() override { ++m_nUpdates; }
    void ActivateSearchView() override { ++m_nActivations; }
    void FocusIndexList() override { ++m_nFocus; }

    CReg* m_pReg = nullptr;
    CRegIndex* m_pIndex = nullptr;
    int m_nSelected = 5;
    int m_nUpdates = 0;
    int m_nActivations = 0;
    int m_nFocus = 0;
};

class CViewDoc : public CKnDoc {
public:
    CRegViewSearch* FindRegViewSearch(int nRegister) override { return nRegister == 1 ? m_pView : nullptr; }
    CRegViewSearch* m_pView = nullptr;
};

const CDate kSpring(2020, 3, 1);
const CDate kAutumn(2020, 10, 5);

DWORD AddBorn(CKnDoc& doc, const char* pszName, int nSex, DWORD nFather, DWORD nMother, const CDate& date)
{
    return StoreNew(doc, doc.GetAnimals(), [&](CEnt& ent) {
        ent.SetTextField(a_str_name, pszName);
        if (nSex >= 0)
            ent.SetBOOLField(a_flag_male, nSex != 0);
        if (nFather != NO_RECORD)
            ent.SetRefField(a_refanimal_father, nFather);
        if (nMother != NO_RECORD)
            ent.SetRefField(a_refanimal_mother, nMother);
        if (!date.IsEmpty())
            ent.SetDateField(a_date_birth, date);
    });
}

// Sire x Dam: Ash and Birch in the spring litter, Cedar in the autumn one, Dusk without
// a date; Sire x Other: Elm; Lone, the only kid of Loner; Fern of unknown sex.
class Relatives : public RecordsTest {
protected:
    void SetUp() override
    {
        pDoc = std::make_unique<CViewDoc>();
        FinishOpening(*pDoc);
        CKnDoc& doc = *pDoc;
        nSire = AddAnimal(doc, "Sire", 1);
        nDam = AddAnimal(doc, "Dam", 0);
        nOther = AddAnimal(doc, "Other", 0);
        nLoner = AddAnimal(doc, "Loner", 1);
        nAsh = AddBorn(doc, "Ash", 1, nSire, nDam, kSpring);
        nBirch = AddBorn(doc, "Birch", 0, nSire, nDam, kSpring);
        nCedar = AddBorn(doc, "Cedar", 1, nSire, nDam, kAutumn);
        nDusk = AddBorn(doc, "Dusk", 0, nSire, nDam, CDate());
        nElm = AddBorn(doc, "Elm", 1, nSire, nOther, kSpring);
        nLone = AddBorn(doc, "Lone", 1, nLoner, NO_RECORD, kSpring);
        nFern = AddBorn(doc, "Fern", -1, nElm, nBirch, kAutumn);
        view.m_pReg = &doc.GetAnimals();
        view.m_pIndex = view.m_pReg->FindIndexByName("s-a-all-byname");
        pDoc->m_pView = &view;
        pDoc->SetModifiedFlag(FALSE);
    }

    CEnt* Animal(DWORD nRecord) { return pDoc->GetAnimals().GetEnt(nRecord); }

    // The animals a relation lists, by name; "unavailable" when the record says so.
    std::set<std::string> Related(DWORD nRecord, int nRelation)
    {
        CEntMatchData condition;
        CRegIndex* pIndex = nullptr;
        if (!Animal(nRecord)->GetRelatedSearch(nRelation, condition, nullptr, &pIndex))
            return {"unavailable"};
        std::set<std::string> names;
        for (int n = pIndex->FindFirstMatch(condition, 0, NO_RECORD, 0); n >= 0;
             n = pIndex->FindFirstMatch(condition, n + 1, NO_RECORD, 0))
            names.insert(pDoc->GetAnimals().GetRecordName(pIndex->GetEntNo(n)).GetString());
        return names;
    }

    BOOL Enabled(DWORD nRecord, int nRelation)
    {
        CSearchSubsetFromEntCmd command(Animal(nRecord), ID_ANIMAL_FULL_SIBLINGS, nRelation);
        return command.IsEnabled();
    }

    std::unique_ptr<CViewDoc> pDoc;
    CTestView view;
    DWORD nSire = NO_RECORD, nDam = NO_RECORD, nOther = NO_RECORD, nLoner = NO_RECORD, nAsh = NO_RECORD,
          nBirch = NO_RECORD, nCedar = NO_RECORD, nDusk = NO_RECORD, nElm = NO_RECORD, nLone = NO_RECORD,
          nFern = NO_RECORD;
};

using Names = std::set<std::string>;

TEST_F(Relatives, EachRelationListsItsAnimalsOrIsUnavailable)
{
    struct Case {
        const char* pszWhat;
        DWORD* pnRecord;
        int nRelation;
        Names expected;
    };
    const Case cases[] = {
        {"a sire's offspring", &nSire, 0, {"Ash", "Birch", "Cedar", "Dusk", "Elm"}},
        {"a dam's offspring", &nDam, 0, {"Ash", "Birch", "Cedar", "Dusk"}},
        {"unknown sex", &nFern, 0, {"unavailable"}},
        {"sire sibs", &nElm, 1, {"Ash", "Birch", "Cedar", "Dusk", "Elm"}},
        {"dam sibs", &nElm, 2, {"Elm"}},
        {"no father", &nSire, 1, {"unavailable"}},
        {"no mother", &nLone, 2, {"unavailable"}},
        {"no mother for full sibs", &nLone, 3, {"unavailable"}},
        {"full sibs", &nAsh, 3, {"Ash", "Birch", "Cedar", "Dusk"}},
        {"litter sibs", &nAsh, 4, {"Ash", "Birch"}},
        {"the autumn litter", &nCedar, 4, {"Cedar"}},
        {"no date of birth", &nDusk, 4, {"unavailable"}},
        {"no such relation", &nAsh, 5, {"unavailable"}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.expected, Related(*test.pnRecord, test.nRelation)) << test.pszWhat;
}

TEST_F(Relatives, ACommandIsEnabledOnlyWhenAnotherAnimalIsRelated)
{
    EXPECT_TRUE(Enabled(nAsh, 3));
    EXPECT_TRUE(Enabled(nAsh, 4));
    // Cedar is alone in its litter, Lone alone with its father, Elm alone with its
    // mother: each would list only itself.
    EXPECT_FALSE(Enabled(nCedar, 4));
    EXPECT_FALSE(Enabled(nLone, 1));
    EXPECT_FALSE(Enabled(nElm, 2));
    EXPECT_FALSE(Enabled(nDusk, 4));
    // A sex and links that no one uses: Fern has no offspring; Loner has one.
    EXPECT_FALSE(Enabled(nFern, 0));
    EXPECT_TRUE(Enabled(nLoner, 0));
}

TEST_F(Relatives, TitlesNameTheAnimalInTheUsersWords)
{
    struct Case {
        int nRelation;
        const char* pszFormat;
    };
    const Case cases[] = {{0, "Direct descendants of %s"},
                          {1, "~Father~ sibs of %s"},
                          {2, "~Mother~ sibs of %s"},
                          {3, "Full sibs of %s"},
                          {4, "~Litter~ sibs of %s"}};
    for (const Case& test : cases) {
        CEntMatchData condition;
        CString strTitle;
        ASSERT_TRUE(Animal(nAsh)->GetRelatedSearch(test.nRelation, condition, &strTitle, nullptr));
        CString strExpected = ExpandTermsText(test.pszFormat);
        EXPECT_EQ(strExpected.Find('~'), -1);
        strExpected.Replace("%s", "Ash");
        EXPECT_EQ(strTitle, strExpected);
    }
}

TEST_F(Relatives, RunningACommandListsTheRelativesInTheSearchResults)
{
    CEnt* pAsh = Animal(nAsh);
    CSearchSubsetFromEntCmd command(pAsh, ID_ANIMAL_FULL_SIBLINGS, 3);
    command.DoIfEnabled();
    CRegIndex* pSubset = pDoc->GetAnimals().FindIndexByName("subset");
    ASSERT_NE(pSubset, nullptr);
    EXPECT_EQ(view.m_pIndex, pSubset);
    EXPECT_EQ(view.m_nSelected, -1);
    EXPECT_EQ(view.m_nFocus, 1);
    Names names;
    for (DWORD nRecord : IndexRecords(*pSubset))
        names.insert(pDoc->GetAnimals().GetRecordName(nRecord).GetString());
    EXPECT_EQ(names, (Names{"Ash", "Birch", "Cedar", "Dusk"}));
    EXPECT_EQ(pSubset->GetTitle(), "Search Results - Full sibs of Ash");
    // The date of birth is listed after the usual columns.
    ASSERT_GT(pSubset->m_columns.GetSize(), 1);
    EXPECT_GE(pSubset->m_columns.FindByField(a_date_birth), 1);

    // A sire's offspring list their mothers and dates of birth.
    CSearchSubsetFromEntCmd offspring(Animal(nSire), ID_ANIMAL_DIRECT_DESCENDANTS, 0);
    offspring.DoIfEnabled();
    EXPECT_EQ(pSubset->GetCount(), 5);
    EXPECT_GE(pSubset->m_columns.FindByField(a_refanimal_mother), 1);
    EXPECT_GE(pSubset->m_columns.FindByField(a_date_birth), 1);
    EXPECT_EQ(pSubset->GetTitle(), "Search Results - Direct descendants of Sire");
}

TEST_F(Relatives, WithoutARecordViewNothingIsShown)
{
    pDoc->m_pView = nullptr;
    CSearchSubsetFromEntCmd command(Animal(nAsh), ID_ANIMAL_FULL_SIBLINGS, 3);
    command.DoIfEnabled();
    EXPECT_EQ(pDoc->GetAnimals().FindIndexByName("subset")->GetTitle().Find("Ash"), -1);
}

TEST_F(Relatives, TheAnimalAnswersTheRelativesCommandsOfItsMenu)
{
    // The update handler greys a command without relatives.
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_ANIMAL_LITTER_SIBLINGS, "Litter");
    menu.AppendMenu(MF_STRING, ID_ANIMAL_FULL_SIBLINGS, "Full");
    for (UINT nIndex = 0; nIndex < 2; ++nIndex) {
        CCmdUI state;
        state.m_pMenu = &menu;
        state.m_nIndex = nIndex;
        state.m_nIndexMax = 2;
        state.m_nID = menu.GetMenuItemID(int(nIndex));
        EXPECT_TRUE(RouteCmdToEnt(*Animal(nCedar), state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr));
    }
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED, UINT(MF_GRAYED));
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED, 0u);

    EXPECT_TRUE(RouteCmdToEnt(*Animal(nElm), ID_ANIMAL_SIRE_SIBLINGS, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(pDoc->GetAnimals().FindIndexByName("subset")->GetCount(), 5);

    // The context menu: "Add Litter...", the relatives, the linked records.
    CMyMenu context;
    context.CreatePopupMenu();
    CDynamicMenuCmds commands;
    BuildRecordMenu(*Animal(nAsh), &context, &commands);
    EXPECT_EQ(context.GetMenuItemID(0), UINT(ID_ANIMAL_ADD_LITTER));
    ASSERT_EQ(context.GetItemCount(), 8); // then the record commands
    EXPECT_EQ(TextAsShown(context.GetItem(2)->m_strText), "Associated Records");
    CMyMenu* pRelatives = context.GetSubMenu(2);
    ASSERT_NE(pRelatives, nullptr);
    const UINT expected[] = {ID_ANIMAL_DIRECT_DESCENDANTS, 0,
                             ID_ANIMAL_SIRE_SIBLINGS,      ID_ANIMAL_DAM_SIBLINGS,
                             ID_ANIMAL_FULL_SIBLINGS,      ID_ANIMAL_LITTER_SIBLINGS};
    ASSERT_EQ(pRelatives->GetMenuItemCount(), int(std::size(expected)));
    for (int i = 0; i < int(std::size(expected)); ++i)
        EXPECT_EQ(pRelatives->GetMenuItemID(i), expected[i]) << i;
    EXPECT_EQ(TextAsShown(context.GetItem(3)->m_strText), "Linked Records");
    EXPECT_EQ(TextAsShown(context.GetSubMenu(2)->GetItem(2)->m_strText), ExpandTermsText("~Father~ Side Siblings"));
}

TEST_F(Relatives, AContactListsTheAnimalsItOwnsAndBred)
{
    CKnDoc& doc = *pDoc;
    const DWORD nRowan = AddContact(doc, "Ms", "Rowan", "Hale");
    const DWORD nIdle = AddContact(doc, "", "Idle", "Hale");
    auto addOwned = [&](const char* pszName, DWORD nOwner, DWORD nBreeder) {
        return StoreNew(doc, doc.GetAnimals(), [&](CEnt& ent) {
            ent.SetTextField(a_str_name, pszName);
            ent.SetRefField(a_refcontact_owner, nOwner);
            if (nBreeder != NO_RECORD)
                ent.SetRefField(a_refcontact_breeder, nBreeder);
        });
    };
    addOwned("Rowan's Pride", nRowan, nRowan);
    addOwned("Rowan's Second", nRowan, NO_RECORD);
    CEnt* pRowan = doc.GetContacts().GetEnt(nRowan);
    CRegIndex* pSubset = doc.GetAnimals().FindIndexByName("subset");
    ASSERT_NE(pSubset, nullptr);
    struct Case {
        UINT nId;
        Names expected;
        const char* pszTitle;
    };
    const Case cases[] = {
        {ID_CONTACT_ANIMALS_OWNED, {"Rowan's Pride", "Rowan's Second"}, "~Animals~ owned by Ms Rowan Hale"},
        {ID_CONTACT_ANIMALS_BRED, {"Rowan's Pride"}, "~Animals~ bred by Ms Rowan Hale"},
    };
    for (const Case& test : cases) {
        EXPECT_TRUE(RouteCmdToEnt(*pRowan, test.nId, CN_COMMAND, nullptr, nullptr));
        Names names;
        for (DWORD nRecord : IndexRecords(*pSubset))
            names.insert(doc.GetAnimals().GetRecordName(nRecord).GetString());
        EXPECT_EQ(names, test.expected) << test.nId;
        EXPECT_EQ(pSubset->GetTitle(), "Search Results - " + ExpandTermsText(test.pszTitle));
    }
    // A contact without animals: both searches greyed (a namesake's animals are not its).
    for (UINT nId : {UINT(ID_CONTACT_ANIMALS_OWNED), UINT(ID_CONTACT_ANIMALS_BRED)})
        EXPECT_FALSE(
            CSearchSubsetFromEntCmd(doc.GetContacts().GetEnt(nIdle), nId, nId == ID_CONTACT_ANIMALS_BRED).IsEnabled());

    // The context menu: its own commands, the associated records, the record commands.
    CMyMenu context;
    context.CreatePopupMenu();
    CDynamicMenuCmds commands;
    BuildRecordMenu(*doc.GetContacts().GetEnt(nRowan), &context, &commands);
    ASSERT_EQ(context.GetItemCount(), 9);
    EXPECT_EQ(context.GetMenuItemID(0), UINT(ID_CONTACT_SEND_EMAIL));
    EXPECT_EQ(context.GetMenuItemID(1), UINT(ID_CONTACT_VISIT_WEBSITE));
    EXPECT_EQ(TextAsShown(context.GetItem(3)->m_strText), "Associated Records");
    CMyMenu* pAssociated = context.GetSubMenu(3);
    ASSERT_NE(pAssociated, nullptr);
    ASSERT_EQ(pAssociated->GetMenuItemCount(), 2);
    EXPECT_EQ(pAssociated->GetMenuItemID(0), UINT(ID_CONTACT_ANIMALS_OWNED));
    EXPECT_EQ(pAssociated->GetMenuItemID(1), UINT(ID_CONTACT_ANIMALS_BRED));
    EXPECT_EQ(TextAsShown(pAssociated->GetItem(0)->m_strText), ExpandTermsText("Search For ~Animals~ Owned By"));
    EXPECT_EQ(TextAsShown(context.GetItem(4)->m_strText), "Add Associated Record");
    ASSERT_NE(context.GetSubMenu(4), nullptr);
    EXPECT_EQ(context.GetSubMenu(4)->GetMenuItemID(0), UINT(ID_CONTACT_ADD_ANIMAL_BRED));
    EXPECT_EQ(context.GetSubMenu(4)->GetMenuItemID(1), UINT(ID_CONTACT_ADD_ANIMAL_OWNED));
}

TEST_F(Relatives, AContactAddsAnAnimalItBredOrOwnsInASheetThatFixesTheLink)
{
    AfxClearModalAnswers();
    const DWORD nRowan = AddContact(*pDoc, "Ms", "Rowan", "Hale");
    const int nAnimals = pDoc->GetAnimals().GetAllocationMap().GetCount();
    struct Case {
        UINT nId;
        EField nLink;
        DWORD dwFixed;
    };
    const Case cases[] = {
        {ID_CONTACT_ADD_ANIMAL_BRED, a_refcontact_breeder, ENTSHEET_BREEDER_FIXED},
        {ID_CONTACT_ADD_ANIMAL_OWNED, a_refcontact_owner, ENTSHEET_OWNER_FIXED},
    };
    for (const Case& test : cases) {
        DWORD nLinked = NO_RECORD;
        DWORD dwFlags = 0;
        AfxPushModalAnswer("", [&](CWnd* pWnd) {
            if (auto* pSheet = dynamic_cast<CEntSheet*>(pWnd)) {
                nLinked = pSheet->m_pEnt->GetRefField(test.nLink);
                dwFlags = pSheet->m_dwFlags;
            }
            return IDCANCEL;
        });
        EXPECT_TRUE(RouteCmdToEnt(*pDoc->GetContacts().GetEnt(nRowan), test.nId, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(AfxGetModalAnswerCount(), 0) << test.nId;
        EXPECT_EQ(nLinked, nRowan) << test.nId;
        EXPECT_EQ(dwFlags, test.dwFixed) << test.nId;
        EXPECT_EQ(pDoc->GetAnimals().GetAllocationMap().GetCount(), nAnimals) << "cancelled: nothing stored";
    }
    const auto* pPrototype = dynamic_cast<const CContactEnt*>(pDoc->GetContacts().GetPrototype());
    ASSERT_NE(pPrototype, nullptr);
    EXPECT_FALSE(
        CContactEntCreateAnimalCmd(const_cast<CContactEnt*>(pPrototype), ID_CONTACT_ADD_ANIMAL_OWNED, CMDKIND_PLAIN)
            .IsEnabled());
    AfxClearModalAnswers();
}

TEST_F(Relatives, ALittersIndexHoldsTheAnimalsOfOneMatingAndDate)
{
    CReg& animals = pDoc->GetAnimals();
    CString strBase;
    std::unique_ptr<CRegIndex> pIndex(CreateLitterMatesIndex(&animals, nSire, nDam, kSpring, strBase));
    ASSERT_NE(pIndex, nullptr);
    EXPECT_EQ(strBase, "s-a-all-bymother");
    EXPECT_EQ(pIndex->GetName(), LITTER_MATES_INDEX_NAME);
    pIndex->BuildFrom(animals.FindIndexByName(strBase));
    Names names;
    for (DWORD nRecord : IndexRecords(*pIndex))
        names.insert(animals.GetRecordName(nRecord).GetString());
    EXPECT_EQ(names, (Names{"Ash", "Birch"}));
    // The litter's own columns first (the usual first, then sex, father and mother),
    // then the rest of the usual columns, then fifty fields, none twice.
    const CRegIndex* pDefault = animals.FindIndexByName("");
    ASSERT_NE(pDefault, nullptr);
    std::set<int> fields;
    for (INT_PTR i = 0; i < pIndex->m_columns.GetSize(); ++i)
        EXPECT_TRUE(fields.insert(pIndex->m_columns[i].m_nField).second) << i;
    EXPECT_GE(pIndex->m_columns.GetSize(), 50);
    ASSERT_GE(pIndex->m_columns.GetSize(), LITTER_MATES_OWN_COLUMNS);
    EXPECT_EQ(pIndex->m_columns[0].m_nField, pDefault->m_columns[0].m_nField);
    EXPECT_EQ((std::vector<int>{a_flag_male, a_refanimal_father, a_refanimal_mother}),
              (std::vector<int>{pIndex->m_columns[1].m_nField, pIndex->m_columns[2].m_nField,
                                pIndex->m_columns[3].m_nField}));
    for (INT_PTR i = 0; i < pDefault->m_columns.GetSize(); ++i)
        EXPECT_LT(pIndex->m_columns.FindByField(pDefault->m_columns[i].m_nField), pDefault->m_columns.GetSize() + 3)
            << i;
    EXPECT_GE(pIndex->m_columns.FindByField(a_str_cage), pDefault->m_columns.GetSize());

    CString strNone;
    EXPECT_EQ(CreateLitterMatesIndex(&animals, nSire, nDam, CDate(2020, 3, 0), strNone), nullptr);
    EXPECT_EQ(CreateLitterMatesIndex(&animals, NO_RECORD, nDam, kSpring, strNone), nullptr);
    EXPECT_EQ(CreateLitterMatesIndex(&animals, nSire, NO_RECORD, kSpring, strNone), nullptr);
    EXPECT_TRUE(strNone.IsEmpty());
}

} // namespace
