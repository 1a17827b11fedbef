// Command objects and command-UI managers: the state decisions, the table
// of managers, the design-mode set, and the update of an item.
#include "ui/cmd_base.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/multi_cmd_ui_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records what an update did to its item.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        enabled = on;
        ++enableCalls;
    }
    void SetCheck(int check) override
    {
        this->check = check;
        ++checkCalls;
    }
    void SetRadio(BOOL on) override
    {
        radio = on;
        ++radioCalls;
    }
    void SetText(LPCTSTR text) override
    {
        this->text = text;
        ++textCalls;
    }
    BOOL enabled = -1;
    // Starts at -1, which is neither 0 nor 1, so an EXPECT_EQ on an item whose SetCheck never ran
    // fails for both answers.
    int check = -1;
    BOOL radio = -1;
    CString text;
    // The counts tell a setter that was never called from one called with the value already held.
    int enableCalls = 0, checkCalls = 0, radioCalls = 0, textCalls = 0;
};

struct Target {
    // Read by TestCmd::IsEnabled, so it is the command's own reason to refuse, apart from that of
    // a manager.
    BOOL ready = TRUE;
    // Means the tick in CheckCmd, and in TextCmd whether the query chooses a text.
    BOOL flag = TRUE;
    int runs = 0;
};

class TestCmd : public CCmd<Target> {
public:
    TestCmd(Target* target, UINT id, int kind) : CCmd<Target>(target, id, kind) {}
    // The base answer, which brings in a manager holding the id, comes first. Both must be TRUE,
    // so neither side can enable what the other refuses.
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->ready; }
    void Execute() override { ++m_pTarget->runs; }
};

class CheckCmd : public TestCmd {
public:
    using TestCmd::TestCmd;
    BOOL GetCheck() override { return m_pTarget->flag; }
};

class TextCmd : public TestCmd {
public:
    using TestCmd::TestCmd;
    // Chooses the text as a side effect of the enabled query, so UpdateCmdUI has to ask for the
    // state before it looks at m_strText. With flag FALSE the member is left untouched.
    BOOL IsEnabled() override
    {
        if (m_pTarget->flag)
            m_strText = "Renamed";
        return TRUE;
    }
};

class FixedManager : public CMultiCmdUIManager {
public:
    explicit FixedManager(BOOL enabled) : m_bEnabled(enabled) {}
    // The id is ignored here. Which ids this manager answers for is decided by what a test puts
    // into m_ids.
    BOOL IsEnabled(UINT) override { return m_bEnabled; }
    BOOL GetCheck(UINT) override { return m_bEnabled; }
    BOOL m_bEnabled;
};

// This id and the next one must belong to no other manager, or the lookups in the table test would
// find that manager instead.
const UINT kTestId = 61000;

} // namespace

TEST(CmdBase, NoManagerEnablesAndTicks)
{
    Target target;
    RecordingCmdUI ui;
    TestCmd plain(&target, kTestId, CMDKIND_PLAIN);
    plain.UpdateCmdUI(&ui);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(0, ui.checkCalls);
    EXPECT_EQ(0, ui.radioCalls);
    EXPECT_EQ(0, ui.textCalls);
    // With no manager the base class answers TRUE to both, though a plain command never passes
    // these answers on to its item.
    EXPECT_TRUE(plain.GetCheck());
    EXPECT_TRUE(plain.GetRadio());

    TestCmd radio(&target, kTestId, CMDKIND_RADIO);
    // The item is the one used above, where radioCalls was still 0, so the single call counted
    // comes from this command.
    radio.UpdateCmdUI(&ui);
    EXPECT_EQ(1, ui.radioCalls);
    EXPECT_TRUE(ui.radio);

    plain.DoIfEnabled();
    EXPECT_EQ(1, target.runs);
    target.ready = FALSE;
    // DoIfEnabled asks IsEnabled again on each call, so the changed target stops this run and the
    // count stays at 1.
    plain.DoIfEnabled();
    EXPECT_EQ(1, target.runs);
}

TEST(CmdBase, ManagerDisablesButCannotEnable)
{
    Target target;
    // No call registers the manager: constructing it enters it in the table, and filling m_ids
    // makes it answer for the id.
    FixedManager off(FALSE);
    off.m_ids.SetAt(kTestId, 1);
    TestCmd cmd(&target, kTestId, CMDKIND_PLAIN);
    // target.ready is still TRUE, so only the manager can be holding this run back.
    cmd.DoIfEnabled();
    EXPECT_EQ(0, target.runs);
    RecordingCmdUI ui;
    cmd.UpdateCmdUI(&ui);
    EXPECT_FALSE(ui.enabled);

    off.m_bEnabled = TRUE;
    // The opposite case: the manager now agrees and the target refuses.
    target.ready = FALSE;
    cmd.UpdateCmdUI(&ui);
    EXPECT_FALSE(ui.enabled);
}

