/*
 * Runs a SOCKS4 and SOCKS5 client against a scripted proxy on the loopback address and checks the
 * status, the reply text and the exact bytes the client sent. Negotiate does one whole exchange:
 * it starts the proxy, fills the settings, connects and returns what both sides saw. Tests that
 * need a real target, an unreachable proxy or incomplete settings build these steps themselves.
 * Throughout, 17 is the status of success, while 0 stands for a failure.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "feed/ProxySocket.h"
#include "testing/SocksProxyPeer.h"

namespace {

using Peer = CSocksProxyPeer;

// 10.0.0.1, first octet in the lowest byte, and port 1888 (0x0760).
constexpr uint32_t kTarget = 0x0100000A;
constexpr uint16_t kTargetPort = 1888;

const std::string kSocks4Request("\x04\x01\x07\x60\x0A\x00\x00\x01\x00", 9);
// Version 5 and three offered methods: none, GSSAPI and user name. The tests expect these same
// bytes with and without credentials.
const std::string kGreeting("\x05\x03\x00\x01\x02", 5);
// Unlike in SOCKS4, an address type (01 for IPv4) comes before the address and the port stands
// last.
const std::string kConnectRequest("\x05\x01\x00\x01\x0A\x00\x00\x01\x07\x60", 10);

struct Outcome {
    // The number ProxyConnect returned.
    int status;
    // The bytes the proxy received on its first connection, or an empty string if there was none.
    std::string negotiation;
    std::string replyText;
};

// The settings carry no credentials until SetCredentials adds them, and the target is the fixed
// one whose bytes appear in the expected requests. Tests with a live target overwrite its address
// and port.
PROXY_SETTINGS SettingsFor(uint16_t proxyPort, Peer::Version version) {
    PROXY_SETTINGS settings;
    settings.socks4 = version == Peer::Version::Socks4 ? 1 : 0;
    settings.proxyPort = proxyPort;
    settings.targetAddress = kTarget;
    settings.targetPort = kTargetPort;
    std::snprintf(settings.proxyHost, sizeof settings.proxyHost, "127.0.0.1");
    return settings;
}

void SetCredentials(PROXY_SETTINGS& settings, const std::string& user, const std::string& password) {
    settings.credentials = 1;
    std::snprintf(settings.userName, sizeof settings.userName, "%s", user.c_str());
    std::snprintf(settings.password, sizeof settings.password, "%s", password.c_str());
    // The lengths are separate fields and count the full strings, while snprintf cuts the text to
    // its array. Names and passwords therefore have to fit, as the 5 and 6 characters used here
    // do.
    settings.userNameLength = static_cast<int32_t>(user.size());
    settings.passwordLength = static_cast<int32_t>(password.size());
}

// Runs one ProxyConnect against a proxy following the script.
Outcome Negotiate(const Peer::Script& script, bool withCredentials = false, bool toggled = false) {
    Peer peer(script);
    // EXPECT is used because the ASSERT macros return without a value and so compile only in
    // functions returning void.
    EXPECT_TRUE(peer.Start());
    PROXY_SETTINGS settings = SettingsFor(peer.Port(), script.version);
    if (withCredentials) SetCredentials(settings, "alice", "s3cret");
    CProxySocket proxy;
    // Bounds the wait for a proxy that stays silent, so such cases end after about half a second
    // for each wait.
    proxy.SetTimeout(500);
    // The toggle has to come before ProxyConnect, which sends the version byte during the
    // negotiation.
    if (toggled) proxy.ToggleAuthVersion();
    platform::TcpSocket socket;
    EXPECT_EQ(proxy.CreateSocket(socket), CProxySocket::kSocketOk);
    const int status = proxy.ProxyConnect(socket, settings);
    const std::vector<std::string> negotiations = peer.Negotiations();
    return {status, negotiations.empty() ? std::string() : negotiations[0], settings.replyText};
}

Peer::Script Forced(Peer::Version version, int replyCode) {
    Peer::Script script;
    script.version = version;
    script.replyCode = replyCode;
    return script;
}

// Version byte, length 5, name, length 6, password: 14 bytes in all. The literals are split
// because a hex escape takes in every hex digit that follows, and the a of alice would otherwise
// become part of it.
std::string UserRequest(char version) { return std::string(1, version) + "\x05" "alice" "\x06" "s3cret"; }

}  // namespace

TEST(ProxySocketTest, Socks4RequestCarriesPortAddressAndEmptyUserIdAndItsReplyCodeDecides) {
    const struct {
        int code;
        int status;
        const char* text;
    } cases[] = {
        {90, 17, "Operation successful"}, {91, 1, "Request failed."},         {92, 14, "No identd found."},
        {93, 15, "Identd does not match."}, {42, -1, "Unrecognized response."},
    };
    // The request must be the same whatever the answer, since the reply code arrives only after it
    // has been sent. A code outside 90 to 93, such as 42, gives -1.
    for (const auto& c : cases) {
        const Outcome outcome = Negotiate(Forced(Peer::Version::Socks4, c.code));
        EXPECT_EQ(outcome.status, c.status) << c.code;
        EXPECT_EQ(outcome.replyText, c.text) << c.code;
        EXPECT_EQ(outcome.negotiation, kSocks4Request) << c.code;
    }
}

// The status numbers do not follow the reply codes: reply 0 gives 17, while reply 3, an
// unreachable network, gives status 0. A caller must therefore compare with 17 and not test for
// zero.
TEST(ProxySocketTest, Socks5WithoutAuthenticationSendsGreetingThenConnectRequestAndItsReplyCodeDecides) {
    const struct {
        int code;
        int status;
        const char* text;
    } cases[] = {
        {0, 17, "Action succeeded."},       {1, 7, "A general failure occurred."}, {2, 8, "Connection not allowed."},
        {3, 0, "Network is unreachable."},  {4, 9, "Host is unreachable."},        {5, 13, "Connection is refused."},
        {6, 11, "TTL has expired."},        {7, 10, "Command not supported."},     {8, 12, "Address type not supported."},
        {9, -1, "Unrecognized response."},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Negotiate(Forced(Peer::Version::Socks5, c.code));
        EXPECT_EQ(outcome.status, c.status) << c.code;
        EXPECT_EQ(outcome.replyText, c.text) << c.code;
        // Both messages appear in this order and nothing stands between them, because the proxy
        // chose the method without authentication.
        EXPECT_EQ(outcome.negotiation, kGreeting + kConnectRequest) << c.code;
    }
}

// The proxy picks one of the methods the client offered. Having no credentials for 02 gives status
// 2, a method the client cannot carry out gives 16, and FF gives 1. In each case the bytes end
// with the greeting, so neither a password nor a target is sent.
TEST(ProxySocketTest, Socks5MethodChoiceDecidesWhetherTheConnectRequestIsSent) {
    const struct {
        uint8_t method;
        bool credentials;
        int status;
    } cases[] = {
        {0x02, false, 2},  // asks for a user name that may not be offered
        {0x01, true, 16},  // GSSAPI
        {0x03, true, 16},
        {0xFF, true, 1},   // nothing acceptable
    };
    for (const auto& c : cases) {
        Peer::Script script = Forced(Peer::Version::Socks5, 0);
        script.method = c.method;
        const Outcome outcome = Negotiate(script, c.credentials);
        EXPECT_EQ(outcome.status, c.status) << int(c.method);
        EXPECT_EQ(outcome.negotiation, kGreeting) << int(c.method);
    }
}

TEST(ProxySocketTest, UserNameRequestBeginsWithFiveUntilTheAuthVersionIsToggled) {
    Peer::Script script = Forced(Peer::Version::Socks5, 0);
    script.method = 0x02;
    script.user = "alice";
    script.password = "s3cret";
    // This proxy takes only version 1 in the user name request, which is the version the SOCKS
    // standard gives for that step.
    script.acceptedAuthVersions = {0x01};

    const Outcome first = Negotiate(script, true, false);
    EXPECT_EQ(first.status, 4);
    // The refused request ends the exchange: no connect request follows.
    EXPECT_EQ(first.negotiation, kGreeting + UserRequest('\x05'));

    const Outcome toggled = Negotiate(script, true, true);
    EXPECT_EQ(toggled.status, 17);
    // With version 1 the same name and password are accepted, and the connect request follows as
    // the third message.
    EXPECT_EQ(toggled.negotiation, kGreeting + UserRequest('\x01') + kConnectRequest);
}

TEST(ProxySocketTest, WrongPasswordFailsTheAuthentication) {
    Peer::Script script = Forced(Peer::Version::Socks5, 0);
    script.method = 0x02;
    script.user = "alice";
    // The client sends s3cret. The accepted versions stay at their default, with which the split
    // authentication reply in the fault test succeeds, so the password alone causes the failure.
    script.password = "other";
    EXPECT_EQ(Negotiate(script, true).status, 4);
}

TEST(ProxySocketTest, ProxyFaultsEndInAFailureAndWellFormedRepliesInPiecesSucceed) {
    using S = Peer::Stage;
    using F = Peer::Fault;
    // The same fault gives a different status at each stage. Silence or a cut reply gives 4 during
    // authentication and 1 elsewhere. An HTTP answer reads as an unsupported method after the
    // greeting (16) and as an unknown reply code after the connect request (-1). A reply in pieces
    // succeeds at each stage, because the client must go on reading until it has the whole of it.
    const struct {
        Peer::Version version;
        uint8_t method;
        S stage;
        F fault;
        int status;
    } cases[] = {
        {Peer::Version::Socks5, 0x00, S::Greeting, F::Silent, 1},
        {Peer::Version::Socks5, 0x00, S::Greeting, F::DropMidReply, 1},
        {Peer::Version::Socks5, 0x00, S::Greeting, F::HttpAnswer, 16},
        {Peer::Version::Socks5, 0x00, S::Greeting, F::SplitReply, 17},
        {Peer::Version::Socks5, 0x02, S::Authentication, F::Silent, 4},
        {Peer::Version::Socks5, 0x02, S::Authentication, F::DropMidReply, 4},
        {Peer::Version::Socks5, 0x02, S::Authentication, F::SplitReply, 17},
        {Peer::Version::Socks5, 0x00, S::Connect, F::Silent, 1},
        {Peer::Version::Socks5, 0x00, S::Connect, F::DropMidReply, 1},
        {Peer::Version::Socks5, 0x00, S::Connect, F::MalformedReply, 17},
        {Peer::Version::Socks5, 0x00, S::Connect, F::HttpAnswer, -1},
        {Peer::Version::Socks5, 0x00, S::Connect, F::SplitReply, 17},
        {Peer::Version::Socks4, 0x00, S::Connect, F::Silent, 1},
        {Peer::Version::Socks4, 0x00, S::Connect, F::DropMidReply, 1},
        {Peer::Version::Socks4, 0x00, S::Connect, F::HttpAnswer, -1},
        {Peer::Version::Socks4, 0x00, S::Connect, F::SplitReply, 17},
    };
    for (const auto& c : cases) {
        // 90 and 0 are the success codes of the two versions, so a failure in a row comes from its
        // fault and not from the scripted answer.
        Peer::Script script = Forced(c.version, c.version == Peer::Version::Socks4 ? 90 : 0);
        script.method = c.method;
        script.user = "alice";
        script.password = "s3cret";
        script.faultStage = c.stage;
        script.fault = c.fault;
        // Credentials are supplied in all rows but matter only where the proxy chooses method 02.
        EXPECT_EQ(Negotiate(script, true).status, c.status)
            << "version " << int(c.version) << " stage " << int(c.stage) << " fault " << int(c.fault);
    }
}

TEST(ProxySocketTest, Socks5ReplyCodeDecidesWhateverTheBoundAddressType) {
    // The standard defines the types 01 (IPv4), 03 (domain name) and 04 (IPv6); 00 and 09 are
    // outside it. Success stays 17 and a refusal stays 13 for all of them.
    const struct {
        uint8_t boundAddressType;
        int replyCode;
        int status;
        const char* text;
    } cases[] = {
        {0x01, 0, 17, "Action succeeded."},      {0x03, 0, 17, "Action succeeded."},
        {0x04, 0, 17, "Action succeeded."},      {0x00, 0, 17, "Action succeeded."},
        {0x09, 0, 17, "Action succeeded."},      {0x01, 5, 13, "Connection is refused."},
        {0x03, 5, 13, "Connection is refused."}, {0x04, 5, 13, "Connection is refused."},
        {0x09, 5, 13, "Connection is refused."}, {0x09, 1, 7, "A general failure occurred."},
    };
    for (const auto& c : cases) {
        Peer::Script script = Forced(Peer::Version::Socks5, c.replyCode);
        script.boundAddressType = c.boundAddressType;
        const Outcome outcome = Negotiate(script);
        EXPECT_EQ(outcome.status, c.status) << int(c.boundAddressType) << " code " << c.replyCode;
        EXPECT_EQ(outcome.replyText, c.text) << int(c.boundAddressType) << " code " << c.replyCode;
    }
}

TEST(ProxySocketTest, AfterTheConnectReplyTheSocketCarriesOnlyTheTargetsBytes) {
    // The length of a SOCKS5 reply depends on its address type: 10 bytes with an IPv4 address, 22
    // with an IPv6 one and a variable number with a name. Bytes of it left unread would turn up in
    // front of the target's data.
    const struct {
        Peer::Version version;
        uint8_t boundAddressType;
    } cases[] = {{Peer::Version::Socks5, 0x01}, {Peer::Version::Socks5, 0x03}, {Peer::Version::Socks5, 0x04},
                 {Peer::Version::Socks4, 0x01}};
    for (const auto& c : cases) {
        platform::TcpListener target;
        // The target listens before the proxy is asked to connect to it, and its port is known
        // only from then on.
        ASSERT_TRUE(target.Listen());
        Peer::Script script;
        script.version = c.version;
        script.boundAddressType = c.boundAddressType;
        Peer peer(script);
        ASSERT_TRUE(peer.Start());
        PROXY_SETTINGS settings = SettingsFor(peer.Port(), c.version);
        settings.targetAddress = 0x0100007F;
        settings.targetPort = target.Port();
        CProxySocket proxy;
        proxy.SetTimeout(2000);
        platform::TcpSocket socket;
        ASSERT_EQ(proxy.CreateSocket(socket), CProxySocket::kSocketOk);
        ASSERT_EQ(proxy.ProxyConnect(socket, settings), 17) << int(c.boundAddressType);

        platform::TcpSocket accepted = target.Accept(2000);
        ASSERT_TRUE(accepted.IsOpen());
        // The target speaks first, so the first 5 bytes the client reads must be hello and not the
        // rest of a reply.
        ASSERT_TRUE(accepted.SendAll("hello", 5, 2000));
        char received[5] = {};
        ASSERT_TRUE(proxy.ReceiveWhole(socket, received, 5));
        EXPECT_EQ(std::string(received, 5), "hello") << int(c.boundAddressType);
        ASSERT_EQ(proxy.Send(socket, "ping", 4), CProxySocket::kSocketOk);
        char echoed[4] = {};
        ASSERT_TRUE(accepted.ReceiveExactly(echoed, 4, 2000));
        EXPECT_EQ(std::string(echoed, 4), "ping");
    }
}

TEST(ProxySocketTest, TargetRefusingTheProxyIsReportedAsRefused) {
    // Listening and closing again yields a port that was free a moment ago, so a connection to it
    // is expected to be refused.
    platform::TcpListener closed;
    ASSERT_TRUE(closed.Listen());
    const uint16_t port = closed.Port();
    closed.Close();
    for (Peer::Version version : {Peer::Version::Socks5, Peer::Version::Socks4}) {
        Peer::Script script;
        // No reply code is scripted, so the answer depends on the proxy's own attempt to reach the
        // target.
        script.version = version;
        Peer peer(script);
        ASSERT_TRUE(peer.Start());
        PROXY_SETTINGS settings = SettingsFor(peer.Port(), version);
        settings.targetAddress = 0x0100007F;
        settings.targetPort = port;
        CProxySocket proxy;
        platform::TcpSocket socket;
        ASSERT_EQ(proxy.CreateSocket(socket), CProxySocket::kSocketOk);
        const bool socks4 = version == Peer::Version::Socks4;
        // SOCKS5 has a reply code for a refused connection, which gives 13. SOCKS4 has only a
        // general failure, which gives 1.
        EXPECT_EQ(proxy.ProxyConnect(socket, settings), socks4 ? 1 : 13);
        EXPECT_STREQ(settings.replyText, socks4 ? "Request failed." : "Connection is refused.");
    }
}

TEST(ProxySocketTest, MissingHostOrPortsGiveBadParametersWithoutContactingTheProxy) {
    // The proxy runs and could be reached, so the count of zero connections at the end shows that
    // the settings were rejected before any connection was made.
    Peer peer(Peer::Script{});
    ASSERT_TRUE(peer.Start());
    // Each round starts from complete settings and spoils one field: the host, the proxy port or
    // the target port.
    for (int field = 0; field < 3; ++field) {
        PROXY_SETTINGS settings = SettingsFor(peer.Port(), Peer::Version::Socks5);
        if (field == 0) settings.proxyHost[0] = '\0';
        if (field == 1) settings.proxyPort = 0;
        if (field == 2) settings.targetPort = 0;
        CProxySocket proxy;
        platform::TcpSocket socket;
        ASSERT_EQ(proxy.CreateSocket(socket), CProxySocket::kSocketOk);
        EXPECT_EQ(proxy.ProxyConnect(socket, settings), 6) << field;
    }
    EXPECT_EQ(peer.Connections(), 0u);
}

TEST(ProxySocketTest, ProxyNotListeningGivesNoConnectionAndKeepsTheError) {
    platform::TcpListener closed;
    ASSERT_TRUE(closed.Listen());
    PROXY_SETTINGS settings = SettingsFor(closed.Port(), Peer::Version::Socks5);
    closed.Close();
    CProxySocket proxy;
    platform::TcpSocket socket;
    ASSERT_EQ(proxy.CreateSocket(socket), CProxySocket::kSocketOk);
    // The status is the same 0 that an unreachable network reported by the proxy gives; the error
    // text and code hold the detail of the local failure.
    EXPECT_EQ(proxy.ProxyConnect(socket, settings), 0);
    EXPECT_EQ(proxy.LastErrorText(), "connect() failed");
    EXPECT_NE(proxy.LastErrorCode(), 0);
}
