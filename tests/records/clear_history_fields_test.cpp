// Clearing the History field of every record of the database.
#include "document/kn_doc_cmds.h"
#include "fields/field_ids.h"
#include "tests/records/records_test_util.h"

namespace {

class ClearHistoryFieldsTest : public RecordsTest {};

// The history field is shared by animals and contacts, so one helper serves both registers.
void SetHistory(CKnDoc& doc, CReg& reg, DWORD nRecord, const char* pszHistory)
{
    Update(doc, reg, nRecord, [&](CEnt& ent) { ent.SetTextField(g_strmulti_history, pszHistory); });
}

TEST_F(ClearHistoryFieldsTest, EveryRegistersHistoryTextGoesOnlyAfterTheQuestion)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    CReg& contacts = pDoc->GetContacts();
    const DWORD nWithout = AddAnimal(*pDoc, "Ash");
    const DWORD nAnimal = AddAnimal(*pDoc, "Birch");
    SetHistory(*pDoc, animals, nAnimal, "Owner changed");
    const DWORD nContact = AddContact(*pDoc, "Mrs", "Ann", "Hale");
    SetHistory(*pDoc, contacts, nContact, "Moved house");
    // This proves that the text was stored, so that finding it missing later shows the clearing
    // and not a failed setup.
    ASSERT_EQ(animals.GetEnt(nAnimal)->GetTextField(g_strmulti_history), "Owner changed");
    // The flag is reset after the setup so that the IsModified checks below tell only what the
    // command did.
    pDoc->SetModifiedFlag(FALSE);
    {
        CBoxScript boxes({IDNO});
        pDoc->ClearHistoryFields();
        // The texts and types are read by index next, so there must be exactly one box.
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "This will clear the history field for every record in the database.\n\nAre you "
                                  "sure you want to continue?");
        // The mask keeps only the default button bits. The second button, No, must be the default,
        // so that pressing Enter does not clear the histories.
        EXPECT_EQ(boxes.types[0] & MB_DEFMASK, UINT(MB_DEFBUTTON2));
    }
    EXPECT_EQ(animals.GetEnt(nAnimal)->GetTextField(g_strmulti_history), "Owner changed");
    EXPECT_EQ(contacts.GetEnt(nContact)->GetTextField(g_strmulti_history), "Moved house");
    EXPECT_FALSE(pDoc->IsModified());
    {
        // Through the database's command "Clear History Fields...".
        CBoxScript boxes({IDYES});
        // With no handler info passed, OnCmdMsg runs the command's handler instead of only looking
        // it up, and TRUE shows that the command is routed to one.
        EXPECT_TRUE(pDoc->OnCmdMsg(ID_DATABASE_CLEAR_HISTORY_FIELDS, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
    // The field must be missing altogether, which is more than holding an empty text.
    EXPECT_TRUE(animals.GetEnt(nAnimal)->IsFieldMissing(g_strmulti_history));
    EXPECT_TRUE(contacts.GetEnt(nContact)->IsFieldMissing(g_strmulti_history));
    EXPECT_TRUE(animals.GetEnt(nWithout)->IsFieldMissing(g_strmulti_history));
    // Another field of the same record keeps its value, so the clearing did not reach past the
    // history.
    EXPECT_EQ(animals.GetEnt(nAnimal)->GetTextField(a_str_name), "Birch");
    EXPECT_TRUE(pDoc->IsModified());

    // The cleared fields are stored so: they stay missing after a save and a reopen.
    auto pReopened = Reopen(*pDoc);
    EXPECT_TRUE(pReopened->GetAnimals().GetEnt(nAnimal)->IsFieldMissing(g_strmulti_history));
    EXPECT_TRUE(pReopened->GetContacts().GetEnt(nContact)->IsFieldMissing(g_strmulti_history));

    // Nothing left to clear: the database stays as it was.
    pDoc->SetModifiedFlag(FALSE);
    {
        // The answer is Yes, so an unchanged flag comes from finding no history to clear and not
        // from a refusal.
        CBoxScript boxes({IDYES});
        pDoc->ClearHistoryFields();
    }
    EXPECT_FALSE(pDoc->IsModified());
}

} // namespace
