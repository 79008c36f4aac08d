/*
 * Times MD5, SHA-1, DES and the Big5 to GBK conversion one call at a time, the first three on a
 * message of repeated letters built before the timed loop.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "common/DES.h"
#include "common/MD5.h"
#include "common/QX_TOOL.h"
#include "common/SHA1.h"

namespace {
// The one static string is refilled only when the length changes, so a reference from an earlier
// call then sees the new text.
const std::string& Message(size_t length) {
    static std::string text;
    if (text.size() != length) text.assign(length, 'q');
    return text;
}
}  // namespace

static void Md5OfMessage(benchmark::State& state) {
    const std::string& text = Message(static_cast<size_t>(state.range(0)));
    MessageDigestBytes digest;
    for (auto _ : state) {
        // A digest made anew each turn starts from the initial state; its construction is timed
        // too.
        CMD5 md5;
        md5.AddData(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        md5.FinalDigest(digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// MD5 padding turns 64 bytes into two 64-byte blocks and 4096 into 65, so the short message shows
// the padding's cost.
BENCHMARK(Md5OfMessage)->Arg(64)->Arg(4096);

static void Sha1OfMessage(benchmark::State& state) {
    const std::string& text = Message(static_cast<size_t>(state.range(0)));
    SHA1Words words;
    for (auto _ : state) {
        SHA1 sha;
        sha.Input(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
        sha.Result(words);
        benchmark::DoNotOptimize(words);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Sha1OfMessage)->Arg(64)->Arg(4096);

static void DesOfLongestAccountName(benchmark::State& state) {
    const DesKey key = {'q', 'x', 'l', 'i', 'n', 'k', 'e', 'y'};
    // 56 bytes are seven whole 8-byte DES blocks, and the output array has exactly that size.
    const std::string& name = Message(56);
    unsigned char cipher[56];
    for (auto _ : state) {
        DES_Encrypt(key, reinterpret_cast<const unsigned char*>(name.data()), cipher, 56);
        benchmark::DoNotOptimize(cipher);
    }
}
BENCHMARK(DesOfLongestAccountName);

static void Big5NameToGbk(benchmark::State& state) {
    const std::string big5 = "\xBB\x4F\xC6\x57\xBB\xC8\xA6\xE6 HSI 2603";
    std::string buffer;
    for (auto _ : state) {
        // The converter gets a writable pointer, so each turn restores the Big5 bytes first,
        // within the timing.
        buffer = big5;
        benchmark::DoNotOptimize(CQX_TOOL::Big5ToGbk(buffer.data()));
    }
}
BENCHMARK(Big5NameToGbk);

BENCHMARK_MAIN();
