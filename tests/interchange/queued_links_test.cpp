// The end of a pass: links to records that came later in the source, links found by a
// text of the linked record, and values written into the linked records.
#include "tests/interchange/import_test_support.h"

#include "fields/int_field_val.h"
#include "fields/text_field_val.h"
#include "interchange/import_queued_links.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace {

using QueuedLinks = PassTest;

// Two rows name a dam whose own row comes third. Both links must wait in the queue until that row
// is stored; the final count of three, rather than four or five, shows that she was found.
TEST_F(QueuedLinks, ADamWithARowOfItsOwnIsFoundNotMadeTwice)
{
    CBoxScript boxes;
    Start({AnimalRow("Pup", "M", "", "Bella"), AnimalRow("Kit", "F", "", "Bella"), AnimalRow("Bella", "F")});
    // Works through the rows without touching the queues, so both links can still be counted
    // before Finish settles them.
    while (!m_pPass->GetCurrentRecord().IsEmpty())
        ASSERT_TRUE(Step());
    EXPECT_EQ(2, m_pPass->QueuedCount());
    Finish();
    EXPECT_EQ(3, AnimalCount());
    EXPECT_EQ("Bella", LinkedName(Animal("Pup"), a_refanimal_mother));
    EXPECT_EQ("Bella", LinkedName(Animal("Kit"), a_refanimal_mother));
    EXPECT_TRUE(IndexIsSound(Animals(), "d-uniq"));
}

// The queue must make the dam for the first link and find her again for the second, so the added
// count goes from 2 to 3 and not to 4. The pass is ended by hand here because its counts have to
// be read after ProcessQueues, before the pass is destroyed.
TEST_F(QueuedLinks, ADamWithoutARowIsMadeOnceAtTheEndAndCounted)
{
    CBoxScript boxes;
    Start({AnimalRow("Pup", "M", "", "Bella"), AnimalRow("Kit", "F", "", "Bella")});
    ASSERT_TRUE(Step());
    ASSERT_TRUE(Step());
    EXPECT_EQ(2, m_pPass->AddedCount());
    ASSERT_TRUE(m_pPass->ProcessQueues());
    EXPECT_EQ(3, m_pPass->AddedCount());
    EXPECT_EQ(3, m_pDlg->GetRun().GetFieldCount(1, a_str_name)) << "the dam's name is counted";
    m_pPass.reset();
    Doc().EndTransaction(TRUE);
    ASSERT_EQ(3, AnimalCount());
    const DWORD nBella = Animal("Bella");
    // No row gives Bella a sex; it follows from the mother field through which she was linked.
    EXPECT_FALSE(Animals().GetEnt(nBella)->GetBOOLField(a_flag_male)) << "made as a dam";
    EXPECT_EQ("Bella", LinkedName(Animal("Kit"), a_refanimal_mother));
}

// Both owners exist before the import. Smith is named by surname, forename and title and has no
// phone yet, so the 555 must be written into him; Jones already has the 444 his row gives. No
// third contact may appear.
TEST_F(QueuedLinks, ValuesOfALinkedRecordAreWrittenIntoItAtTheEnd)
{
    const DWORD nSmith = AddContact(Doc(), "Mr", "John", "Smith");
    StoreNew(Doc(), Contacts(), [](CEnt& ent) {
        ent.SetTextField(c_str_surname, "Jones");
        ent.SetTextField(c_strtel_phone, "444");
    });
    TestRow pup = AnimalRow("Pup");
    pup.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Smith"));
    pup.cells.push_back(LinkCell(a_refcontact_owner, c_str_forename, "John"));
    pup.cells.push_back(LinkCell(a_refcontact_owner, c_str_title, "Mr"));
    pup.cells.push_back(LinkCell(a_refcontact_owner, c_strtel_phone, "555"));
    TestRow kit = AnimalRow("Kit");
    kit.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Jones"));
    kit.cells.push_back(LinkCell(a_refcontact_owner, c_strtel_phone, "444"));
    CBoxScript boxes;
    Start({pup, kit});
    ASSERT_TRUE(Step());
    ASSERT_TRUE(Step());
    EXPECT_EQ(2, m_pPass->QueuedCount());
    // Taken after both rows but before the queues, so the comparison at the end measures what the
    // queues alone wrote: one phone. Counting Jones's unchanged number as well would give two.
    const int nPhonesBefore = m_pDlg->GetRun().GetFieldCount(0, c_strtel_phone);
    Finish();
    EXPECT_EQ("555", std::string(Contacts().GetEnt(nSmith)->GetFieldText(c_strtel_phone)));
    EXPECT_EQ("Jones", LinkedName(Animal("Kit"), a_refcontact_owner));
    EXPECT_EQ(2, ContactCount());
    // Smith's phone was written; Jones's was equal already.
    EXPECT_EQ(nPhonesBefore + 1, m_pDlg->GetRun().GetFieldCount(0, c_strtel_phone));
}

