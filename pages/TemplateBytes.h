/*
 * Writes and reads numbers and texts at byte offsets of a record, low byte first whatever the
 * host's own order. ByteWriter fills a record whose size is fixed when it is made, ByteReader
 * looks into an image it does not own, and both check the bounds in one place that their other
 * accesses pass through.
 */
#pragma once
// Little-endian fields at fixed offsets of the page template's records.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tpt {

inline std::string Le16(uint16_t value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// The shifts work on the unsigned value, so no sign bits are drawn in: -2 gives FE FF FF FF.
inline std::string Le32(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// A record of a fixed size, zero until written.
class ByteWriter {
public:
    explicit ByteWriter(size_t size) : bytes_(size, '\0') {}

    void Put8(size_t at, uint8_t value) { PutBytes(at, std::string(1, static_cast<char>(value))); }
    void Put16(size_t at, uint16_t value) { PutBytes(at, Le16(value)); }
    void Put32(size_t at, int32_t value) { PutBytes(at, Le32(value)); }
    void PutFloat(size_t at, float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Put32(at, static_cast<int32_t>(bits));
    }
    void PutDouble(size_t at, double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        // The low half comes first: 1.0 has the bits 3FF00000 00000000, so four zero bytes stand
        // at `at` and 00 00 F0 3F follow.
        Put32(at, static_cast<int32_t>(bits & 0xFFFFFFFFu));
        Put32(at + 4, static_cast<int32_t>(bits >> 32));
    }
    void PutBytes(size_t at, std::string_view bytes) {
        // A field may end exactly at the record's end; the record never grows.
        if (at + bytes.size() > bytes_.size()) throw std::out_of_range("record field past its end");
        std::memcpy(bytes_.data() + at, bytes.data(), bytes.size());
    }
    // `text` in a field of `size` bytes, the rest zero.
    void PutText(size_t at, std::string_view text, size_t size) {
        // A text of `size` bytes or more fills the field with no closing zero; CText reads such a
        // field back whole.
        std::string field(text.substr(0, size));
        field.resize(size, '\0');
        PutBytes(at, field);
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Reads of an image; a read past its end throws, which the reader's caller
// turns into a refusal.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    size_t Size() const { return bytes_.size(); }
    // Testing `at` first keeps the subtraction from wrapping, and no sum is formed that could
    // overflow.
    bool Has(size_t at, size_t length) const { return at <= bytes_.size() && length <= bytes_.size() - at; }
    uint8_t Get8(size_t at) const { return static_cast<uint8_t>(Raw(at, 1)[0]); }
    uint16_t Get16(size_t at) const {
        const std::string_view b = Raw(at, 2);
        // Without the unsigned casts a byte such as 0xFF could be widened as -1 and set the upper
        // bits too.
        return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8);
    }
    int32_t Get32(size_t at) const {
        const std::string_view b = Raw(at, 4);
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
        return static_cast<int32_t>(v);
    }
    float GetFloat(size_t at) const {
        const auto bits = static_cast<uint32_t>(Get32(at));
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    double GetDouble(size_t at) const {
        // The low half goes through uint32_t, or a negative Get32 would fill the upper 32 bits
        // with ones.
        const uint64_t bits = static_cast<uint32_t>(Get32(at)) | static_cast<uint64_t>(static_cast<uint32_t>(Get32(at + 4))) << 32;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string Text(size_t at, size_t length) const { return std::string(Raw(at, length)); }
    // The field's text up to its first zero.
    std::string CText(size_t at, size_t length) const {
        const std::string_view field = Raw(at, length);
        return std::string(field.substr(0, field.find('\0')));
    }

private:
    std::string_view Raw(size_t at, size_t length) const {
        if (!Has(at, length)) throw std::out_of_range("template read past its end");
        return bytes_.substr(at, length);
    }
    // Only a view: the image must outlive the reader, while Text and CText return copies.
    std::string_view bytes_;
};

}  // namespace tpt
