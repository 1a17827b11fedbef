// A folder of one test's own under the temporary folder ($TMPDIR), removed
// with everything in it when the object goes: test processes run side by
// side, so no two share a fixed name.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& prefix = "stirpex")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder from " + pattern);
        m_path = pattern;
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        // A test may have left it read-only.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string PathOf(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};
