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

// What a store with a head of `Head` bytes loads back, what it should, and
// by how much the sequence moved.
struct SplicedStore {
    Odd loaded;
    Odd expected;
    uint32_t sequenceSteps;
};

template <size_t Head>
SplicedStore StoreSpliced() {
    Odd head{};
    Odd value{};
    FillTwo(&head, &value);
    SeqLocked<Odd> locked;
    const uint32_t before = locked.Sequence();
    locked.StoreWithHead<Head>(&head, value);
    return {locked.Load(), Spliced(head, value, Head), locked.Sequence() - before};
}

}  // namespace

// The head's end inside a word, on a word's end, in the last (short) word,
// the whole record and none of it.
TEST(SeqLockedStore, TheHeadsBytesAndTheValuesRestAreStoredAsOneRecord) {
    const size_t heads[] = {0, 5, 16, 29, 42, 45};
    const SplicedStore stores[] = {StoreSpliced<0>(),  StoreSpliced<5>(),  StoreSpliced<16>(),
                                   StoreSpliced<29>(), StoreSpliced<42>(), StoreSpliced<45>()};
    for (size_t i = 0; i < std::size(heads); ++i) {
        EXPECT_EQ(stores[i].loaded.bytes, stores[i].expected.bytes) << heads[i] << " bytes of head";
        EXPECT_EQ(stores[i].sequenceSteps, 2u) << heads[i] << " bytes of head: one store";
    }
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
