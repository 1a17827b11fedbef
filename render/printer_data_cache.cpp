#include "render/printer_data_cache.h"

#include "render/printer_config.h"
#include "render/printer_data.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

struct CachedPrinterData {
    std::unique_ptr<CPrinterConfig> config;
    std::unique_ptr<CPrinterData> data;
    int users = 0;
    UINT flags = 0;
};

std::vector<CachedPrinterData>& Cache()
{
    static std::vector<CachedPrinterData> cache;
    return cache;
}

} // namespace

CPrinterData* GetPrinterData(const CPrinterConfig& config, UINT flags, CString& error)
{
    error.Empty();
    std::vector<CachedPrinterData>& cache = Cache();
    for (size_t i = 0; i < cache.size(); i++) {
        if (cache[i].flags == flags && cache[i].config->IsEqual(&config)) {
            if (i > 0)
                std::swap(cache[i], cache[0]);
            cache[0].users++;
            return cache[0].data.get();
        }
    }
    auto data = std::make_unique<CPrinterData>();
    CString problem = data->SetUpPrinter(config, flags);
    if (!problem.IsEmpty()) {
        error = problem;
        return nullptr;
    }
    CachedPrinterData entry;
    entry.config = std::make_unique<CPrinterConfig>(config);
    entry.data = std::move(data);
    entry.users = 1;
    entry.flags = flags;
    cache.insert(cache.begin(), std::move(entry));
    return cache[0].data.get();
}

void ReleasePrinterData(CPrinterData* data)
{
    if (data == nullptr)
        return;
    for (CachedPrinterData& entry : Cache()) {
        if (entry.data.get() == data) {
            if (entry.users > 0)
                entry.users--;
            return;
        }
    }
}

void FreeUnusedPrinterData()
{
    std::vector<CachedPrinterData>& cache = Cache();
    std::erase_if(cache, [](const CachedPrinterData& entry) { return entry.users <= 0; });
    FreePaperNameCache();
}

int GetCachedPrinterDataCount() { return static_cast<int>(Cache().size()); }
