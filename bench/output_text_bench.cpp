// Output texts as the typesetter meets them for every box of every printed
// page: bracket expressions of the record-details template, a text without
// any, and the style specs that switch fonts (a text form and a name).
#include "render/bracket_functions.h"
#include "render/text_style.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ExpandDetailsLines(benchmark::State& state)
{
    const char* text = "[e,{b+}[mRegistered Name]:{t}{b-}%,[mBella of Dunroamin]]\r\n"
                       "[e,{b+}[mDate of Birth]:{t}{b-}%,[m12/03/2019]]\r\n"
                       "[e,{b+}[mBreed No.]:{t}{b-}%,[m]]\r\n"
                       "[,%!e,{b+}{c+},Ch.][e,_(%),[m123456]] [ %asg 0.0625] [asd $12.50 $7.25]";
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpandBracketFunctions(text));
}
BENCHMARK(BM_ExpandDetailsLines);

void BM_ExpandPlainText(benchmark::State& state)
{
    const char* text = "{b+}Bella of Dunroamin{b-} was bred by Mrs J. Smith of Bath and is owned by the breeder.";
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpandBracketFunctions(text));
}
BENCHMARK(BM_ExpandPlainText);

void BM_ExpandLongNestedChain(benchmark::State& state)
{
    std::string chain;
    for (int i = 0; i < 10000; ++i)
        chain += "[e,";
    chain += "x";
    for (int i = 0; i < 10000; ++i)
        chain += ",y]";
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpandBracketFunctions(chain.c_str()));
}
BENCHMARK(BM_ExpandLongNestedChain)->Unit(benchmark::kMillisecond);

void BM_StyleFromTextForm(benchmark::State& state)
{
    CNamedStringMap names;
    CTextStyle style;
    for (auto _ : state)
        benchmark::DoNotOptimize(style.LoadFromStringWithNames("Times New Roman,14,Bold SmallCaps Dark red", names));
}
BENCHMARK(BM_StyleFromTextForm);

void BM_StyleByName(benchmark::State& state)
{
    CNamedStringMap names;
    AddStandardTextStyles(names, nullptr);
    CTextStyle style;
    for (auto _ : state)
        benchmark::DoNotOptimize(style.LoadFromStringWithNames("5G - GGGG-P Name", names));
}
BENCHMARK(BM_StyleByName);

} // namespace
