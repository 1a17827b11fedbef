#include "fields/field_ids.h"
#include "platform/gui/cmd_target.h"
#include "storage/cluster.h"
#include "tests/storage/change_test_support.h"

#include <vector>

namespace {

// A record that takes every command offered to it and notes its number.
class CCommandRecord : public CTestRecord {
public:
    CEnt* Clone() const override
    {
        CCommandRecord* pCopy = new CCommandRecord;
        pCopy->SetConfig(GetConfig());
        pCopy->ResetValues();
        pCopy->CopyFrom(*this);
        return pCopy;
    }
    BOOL OnCmdMsg(UINT nID, int, void*, AFX_CMDHANDLERINFO*) override
    {
        s_handled.push_back(std::make_pair(nID, GetRecordNumber()));
        return TRUE;
    }
    static std::vector<std::pair<UINT, int>> s_handled;
};
std::vector<std::pair<UINT, int>> CCommandRecord::s_handled;

// The animals of the test database made as command records: "Sire" (0) and "Dam" (1).
class CRegisterSettings : public ::testing::Test {
protected:
    CRegisterSettings()
    {
        CReg& reg = db.Animals();
        reg.Init(&db.animals.config, nullptr, new CCommandRecord, 0);
        for (const char* pszName : {"Sire", "Dam"}) {
            CEnt* pEnt = reg.CreateRecordObject();
            pEnt->SetTextField(a_str_name, pszName);
            reg.AddRecord(pEnt);
        }
        CCommandRecord::s_handled.clear();
    }

    CTestDatabase db;
};

TEST_F(CRegisterSettings, CommandsReachARecordOnlyWhenNothingChangesIt)
{
    CReg& reg = db.Animals();
    EXPECT_TRUE(reg.RouteCmdToEnt(1, 33000, 0, nullptr, nullptr));
    EXPECT_TRUE(reg.RouteCmdToPrototype(33001, 0, nullptr, nullptr));
    ASSERT_EQ(CCommandRecord::s_handled.size(), 2u);
    EXPECT_EQ(CCommandRecord::s_handled[0], std::make_pair(33000u, 1));
    EXPECT_EQ(CCommandRecord::s_handled[1].first, 33001u);
    CCommandRecord::s_handled.clear();
    // No record, a number out of range or not in use.
    for (DWORD nRecord : {DWORD(0x100000), DWORD(0x100001), DWORD(5)})
        EXPECT_FALSE(reg.RouteCmdToEnt(nRecord, 33000, 0, nullptr, nullptr)) << nRecord;
    {
        CRegDocBatchUpdate batch(&db.doc);
        EXPECT_FALSE(reg.RouteCmdToEnt(0, 33000, 0, nullptr, nullptr));
        EXPECT_TRUE(reg.RouteCmdToPrototype(33001, 0, nullptr, nullptr));
    }
    db.doc.BeginChange(0);
    EXPECT_FALSE(reg.RouteCmdToEnt(0, 33000, 0, nullptr, nullptr));
    EXPECT_FALSE(reg.RouteCmdToPrototype(33001, 0, nullptr, nullptr));
    db.doc.EndChange(FALSE);
    EXPECT_EQ(CCommandRecord::s_handled.size(), 1u);
}

TEST_F(CRegisterSettings, HistoryFieldsAreEmptiedAndTheDocumentMarkedModified)
{
    CReg& reg = db.Animals();
    reg.GetEnt(0)->SetTextField(g_strmulti_history, "Born 2019\r\nSold 2021");
    reg.GetEnt(0)->SetIntField(g_int_u1, 7);
    reg.MarkRecordModified(reg.GetEnt(0));
    reg.TrimRecordCache(TRUE);
    for (int k = 0; reg.GetCluster(k) != nullptr; ++k)
        reg.GetCluster(k)->Repack(reg.GetAllocationMap().GetWord(k));
    db.doc.SetModifiedFlag(FALSE);
    EXPECT_TRUE(reg.ClearHistoryFields(nullptr));
    EXPECT_TRUE(reg.GetEnt(0)->IsFieldMissing(g_strmulti_history));
    EXPECT_EQ(reg.GetEnt(0)->GetIntFieldOr(g_int_u1, 0), 7);
    EXPECT_TRUE(db.doc.IsModified());
    // The cleared field is what gets stored.
    reg.GetCluster(0)->Repack(reg.GetAllocationMap().GetWord(0));
    EXPECT_TRUE(reg.GetEnt(0)->IsFieldMissing(g_strmulti_history));
    // Nothing to clear leaves the document as it was.
    db.doc.SetModifiedFlag(FALSE);
    EXPECT_TRUE(reg.ClearHistoryFields(nullptr));
    EXPECT_FALSE(db.doc.IsModified());
}

TEST_F(CRegisterSettings, TheSimpleSearchQueryMarksTheDocumentOnlyWhenItChanges)
{
    CReg& reg = db.Animals();
    struct {
        const char* pszQuery;
        BOOL bModified;
    } cases[] = {{"Blue", TRUE}, {"Blue", FALSE}, {nullptr, TRUE}, {"", FALSE}};
    for (const auto& c : cases) {
        db.doc.SetModifiedFlag(FALSE);
        reg.SetSimpleSearchQuery(c.pszQuery);
        EXPECT_EQ(db.doc.IsModified(), c.bModified) << (c.pszQuery != nullptr ? c.pszQuery : "null");
        EXPECT_EQ(reg.m_strSimpleSearchQuery, c.pszQuery != nullptr ? c.pszQuery : "");
    }
    // Without a document that keeps settings there is no current index.
    reg.SetCurrentIndexName("s-a-all-byname");
    EXPECT_EQ(reg.GetCurrentIndexName(), "");
}

} // namespace
