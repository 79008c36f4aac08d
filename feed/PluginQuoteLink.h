#pragma once
// The host's side of the plug-in quote push: while the trading panel is open
// the shell registers the plug-in's quote callback here, and the dispatcher
// pushes each price, bid/ask or open/high/low update of a code the plug-in
// asked for. The data thread calls the plug-in while the user-interface thread
// may close it, so the callback is called and cleared under one lock: once
// Close returns, no push is running and none will start.
#include <atomic>
#include <cstdint>

#include "feed/PluginQuote.h"
#include "market/Records.h"
#include "platform/Threads.h"

// The flag byte of a feed record whose bid and ask reach the plug-in swapped.
constexpr uint8_t kSwappedBidAskFlag = 0xBD;

// Fills the plug-in record for the snapshot's instrument. False when the
// instrument or its cell texts are missing, or no price is above zero.
bool BuildPluginQuote(const tagQUOTE_SNAPSHOT& snapshot, uint8_t flagByte, shared::Quote* quote);

class CPluginQuoteLink {
public:
    // The panel opened with this quote callback.
    void Open(PluginQuoteCallback callback);
    // The panel closes: waits for a push in progress to return.
    void Close();
    bool IsOpen() const;

    // Pushes the snapshot's quote when the plug-in is open and its code list
    // holds the code. True when the callback was called.
    bool Push(const tagQUOTE_SNAPSHOT& snapshot, uint8_t flagByte);

private:
    mutable platform::CriticalSection m_cs;
    PluginQuoteCallback m_callback = nullptr;
    // NOTE: whether a callback is set, for the feed's test before every
    // quote without the lock; the call itself still takes it.
    std::atomic<bool> m_open{false};
};

CPluginQuoteLink& ThePluginQuoteLink();
