/*
 * Takes one loopback connection through several waits in turn on the same client socket, ending
 * with one cut short by the flag and one ended by data.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/TcpSocket.h"

using namespace platform;

// A connection to a listener that never writes: only the flag can end a wait
// that has no time-out.
TEST(TcpSocket, AWaitEndsFailedOnceItsCancelFlagIsSet) {
    TcpListener listener;
    ASSERT_TRUE(listener.Listen());
    TcpSocket client;
    ASSERT_TRUE(client.Create());
    ASSERT_EQ(client.StartConnect("127.0.0.1", listener.Port()), 0);
    TcpSocket server = listener.Accept(5000);
    ASSERT_TRUE(server.IsOpen());

    std::atomic<bool> cancel{false};
    client.CancelWaitsOn(&cancel);
    EXPECT_EQ(client.WaitReadable(0), WaitResult::TimedOut) << "a zero wait still polls once";
    EXPECT_EQ(client.WaitReadable(120 * 1000), WaitResult::TimedOut);
    // The 100 ms delay lets the endless wait below normally get under way before the flag changes.
    std::thread setter([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel = true;
    });
    EXPECT_EQ(client.WaitReadable(-1), WaitResult::Failed);
    setter.join();
    char byte = 'x';
    // The socket was given this flag's address, so it must be cleared before the same socket can
    // wait for data again.
    cancel = false;
    ASSERT_EQ(server.Send(&byte, 1), 1);
    EXPECT_EQ(client.WaitReadable(-1), WaitResult::Ready) << "data ends the wait as before";
}