// With no name in the row, the phone is all there is to find the owner by. It serves when the
// phone is among the source's fields and the whole text matches; a trailing space is enough to
// miss. In no case is a contact made, so the count stays at one.
TEST_F(QueuedLinks, AnUnnamedOwnerIsFoundByATextTheSourceGives)
{
    struct Case {
        bool bSourceHasPhone;
        const char* phone;
        const char* owner;
        int nLinked;
    };
    const Case cases[] = {
        {true, "555-1234", "Smith", 1},
        {true, "555-1234 ", "", 0}, // texts are compared whole
        {false, "555-1234", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone);
        // A new database for each case, so that a link or contact left by one case cannot satisfy
        // the next.
        m_pDoc = NewDatabase();
        StoreNew(Doc(), Contacts(), [](CEnt& ent) {
            ent.SetTextField(c_str_surname, "Smith");
            ent.SetTextField(c_strtel_phone, "555-1234");
        });
        TestRow pup = AnimalRow("Pup");
        pup.cells.push_back(LinkCell(a_refcontact_owner, c_strtel_phone, c.phone));
        CBoxScript boxes;
        Start({pup});
        // Entered after Start, which sets up the import, and before the row is read and the queue
        // processed.
        if (c.bSourceHasPhone)
            m_pDlg->m_sourceFields.insert({a_refcontact_owner, c_strtel_phone});
        ASSERT_TRUE(Step());
        ASSERT_TRUE(m_pPass->ProcessQueues());
        EXPECT_EQ(c.nLinked, m_pPass->LinkedCount());
        // The pass goes before its transaction is ended and before the next round replaces the
        // database.
        m_pPass.reset();
        Doc().EndTransaction(TRUE);
        EXPECT_EQ(c.owner, LinkedName(Animal("Pup"), a_refcontact_owner));
        EXPECT_EQ(1, ContactCount());
    }
}

// Baker is stored before Archer, against the order of their names, so the result shows that the
// earlier record wins. It wins even for "0123 abc", which matches Archer's fax letter for letter
// and Baker's merely without regard to case.
TEST_F(QueuedLinks, FindingARecordByTextIgnoresCaseAndTakesTheFirst)
{
    const DWORD nFirst = StoreNew(Doc(), Contacts(), [](CEnt& ent) {
        ent.SetTextField(c_str_surname, "Baker");
        ent.SetTextField(c_strtel_fax, "0123 ABC");
    });
    StoreNew(Doc(), Contacts(), [](CEnt& ent) {
        ent.SetTextField(c_str_surname, "Archer");
        ent.SetTextField(c_strtel_fax, "0123 abc");
    });
    // A contact without a fax: the search for a value that is not set must not settle on it and
    // has to give NO_RECORD.
    StoreNew(Doc(), Contacts(), [](CEnt& ent) { ent.SetTextField(c_str_surname, "Carter"); });
    Start({AnimalRow("Pup")});
    struct Case {
        const char* text;
        bool bSet;
        DWORD expected;
    };
    const Case cases[] = {
        {"0123 abc", true, nFirst}, {"0123 ABC", true, nFirst}, {"0123", true, NO_RECORD},
        {"", false, NO_RECORD},     {"zzz", true, NO_RECORD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CTextFieldVal value(c_strtel_fax);
        // The empty case leaves the value not set instead of giving it an empty text.
        if (c.bSet)
            value.SetTextValue(c.text);
        EXPECT_EQ(c.expected, m_pPass->FindRecordByText(c_strtel_fax, 0, value));
    }
}

TEST_F(QueuedLinks, ACancelledPassLeavesItsQueuesUnprocessed)
{
    CBoxScript boxes;
    Start({AnimalRow("Pup", "M", "", "Bella")});
    ASSERT_TRUE(Step());
    EXPECT_EQ(1, m_pPass->QueuedCount());
    // Cancelling ends the pass without completing it: finished, but with the link to Bella still
    // unsettled. Ending the transaction with FALSE then takes back Pup's row too, hence no animals
    // at all.
    PressButton(PassDlg(), IDCANCEL);
    EXPECT_FALSE(m_pPass->IsCompleted());
    EXPECT_TRUE(m_pPass->IsFinished());
    m_pPass.reset();
    Doc().EndTransaction(FALSE);
    EXPECT_EQ(0, AnimalCount());
}

} // namespace

