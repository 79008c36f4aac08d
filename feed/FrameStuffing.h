#pragma once
// Feed frames on the wire: 0xFF, the stuffed payload, 0x00. Inside a frame
// 0xFF and 0x00 never occur; 0xFE starts a two-byte escape.
#include <cstdint>

#include "feed/FeedBufferSizes.h"

constexpr uint8_t kFrameStart = 0xFF;
constexpr uint8_t kFrameEnd = 0x00;
constexpr uint8_t kFrameEscape = 0xFE;
// The byte after kFrameEscape: 1 stands for 0xFF, 2 for 0x00, 3 for 0xFE.
constexpr uint8_t kEscapedStart = 0x01;
constexpr uint8_t kEscapedEnd = 0x02;
constexpr uint8_t kEscapedEscape = 0x03;

// The byte an escape code stands for; false for a code that is not one.
inline bool UnescapeByte(uint8_t code, uint8_t* value) {
    switch (code) {
    case kEscapedStart: *value = kFrameStart; return true;
    case kEscapedEnd: *value = kFrameEnd; return true;
    case kEscapedEscape: *value = kFrameEscape; return true;
    default: return false;
    }
}

// Undoes the escapes of one frame of `length` bytes (without its zero) in
// place, in a buffer of kFrameBufferSize bytes that is left zero-filled
// behind the frame. Returns the unstuffed length, or 0 when the frame holds
// an invalid escape or does not fit the buffer. A 0xFE as the last byte is
// dropped.
int UnstuffFrame(uint8_t* frame, int length);
// The same from `source` (which may be `frame` itself) into the frame buffer,
// when only its first `dirtyBytes` bytes can be other than zero: the zero
// fill behind the frame stops there.
int UnstuffFrameInto(uint8_t* frame, const uint8_t* source, int length, int dirtyBytes);
// The first byte of `length` that is an escape or a frame start (0xFE or
// 0xFF), or nullptr: one scan for both.
const uint8_t* FindEscapeOrStart(const uint8_t* bytes, int length);
// UnstuffFrameInto of a frame whose byte 0 is its 0xFF, in one scan for
// escapes and starts; kCutFrame where another 0xFF follows in the frame (it
// was cut and the last 0xFF begins the real one), with the frame buffer
// written up to `length` bytes.
constexpr int kCutFrame = -1;
int UnstuffUncutFrameInto(uint8_t* frame, const uint8_t* source, int length, int dirtyBytes);

// The bytes behind kFrameBufferSize that UnstuffPlainFrame may write: its
// frame buffer holds kFrameBufferSize + kPlainFrameSlack bytes.
constexpr int kPlainFrameSlack = 32;
// The frame whose 0xFF is source[0], found, unstuffed and copied into `frame`
// in one pass, when it is a plain one: its zero within kFrameBufferSize and
// more than kPlainFrameSlack bytes before the end of the `available` bytes
// from `source`, and before it only valid escapes and no other 0xFF. Only the
// first `*dirtyBytes` bytes of `frame` may be other than zero; it leaves the
// unstuffed frame there with zeros behind it, sets `*unstuffed` and
// `*dirtyBytes` to its length and returns the offset of its zero in
// `source`. Any other frame gives kNotPlain, with `*dirtyBytes` raised over
// what was written, for the general way. Reads nothing beyond `available`.
constexpr int kNotPlain = -1;
// NOTE: inline through the pointer the program's load chose (the widest scan
// the processor runs), so that a frame costs one call, not two.
using PlainFrameUnstuffer = int (*)(uint8_t*, const uint8_t*, int, int*, int*);
extern PlainFrameUnstuffer g_unstuffPlainFrame;
inline int UnstuffPlainFrame(uint8_t* frame, const uint8_t* source, int available, int* unstuffed, int* dirtyBytes) {
    return g_unstuffPlainFrame(frame, source, available, unstuffed, dirtyBytes);
}

// Where UnstuffPlainFrames stages frames: slot i's buffer (kFrameBufferSize +
// kPlainFrameSlack bytes) at frames + i * stride, with its dirty bytes and
// unstuffed length; the first `*staged` slots are taken.
struct PlainFrameSlots {
    uint8_t* frames;
    int stride;
    int* dirtyBytes;
    int* unstuffed;
    int* staged;
};
// UnstuffPlainFrame of the frames that follow each other from source[0] (a
// 0xFF), each into the next slot while fewer than `room` are taken, as long as
// each is plain and followed by a start or the end of the bytes; each frame
// taken leaves its slot's dirty bytes at its length and zero. Returns the
// offset reached: the start of a frame that is not plain (then
// `*stoppedAtFrame`), the byte behind a plain frame not followed by a start
// (that frame not taken), or where the room or the bytes ran out.
using PlainFrameRunUnstuffer = int (*)(PlainFrameSlots, int, const uint8_t*, int, bool*);
extern PlainFrameRunUnstuffer g_unstuffPlainFrames;
inline int UnstuffPlainFrames(PlainFrameSlots slots, int room, const uint8_t* source, int available,
                              bool* stoppedAtFrame) {
    return g_unstuffPlainFrames(slots, room, source, available, stoppedAtFrame);
}
