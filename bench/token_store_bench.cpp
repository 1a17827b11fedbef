// Interning the words of animal names in a token store and reading the names back.
#include "storage/token_store.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Kennel affixes are made of two syllables, the rest are common call names and the
// words that pedigree names are built from.
const char* const kFirstSyllables[] = {"Ash",   "Bel",   "Black", "Bramble", "Cairn", "Castle", "Clover", "Crag",
                                       "Dale",  "Elm",   "Fair",  "Fern",    "Glen",  "Gold",   "Green",  "Hazel",
                                       "Heath", "High",  "Holly", "Iron",    "Kil",   "Lark",   "Long",   "Maple",
                                       "Mill",  "Moss",  "North", "Oak",     "Raven", "Red",    "Rose",   "Silver",
                                       "Stone", "Storm", "Thorn", "Wester",  "White", "Willow", "Wind",   "Wolf"};
const char* const kSecondSyllables[] = {
    "bank",  "bourne", "brae",  "bridge", "brook", "burn",  "by",   "combe", "croft", "dale", "den",  "field",
    "ford",  "gate",   "haven", "hill",   "holm",  "hurst", "land", "lea",   "mead",  "mere", "moor", "mount",
    "ridge", "royd",   "shaw",  "side",   "stead", "ton",   "vale", "view",  "wick",  "wood", "worth"};
const char* const kCallNames[] = {"Bella",  "Max",    "Duke",  "Rosie",  "Bramble", "Skye",   "Bonnie", "Jasper",
                                  "Poppy",  "Rex",    "Luna",  "Oscar",  "Daisy",   "Barney", "Willow", "Finn",
                                  "Maisie", "Rocco",  "Tilly", "Murphy", "Ruby",    "Archie", "Molly",  "Bruno",
                                  "Holly",  "Teddy",  "Nell",  "Bertie", "Honey",   "Monty",  "Pepper", "Ziggy",
                                  "Flora",  "Hamish", "Isla",  "Lottie", "Rufus",   "Sasha",  "Toby",   "Winnie"};
const char* const kWords[] = {"Ch",       "Int",    "Lady",    "Sir",    "Golden", "Midnight", "Silver", "Royal",
                              "Princess", "Prince", "of",      "the",    "Dancer", "Dream",    "Star",   "Magic",
                              "Spirit",   "Legend", "Whisper", "Storm",  "Shadow", "Blue",     "Velvet", "Amber",
                              "Autumn",   "Winter", "Summer",  "Spring", "Lord",   "Miss"};

template <size_t N>
const char* Pick(std::mt19937& rng, const char* const (&list)[N])
{
    return list[rng() % N];
}

// Names of 2 to 5 words, 1,000,000 words in all.
const std::vector<std::string>& AnimalNames(size_t* pnWords)
{
    static size_t nWords = 0;
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        std::mt19937 rng(20261212);
        while (nWords < 1000000) {
            std::string name;
            int n = 0;
            auto add = [&](const std::string& word) {
                if (!name.empty())
                    name += ' ';
                name += word;
                ++n;
            };
            if (rng() % 5 == 0)
                add(Pick(rng, kWords));
            add(std::string(Pick(rng, kFirstSyllables)) + Pick(rng, kSecondSyllables));
            if (rng() % 2 == 0)
                add(Pick(rng, kWords));
            add(Pick(rng, kCallNames));
            if (rng() % 4 == 0) {
                add("of");
                add(std::string(Pick(rng, kFirstSyllables)) + Pick(rng, kSecondSyllables));
            }
            nWords += size_t(n);
            out.push_back(std::move(name));
        }
        return out;
    }();
    *pnWords = nWords;
    return names;
}

void BM_InternAnimalNames(benchmark::State& state)
{
    size_t nWords = 0;
    const std::vector<std::string>& names = AnimalNames(&nWords);
    std::vector<CTokenizedString> texts(names.size());
    for (auto _ : state) {
        CTokenStore store;
        for (size_t i = 0; i < names.size(); ++i)
            store.Tokenize(names[i].c_str(), texts[i]);
        benchmark::DoNotOptimize(store.GetCount());
    }
    // Seconds per word, shown with its SI prefix ("n" for nanoseconds).
    state.counters["time_per_word"] =
        benchmark::Counter(double(nWords), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadBackAnimalNames(benchmark::State& state)
{
    size_t nWords = 0;
    const std::vector<std::string>& names = AnimalNames(&nWords);
    CTokenStore store;
    std::vector<CTokenizedString> texts(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        store.Tokenize(names[i].c_str(), texts[i]);
    CString text;
    for (auto _ : state) {
        for (const CTokenizedString& s : texts) {
            s.Decode(text, store);
            benchmark::DoNotOptimize(text.GetLength());
        }
    }
    // Seconds per word, shown with its SI prefix ("n" for nanoseconds).
    state.counters["time_per_word"] =
        benchmark::Counter(double(nWords), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["tokens"] = double(store.GetCount());
}

} // namespace

BENCHMARK(BM_InternAnimalNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBackAnimalNames)->Unit(benchmark::kMillisecond);
