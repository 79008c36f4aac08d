// Running request batches: one HTTP GET per URL through curlpp, each reply
// handed to its type's processing, the windows told by notice.
#include <curl/curl.h>

#include <curlpp/Easy.hpp>
#include <curlpp/Exception.hpp>
#include <curlpp/Infos.hpp>
#include <curlpp/Options.hpp>
#include <curlpp/cURLpp.hpp>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>

#include "plugin/core/Core.h"
#include "plugin/core/WindowRoutines.h"
#include "plugin/model/Business.h"
#include "plugin/model/MethodClass.h"
#include "plugin/model/ReplyDocument.h"
#include "plugin/model/RequestUrls.h"
#include "plugin/vq/Log.h"
#include "plugin/vq/NotifyHub.h"
#include "plugin/vq/Utility.h"

namespace plugin {

namespace {
constexpr const char* kTransportError = "获取接口数据错误,请刷新重试.";

void EnsureCurlInitialised() {
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_ALL); });
    if (result != CURLE_OK) throw curlpp::RuntimeError("cannot initialize curlpp");
}

// NOTE: the verbose trace goes through the mask: the request line and the
// URL carry the login code, the account and the signature.
int TraceDebug(curl_infotype kind, char* data, size_t size) {
    if (kind == CURLINFO_TEXT || kind == CURLINFO_HEADER_OUT || kind == CURLINFO_HEADER_IN)
        std::cerr << MaskRequestUrl(std::string(data, size));
    return 0;
}

// What the user and the log are told of a reply that could not be used.
std::string ReplyFaultText(int64_t type, const std::string& fault) {
    char code[32];
    std::snprintf(code, sizeof code, "%llx", static_cast<unsigned long long>(type));
    return std::string("获取接口数据错误: 接口") + code + fault + ",请刷新重试.";
}

// The body's fault before it is read as JSON; empty when it can be read.
std::string BodyFault(long status, std::string& body) {
    if (status < 200 || status >= 300) return "应答HTTP " + std::to_string(status);
    if (body.empty()) return "应答为空";
    body.resize(std::strlen(body.c_str()));
    if (body.empty()) return "应答不是文本";
    return {};
}

ui::UIWindow* WindowOf(Core* core, bool main) {
    if (!core) return nullptr;
    return main ? core->mainWindow : core->progressWindow;
}
}  // namespace

size_t MethodClass::OnWrite(char* data, size_t size, size_t count) {
    ++writes;
    std::cerr << "write round: " << writes << ", url: " << MaskRequestUrl(url) << "\n";
    size_t n = size * count;
    if (stream) stream->write(data, static_cast<std::streamsize>(n));
    if (body) body->append(data, n);
    return n;
}

void Business::EnableMainWindow(bool enabled) {
    ui::UIWindow* window = WindowOf(core, true);
    if (!window || window->hwnd == 0) return;
    if (auto enable = ui::TheWindowRoutines().enable) enable(window, enabled);
}

void Business::ShowProgressWindow(bool shown) {
    ui::UIWindow* window = WindowOf(core, false);
    if (!window || window->hwnd == 0) return;
    window->Show(shown ? ui::ShowNormal : ui::ShowHide);
    if (shown)
        if (auto raise = ui::TheWindowRoutines().raise) raise(window);
}

void Business::EndProgress(bool showProgress) {
    if (!showProgress) return;
    vq::PostProgress(90);
    vq::PostProgress(100);
    ShowProgressWindow(false);
}

int Business::RunRequests(RequestBatch& batch, bool showProgress) {
    size_t size = batch.size();
    if (size == 0) return -1;
    if (showProgress) {
        vq::PostProgress(0);
        ShowProgressWindow(true);
        EnableMainWindow(false);
        vq::PostProgress(10);
    } else {
        EnableMainWindow(false);
    }
    int step = static_cast<int>(70 / size);
    int index = 0;
    bool failed = false;
    batch.for_each([&](const EnHttpInterFaceRequestType& type, tagRequestParam& param, const int&, bool& stop) {
        if (failed) {
            stop = true;
            return;
        }
        ++index;
        PerformRequest(type, param, index, failed, showProgress, step);
    });
    EndProgress(showProgress);
    EnableMainWindow(true);
    return 0;
}

