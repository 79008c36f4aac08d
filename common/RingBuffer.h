#pragma once
// The application's ring buffer: two buffers of one size, allocated once at
// start-up and freed at exit.
#include <cstdint>
#include <memory>
#include <mutex>

namespace Ambrel {

class CRingBuffer {
public:
    CRingBuffer() = default;
    virtual ~CRingBuffer() = default;
    CRingBuffer(const CRingBuffer&) = delete;
    CRingBuffer& operator=(const CRingBuffer&) = delete;

    // Both buffers of `size` bytes, zeroed; 1, or 0 when an allocation fails
    // (the data buffer may then exist without the second). Buffers of an
    // earlier Allocate are freed first.
    int Allocate(unsigned size);
    // Frees both buffers; size and positions back to 0.
    void Free();

    const unsigned char* Data() const { return data_.get(); }
    const unsigned char* SecondBuffer() const { return second_.get(); }
    unsigned Size() const { return size_; }
    int ReadPosition() const { return readPosition_; }
    int WritePosition() const { return writePosition_; }

private:
    struct FreeDeleter {
        void operator()(unsigned char* block) const;
    };
    using Block = std::unique_ptr<unsigned char[], FreeDeleter>;

    void FreeLocked();

    Block data_;    // Owned.
    Block second_;  // Owned.
    unsigned size_ = 0;
    int readPosition_ = 0;
    int writePosition_ = 0;
    std::mutex mutex_;
};

}  // namespace Ambrel
