#pragma once
// DES (FIPS 46-3) block encryption in electronic-codebook mode.
#include <array>
#include <cstdint>

// Eight key bytes, the first giving key bits 1 to 8, most significant first;
// the parity bit of each byte is dropped by the key schedule.
using DesKey = std::array<unsigned char, 8>;

// Encrypts ceil(length / 8) blocks of input into output and returns the
// number of bytes written (0 for a length of 0). Only `length` bytes of input
// are read: the last block is padded with zeros here. Output must hold the
// padded length.
int DES_Encrypt(const DesKey& key, const unsigned char* input, unsigned char* output, uint16_t length);
