#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "market/SeqLocked.h"

namespace {

// A record of a size no whole number of words makes, as the cell block's is.
struct Odd {
    std::array<uint8_t, 45> bytes;
};

// The record whose first `head` bytes come from `from` and the rest from `rest`.
Odd Spliced(const Odd& from, const Odd& rest, size_t head) {
    Odd expected = rest;
    std::memcpy(expected.bytes.data(), from.bytes.data(), head);
    return expected;
}

// Two records whose every byte differs.
void FillTwo(Odd* head, Odd* value) {
    for (size_t i = 0; i < head->bytes.size(); ++i) {
        head->bytes[i] = static_cast<uint8_t>(0x80 + i);
        value->bytes[i] = static_cast<uint8_t>(i + 1);
    }
}

template <size_t Head>
void ExpectSplicedStore() {
    Odd head{};
    Odd value{};
    FillTwo(&head, &value);
    SeqLocked<Odd> locked;
    const uint32_t before = locked.Sequence();
    locked.StoreWithHead<Head>(&head, value);
    EXPECT_EQ(locked.Load().bytes, Spliced(head, value, Head).bytes) << Head << " bytes of head";
    EXPECT_EQ(locked.Sequence(), before + 2) << "one store";
}

}  // namespace

// The head's end inside a word, on a word's end, in the last (short) word,
// the whole record and none of it.
TEST(SeqLockedStore, TheHeadsBytesAndTheValuesRestAreStoredAsOneRecord) {
    ExpectSplicedStore<0>();
    ExpectSplicedStore<5>();
    ExpectSplicedStore<16>();
    ExpectSplicedStore<29>();
    ExpectSplicedStore<42>();
    ExpectSplicedStore<45>();
}

// A store of the words from one on leaves the bytes before them as the last
// store left them; the load gives the count it copied at.
TEST(SeqLockedStore, AStoreFromAWordKeepsTheBytesBeforeIt) {
    Odd first{};
    Odd second{};
    FillTwo(&first, &second);
    SeqLocked<Odd> locked;
    locked.Store(first);
    locked.StoreFrom<2>(second);
    Odd loaded{};
    EXPECT_EQ(locked.LoadWithSequence(loaded), locked.Sequence());
    EXPECT_EQ(loaded.bytes, Spliced(first, second, 16).bytes);
    EXPECT_EQ(locked.Sequence(), 4u) << "two stores";
}
