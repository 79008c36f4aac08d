/*
 * Turns connection readings, the screen width and the clock into what the status panes show. The
 * functions keep no state, so the caller passes the network state back in at each step.
 */
#include "app/StatusPanes.h"

#include <ctime>

#include "platform/Clock.h"

namespace {
constexpr double kPoorShare = 0.1;

// More than a tenth must fail: 10 failures in 100 packets do not count, 11 do. Testing packets
// first avoids a division by zero.
bool MostlyFailing(const NetworkReadings& r) {
    return r.packets > 0 && r.checkFailures > 0 &&
           static_cast<double>(r.checkFailures) / static_cast<double>(r.packets) > kPoorShare;
}
}  // namespace

int NextNetworkState(int current, const NetworkReadings& r) {
    if (!r.connected) return kNetworkOffline;
    if (!r.online) return kNetworkLinking;
    // Until packets are counted the state holds, so a linking pane still shows linking just after
    // login.
    if (r.packetCounter <= 0) return current;
    if (current == kNetworkGood) return MostlyFailing(r) ? kNetworkPoor : kNetworkGood;
    if (current == kNetworkPoor) return MostlyFailing(r) ? kNetworkPoor : kNetworkGood;
    // Coming from offline or linking, the first step gives good without looking at failures; poor
    // can follow only at a later call.
    return kNetworkGood;
}

bool LinkIsStale(const LinkPaneReadings& r) { return r.linked && r.sinceLastDataMs > kStaleLinkMs; }

std::string LinkPaneText(const LinkPaneReadings& r) {
    std::string text;
    // Whole seconds, cut off: 45900 ms reads as 45.
    if (LinkIsStale(r)) text = "行情已" + std::to_string(r.sinceLastDataMs / 1000) + "秒无数据";
    if (r.historyUnavailable) text += std::string(text.empty() ? "" : " ") + "历史数据服务器无响应";
    return text;
}

int HeadlinePaneWidth(int screenWidth, int otherPanesWidth) {
    const double share = screenWidth >= 1000 ? 0.96 : screenWidth >= 700 ? 0.95 : 0.94;
    // The share is cut to whole pixels before the subtraction: 1920 wide with 400 for the others
    // gives 1843 - 400 = 1443.
    return static_cast<int>(screenWidth * share) - otherPanesWidth;
}

std::string DatePaneText(const std::string& expiryDate) {
    if (expiryDate.empty()) return {};
    return "到期日期:" + expiryDate;
}

std::string TimePaneText() {
    const std::time_t now = static_cast<std::time_t>(platform::NowSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%X", &local);
    return text;
}
