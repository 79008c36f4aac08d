/*
 * Turns a plain file into its stored form and back. Both directions begin with the seed byte,
 * which also sets the rotation, and walk the bytes in order while carrying the last rotated and
 * the last stored byte. The reader undoes XOR, difference and rotation in reverse order, so a
 * change to one direction needs its mirror in the other.
 */
#include "feed/ConverterFileScramble.h"

#include "feed/ConverterServices.h"
#include "feed/ConverterUtilities.h"

namespace {

constexpr int kRotateLeft = 0;
constexpr int kRotateRight = 1;

// From 1 to 7 for every seed, the counts RotateByte acts on.
int RotationOf(uint8_t seed) { return 1 + seed % 7; }

}  // namespace

// With seed 1 the rotation is 2: 'A' (0x41) rotates to 0x05, and (0x05 - 0x01) ^ 0x01 stores 0x05
// after the seed byte.
std::string ScrambleConverterFile(std::string_view plain, uint8_t seed) {
    std::string stored;
    stored.reserve(plain.size() + 1);
    stored.push_back(static_cast<char>(seed));
    const int rotation = RotationOf(seed);
    uint8_t previousRotated = seed;
    uint8_t previousStored = seed;
    for (const char c : plain) {
        const uint8_t rotated = RotateByte(static_cast<uint8_t>(c), kRotateLeft, rotation);
        const auto byte = static_cast<uint8_t>(static_cast<uint8_t>(rotated - previousRotated) ^ previousStored);
        stored.push_back(static_cast<char>(byte));
        previousRotated = rotated;
        previousStored = byte;
    }
    return stored;
}

std::string UnscrambleConverterFile(std::string_view stored) {
    if (stored.empty()) return {};
    const auto seed = static_cast<uint8_t>(stored[0]);
    const int rotation = RotationOf(seed);
    std::string plain;
    plain.reserve(stored.size() - 1);
    uint8_t previousRotated = seed;
    uint8_t previousStored = seed;
    for (size_t i = 1; i < stored.size(); ++i) {
        const auto byte = static_cast<uint8_t>(stored[i]);
        const auto rotated = static_cast<uint8_t>((byte ^ previousStored) + previousRotated);
        plain.push_back(static_cast<char>(RotateByte(rotated, kRotateRight, rotation)));
        previousRotated = rotated;
        previousStored = byte;
    }
    return plain;
}

uint8_t NewConverterFileSeed() { return static_cast<uint8_t>(1 + ConverRandom(255)); }
