#pragma once
// The keyless scrambled form of the converter's own files (the exchanges'
// code files and the code-file journal): a seed byte, then every byte
// rotated, chained to the one before it by a running difference and XORed
// with the stored byte before it. docs/CONVERTER-FILES.md describes it.
#include <cstdint>
#include <string>
#include <string_view>

// `seed` from 1 to 255.
std::string ScrambleConverterFile(std::string_view plain, uint8_t seed);
// The plain bytes of a stored file; empty for an empty file.
std::string UnscrambleConverterFile(std::string_view stored);
// A fresh seed for the next file written.
uint8_t NewConverterFileSeed();
