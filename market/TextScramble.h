#pragma once
// The program's keyless byte scrambling of stored text fields (news titles,
// article lines): each byte after the first is chained to the one before it
// through a rotation.
#include <cstdint>

enum RotateDirection { kRotateLeft = 0, kRotateRight = 1 };

// The low byte of `value` rotated by `bits` in the direction `mode`; a count
// outside 1 to 7, or another direction, gives the byte unchanged.
int16_t RotateByte(int value, int mode, unsigned bits);

// In place over a field of `length` bytes (at least 1): byte i >= 1 becomes
// the stored byte i - 1 XOR the stored byte i, rotated right by two; the
// last byte then becomes NUL.
void UnscrambleText(char* text, int length);
