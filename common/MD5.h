#pragma once
// MD5 (RFC 1321), fed in pieces of any size.
#include <cstdint>

#include "common/IMessageDigest.h"

class CMD5 : public IMessageDigest {
public:
    CMD5();

    int AddData(const unsigned char* data, int length) override;
    // Writes the digest and starts a new message.
    int FinalDigest(MessageDigestBytes& digest) override;
    int Init() override;

protected:
    void Transform() override;

private:
    uint32_t state_[4];
    uint32_t bitCountLow_;
    uint32_t bitCountHigh_;
    uint8_t block_[64];
};
