#pragma once
// The listener side of the notice hub: every plug-in window is one. A
// dispatcher delivers only to an object whose two marker words hold their
// values, so a listener that is gone or broken is skipped.
#include <cstdint>

namespace vq {

class Notify {
public:
    // NOTE: any two fixed words do; these spell "vqNotify" and "listener".
    static constexpr uint64_t kMarkerA = 0x7966'6974'6f4e'7176ull;
    static constexpr uint64_t kMarkerB = 0x7265'6e65'7473'696cull;

    Notify() = default;
    virtual ~Notify() = default;
    Notify(const Notify&) = delete;
    Notify& operator=(const Notify&) = delete;

    virtual void OnBusinessNotice(const char* notice, int length) = 0;
    virtual void OnMarketNotice(const char* notice, int length) = 0;

    bool MarkersHold() const { return markers[0] == kMarkerA && markers[1] == kMarkerB; }

    uint64_t markers[2] = {kMarkerA, kMarkerB};
};

}  // namespace vq
