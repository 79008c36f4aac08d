// libFuzzer target over the converter's dispatcher: any normalized record,
// of any letter, for an instrument of the store or none, as a decoder could
// hand it over. Built and run by scripts/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "feed/FeedConverter.h"
#include "testing/ConverterWorld.h"

namespace {

constexpr char kLetters[] = "mnopqrstuBxvTaehcijyzbklw12";

CConverterWorld& World() {
    static CConverterWorld world({"AG1612", "CU1612"});
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    CConverterWorld& world = World();
    FEED_RECORD record;
    std::memcpy(record.bytes, data + 1, std::min(size - 1, sizeof record.bytes));
    record.bytes[0] = static_cast<uint8_t>(kLetters[data[0] % (sizeof kLetters - 1)]);
    // Most records name an instrument the store knows, so that their fields are read.
    if (data[0] & 0x80) std::memcpy(record.bytes + FEED_RECORD::kCodeAt, data[0] & 0x40 ? "AG1612" : "CU1612", 7);
    int index;
    world.Converter().Dispatch(record, &index);
    return 0;
}
