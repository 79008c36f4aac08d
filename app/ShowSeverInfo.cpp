/*
 * Shows one server address per category in a small dialog. The template supplies four label lines;
 * once the window exists, OnInitDialog rewrites the lines whose list has an entry and then sets
 * the final window size. OnPaint stretches a skin picture over the whole client area.
 */
#include "app/ShowSeverInfo.h"

#include <string>
#include <vector>

#include "account/LoginSettings.h"
#include "common/controls/DialogSkin.h"
#include "feed/AgentServerList.h"

using namespace platform::ui;

namespace {
constexpr int kShownWidth = 413;
constexpr int kShownHeight = 175;
}  // namespace

DialogTemplate CShowSeverInfo::ServerTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "服务器设置";
    t.width = 270;
    t.height = 110;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    // The two buttons lack WS_VISIBLE, so they are not displayed; they carry the IDOK and IDCANCEL
    // ids without taking room among the lines.
    t.items = {
        {ControlKind::Static, kAgentLine, "服务器地址:", 71, 20, 179, 10, label},
        {ControlKind::Static, kHistoryLine, "历史服务器地址1:", 71, 36, 179, 10, label},
        {ControlKind::Static, kCodeFileLine, "历史服务器地址2:", 71, 52, 179, 10, label},
        {ControlKind::Static, kNewsLine, "历史服务器地址3:", 71, 68, 179, 10, label},
        {ControlKind::Button, IDOK, "OK", 0, 0, 10, 10, WS_CHILD | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 0, 0, 10, 10, WS_CHILD},
    };
    return t;
}

CShowSeverInfo::CShowSeverInfo(Window* parent) : Dialog(ServerTemplate(), parent) {}

bool CShowSeverInfo::OnInitDialog() {
    Dialog::OnInitDialog();
    struct Line {
        uint32_t id;
        const char* prefix;
        std::vector<std::string> servers;
    };
    const Line lines[] = {
        {kAgentLine, "服务器地址:", g_AgentServers.Entries()},
        {kHistoryLine, "历史服务器:", LoginSettings.historyServers},
        {kCodeFileLine, "代码服务器:", LoginSettings.codeFileServers},
        {kNewsLine, "新闻服务器:", LoginSettings.newsServers},
    };
    // The emptiness test must come before front(), which is undefined on an empty vector. A
    // category without servers keeps the text the template gave its line.
    for (const Line& line : lines)
        if (!line.servers.empty()) SetItemText(line.id, line.prefix + line.servers.front());
    // Only the size changes: the top left corner stays where the dialog was placed, and the
    // template's 270 by 110 does not decide the final extent.
    const Rect window = WindowRect();
    Move(Rect::FromSize(window.left, window.top, kShownWidth, kShownHeight));
    return true;
}

void CShowSeverInfo::OnPaint(DeviceContext& dc) {
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\show_server_bg.bmp", ClientRect().Normalized());
}