void Business::PerformRequest(EnHttpInterFaceRequestType type, tagRequestParam& param, int index, bool& failed,
                              bool showProgress, int step) {
    param.loginCode = loginCode;
    param.raceNo = raceNo;
    param.account = account;
    param.type = static_cast<int64_t>(type);
    std::vector<std::string> urls;
    BuildRequestUrls(param, urls);
    if (urls.empty()) return;
    std::vector<std::string> replies;
    std::string fault;
    for (const std::string& url : urls) {
        bool overflowed = false;
        try {
            EnsureCurlInitialised();
            curlpp::Easy handle;
            std::string body;
            MethodClass sink(nullptr, &body, url);
            // NOTE: a body past the limit ends the transfer (the write's short
            // count makes curl stop) instead of filling the memory.
            handle.setOpt(curlpp::options::WriteFunction([&](char* data, size_t size, size_t count) -> size_t {
                if (body.size() + size * count > kReplyByteLimit) {
                    overflowed = true;
                    return 0;
                }
                return sink.OnWrite(data, size, count);
            }));
            handle.setOpt(curlpp::options::Url(url));
            handle.setOpt(curlpp::options::Verbose(true));
            handle.setOpt(curlpp::options::DebugFunction(TraceDebug));
            handle.setOpt(curlpp::options::Timeout(3));
            // NOTE: the core's stop ends a transfer under way, so a close
            // while the service stalls neither waits out the time-out nor
            // tells of a failure nobody asked about.
            handle.setOpt(curlpp::options::NoProgress(false));
            handle.setOpt(curlpp::options::ProgressFunction(
                [this](double, double, double, double) { return running ? 0 : 1; }));
            handle.perform();
            fault = BodyFault(curlpp::infos::ResponseCode::get(handle), body);
            if (fault.empty()) {
                try {
                    replies.push_back(vq::Utf8ToLocal(body));
                } catch (const std::range_error&) {
                    fault = "应答不是UTF-8文本";
                }
            }
        } catch (const curlpp::LogicError& error) {
            std::cout << MaskRequestUrl(error.what()) << "\n";
            failed = true;
        } catch (const curlpp::RuntimeError& error) {
            std::cout << MaskRequestUrl(error.what()) << "\n";
            if (overflowed)
                fault = "应答过大(超过" + std::to_string(kReplyByteLimit) + "字节)";
            else
                failed = true;
        }
        if (failed) {
            EndProgress(showProgress);
            EnableMainWindow(true);
            if (running) ui::ShowUserMessage(kTransportError, "");
            break;
        }
        if (!fault.empty()) break;
    }
    for (const std::string& reply : replies) {
        std::string message;
        if (fault.empty()) fault = ProcessReply(param.type, reply, message);
        vq::PostNotice(static_cast<uint64_t>(param.type), std::string(), vq::BusinessChannel);
        if (!message.empty()) {
            ui::ShowUserMessage(message.c_str(), "");
            if (ui::UIWindow* window = WindowOf(core, true); window && window->hwnd != 0)
                if (auto raise = ui::TheWindowRoutines().raise) raise(window);
        }
        if (showProgress) vq::PostNotice(vq::NOTICE_PROGRESS, std::to_string(step * index), vq::BusinessChannel);
    }
    if (!fault.empty()) ReportReplyFault(param.type, fault, showProgress, failed);
}

// NOTE: an unusable reply ends the batch as a transport failure does, with
// one message that names the call and what was wrong.
void Business::ReportReplyFault(int64_t type, const std::string& fault, bool showProgress, bool& failed) {
    const std::string text = ReplyFaultText(type, fault);
    vq::log::Log::Instance()->Write("error", "{}", text);
    failed = true;
    EndProgress(showProgress);
    EnableMainWindow(true);
    ui::ShowUserMessage(text.c_str(), "");
    if (ui::UIWindow* window = WindowOf(core, true); window && window->hwnd != 0)
        if (auto raise = ui::TheWindowRoutines().raise) raise(window);
}

}  // namespace plugin
