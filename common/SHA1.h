#pragma once
// SHA-1 (FIPS 180-1). Misuse never throws: it marks the object corrupted and
// Result then gives false until Reset.
#include <array>
#include <cstdint>

using SHA1Words = std::array<uint32_t, 5>;  // H0 .. H4

class SHA1 {
public:
    SHA1();
    virtual ~SHA1() = default;

    void Reset();
    // Input after Result, or a message longer than 2^64 - 1 bits, corrupts.
    void Input(const unsigned char* bytes, unsigned length);
    // Finishes the digest on the first call; later calls give it again.
    bool Result(SHA1Words& words);

private:
    void ProcessBlock();
    void PadMessage();

    uint32_t hash_[5];
    uint64_t bitCount_;
    uint8_t block_[64];
    int blockIndex_;
    bool computed_;
    bool corrupted_;
};
