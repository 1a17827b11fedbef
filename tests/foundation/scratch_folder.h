// A scratch folder for one test, removed with everything in it afterwards.
#pragma once

#include "platform/core/core.h"
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

// Tests derive from this fixture. m_dir is empty until SetUp has run, so an override of SetUp must
// call this one before using Path or Write.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scratch.emplace("stirpex-files");
        m_dir = m_scratch->Path();
    }
    void TearDown() override { m_scratch.reset(); }
    CString Path(const std::string& name) const { return CString((m_dir / name).string().c_str()); }
    std::string Write(const std::string& name, const std::string& content) const
    {
        std::filesystem::create_directories((m_dir / name).parent_path());
        // Binary mode keeps line ends as given. The temporary stream closes at the end of the
        // statement, so the content is written out before the path is returned.
        std::ofstream(m_dir / name, std::ios::binary) << content;
        return (m_dir / name).string();
    }
    std::filesystem::path m_dir;

private:
    std::optional<ScratchDirectory> m_scratch;
};
