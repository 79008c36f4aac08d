#pragma once
// The abstract message digest behind CMD5.
#include <array>
#include <cstdint>

// The four state words A, B, C, D in little-endian order: the 16 standard
// MD5 digest bytes.
using MessageDigestBytes = std::array<uint8_t, 16>;

class IMessageDigest {
public:
    IMessageDigest() = default;
    virtual ~IMessageDigest() = default;

    // Throws std::runtime_error for a negative length.
    virtual int AddData(const unsigned char* data, int length) = 0;
    // Throws std::runtime_error when no data was added since the last Init.
    virtual int FinalDigest(MessageDigestBytes& digest) = 0;
    virtual int Init() = 0;

protected:
    virtual void Transform() = 0;

    bool dataAdded_ = false;
};
