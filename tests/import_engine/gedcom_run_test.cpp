// The import engine with the GEDCOM reader, over a new database of the record types and
// no document: a run whose questions a script answers turns the file's individuals into
// animals, linked to their sires and dams. This program links no window library (the
// build checks it), so nothing can be shown while it runs.
#include "tests/import_engine/record_types_database.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/source_folders.h"

#include "interchange/import_gedcom_source.h"
#include "interchange/import_run.h"
#include "interchange/scripted_import_decisions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class GedcomRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DefineRecordDictionariesForTests(); }

    CReg& Animals() { return m_database.GetAnimals(); }
    DWORD Animal(const char* pszName) { return FindRecordByText(Animals(), a_str_name, pszName); }
    int AnimalCount() { return Animals().GetAllocationMap().GetCount(); }
    std::string LinkedName(DWORD nAnimal, EField nLink) { return LinkedRecordName(Animals(), nAnimal, nLink); }
    std::string Write(const char* pszName, const std::string& strText)
    {
        const std::string strPath = m_scratch.PathOf(pszName);
        std::ofstream(strPath, std::ios::binary) << strText;
        return strPath;
    }
    // A run of the file, automatic as the GEDCOM dialog starts it; the run's errors and
    // warnings kept.
    CImportRun::ERunOutcome RunFile(CImportGedcomSource& source, const std::string& strPath)
    {
        CImportRun run(&m_database, &source, &m_decisions);
        run.m_bAutomatic = TRUE;
        const CImportRun::ERunOutcome nOutcome = run.Run(strPath.c_str());
        for (INT_PTR i = 0; i < run.GetRunMessages().GetSize(); ++i)
            m_runMessages.emplace_back(run.GetRunMessages()[i].GetString());
        return nOutcome;
    }

    CRecordTypesDatabase m_database;
    CScriptedImportDecisions m_decisions;
    std::vector<std::string> m_runMessages;
    ScratchDirectory m_scratch{"gedcom-run"};
};

TEST_F(GedcomRun, AGedcomFileBecomesAnimalsWithTheirParents)
{
    CImportGedcomSource source(Animals());
    const std::string strPath = std::string(TestSharedDir()) + "/testdata/gedcom/555SAMPLE.GED";
    EXPECT_EQ(CImportRun::RUN_COMPLETED, RunFile(source, strPath));
    EXPECT_EQ(3, AnimalCount());
    EXPECT_EQ("Robert Eugene Williams", LinkedName(Animal("Joe Williams"), a_refanimal_father));
    EXPECT_EQ("Mary Ann Wilson", LinkedName(Animal("Joe Williams"), a_refanimal_mother));
    EXPECT_TRUE(m_database.IsModified());
    EXPECT_FALSE(m_database.IsChangeOpen());
}

TEST_F(GedcomRun, EachOpeningFindsOnlyItsOwnFamilies)
{
    const std::string strFirst = Write("first.ged", "0 @K@ INDI\n1 NAME Kit\n0 @P@ INDI\n1 NAME Pa\n"
                                                    "0 @F@ FAM\n1 HUSB @P@\n1 CHIL @K@\n");
    const std::string strSecond = Write("second.ged", "0 @K@ INDI\n1 NAME Kat\n0 @Q@ INDI\n1 NAME Ma\n");
    CImportGedcomSource source(Animals());
    CImportRun run(&m_database, &source, &m_decisions);
    ASSERT_TRUE(source.OpenSource(strFirst.c_str()).IsEmpty());
    EXPECT_EQ("@P@", std::string(source.FatherOf("@K@").GetString()));
    EXPECT_EQ("Pa", std::string(source.NameOf("@P@").GetString()));
    ASSERT_TRUE(source.OpenSource(strSecond.c_str()).IsEmpty());
    EXPECT_EQ("", std::string(source.FatherOf("@K@").GetString()));
    EXPECT_EQ("", std::string(source.NameOf("@P@").GetString()));
    EXPECT_EQ("Kat", std::string(source.NameOf("@K@").GetString()));

    const CString strMissing = source.OpenSource("/nowhere/tree.ged");
    EXPECT_EQ("Failed to open file /nowhere/tree.ged for read access.", std::string(strMissing.GetString()));
}

} // namespace
