// A small driver for the fuzz targets in the ordinary build (g++, no libFuzzer):
// it feeds every seed file to the target, then random mutations of the seeds
// until the time is up. A crash, a hang (caught by the test's time-out) or a
// failed check ends the run. scripts/run-fuzz.sh builds the same targets with
// clang's libFuzzer for coverage-guided runs.
//
// Arguments, as libFuzzer takes them: -max_total_time=SECONDS, -runs=N, -seed=N
// and any number of seed files or folders.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional, as with libFuzzer: targets that need set-up before the first input define it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Run(const Bytes& input)
{
    // Copy so that a reader running past the end meets freed or foreign memory
    // sooner rather than the seed's neighbours.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[input.size() + 1]);
    if (!input.empty())
        std::memcpy(copy.get(), input.data(), input.size());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
}

Bytes Mutate(const Bytes& seed, std::mt19937& rng)
{
    Bytes out = seed;
    std::uniform_int_distribution<int> kindOf(0, 6);
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int step = 0; step < steps; ++step) {
        const size_t size = out.size();
        switch (kindOf(rng)) {
        case 0: // flip one bit
            if (size > 0)
                out[rng() % size] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1: // set one byte to an interesting value
            if (size > 0) {
                static const uint8_t values[] = {0, 1, 0x7F, 0x80, 0xFE, 0xFF};
                out[rng() % size] = values[rng() % std::size(values)];
            }
            break;
        case 2: // cut the tail
            if (size > 0)
                out.resize(rng() % size);
            break;
        case 3: // insert random bytes
        {
            const size_t at = size == 0 ? 0 : rng() % (size + 1);
            const size_t count = 1 + rng() % 8;
            Bytes extra(count);
            for (auto& b : extra)
                b = static_cast<uint8_t>(rng());
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
            break;
        }
        case 4: // erase a run
            if (size > 1) {
                const size_t at = rng() % size;
                const size_t count = 1 + rng() % std::min<size_t>(16, size - at);
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(at),
                          out.begin() + static_cast<std::ptrdiff_t>(at + count));
            }
            break;
        case 5: // duplicate a run
            if (size > 0 && size < (1u << 20)) {
                const size_t at = rng() % size;
                const size_t count = 1 + rng() % std::min<size_t>(64, size - at);
                Bytes run(out.begin() + static_cast<std::ptrdiff_t>(at),
                          out.begin() + static_cast<std::ptrdiff_t>(at + count));
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
            }
            break;
        default: // overwrite four bytes with a random little-endian number
            if (size >= 4) {
                const size_t at = rng() % (size - 3);
                const uint32_t v = static_cast<uint32_t>(rng());
                for (int i = 0; i < 4; ++i)
                    out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
            }
            break;
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    double seconds = 3;
    long runs = -1;
    unsigned seed = 12345;
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-max_total_time=", 0) == 0)
            seconds = std::atof(arg.c_str() + 16);
        else if (arg.rfind("-runs=", 0) == 0)
            runs = std::atol(arg.c_str() + 6);
        else if (arg.rfind("-seed=", 0) == 0)
            seed = static_cast<unsigned>(std::strtoul(arg.c_str() + 6, nullptr, 10));
        else if (arg.rfind("-", 0) == 0)
            continue; // other libFuzzer flags mean nothing here
        else if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
                if (entry.is_regular_file())
                    seeds.push_back(ReadWholeFile(entry.path()));
        } else if (std::filesystem::is_regular_file(arg)) {
            seeds.push_back(ReadWholeFile(arg));
        }
    }
    if (seeds.empty())
        seeds.emplace_back();

    for (const Bytes& s : seeds)
        Run(s);

    std::mt19937 rng(seed);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long done = 0;
    while ((runs < 0 || done < runs) && std::chrono::steady_clock::now() < until) {
        Run(Mutate(seeds[rng() % seeds.size()], rng));
        ++done;
    }
    std::printf("%zu seeds and %ld mutated inputs ran without a fault\n", seeds.size(), done);
    return 0;
}
