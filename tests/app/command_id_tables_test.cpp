// The command ids of every layer, read from the headers and resource scripts: each id
// is defined once, under one name, in the layer that owns it. Two names for one value
// let a menu item and a handler drift apart unseen; a value defined twice lets the
// two definitions differ.
#include "tests/support/source_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

struct CCommandIdDefinition {
    std::string m_strName;
    std::string m_strWhere;
};

// Every "#define ID_... <number>" of the code's headers and scripts (tests and build
// folders left out), by value.
std::map<long, std::vector<CCommandIdDefinition>> ReadCommandIdDefinitions()
{
    namespace fs = std::filesystem;
    const fs::path root(TestSourceDir());
    const std::regex define(R"(^\s*#\s*define\s+(ID_[A-Za-z0-9_]+)\s+([0-9]+)\b)");
    std::map<long, std::vector<CCommandIdDefinition>> byValue;
    for (const char* folder : {"platform", "foundation", "ui", "storage", "fields", "fields_ui", "document", "records",
                               "record_ui", "render", "forms", "boxes", "interchange", "app"}) {
        if (!fs::is_directory(root / folder))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".rc"))
                continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int nLine = 1; std::getline(in, line); ++nLine) {
                std::smatch match;
                if (std::regex_search(line, match, define))
                    byValue[std::stol(match[2].str())].push_back(
                        {match[1].str(), fs::relative(entry.path(), root).string() + ":" + std::to_string(nLine)});
            }
        }
    }
    return byValue;
}

TEST(CommandIdTables, EachValueIsDefinedOnceUnderOneName)
{
    const std::map<long, std::vector<CCommandIdDefinition>> byValue = ReadCommandIdDefinitions();
    // The tables are there to be read: the main menu's, the documents layer's, the
    // platform's standard ones.
    ASSERT_GT(byValue.size(), 150u);
    for (const auto& [nValue, definitions] : byValue) {
        std::string where;
        for (const CCommandIdDefinition& definition : definitions)
            where += " " + definition.m_strName + " (" + definition.m_strWhere + ")";
        EXPECT_EQ(1u, definitions.size()) << nValue << " is defined " << definitions.size() << " times:" << where;
    }
}

TEST(CommandIdTables, EachNameIsDefinedOnce)
{
    std::map<std::string, std::vector<std::string>> byName;
    for (const auto& [nValue, definitions] : ReadCommandIdDefinitions())
        for (const CCommandIdDefinition& definition : definitions)
            byName[definition.m_strName].push_back(definition.m_strWhere);
    for (const auto& [name, places] : byName) {
        std::string where;
        for (const std::string& place : places)
            where += " " + place;
        EXPECT_EQ(1u, places.size()) << name << " is defined at" << where;
    }
}

} // namespace
