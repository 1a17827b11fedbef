// Writing and reading the document layers of a database: a form collection of 1,000
// form texts of about 2 KB (stored packed), and a whole database whose collections hold
// those forms.
#include "document/config_object_map_mgr.h"
#include "document/kn_doc.h"
#include "platform/core/archive.h"
#include "platform/core/mem_file.h"
#include "tests/document/doc_test_util.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kForms = 1000;

// A form text: boxes with positions, styles and field codes, different per form.
CString FormText(int nForm)
{
    // The box number, the form number and their sum go into each entry, so the texts differ from
    // form to form. Box 2 of form 1 gives "B2,1,26,7,122,{b+}<Name>{b-} <DateOfBirth> [3];": 26 is
    // 2 * 13, 7 is 1 * 7 % 500 and 122 is 120 + 2.
    CString strText;
    for (int nBox = 0; nBox < 24; ++nBox)
        strText.AppendFormat("B%d,%d,%d,%d,%d,{b+}<Name>{b-} <DateOfBirth> [%d];", nBox, nForm % 97, nBox * 13,
                             nForm * 7 % 500, 120 + nBox, nForm + nBox);
    return strText;
}

void FillForms(CConfigObjectMapMgr& collection)
{
    for (int i = 0; i < kForms; ++i) {
        CString strName;
        strName.Format("Form %d", i);
        // The names run from "Form 0" to "Form 999", so no two forms share one.
        collection.SetObject(strName, FormText(i), i);
    }
}

void BM_StoreFormCollection(benchmark::State& state)
{
    CConfigObjectMapMgr collection;
    FillForms(collection);
    size_t nBytes = 0;
    // Each iteration serializes the whole collection afresh; the size kept is that of the last
    // one.
    for (auto _ : state)
        nBytes = StoreToBytes([&](CArchive& ar) { collection.Serialize(ar); }).size();
    state.counters["stored_bytes"] = double(nBytes);
}
BENCHMARK(BM_StoreFormCollection)->Unit(benchmark::kMillisecond);

void BM_LoadFormCollection(benchmark::State& state)
{
    CConfigObjectMapMgr collection;
    FillForms(collection);
    // Stored once ahead of the timed loop, so that only the reading is measured.
    const Bytes bytes = StoreToBytes([&](CArchive& ar) { collection.Serialize(ar); });
    for (auto _ : state) {
        // A new collection for each iteration, so nothing loaded earlier is there to be replaced.
        // Its construction and destruction count in the time.
        CConfigObjectMapMgr loaded;
        LoadFromBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        benchmark::DoNotOptimize(loaded.GetCount());
    }
}
BENCHMARK(BM_LoadFormCollection)->Unit(benchmark::kMillisecond);

void BM_StoreAndOpenDatabase(benchmark::State& state)
{
    CKnDoc doc;
    // The cast is unchecked: collection 2 of the animals has to be a CConfigObjectMapMgr.
    FillForms(*static_cast<CConfigObjectMapMgr*>(doc.GetAnimals().GetCollection(2)));
    for (auto _ : state) {
        // Storing and reading back are timed together, as one round trip.
        const Bytes bytes = StoreDocument(doc);
        CKnDoc loaded;
        if (LoadDocument(loaded, bytes).id != 0) {
            // SkipWithError only marks the run as failed and does not leave the loop; the break
            // does that.
            state.SkipWithError("the database stored did not read back");
            break;
        }
        benchmark::DoNotOptimize(loaded.GetFileSize());
    }
}
BENCHMARK(BM_StoreAndOpenDatabase)->Unit(benchmark::kMillisecond);

} // namespace
