// The import engine with the GEDCOM reader, over a new database of the record types and
// no document: a run whose questions a script answers turns the file's individuals into
// animals, linked to their sires and dams, and hostile files end with the records around
// them imported. This program links no window library (the build checks it), so nothing
// can be shown while it runs.
#include "tests/import_engine/record_types_database.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/source_folders.h"

#include "interchange/import_gedcom_source.h"
#include "interchange/import_run.h"
#include "interchange/scripted_import_decisions.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Hostile files end, and the records around what they hold are imported as in any file:
// lines nested ever deeper (a file of 1.2 MB holds 100,000 levels) cost each what a
// shallow line costs, so the run ends about as soon as for a plain file of that size.
TEST_F(GedcomRun, HostileFilesEndWithTheRecordsAroundThem)
{
    std::string deepLines;
    for (int nLevel = 2; nLevel <= 100000; ++nLevel)
        deepLines += std::to_string(nLevel) + (nLevel % 2 == 0 ? " BIRT\n" : " DATE 1 JAN 1999\n");
    const std::string strAround = "0 @A@ INDI\n1 NAME Ann\n1 SEX F\n"
                                  "0 @B@ INDI\n1 NAME Ben\n1 BIRT\n2 DATE 3 MAR 2021\n"
                                  "0 @F@ FAM\n1 HUSB @D@\n1 WIFE @A@\n1 CHIL @B@\n0 TRLR\n";
    struct Case {
        const char* pszName;
        std::string text;
        std::vector<std::string> animals; // those with a birth date marked "*"
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"100,000 levels under one individual",
         "0 HEAD\n0 @D@ INDI\n1 NAME Deep\n1 NOTE n\n" + deepLines + "1 SEX M\n1 BIRT\n2 DATE 2 FEB 2020\n" + strAround,
         {"Ann", "Ben*", "Deep*"},
         {}},
        {"100,000 levels after a level jump",
         "0 HEAD\n0 @D@ INDI\n1 NAME Deep\n3 NOTE jump\n" + deepLines + strAround,
         {"Ann", "Ben*", "Deep"},
         {"Error in GEDCOM input: a level 3 line followed a level 1 line (line 4, individual @D@). The "
          "individual's record was skipped.",
          "1 individual record could not be read (see above); every other record was imported."}},
        {"a level beyond every number",
         "0 @D@ INDI\n1 NAME Deep\n99999999999999999999 NOTE x\n" + strAround,
         {"Ann", "Ben*", "Deep"},
         {"Error in GEDCOM input: a level 1000000 line followed a level 1 line (line 3, individual @D@). The "
          "individual's record was skipped.",
          "1 individual record could not be read (see above); every other record was imported."}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        CRecordTypesDatabase database;
        CScriptedImportDecisions decisions;
        CImportGedcomSource source(database.GetAnimals());
        source.m_options.m_items.Add("+birt|date;47;0;1;1;A:dd mmm yyyy");
        CImportRun run(&database, &source, &decisions);
        run.m_bAutomatic = TRUE;
        EXPECT_EQ(CImportRun::RUN_COMPLETED, run.Run(Write("hostile.ged", test.text).c_str()));
        CReg& animals = database.GetAnimals();
        std::vector<std::string> imported;
        const CRegMap& map = animals.GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
            imported.push_back(std::string(animals.GetEnt(n)->GetFieldText(a_str_name).GetString()) +
                               (animals.GetEnt(n)->IsFieldMissing(a_date_birth) ? "" : "*"));
        std::sort(imported.begin(), imported.end());
        EXPECT_EQ(test.animals, imported);
        EXPECT_EQ("Deep", LinkedRecordName(animals, FindRecordByText(animals, a_str_name, "Ben"), a_refanimal_father));
        EXPECT_EQ("Ann", LinkedRecordName(animals, FindRecordByText(animals, a_str_name, "Ben"), a_refanimal_mother));
        std::vector<std::string> messages;
        for (INT_PTR i = 0; i < run.GetRunMessages().GetSize(); ++i)
            messages.emplace_back(run.GetRunMessages()[i].Mid(1).GetString());
        EXPECT_EQ(test.messages, messages);
    }
}

} // namespace
