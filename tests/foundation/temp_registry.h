// A fixture that keeps the settings of one test in a temporary file.
#pragma once

#include "platform/core/core.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

class TempRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/stirpex-foundation-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        std::string file = (m_dir / "registry.txt").string();
        ::setenv("STIRPEX_REGISTRY", file.c_str(), 1);
        AfxRegistryUseFile(file.c_str());
    }
    void TearDown() override
    {
        AfxRegistryUseFile(nullptr);
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
};
