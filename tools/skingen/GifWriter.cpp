/*
 * Builds an endlessly looping GIF in memory and writes it out in one go. Each pixel is matched to
 * its nearest palette colour and sent as a plain 9-bit LZW code, with clear codes often enough
 * that the width never grows, so files are simple but not compressed. The header and the shared
 * colour table come first, then each frame with its delay, then the trailer.
 */
#include "GifWriter.h"

#include <QFile>
#include <QByteArray>

namespace skingen {

namespace {

constexpr int kCodeBits = 9;
constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
// After a clear the decoder adds a table entry for every code but the first;
// 253 of them keep the next entry below 512, so the width stays 9 bits.
constexpr int kLiteralsPerClear = 254;

void Put16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// Compares squared RGB distances. On a tie the lower index wins, and -1 stands for no candidate
// yet.
int Nearest(const std::vector<QColor>& palette, QRgb pixel) {
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const long dr = qRed(pixel) - palette[i].red();
        const long dg = qGreen(pixel) - palette[i].green();
        const long db = qBlue(pixel) - palette[i].blue();
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

class CodePacker {
public:
    void Put(int code) {
        // Codes are packed from the lowest bit up, with at most 7 bits waiting between calls.
        // Clear code 256 gives the byte 0 and leaves one set bit; a following 5 makes 5 * 2 + 1 =
        // 11, so the next byte is 11 and two zero bits wait.
        bits_ |= static_cast<uint32_t>(code) << count_;
        count_ += kCodeBits;
        while (count_ >= 8) {
            bytes_.append(static_cast<char>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    QByteArray Finish() {
        if (count_ > 0) bytes_.append(static_cast<char>(bits_ & 0xFF));
        return bytes_;
    }

private:
    QByteArray bytes_;
    uint32_t bits_ = 0;
    int count_ = 0;
};

QByteArray ImageData(const QImage& image, const std::vector<QColor>& palette) {
    CodePacker packer;
    // Starts at the limit, so the first pixel puts out the clear code that opens the data. An
    // image of 400 pixels gets a second one before its 255th.
    int sinceClear = kLiteralsPerClear;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (sinceClear == kLiteralsPerClear) {
                packer.Put(kClearCode);
                sinceClear = 0;
            }
            packer.Put(Nearest(palette, image.pixel(x, y)));
            ++sinceClear;
        }
    packer.Put(kEndCode);
    const QByteArray codes = packer.Finish();
    QByteArray out;
    out.append(static_cast<char>(8));  // the minimum code size
    // A block's length must fit in one byte, so the codes go out in pieces of at most 255 bytes;
    // the zero length after the loop ends them.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out.append(static_cast<char>(block.size()));
        out.append(block);
    }
    out.append('\0');
    return out;
}

}  // namespace

bool WriteAnimatedGif(const QString& path, const std::vector<GifFrame>& frames, const std::vector<QColor>& palette) {
    if (frames.empty() || palette.empty() || palette.size() > 256) return false;
    const int width = frames.front().image.width();
    const int height = frames.front().image.height();
    QByteArray out("GIF89a");
    Put16(out, width);
    Put16(out, height);
    out.append(static_cast<char>(0xF7));  // a global table of 256 colours
    out.append('\0');
    out.append('\0');
    for (int i = 0; i < 256; ++i) {
        // The header promises 256 entries, so a shorter palette is filled up with black, which no
        // pixel refers to by these added indexes.
        const QColor colour = i < static_cast<int>(palette.size()) ? palette[i] : QColor(0, 0, 0);
        out.append(static_cast<char>(colour.red()));
        out.append(static_cast<char>(colour.green()));
        out.append(static_cast<char>(colour.blue()));
    }
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    Put16(out, 0);  // loop for ever
    out.append('\0');
    for (const GifFrame& frame : frames) {
        // The file is opened only after the loop, so a frame of another size returns false without
        // touching an existing file.
        if (frame.image.width() != width || frame.image.height() != height) return false;
        out.append("\x21\xF9\x04\x04", 4);  // each frame replaces the last
        Put16(out, frame.delayCentiseconds);
        out.append('\0');
        out.append('\0');
        out.append('\x2C');
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, width);
        Put16(out, height);
        out.append('\0');
        out.append(ImageData(frame.image.convertToFormat(QImage::Format_RGB32), palette));
    }
    out.append('\x3B');
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

}  // namespace skingen