namespace {

// The queue keeps what it was given: each link and copies of its values, plain texts
// (an empty one and one with a NUL-free accented text), a text not set and a number,
// also after the links queued last are dropped again.
TEST(ImportQueuedLinks, GivesBackEachLinkWithItsValues)
{
    auto text = [](EField nField, const char* pszText) {
        auto pValue = std::make_unique<CTextFieldVal>(nField);
        pValue->SetValue(pszText);
        return pValue;
    };
    const auto name = text(a_str_name, "Bella of Zo\xEB's Hollow");
    const auto empty = text(a_str_breed, "");
    CTextFieldVal notSet(a_str_title);
    notSet.m_bNotSet = TRUE;
    CIntFieldVal number(g_int_u1);
    number.SetNumber(42);
    CImportQueuedLinks queue;
    // The queue is handed plain pointers and the test keeps ownership, so the originals remain
    // available for check to compare with what comes back.
    queue.Add(1, 7, a_refanimal_mother, {name.get(), &number});
    queue.Add(1, 8, a_refanimal_father, {});
    queue.Add(2, 9, a_refanimal_father, {empty.get(), &notSet});
    ASSERT_EQ(3, queue.GetSize());
    auto check = [&](INT_PTR i, int nRegister, DWORD nRecord, EField nLink, std::vector<const CFieldVal*> wanted) {
        CFieldValArray values;
        // Puts a stray value in the array first, so the size check below fails if Get adds to the
        // array instead of replacing what it holds. release() hands the value over to the array.
        values.Add(text(a_str_name, "left over").release());
        const CImportQueuedLinks::CLink link = queue.Get(i, values);
        EXPECT_EQ(nRegister, link.nRegister) << i;
        EXPECT_EQ(nRecord, link.nRecord) << i;
        EXPECT_EQ(nLink, link.nLinkField) << i;
        ASSERT_EQ(INT_PTR(wanted.size()), values.GetSize()) << i;
        for (size_t v = 0; v < wanted.size(); ++v) {
            const auto* pValue = static_cast<const CFieldVal*>(values.GetAt(INT_PTR(v)));
            const CFieldVal& wantedValue = *wanted[v];
            // typeid is applied to references, which gives the actual class of each value; on the
            // pointers it would give the same pointer type for a text and a number.
            EXPECT_EQ(typeid(wantedValue), typeid(*pValue)) << i << " " << v;
            EXPECT_TRUE(wanted[v]->IsEqual(pValue)) << i << " " << v;
            // Checked apart from IsEqual so that an empty text and a text not set cannot be taken
            // for each other.
            EXPECT_EQ(wanted[v]->m_bNotSet, pValue->m_bNotSet) << i << " " << v;
            EXPECT_EQ(wanted[v]->m_nField, pValue->m_nField) << i << " " << v;
        }
    };
    check(0, 1, 7, a_refanimal_mother, {name.get(), &number});
    check(1, 1, 8, a_refanimal_father, {});
    check(2, 2, 9, a_refanimal_father, {empty.get(), &notSet});
    // Dropping the last two and queueing another: the first is untouched.
    queue.TruncateTo(1);
    // The new link takes index 1, freed by the truncation, and carries the values in reverse
    // order. Leftovers of the dropped links, or a wrong starting point for its values, would show
    // in the checks that follow.
    queue.Add(3, 10, a_refanimal_mother, {&number, name.get()});
    ASSERT_EQ(2, queue.GetSize());
    check(0, 1, 7, a_refanimal_mother, {name.get(), &number});
    check(1, 3, 10, a_refanimal_mother, {&number, name.get()});
    // Truncating to more than the queue holds must change nothing: 5 against a size of 2 leaves 2.
    queue.TruncateTo(5);
    EXPECT_EQ(2, queue.GetSize());
    queue.Clear();
    EXPECT_EQ(0, queue.GetSize());
}

} // namespace
