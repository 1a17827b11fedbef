// A database that carries its own terms offers them when it is opened: Yes makes them the
// program's terms, No leaves the program's terms alone, and a database whose terms change
// nothing, that has none, or that is only read as the source of an import asks nothing.
#include "document/kn_doc.h"
#include "foundation/term_definitions.h"
#include "foundation/term_expansion.h"
#include "tests/document/doc_test_util.h"
#include "tests/records/records_test_util.h"

#include <unistd.h>

#include <string>

namespace {

const char* const kQuestion = "This database contains updated terminology - e.g. the term 'Animal' is redefined as "
                              "'Dog'.\n\nDo you want to accept these terminology changes ?";
const char* const kRestartNote =
    "Please note that some terminology changes will not take full effect until the next time you restart Stirpex.";

class KnDocTerminologyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DefineRecordTypesForTests(); }

    void SetUp() override
    {
        static int nFile = 0;
        m_path = ScratchPath(("terms-" + std::to_string(++nFile) + ".gzk").c_str());
        RestoreBuiltInTerms();
    }
    // Every other test sees the built-in terms, in the program and in the registry.
    void TearDown() override
    {
        RestoreBuiltInTerms();
        ::unlink(m_path.c_str());
    }

    static void ResetValuesToBuiltIn()
    {
        const CNamedStringMap* pDefaults = GetDefaultTerminologyMap();
        ASSERT_NE(pDefaults, nullptr);
        for (int i = 0; i < g_aTermTokens.GetSize(); ++i) {
            CString strValue;
            if (pDefaults->Lookup(g_aTermTokens[i], strValue))
                g_aTermValues[i] = strValue;
        }
    }

    static void RestoreBuiltInTerms()
    {
        ResetValuesToBuiltIn();
        ReapplyDefinedTerms();
        SaveUserTerminology();
    }

    // The program's current value of a term, as the user has it before the open.
    static void SetCurrentTerm(const char* pszToken, const char* pszValue)
    {
        const int nIndex = FindDefinedTerm(pszToken);
        ASSERT_GE(nIndex, 0) << pszToken;
        g_aTermValues[nIndex] = pszValue;
        ReapplyDefinedTerms();
    }

    // A database saved while "Animal" read "Dog", carrying its own terms or not; the
    // program's terms are the built-in ones again afterwards.
    void SaveDatabaseWithDog(BOOL bOwnTerminology) const
    {
        SetCurrentTerm("Animal", "Dog");
        CKnDoc doc;
        ASSERT_TRUE(StartEmptyDatabase(doc));
        doc.SetHasOwnTerminology(bOwnTerminology);
        doc.SetModifiedFlag(TRUE);
        ASSERT_TRUE(doc.OnSaveDocument(m_path.c_str()));
        RestoreBuiltInTerms();
    }

    std::string m_path;
};

TEST_F(KnDocTerminologyTest, OpeningOffersTheDatabasesOwnTerms)
{
    struct Case {
        const char* pszName;
        BOOL bOwnTerminology;
        BOOL bImportSource;
        const char* pszAnimalBeforeOpen;
        int nAnswer;
        bool bAsked;
        const char* pszAnimalAfterOpen;
        const char* pszAnimalKeptForTheUser;
    };
    const Case cases[] = {
        {"Yes takes the database's term", TRUE, FALSE, "Animal", IDYES, true, "Dog", "Dog"},
        {"No keeps the program's term", TRUE, FALSE, "Animal", IDNO, true, "Animal", "Animal"},
        {"terms equal to the current ones", TRUE, FALSE, "Dog", IDYES, false, "Dog", "Animal"},
        {"a database without terms of its own", FALSE, FALSE, "Animal", IDYES, false, "Animal", "Animal"},
        {"a file read as an import's source", TRUE, TRUE, "Animal", IDYES, false, "Animal", "Animal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        SaveDatabaseWithDog(c.bOwnTerminology);
        SetCurrentTerm("Animal", c.pszAnimalBeforeOpen);

        CBoxScript boxes({c.nAnswer});
        CKnDoc doc;
        doc.SetImportSourceMode(c.bImportSource);
        ASSERT_TRUE(doc.OnOpenDocument(m_path.c_str()));
        if (!c.bAsked) {
            EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
        } else {
            ASSERT_FALSE(boxes.texts.empty());
            EXPECT_EQ(boxes.texts[0], kQuestion);
            EXPECT_EQ(boxes.types[0] & 0xFFu, UINT(MB_YESNO | MB_ICONQUESTION));
            // The note about restarting follows only what was taken.
            const size_t nBoxes = c.nAnswer == IDYES ? 2 : 1;
            ASSERT_EQ(boxes.texts.size(), nBoxes);
            if (nBoxes == 2) {
                EXPECT_EQ(boxes.texts[1], kRestartNote);
                EXPECT_EQ(boxes.types[1] & 0xFFu, UINT(MB_OK | MB_ICONINFORMATION));
            }
        }
        EXPECT_STREQ(ExpandTermsText("~Animal~"), c.pszAnimalAfterOpen);
        EXPECT_EQ(doc.HasOwnTerminology(), c.bOwnTerminology);
        // The user's terms the next start reads.
        ResetValuesToBuiltIn();
        LoadUserTerminology();
        EXPECT_EQ(g_aTermValues[FindDefinedTerm("Animal")], c.pszAnimalKeptForTheUser);
        RestoreBuiltInTerms();
    }
}

// The term a database carries comes back unchanged from a save and a new open, and then
// asks nothing while the program already uses it.
TEST_F(KnDocTerminologyTest, TheTermTakenIsStoredAgainUnchanged)
{
    SaveDatabaseWithDog(TRUE);
    {
        CBoxScript boxes({IDYES});
        CKnDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(m_path.c_str()));
        ASSERT_EQ(boxes.texts.size(), 2u);
        doc.SetModifiedFlag(TRUE);
        ASSERT_TRUE(doc.OnSaveDocument(m_path.c_str()));
    }
    CBoxScript boxes;
    CKnDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(m_path.c_str()));
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_TRUE(reopened.HasOwnTerminology());
    CString strAnimal;
    EXPECT_TRUE(reopened.GetTerminology().Lookup("Animal", strAnimal));
    EXPECT_STREQ(strAnimal, "Dog");
    EXPECT_EQ(reopened.GetTerminology().GetCount(), 1);
    EXPECT_STREQ(ExpandTermsText("~Animal~ ~animal~"), "Dog dog");
}

} // namespace
