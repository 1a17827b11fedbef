// The generated breeders' database as a file, for benchmarks that open it as a user does:
// made once per size in each benchmark process and removed when the process ends; and
// the opening itself, with the program's terms and record types set up first as its
// start-up does.
#pragma once

#include "document/kn_doc.h"
#include "document/previous_versions.h"
#include "document/version_ledger.h"
// The generator that the benchmarks share.
#include "tests/records/breeding_database.cpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

// The path of a file that holds the generated database of this many animals and contacts.
inline const std::string& BreedingDatabaseFile(int nAnimals = 100000, int nContacts = 10000)
{
    struct CFiles {
        std::map<std::pair<int, int>, std::string> paths;
        ~CFiles()
        {
            for (const auto& [size, strPath] : paths) {
                std::remove(strPath.c_str());
                for (int i = 1; i <= CPreviousVersions::MAX_VERSIONS; ++i)
                    std::remove(CPreviousVersions::GetVersionPath(strPath.c_str(), i));
                std::remove(CVersionLedger::GetLedgerPath(strPath.c_str()));
            }
            if (!folder.empty())
                std::filesystem::remove_all(folder);
        }
        std::string folder;
    };
    static CFiles s_files;
    std::string& strPath = s_files.paths[{nAnimals, nContacts}];
    if (strPath.empty()) {
        // A folder of the process's own: a save writes a temporary of one name beside its
        // file, so processes saving into one shared folder at once would wait on each other.
        if (s_files.folder.empty()) {
            const char* pszFolder = std::getenv("TMPDIR");
            std::string strTemplate = std::string(pszFolder != nullptr ? pszFolder : "/tmp") + "/breeding-bench-XXXXXX";
            if (mkdtemp(strTemplate.data()) != nullptr)
                s_files.folder = strTemplate;
        }
        if (s_files.folder.empty())
            return strPath;
        strPath = s_files.folder + "/breeding-" + std::to_string(nAnimals) + ".kdb";
        auto pDoc = NewEmptyDatabase();
        CBreedingDatabaseSize size;
        size.nAnimals = nAnimals;
        size.nContacts = nContacts;
        GenerateBreedingDatabase(*pDoc, size);
        if (!pDoc->OnSaveDocument(strPath.c_str()))
            strPath.clear();
    }
    return strPath;
}

// The terms and record types the program sets up when it starts.
inline void SetUpRecordTypes() { NewEmptyDatabase(); }

// The database opened from its file as the program opens it; null when it does not open.
// A benchmark opens one file in itself and in the new processes it starts at once: none
// keeps the mark of the open file, which would have the others ask to open it read-only.
inline std::unique_ptr<CKnDoc> OpenBreedingDatabase(const std::string& strPath)
{
    auto pDoc = std::make_unique<CKnDoc>();
    if (!pDoc->OnOpenDocument(strPath.c_str()))
        return nullptr;
    pDoc->ReleaseDatabaseLock();
    return pDoc;
}
