// One seed file of a fuzz target, <folder>/<target>/<name>, the target's folder
// made when it is missing. False, with a message, when it cannot be written.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

inline bool WriteSeedFile(const char* folder, const char* target, const char* name,
                          const std::vector<unsigned char>& bytes)
{
    const std::filesystem::path dir = std::filesystem::path(folder) / target;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::filesystem::path path = dir / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    return true;
}
