// Setting an animal's father and mother through the one operation every page and
// command uses: the checks (sex, own parent, circular ancestry, records that are gone or
// busy) and what reaches the records, with no window.
#include "records/animal_parents.h"
#include "tests/records/records_test_util.h"

namespace {

class AnimalParentsTest : public RecordsTest {
public:
    // The animals are named by member in the tables of cases.
    void SetUp() override
    {
        m_pDoc = NewDatabase();
        m_nGrandsire = AddAnimal(*m_pDoc, "Grandsire", 1);
        m_nSire = AddAnimal(*m_pDoc, "Sire", 1, m_nGrandsire);
        m_nDam = AddAnimal(*m_pDoc, "Dam", 0);
        m_nUnknownSex = AddAnimal(*m_pDoc, "Unknown");
        m_nFoal = AddAnimal(*m_pDoc, "Foal", 1, m_nSire, m_nDam);
        m_nGrandfoal = AddAnimal(*m_pDoc, "Grandfoal", 0, m_nFoal);
    }

    CReg& Animals() { return m_pDoc->GetAnimals(); }

    DWORD StoredParent(DWORD nAnimal, EField nField)
    {
        const CEnt* pEnt = Animals().GetEnt(nAnimal);
        return pEnt == nullptr || pEnt->IsFieldMissing(nField) ? NO_RECORD : pEnt->GetRefField(nField);
    }

