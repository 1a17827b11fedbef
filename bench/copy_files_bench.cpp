// Backing up and restoring the generated database of 100,000 animals and 10,000
// contacts with the program's checked copy, against a plain file copy of the
// same file.
#include "document/copy_files.h"
#include "document/kn_doc.h"
#include "platform/core/file_system.h"
// The generator that the benchmarks share.
#include "tests/records/breeding_database.cpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

CString ScratchPath(const char* pszSuffix)
{
    const char* pszFolder = std::getenv("TMPDIR");
    return CString(pszFolder != nullptr ? pszFolder : "/tmp") + "/copy-bench-" +
           CString(std::to_string(getpid()).c_str()) + pszSuffix;
}

// The database file, generated and saved once for every benchmark here.
const CString& DatabaseFile()
{
    static const CString path = [] {
        const std::unique_ptr<CKnDoc> pDoc = NewEmptyDatabase();
        GenerateBreedingDatabase(*pDoc);
        const CString file = ScratchPath(".gzk");
        pDoc->OnSaveDocument(file);
        std::atexit([] { std::remove(ScratchPath(".gzk")); });
        return file;
    }();
    return path;
}

void BM_PlainFileCopy(benchmark::State& state)
{
    const CString source = DatabaseFile();
    const CString target = ScratchPath(".plain");
    for (auto _ : state)
        ::CopyFile(source, target, FALSE);
    std::remove(target);
}
BENCHMARK(BM_PlainFileCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

// A backup and the restore of it: two checked copies.
void BM_BackupAndRestore(benchmark::State& state)
{
    const CString source = DatabaseFile();
    const CString backup = ScratchPath(".bak");
    const CString restored = ScratchPath(".restored");
    for (auto _ : state) {
        CCopyFiles backupCopy;
        backupCopy.m_bAskBeforeOverwriting = FALSE;
        backupCopy.AddFile(source, backup);
        CCopyFiles restoreCopy;
        restoreCopy.m_bAskBeforeOverwriting = FALSE;
        restoreCopy.m_bRemoveCopiesOnFailure = TRUE;
        restoreCopy.AddFile(backup, restored);
        if (!backupCopy.Copy(nullptr, "Backup Database", 1501) || !restoreCopy.Copy(nullptr, "Restore Database", 1508))
            state.SkipWithError("copy failed");
    }
    std::remove(backup);
    std::remove(restored);
}
BENCHMARK(BM_BackupAndRestore)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
