#pragma once
// The time-outs of the login's network work, in one place so tests can make
// the stuck paths short. Set before the threads that read them start.
#include <cstdint>

struct LoginTimeoutsRecord {
    // The size and date probe of a file on a code-file server.
    int64_t fileProbeConnectMs = 5000;
    int64_t fileProbeReceiveMs = 5000;
    // The files fetched before the agent login.
    int64_t syncConnectMs = 5000;
    int64_t syncReceiveMs = 10000;
    int syncConnectRetries = 3;
    // The files fetched after it.
    int64_t afterLoginConnectMs = 1000;
    int64_t afterLoginReceiveMs = 2000;
    // A code file's whole body: the speed floor ends a stalled one, this a
    // dripped one.
    int64_t codeFileWholeMs = 120 * 1000;
    // The account web service and the login-code page.
    int64_t serviceConnectMs = 10000;
    int64_t serviceReceiveMs = 15000;
    int64_t loginCodeMs = 15000;
    // The master-station probe: connect, then the reply.
    int64_t stationProbeMs = 5000;
};

inline LoginTimeoutsRecord g_LoginTimeouts;