    std::unique_ptr<CKnDoc> m_pDoc;
    DWORD m_nGrandsire = NO_RECORD, m_nSire = NO_RECORD, m_nDam = NO_RECORD, m_nUnknownSex = NO_RECORD;
    DWORD m_nFoal = NO_RECORD, m_nGrandfoal = NO_RECORD;
};

TEST_F(AnimalParentsTest, ChecksEachChoice)
{
    struct Case {
        const char* pszName;
        DWORD AnimalParentsTest::*pAnimal;
        DWORD AnimalParentsTest::*pParent;
        BOOL bFather;
        EAnimalParentsCheck nExpected;
    };
    const Case cases[] = {
        {"a male as father", &AnimalParentsTest::m_nGrandfoal, &AnimalParentsTest::m_nSire, TRUE, ANIMAL_PARENTS_OK},
        {"a female as mother", &AnimalParentsTest::m_nGrandfoal, &AnimalParentsTest::m_nDam, FALSE, ANIMAL_PARENTS_OK},
        {"unknown sex as father", &AnimalParentsTest::m_nGrandfoal, &AnimalParentsTest::m_nUnknownSex, TRUE,
         ANIMAL_PARENTS_OK},
        {"unknown sex as mother", &AnimalParentsTest::m_nGrandfoal, &AnimalParentsTest::m_nUnknownSex, FALSE,
         ANIMAL_PARENTS_OK},
        {"a female as father", &AnimalParentsTest::m_nGrandfoal, &AnimalParentsTest::m_nDam, TRUE,
         ANIMAL_PARENTS_FATHER_NOT_MALE},
        {"a male as mother", &AnimalParentsTest::m_nGrandfoal, &AnimalParentsTest::m_nSire, FALSE,
         ANIMAL_PARENTS_MOTHER_NOT_FEMALE},
        {"its own father", &AnimalParentsTest::m_nSire, &AnimalParentsTest::m_nSire, TRUE, ANIMAL_PARENTS_OWN_PARENT},
        {"its own mother", &AnimalParentsTest::m_nDam, &AnimalParentsTest::m_nDam, FALSE, ANIMAL_PARENTS_OWN_PARENT},
        {"its son as father", &AnimalParentsTest::m_nSire, &AnimalParentsTest::m_nFoal, TRUE, ANIMAL_PARENTS_CIRCULAR},
        {"its grandson as father", &AnimalParentsTest::m_nGrandsire, &AnimalParentsTest::m_nFoal, TRUE,
         ANIMAL_PARENTS_CIRCULAR},
        {"its granddaughter as mother", &AnimalParentsTest::m_nSire, &AnimalParentsTest::m_nGrandfoal, FALSE,
         ANIMAL_PARENTS_CIRCULAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.nExpected, CheckAnimalParent(Animals(), this->*c.pAnimal, this->*c.pParent, c.bFather));
    }
    EXPECT_EQ(ANIMAL_PARENTS_OK, CheckAnimalParent(Animals(), m_nFoal, NO_RECORD, TRUE));
    EXPECT_EQ(ANIMAL_PARENTS_NO_SUCH_RECORD, CheckAnimalParent(Animals(), m_nFoal, 0x7777, TRUE));
    // An animal not on file yet is checked for the parent's sex alone.
    EXPECT_EQ(ANIMAL_PARENTS_OK, CheckAnimalParent(Animals(), NO_RECORD, m_nFoal, TRUE));
    EXPECT_EQ(ANIMAL_PARENTS_MOTHER_NOT_FEMALE, CheckAnimalParent(Animals(), NO_RECORD, m_nFoal, FALSE));
}

TEST_F(AnimalParentsTest, SetsTheParentsOfAnAnimalOnFile)
{
    m_pDoc->BeginTransaction(0);
    BOOL bChanged = FALSE;
    CAnimalParentsChange change;
    change.father = m_nUnknownSex;
    change.mother = m_nDam;
    EXPECT_EQ(ANIMAL_PARENTS_OK, SetAnimalParents(Animals(), m_nGrandfoal, change, &bChanged));
    EXPECT_TRUE(bChanged);
    m_pDoc->EndTransaction(TRUE);
    EXPECT_EQ(m_nUnknownSex, StoredParent(m_nGrandfoal, a_refanimal_father));
    EXPECT_EQ(m_nDam, StoredParent(m_nGrandfoal, a_refanimal_mother));

    // Only the parent given changes; none clears it.
    m_pDoc->BeginTransaction(0);
    CAnimalParentsChange clearFather;
    clearFather.father = NO_RECORD;
    EXPECT_EQ(ANIMAL_PARENTS_OK, SetAnimalParents(Animals(), m_nGrandfoal, clearFather, &bChanged));
    EXPECT_TRUE(bChanged);
    m_pDoc->EndTransaction(TRUE);
    EXPECT_EQ(NO_RECORD, StoredParent(m_nGrandfoal, a_refanimal_father));
    EXPECT_EQ(m_nDam, StoredParent(m_nGrandfoal, a_refanimal_mother));

    // Nothing to change: the record is released, not stored.
    m_pDoc->BeginTransaction(0);
    EXPECT_EQ(ANIMAL_PARENTS_OK, SetAnimalParents(Animals(), m_nGrandfoal, clearFather, &bChanged));
    EXPECT_FALSE(bChanged);
    m_pDoc->EndTransaction(TRUE);

    // The parents survive a save and a reopen.
    std::unique_ptr<CKnDoc> pReopened = Reopen(*m_pDoc);
    const CEnt* pEnt = pReopened->GetAnimals().GetEnt(m_nGrandfoal);
    ASSERT_NE(nullptr, pEnt);
    EXPECT_TRUE(pEnt->IsFieldMissing(a_refanimal_father));
    EXPECT_EQ(m_nDam, pEnt->GetRefField(a_refanimal_mother));
}

TEST_F(AnimalParentsTest, ARefusedChoiceChangesNothing)
{
    m_pDoc->BeginTransaction(0);
    CAnimalParentsChange change;
    // A sound mother with a circular father: neither is set.
    change.father = m_nFoal;
    change.mother = m_nDam;
    BOOL bChanged = TRUE;
    EXPECT_EQ(ANIMAL_PARENTS_CIRCULAR, SetAnimalParents(Animals(), m_nGrandsire, change, &bChanged));
    EXPECT_FALSE(bChanged);
    m_pDoc->EndTransaction(TRUE);
    EXPECT_EQ(NO_RECORD, StoredParent(m_nGrandsire, a_refanimal_father));
    EXPECT_EQ(NO_RECORD, StoredParent(m_nGrandsire, a_refanimal_mother));
    EXPECT_FALSE(DescribeAnimalParentsCheck(ANIMAL_PARENTS_CIRCULAR).IsEmpty());
}

TEST_F(AnimalParentsTest, AParentAlreadyStoredIsNotCheckedAgain)
{
    // The sire became female after he was entered: the foal keeps him when only its
    // mother changes.
    Update(*m_pDoc, Animals(), m_nSire, [](CEnt& ent) { ent.SetBOOLField(a_flag_male, FALSE); });
    m_pDoc->BeginTransaction(0);
    CEnt* pFoal = Animals().LoadEntForEdit(m_nFoal);
    ASSERT_NE(nullptr, pFoal);
    CAnimalParentsChange change;
    change.father = m_nSire;
    change.mother = m_nUnknownSex;
    BOOL bChanged = FALSE;
    EXPECT_EQ(ANIMAL_PARENTS_OK, SetAnimalParents(Animals(), *pFoal, change, &bChanged));
    EXPECT_TRUE(bChanged);
    EXPECT_EQ(m_nUnknownSex, pFoal->GetRefField(a_refanimal_mother));
    Animals().StoreOrReleaseEditedEnt(pFoal, TRUE);
    m_pDoc->EndTransaction(TRUE);

    // A record being edited is left to its own sheet.
    m_pDoc->BeginTransaction(0);
    CEnt* pEditing = Animals().LoadEntForEdit(m_nGrandfoal);
    ASSERT_NE(nullptr, pEditing);
    CAnimalParentsChange other;
    other.mother = m_nDam;
    EXPECT_EQ(ANIMAL_PARENTS_RECORD_BUSY, SetAnimalParents(Animals(), m_nGrandfoal, other));
    Animals().StoreOrReleaseEditedEnt(pEditing, FALSE);
    m_pDoc->EndTransaction(TRUE);
    EXPECT_EQ(NO_RECORD, StoredParent(m_nGrandfoal, a_refanimal_mother));
}

// As an outside source gives them (an import): written without the checks of sex and
// ancestry, whose faults the import lists; only the animal itself as its parent is left
// out, the parent left as it was.
TEST_F(AnimalParentsTest, AsGivenWritesAllButTheAnimalItself)
{
    m_pDoc->BeginTransaction(0);
    CEnt* pSire = Animals().LoadEntForEdit(m_nSire);
    ASSERT_NE(nullptr, pSire);
    CAnimalParentsChange change;
    change.bAsGiven = TRUE;
    change.father = m_nFoal; // its son: a circle
    change.mother = m_nSire; // itself
    BOOL bChanged = FALSE;
    EXPECT_EQ(ANIMAL_PARENTS_OWN_PARENT, SetAnimalParents(Animals(), *pSire, change, &bChanged));
    EXPECT_TRUE(bChanged);
    EXPECT_EQ(m_nFoal, pSire->GetRefField(a_refanimal_father));
    EXPECT_TRUE(pSire->IsFieldMissing(a_refanimal_mother));
    Animals().StoreOrReleaseEditedEnt(pSire, TRUE);
    m_pDoc->EndTransaction(TRUE);
    EXPECT_EQ(m_nFoal, StoredParent(m_nSire, a_refanimal_father));

    // A female as father is written too; the same parent again changes nothing.
    CAnimalParentsChange female;
    female.bAsGiven = TRUE;
    female.father = m_nDam;
    m_pDoc->BeginTransaction(0);
    EXPECT_EQ(ANIMAL_PARENTS_OK, SetAnimalParents(Animals(), m_nGrandfoal, female, &bChanged));
    EXPECT_TRUE(bChanged);
    EXPECT_EQ(ANIMAL_PARENTS_OK, SetAnimalParents(Animals(), m_nGrandfoal, female, &bChanged));
    EXPECT_FALSE(bChanged);
    m_pDoc->EndTransaction(TRUE);
    EXPECT_EQ(m_nDam, StoredParent(m_nGrandfoal, a_refanimal_father));
}

// An animal given itself as a parent keeps the parent it had, on file or being edited,
// and the other parent given beside it is written.
TEST_F(AnimalParentsTest, AsGivenKeepsTheParentThatTheAnimalItselfWouldReplace)
{
    struct Case {
        const char* pszName;
        bool bItselfAsFather; // else as mother
        bool bOnFile;         // through the record on file, else the one being edited
    };
    const Case cases[] = {
        {"itself as father, on file", true, true},
        {"itself as mother, on file", false, true},
        {"itself as father, being edited", true, false},
        {"itself as mother, being edited", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        SetUp();
        CAnimalParentsChange change;
        change.bAsGiven = TRUE;
        change.father = c.bItselfAsFather ? m_nFoal : m_nGrandsire;
        change.mother = c.bItselfAsFather ? m_nUnknownSex : m_nFoal;
        BOOL bChanged = FALSE;
        m_pDoc->BeginTransaction(0);
        if (c.bOnFile)
            EXPECT_EQ(ANIMAL_PARENTS_OWN_PARENT, SetAnimalParents(Animals(), m_nFoal, change, &bChanged));
        else {
            CEnt* pFoal = Animals().LoadEntForEdit(m_nFoal);
            ASSERT_NE(nullptr, pFoal);
            EXPECT_EQ(ANIMAL_PARENTS_OWN_PARENT, SetAnimalParents(Animals(), *pFoal, change, &bChanged));
            Animals().StoreOrReleaseEditedEnt(pFoal, bChanged);
        }
        m_pDoc->EndTransaction(TRUE);
        EXPECT_TRUE(bChanged);
        EXPECT_EQ(c.bItselfAsFather ? m_nSire : m_nGrandsire, StoredParent(m_nFoal, a_refanimal_father));
        EXPECT_EQ(c.bItselfAsFather ? m_nUnknownSex : m_nDam, StoredParent(m_nFoal, a_refanimal_mother));
    }
}

} // namespace
