// Term expansion of typical visible texts: nearly every text the program
// shows passes through it, most without any token.
#include "foundation/string_array_codec.h"
#include "foundation/term_expansion.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Both expansion benchmarks call this before their timed loops, so either can run alone under a
// filter; the flag makes repeated calls return at once.
void EnterTerms()
{
    static bool entered = false;
    if (entered)
        return;
    entered = true;
    for (int i = 0; i < 300; ++i)
        SetTerm(("Term" + std::to_string(i)).c_str(), ("Value " + std::to_string(i)).c_str(), 1);
    SetTerm("Animal", "Dog", 1);
    SetTerm("Father", "Sire", 1);
}

// The text holds no '~', the token mark passed in, so this times a text with nothing to replace
// while 302 terms are entered.
void BM_ExpandPlainText(benchmark::State& state)
{
    EnterTerms();
    CString out;
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpandTerms("Please select a record first.", out, nullptr, nullptr, '~', '~'));
}
BENCHMARK(BM_ExpandPlainText);

void BM_ExpandTokens(benchmark::State& state)
{
    EnterTerms();
    CString out;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ExpandTerms("The ~animal~'s ~Father~ is not a ~Term42~ of ~Term7,0~.", out, nullptr, nullptr, '~', '~'));
}
BENCHMARK(BM_ExpandTokens);

void BM_StringArrayCodec(benchmark::State& state)
{
    CStringArray a;
    // The remainder gives 17 different strings, "item, 0" to "item, 16", each with a comma inside.
    for (int i = 0; i < 200; ++i)
        a.Add(("item, " + std::to_string(i % 17)).c_str());
    for (auto _ : state) {
        // Made anew each round, so its construction and release are timed along with encoding and
        // decoding.
        CStringArray back;
        benchmark::DoNotOptimize(DecodeStringArray(EncodeStringArray(a), back));
    }
}
BENCHMARK(BM_StringArrayCodec);

} // namespace
