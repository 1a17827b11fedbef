// The file systems a database may live on, as the tests play them with the lasting switch
// of missing facilities (file_faults.h): one fixture parameter, so that a test of saving,
// versions, restoring, backing up or marking a database runs on each of them.
//
//     class SaveTest : public ::testing::TestWithParam<MissingFacilities> {
//         MissingFacilitiesScope m_facilities{GetParam()};
//     };
//     INSTANTIATE_TEST_SUITE_P(OnEveryDisk, SaveTest, EveryDisk(), MissingFacilitiesName);
#pragma once

#include "platform/core/file_faults.h"

#include <gtest/gtest.h>

#include <string>

struct MissingFacilities {
    unsigned facilities = 0;
    const char* pszName = "LocalDisk";
};

// A local Linux disk, then each facility missing alone, then all at once.
inline constexpr MissingFacilities kEveryDisk[] = {
    {0, "LocalDisk"},
    {kFacilityHardLinks, "NoHardLinks"},
    {kFacilityRenameNoReplace, "NoRenameNoReplace"},
    {kFacilityAdvisoryLocks, "NoLocks"},
    {kFacilityPermissions, "NoPermissions"},
    {kFacilitiesAll, "NoneOfThem"},
};

inline auto EveryDisk() { return ::testing::ValuesIn(kEveryDisk); }

inline std::string MissingFacilitiesName(const ::testing::TestParamInfo<MissingFacilities>& info)
{
    return info.param.pszName;
}

// Sets the switch for the life of the object (a test's), and clears it after.
class MissingFacilitiesScope {
public:
    explicit MissingFacilitiesScope(const MissingFacilities& missing) { AfxSetMissingFacilities(missing.facilities); }
    ~MissingFacilitiesScope() { AfxSetMissingFacilities(0); }
    MissingFacilitiesScope(const MissingFacilitiesScope&) = delete;
    MissingFacilitiesScope& operator=(const MissingFacilitiesScope&) = delete;
};
