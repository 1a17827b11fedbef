/*
 * Runs the wrapped link, rename, lock and mode calls on real scratch files, once for each
 * parameter EveryDisk() supplies. The parameter says which facilities are missing, and each test
 * derives the expected result, errno and files left on disk from it. The fixture makes two files
 * and keeps one open for the calls that take a descriptor.
 */
#include "platform/core/file_facilities.h"
#include "platform/core/file_faults.h"

#include "tests/support/missing_facilities.h"
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileFacilitiesTest : public ::testing::TestWithParam<MissingFacilities> {
protected:
    void SetUp() override
    {
        std::ofstream(PathOf("Dogs.gzk")) << "the database";
        std::ofstream(PathOf("Cats.gzk")) << "another";
        // Opened for writing as well, because an exclusive record lock needs a writable
        // descriptor.
        m_fd = ::open(PathOf("Dogs.gzk").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(m_fd, 0);
    }
    void TearDown() override { ::close(m_fd); }

    std::string PathOf(const std::string& name) const { return m_scratch.PathOf(name); }
    bool Missing(unsigned facility) const { return (GetParam().facilities & facility) != 0; }

    ScratchDirectory m_scratch;
    // Built with the fixture, so it exists before SetUp runs and lasts until after TearDown.
    MissingFacilitiesScope m_facilities{GetParam()};
    int m_fd = -1;
};

// Each call fails as a file system without its facility answers while the switch says so,
// and acts as the system's call otherwise.
TEST_P(FileFacilitiesTest, EachCallAnswersAsAFileSystemWithoutItsFacility)
{
    struct Case {
        const char* pszCall;
        unsigned facility;
        int nMissingError;
        std::function<int()> call;
    };
    // Zeroed start and length, counted from SEEK_SET, cover the whole file however long it grows;
    // open-file-description locks also require the zero l_pid.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const Case cases[] = {
        {"link", kFacilityHardLinks, EPERM,
         [&] { return AfxLinkCall(PathOf("Dogs.gzk").c_str(), PathOf("Dogs.gz1").c_str()); }},
        {"renameat2", kFacilityRenameNoReplace, EINVAL,
         [&] { return AfxRenameNoReplaceCall(PathOf("Cats.gzk").c_str(), PathOf("Cats.gz1").c_str()); }},
        {"flock", kFacilityAdvisoryLocks, ENOLCK, [&] { return AfxLockFileCall(m_fd, LOCK_EX | LOCK_NB); }},
        {"fcntl", kFacilityAdvisoryLocks, ENOLCK, [&] { return AfxRecordLockCall(m_fd, F_OFD_SETLK, &whole); }},
        {"fchmod", kFacilityPermissions, EPERM, [&] { return AfxSetModeCall(m_fd, 0600); }},
        {"chmod", kFacilityPermissions, EPERM, [&] { return AfxSetPathModeCall(PathOf("Dogs.gzk").c_str(), 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCall);
        // Cleared so that an error left by an earlier call cannot satisfy the check below.
        errno = 0;
        const int nResult = c.call();
        if (Missing(c.facility)) {
            EXPECT_EQ(nResult, -1);
            EXPECT_EQ(errno, c.nMissingError);
        } else {
            EXPECT_EQ(nResult, 0) << "errno " << errno;
        }
    }
    // What a missing facility refused left the files as they were.
    struct stat st {};
    // The new name exists only if the link was made, and below, the old name remains only if the
    // rename was refused.
    EXPECT_EQ(::stat(PathOf("Dogs.gz1").c_str(), &st) == 0, !Missing(kFacilityHardLinks));
    EXPECT_EQ(::stat(PathOf("Cats.gzk").c_str(), &st) == 0, Missing(kFacilityRenameNoReplace));
}

TEST_P(FileFacilitiesTest, ARenameThatMustNotReplaceRefusesANameThatStandsWhereItCan)
{
    // The target name is taken beforehand, so the rename fails for every parameter and only errno
    // differs.
    std::ofstream(PathOf("Dogs.gz1")) << "a version";
    errno = 0;
    EXPECT_EQ(AfxRenameNoReplaceCall(PathOf("Cats.gzk").c_str(), PathOf("Dogs.gz1").c_str()), -1);
    EXPECT_EQ(errno, Missing(kFacilityRenameNoReplace) ? EINVAL : EEXIST);
    std::ifstream kept(PathOf("Dogs.gz1"));
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "a version");
}

INSTANTIATE_TEST_SUITE_P(OnEveryDisk, FileFacilitiesTest, EveryDisk(), MissingFacilitiesName);

} // namespace
