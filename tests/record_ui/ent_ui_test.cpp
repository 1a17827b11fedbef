// A record's commands, menus and sheet come from the user interface registered for its
// record class; the record engine's records are no command targets.
#include "platform/gui/cmd_target.h"
#include "record_ui/ent_ui.h"
#include "tests/storage/change_test_support.h"
#include "ui/my_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

static_assert(!std::is_base_of_v<CCmdTarget, CEnt>, "a record is no command target");

// Test records whose user interface takes every command offered and notes the record.
class CUiTestCommandRecord : public CTestRecord {
    DECLARE_DYNAMIC(CUiTestCommandRecord)
public:
    CEnt* Clone() const override
    {
        auto* pCopy = new CUiTestCommandRecord;
        pCopy->SetConfig(GetConfig());
        pCopy->ResetValues();
        pCopy->CopyFrom(*this);
        return pCopy;
    }
};
IMPLEMENT_DYNAMIC(CUiTestCommandRecord, CTestRecord)

// A record class of its own without a user interface of its own.
class CUiTestDerivedRecord : public CUiTestCommandRecord {
    DECLARE_DYNAMIC(CUiTestDerivedRecord)
};
IMPLEMENT_DYNAMIC(CUiTestDerivedRecord, CUiTestCommandRecord)

namespace {

std::vector<std::pair<UINT, int>> s_handled;

class CCommandTakingUi : public CEntUi {
public:
    using CEntUi::CEntUi;
    BOOL OnCmdMsg(UINT nID, int, void*, AFX_CMDHANDLERINFO*) override
    {
        s_handled.push_back(std::make_pair(nID, m_ent.GetRecordNumber()));
        return TRUE;
    }
    void AddRecordCommands(CMyMenu* pMenu, CDynamicMenuCmds*) override
    {
        pMenu->AppendItem(MF_STRING, 34567, "Weigh...");
    }
};

// The animals of the test database made as command records: "Sire" (0) and "Dam" (1).
class EntUi : public ::testing::Test {
protected:
    EntUi()
    {
        RegisterEntUi(RUNTIME_CLASS(CUiTestCommandRecord), &MakeEntUi<CCommandTakingUi>);
        CReg& reg = db.Animals();
        reg.Init(&db.animals.config, nullptr, new CUiTestCommandRecord, 0);
        for (const char* pszName : {"Sire", "Dam"}) {
            CEnt* pEnt = reg.CreateRecordObject();
            pEnt->SetTextField(a_str_name, pszName);
            reg.AddRecord(pEnt);
        }
        s_handled.clear();
    }
    ~EntUi() override { RegisterEntUi(RUNTIME_CLASS(CUiTestCommandRecord), nullptr); }

    CTestDatabase db;
};

TEST_F(EntUi, CommandsReachARecordOnlyWhenNothingChangesIt)
{
    CReg& reg = db.Animals();
    EXPECT_TRUE(RouteCmdToEnt(reg, 1, 33000, 0, nullptr, nullptr));
    EXPECT_TRUE(RouteCmdToPrototype(reg, 33001, 0, nullptr, nullptr));
    ASSERT_EQ(s_handled.size(), 2u);
    EXPECT_EQ(s_handled[0], std::make_pair(33000u, 1));
    EXPECT_EQ(s_handled[1].first, 33001u);
    s_handled.clear();
    // No record, a number out of range or not in use.
    for (DWORD nRecord : {DWORD(0x100000), DWORD(0x100001), DWORD(5)})
        EXPECT_FALSE(RouteCmdToEnt(reg, nRecord, 33000, 0, nullptr, nullptr)) << nRecord;
    {
        CRegDocBatchUpdate batch(&db.doc);
        EXPECT_FALSE(RouteCmdToEnt(reg, 0, 33000, 0, nullptr, nullptr));
        EXPECT_TRUE(RouteCmdToPrototype(reg, 33001, 0, nullptr, nullptr));
    }
    db.doc.BeginChange(0);
    EXPECT_FALSE(RouteCmdToEnt(reg, 0, 33000, 0, nullptr, nullptr));
    EXPECT_FALSE(RouteCmdToPrototype(reg, 33001, 0, nullptr, nullptr));
    db.doc.EndChange(FALSE);
    EXPECT_EQ(s_handled.size(), 1u);
}

TEST_F(EntUi, ARecordClassWithoutItsOwnUserInterfaceTakesItsNearestBaseClasss)
{
    CUiTestDerivedRecord derived;
    derived.SetConfig(&db.animals.config);
    derived.ResetValues();
    derived.SetRecordNumber(7);
    EXPECT_TRUE(RouteCmdToEnt(derived, 33002, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(s_handled.size(), 1u);
    EXPECT_EQ(s_handled[0], std::make_pair(33002u, 7));
    CMyMenu menu;
    menu.CreatePopupMenu();
    CreateEntUi(derived)->AddRecordCommands(&menu, nullptr);
    ASSERT_EQ(menu.GetItemCount(), 1);
    EXPECT_STREQ(menu.GetItem(0)->m_strText, "Weigh...");
}

TEST_F(EntUi, ARecordClassWithNoneRegisteredAnswersOnlyWhatEveryRecordAnswers)
{
    // The test records' own class has no user interface registered in this program.
    CTestRecord plain;
    plain.SetConfig(&db.animals.config);
    plain.ResetValues();
    const std::unique_ptr<CEntUi> pUi = CreateEntUi(plain);
    EXPECT_EQ(pUi->GetRecord(), &plain);
    EXPECT_EQ(pUi->CreateEditSheet(0, 0, "Animal Details", 0), nullptr);
    CMyMenu menu;
    menu.CreatePopupMenu();
    pUi->AddRecordCommands(&menu, nullptr);
    pUi->AddRelatedMenus(&menu, nullptr);
    EXPECT_EQ(menu.GetItemCount(), 0);
    // Not a record of a register: not even go to and update.
    EXPECT_FALSE(RouteCmdToEnt(plain, 33220, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(s_handled.empty());
}

} // namespace
