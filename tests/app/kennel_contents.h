// Every value and every index of an open database, to compare a database before and
// after it went through the disk, and the corruption reports met meanwhile.
#pragma once

#include "document/kn_doc.h"
#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "fields/field_val.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_errors.h"
#include "storage/reg_field_val_getter.h"
#include "storage/reg_index.h"
#include "tests/support/record_engine_ui_override.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Every value and every index of a database, keyed by register, record and field, or by
// register and index name.
struct KennelContents {
    std::map<std::string, std::string> values;
    std::map<std::string, std::vector<DWORD>> indexes;
};

inline std::vector<std::string>& NotedCorruptions()
{
    static std::vector<std::string> noted;
    return noted;
}

// Corruption reports, and reports of damaged records, are kept for the test to see
// instead of being shown.
class CorruptionsNoted {
public:
    CorruptionsNoted()
    {
        NotedCorruptions().clear();
        m_ui.reportDataCorruption = [](const char* pszText) {
            NotedCorruptions().emplace_back(pszText != nullptr ? pszText : "");
        };
        m_ui.reportDamagedRecord = [](CReg&, DWORD, const char* pszText) {
            NotedCorruptions().emplace_back(pszText != nullptr ? pszText : "");
        };
    }
    CorruptionsNoted(const CorruptionsNoted&) = delete;
    CorruptionsNoted& operator=(const CorruptionsNoted&) = delete;
    // The background verification's duplicates are noted too.
    void NoteDuplicates()
    {
        m_ui.reportDuplicates = [](const char* pszText) { NotedCorruptions().emplace_back(pszText); };
    }

private:
    CRecordEngineUiOverride m_ui;
};

inline std::string ValueText(const CFieldVal* pValue)
{
    if (pValue == nullptr || pValue->IsNotSet())
        return "(not set)";
    return std::string("=") + static_cast<LPCTSTR>(pValue->GetText());
}

// Each stored field is read straight from the packed record, as the lists read it, and
// unless told otherwise from the whole record too (which leaves every record unpacked).
inline KennelContents ContentsOf(CKnDoc& doc, bool wholeRecords = true)
{
    KennelContents contents;
    for (int r = 0; r < doc.GetRegCount(); ++r) {
        CReg& reg = *doc.GetReg(r);
        const CEntConfig& config = *reg.GetConfig();
        const CRegMap& records = reg.GetAllocationMap();
        for (DWORD n = records.FindNextSet(0); n < NO_RECORD; n = records.FindNextSet(n + 1)) {
            for (const CFieldArray* pStored :
                 {&config.GetBoolFields(), &config.GetTextFields(), &config.GetDateFields(), &config.GetTimeFields(),
                  &config.GetCurrencyFields(), &config.GetRefFields(), &config.GetIntFields()}) {
                for (INT_PTR i = 0; i < pStored->GetSize(); ++i) {
                    const EField nField = pStored->GetAt(i);
                    CRegFieldValGetter single;
                    const std::string key = std::to_string(r) + "/" + std::to_string(n) + "/" + std::to_string(nField);
                    contents.values[key + " read alone"] = ValueText(single.Fetch(&reg, n, nField));
                }
            }
            CEnt* pEnt = wholeRecords ? reg.GetEnt(n) : nullptr;
            for (int nSlot = 0; pEnt != nullptr && nSlot < config.GetFieldCount(); ++nSlot) {
                const EField nField = config.GetFieldAtSlot(nSlot);
                const std::string key = std::to_string(r) + "/" + std::to_string(n) + "/" + std::to_string(nField);
                contents.values[key + " in its record"] = ValueText(pEnt->FindFieldVal(nField));
            }
        }
        for (int i = 0; i < reg.GetIndexCount(); ++i) {
            const CRegIndex& index = *reg.GetIndex(i);
            std::vector<DWORD>& numbers = contents.indexes[std::to_string(r) + "/" + index.GetName().GetString()];
            for (int k = 0; k < index.GetCount(); ++k)
                numbers.push_back(index.GetEntNo(k));
        }
    }
    return contents;
}

// The differences, one line each, for a readable failure.
inline std::string Differences(const KennelContents& expected, const KennelContents& actual)
{
    std::string lines;
    for (const auto& [key, text] : expected.values) {
        const auto found = actual.values.find(key);
        const std::string other = found == actual.values.end() ? "(missing)" : found->second;
        if (other != text)
            lines += key + ": " + text + " became " + other + "\n";
    }
    if (actual.values.size() != expected.values.size())
        lines += "values: " + std::to_string(expected.values.size()) + " became " +
                 std::to_string(actual.values.size()) + "\n";
    for (const auto& [name, numbers] : expected.indexes) {
        const auto found = actual.indexes.find(name);
        if (found == actual.indexes.end())
            lines += "index " + name + " is missing\n";
        else if (found->second != numbers)
            lines += "index " + name + " holds other records or another order\n";
    }
    if (actual.indexes.size() != expected.indexes.size())
        lines += "indexes: " + std::to_string(expected.indexes.size()) + " became " +
                 std::to_string(actual.indexes.size()) + "\n";
    return lines;
}

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file of the name in a scratch folder of the test process.
inline std::string SampleScratch(const char* pszName)
{
    const char* pszTemp = getenv("TMPDIR");
    const std::string folder =
        std::string(pszTemp != nullptr ? pszTemp : "/tmp") + "/stirpex-sample-save-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    return folder + "/" + pszName;
}
