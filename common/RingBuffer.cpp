/*
 * Allocates and frees the two blocks as a pair under the mutex. FreeLocked expects the caller to
 * hold it, since locking again would deadlock.
 */
#include "common/RingBuffer.h"

#include <cstdlib>

namespace Ambrel {

// Memory from calloc must go back through free, not delete[].
void CRingBuffer::FreeDeleter::operator()(unsigned char* block) const { std::free(block); }

int CRingBuffer::Allocate(unsigned size) {
    std::lock_guard lock(mutex_);
    FreeLocked();
    // calloc: zeroed without touching the pages first.
    data_.reset(static_cast<unsigned char*>(std::calloc(size == 0 ? 1 : size, 1)));
    if (!data_) return 0;
    second_.reset(static_cast<unsigned char*>(std::calloc(size == 0 ? 1 : size, 1)));
    if (!second_) return 0;
    // Set only once both blocks exist, so a failed call leaves the size 0.
    size_ = size;
    return 1;
}

void CRingBuffer::Free() {
    std::lock_guard lock(mutex_);
    FreeLocked();
}

void CRingBuffer::FreeLocked() {
    data_.reset();
    second_.reset();
    size_ = 0;
    readPosition_ = 0;
    writePosition_ = 0;
}

}  // namespace Ambrel