TEST(CmdBase, CheckKindKeepsItsOwnCheck)
{
    Target target;
    // The target says ticked while the manager says FALSE, so the value that reaches the item
    // shows which of the two was asked.
    target.flag = TRUE;
    FixedManager off(FALSE);
    off.m_ids.SetAt(kTestId, 1);
    RecordingCmdUI ui;
    CheckCmd own(&target, kTestId, CMDKIND_CHECK);
    own.UpdateCmdUI(&ui);
    EXPECT_FALSE(ui.enabled);
    EXPECT_EQ(1, ui.check);
    // A check command keeping the base GetCheck shows the manager's answer.
    TestCmd base(&target, kTestId, CMDKIND_CHECK);
    base.UpdateCmdUI(&ui);
    EXPECT_EQ(0, ui.check);
}

TEST(CmdBase, TextChosenDuringQueryIsApplied)
{
    Target target;
    RecordingCmdUI ui;
    TextCmd cmd(&target, kTestId, CMDKIND_PLAIN);
    cmd.UpdateCmdUI(&ui);
    EXPECT_EQ(1, ui.textCalls);
    EXPECT_STREQ("Renamed", (const char*)ui.text);
    // The text from the first update must not linger in the command: a second SetText with
    // "Renamed" would raise the count to 2.
    target.flag = FALSE;
    cmd.UpdateCmdUI(&ui);
    EXPECT_EQ(1, ui.textCalls); // no empty text is set
}

TEST(MultiCmdUIManager, TableOrderAndCapacity)
{
    // Count the live entries (the design-mode manager holds one).
    int used = 0;
    for (CMultiCmdUIManager* m : g_apMultiCmdUIManagers)
        used += m != nullptr;
    std::vector<std::unique_ptr<FixedManager>> managers;
    // Starts at the number of entries in use so that the table ends up exactly full. With one of
    // four used, i runs from 1 to 3 and three managers are made.
    for (int i = used; i < MAX_CMD_UI_MANAGERS; ++i)
        managers.push_back(std::make_unique<FixedManager>(i % 2 == 0));
    ASSERT_FALSE(managers.empty());
    // The lower table entry decides when two managers hold an id.
    managers.front()->m_ids.SetAt(kTestId, 1);
    managers.back()->m_ids.SetAt(kTestId, 1);
    EXPECT_EQ(managers.front().get(), FindCmdUIManager(kTestId));

    // A fifth manager is ignored until an entry is freed.
    FixedManager extra(FALSE);
    // This manager was constructed while the table was full, so giving it an id does not make it
    // findable.
    extra.m_ids.SetAt(kTestId + 1, 1);
    EXPECT_EQ(nullptr, FindCmdUIManager(kTestId + 1));
    // Destroying the last manager frees its entry.
    managers.pop_back();
    // An entry is claimed at construction only, so extra does not move into the freed one, and the
    // lookup must find next although both hold the id.
    FixedManager next(FALSE);
    next.m_ids.SetAt(kTestId + 1, 1);
    EXPECT_EQ(&next, FindCmdUIManager(kTestId + 1));
}

TEST(DesignModeManager, DisablesItsIdsWhileDesigning)
{
    const UINT* ids = GetDesignModeDisabledCommandIds();
    int count = 0;
    // The list ends with a 0, which is not counted, so the last real id is at count - 1, here
    // index 214.
    while (ids[count] != 0)
        ++count;
    EXPECT_EQ(215, count);
    EXPECT_EQ(90u, ids[0]);
    EXPECT_EQ(57665u, ids[count - 1]);
    AddDesignModeDisabledCommandIds();
    CMultiCmdUIManager* manager = FindCmdUIManager(57600);
    ASSERT_EQ(&GetDesignModeCmdUIManager(), manager);
    EXPECT_EQ(nullptr, FindCmdUIManager(33154)); // the design-mode switch itself
    Target target;
    // target.ready stays TRUE throughout, so each change in the answers below comes from the
    // design-mode manager.
    TestCmd fileNew(&target, 57600, CMDKIND_PLAIN);
    EXPECT_TRUE(fileNew.IsEnabled());
    g_bDocFormDesignMode = TRUE;
    EXPECT_FALSE(fileNew.IsEnabled());
    EXPECT_FALSE(fileNew.GetCheck());
    // The flag is global and must be off again for the tests that follow. The EXPECT lines above
    // do not leave the function, so this line is reached even when one of them fails.
    g_bDocFormDesignMode = FALSE;
}
