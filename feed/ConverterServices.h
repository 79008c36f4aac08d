#pragma once
// What the converter offers the rest of the program beyond its entry points:
// snapshot access on the one store, code look-ups, the feed's server time,
// two small text functions, the receiver hooks and the pseudo-random seeds
// of the converter's file writer. The allowed markets and RotateByte live
// with the agent login and the converter utilities.
#include <cstdint>
#include <string>

#include "feed/FeedDateTime.h"
#include "market/Records.h"

constexpr int kSnapshotRead = 1;
constexpr int kSnapshotWrite = 0;

// Mode 1 copies the instrument's snapshot out of the store, mode 0 writes the
// buffer in (the store then refreshes the cell texts); `index` receives the
// instrument's index. False for a null code or when the store refuses.
bool ConverAccessSnapshot(const char* code, tagQUOTE_SNAPSHOT* snapshot, int mode, int* index);
// True when the instrument's commodity type is 0 or 2 (summed amounts).
bool ConverCheckCodeType(const char* code);
// The instrument's index in the store, -1 when absent.
int ConverGetCodeIndex(const char* code);

// Copies the server time and its state into the 20-byte buffer and returns
// the state: 1 once a server-time record arrived, -1 before.
int32_t GetFeedDateTime(FEED_DATE_TIME* buffer);

// Zeroes the field's first 4 bytes, then copies a code shorter than 7
// characters with its terminator, or the first 6 characters of a longer one;
// the field's other bytes keep their values. 1, or 0 for a null argument.
int CopyCode(const char* code, char field[8]);
// At the first separator: the part before it goes to `field`, `text` keeps
// the part after it, and the result is 1; without one, 0 and nothing changes.
int SplitFirstField(std::string& text, std::string& field, char separator);

// The receiver hooks of the communication settings: this receiver has
// nothing to reconfigure, so both take the settings and report success.
bool ConverReinitNetwork(const void* settings, int size);
bool ConverReinitCard(const void* settings, int size);

// A pseudo-random number from 0 to bound - 1 (0 for a bound below 1): the
// per-file seeds of the converter's scrambled files.
int ConverRandom(int bound);
void SeedConverRandom(uint32_t seed);
