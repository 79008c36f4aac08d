// Writes the skin's images into an install folder: the numbered bitmaps under
// RES\ and the pictures under IMAGE\. Usage: skingen <install folder>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <vector>

#include "DrawToolPainter.h"
#include "GifWriter.h"
#include "SkinPainter.h"

using namespace skingen;

namespace {

QString gFolder;
int gFailures = 0;

void SaveAs(const QString& relative, const QImage& image, const char* format) {
    const QString path = gFolder + "/" + relative;
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++gFailures;
    }
}

void Save(const QString& relative, const QImage& image) { SaveAs(relative, image, "BMP"); }

void SaveNumbered(int id, const QImage& image) { Save(QString("RES/%1.bmp").arg(id), image); }

// The tool bars' glyphs, in the order of their buttons.
const QStringList kSystemGlyphs = {"back", "list", "grid", "candle", "line", "side"};
const QStringList kFunctionGlyphs = {"list", "bell", "pen", "zoomin", "zoomout", "side"};
const QStringList kAnalysisGlyphs = {"candle", "line", "grid", "指", "叠"};
const QStringList kTimeCycleGlyphs = {"日", "周", "月", "季", "年", "1",  "3",  "5", "10",
                                      "15", "30", "60", "90", "2H", "3H", "4H", "任"};
const QStringList kDrawGlyphs = {"pen"};

struct SkinRow {
    int skinType;
    int system, function, analysis, timeCycle, draw;
};
const SkinRow kSkinRows[] = {
    {1, 478, 480, 481, 532, 479}, {2, 470, 472, 473, 533, 471}, {3, 474, 476, 477, 534, 475},
    {4, 466, 468, 469, 535, 467}, {5, 537, 538, 539, 536, 479}, {0, 458, 460, 461, 531, 459},
};

void ToolBarImages() {
    for (const SkinRow& row : kSkinRows) {
        const QColor accent = SkinAccent(row.skinType);
        SaveNumbered(row.system, ToolStrip(kSystemGlyphs, accent, false));
        SaveNumbered(row.function, ToolStrip(kFunctionGlyphs, accent, false));
        SaveNumbered(row.analysis, ToolStrip(kAnalysisGlyphs, accent, false));
        SaveNumbered(row.timeCycle, ToolStrip(kTimeCycleGlyphs, accent, false));
        SaveNumbered(row.draw, ToolStrip(kDrawGlyphs, accent, false));
    }
    SaveNumbered(482, ToolStrip(kSystemGlyphs, {}, true));
    SaveNumbered(484, ToolStrip(kFunctionGlyphs, {}, true));
    SaveNumbered(485, ToolStrip(kAnalysisGlyphs, {}, true));
    SaveNumbered(540, ToolStrip(kTimeCycleGlyphs, {}, true));
    SaveNumbered(483, ToolStrip(kDrawGlyphs, {}, true));
}

void DialogButtons() {
    struct Pair {
        int normal, pressed;
        const char* label;
    } pairs[] = {{565, 566, "确定"}, {562, 563, "取消"}, {709, 710, "是(Y)"},  {711, 712, "否(N)"},
                 {617, 618, "关闭"}, {619, 620, "清零"}, {596, 597, "选择程序"},
                 // The bar editor's save and delete, beside its cancel.
                 {590, 591, "保存"}, {594, 595, "删除"},
                 // The page-save prompt's save-as.
                 {593, 592, "另存为"}};
    for (const Pair& pair : pairs) {
        SaveNumbered(pair.normal, PushButton(85, 24, QString::fromUtf8(pair.label), false));
        SaveNumbered(pair.pressed, PushButton(85, 24, QString::fromUtf8(pair.label), true));
    }
    // The indicator parameter sheet's buttons: 60 pixels wide for OK and
    // Cancel, 80 for the hidden save and restore, all 28 high.
    const struct Sheet {
        int normal, pressed, width;
        const char* label;
    } sheet[] = {{765, 766, 60, "确定"}, {762, 763, 60, "取消"}, {560, 561, 80, "保存"}, {567, 568, 80, "恢复初值"}};
    for (const Sheet& button : sheet) {
        SaveNumbered(button.normal, PushButton(button.width, 28, QString::fromUtf8(button.label), false));
        SaveNumbered(button.pressed, PushButton(button.width, 28, QString::fromUtf8(button.label), true));
    }
    // The start-page dialog's "save", which writes the initial start list.
    SaveNumbered(742, PushButton(85, 24, "save", false));
    SaveNumbered(743, PushButton(85, 24, "save", true));
    // The training dialog's step buttons, 24 x 14 dialog units of Verdana
    // 10, and its auto-advance toggle, normal and selected.
    const struct Step {
        int normal, pressed;
        const char* label;
    } steps[] = {{729, 730, "<<"}, {731, 732, "<"}, {733, 734, ">"}, {735, 736, ">>"}, {737, 738, "->"}};
    for (const Step& step : steps) {
        SaveNumbered(step.normal, SmallButton(40, 23, QString::fromUtf8(step.label), false));
        SaveNumbered(step.pressed, SmallButton(40, 23, QString::fromUtf8(step.label), true));
    }
    // The program-run dialog's download button, one picture for its states.
    SaveNumbered(790, PushButton(69, 21, "下载", false));
    SaveNumbered(5660, PushButton(85, 24, "立即退出", false));
    SaveNumbered(5661, PushButton(85, 24, "取 消", false));
}

// The list dialogs' small buttons, and the check list's squares. The
// buttons' faces carry no caption: each dialog's button writes its own.
void ChooserImages() {
    for (int id = 625; id <= 635; id += 2) {
        SaveNumbered(id, SmallButton(58, 28, QString(), false));
        SaveNumbered(id + 1, SmallButton(58, 28, QString(), true));
    }
    Save("IMAGE/Sel_14x14.bmp", CheckSquare(true));
    Save("IMAGE/Nosel_14x14.bmp", CheckSquare(false));
    Save("IMAGE/newcom/left.bmp", ComboFacePiece(3, 22, false));
    Save("IMAGE/newcom/center.bmp", ComboFacePiece(1, 22, false));
    Save("IMAGE/newcom/right.bmp", ComboFacePiece(18, 22, true));
    // The drop list's frame: one line of the face's frame colour per edge.
    Save("IMAGE/newcom/list_left.bmp", ComboListEdge(1, 4));
    Save("IMAGE/newcom/list_right.bmp", ComboListEdge(1, 4));
    Save("IMAGE/newcom/list_top.bmp", ComboListEdge(4, 1));
    Save("IMAGE/newcom/list_bot.bmp", ComboListEdge(4, 1));
    Save("IMAGE/thead_bg_1x26.bmp", HeaderStrip(1, 26));
}

// The TQ day chart's cycle buttons, 25 x 20, raised and pressed.
void CycleButtonImages() {
    struct Pair {
        int normal, pressed;
        const char* label;
    } pairs[] = {{1142, 1141, "5"},   {1144, 1143, "15"}, {1146, 1145, "30"}, {1147, 1148, "60"},
                 {1149, 1150, "3H"},  {1151, 1152, "4H"}, {1153, 1154, "日"}, {1155, 1156, "周"},
                 {1157, 1158, "月"},  {1159, 1160, "季"}, {1161, 1162, "年"}};
    for (const Pair& pair : pairs) {
        SaveNumbered(pair.normal, SmallButton(25, 20, QString::fromUtf8(pair.label), false));
        SaveNumbered(pair.pressed, SmallButton(25, 20, QString::fromUtf8(pair.label), true));
    }
}

// The alert set-up dialog's own buttons, two pixels a dialog unit of its
// template; OK and cancel have one picture for both states.
void AlertSetupImages() {
    struct Pair {
        int normal, pressed, width, height;
        const char* label;
    } pairs[] = {{725, 726, 26, 24, "查找"}, {860, 869, 84, 28, "应用"}, {639, 640, 46, 24, "导出"},
                 {637, 638, 44, 24, "导入"}};
    for (const Pair& pair : pairs) {
        SaveNumbered(pair.normal, SmallButton(pair.width, pair.height, QString::fromUtf8(pair.label), false));
        SaveNumbered(pair.pressed, SmallButton(pair.width, pair.height, QString::fromUtf8(pair.label), true));
    }
    SaveNumbered(861, SmallButton(84, 28, QString::fromUtf8("确定"), false));
    SaveNumbered(862, SmallButton(84, 28, QString::fromUtf8("取消"), false));
}

// The alert list's buttons, 37 x 16 dialog units of 2 x 2.5 pixels (normal,
// then disabled), its close button and its body; the set-up dialog's body.
void AlertListImages() {
    const char* labels[] = {"开始", "停止", "添加", "删除", "编辑"};
    for (int i = 0; i < 5; ++i) {
        SaveNumbered(849 + 2 * i, PushButton(74, 40, QString::fromUtf8(labels[i]), false));
        SaveNumbered(850 + 2 * i, DimmedPushButton(74, 40, QString::fromUtf8(labels[i])));
    }
    Save("IMAGE/DlgBkg/warnlist_close.bmp", CloseButtonFace(20, 20, false));
    Save("IMAGE/DlgBkg/warnlist_close_down.bmp", CloseButtonFace(20, 20, true));
    Save("IMAGE/DlgBkg/warnlist_bk.bmp", AlertListBody(484, 390));
    // The set-up dialog: 141 x 95 units, its buttons from 72 units down.
    Save("IMAGE/DlgBkg/warnone_bg.bmp", AlertSetupBody(282, 238, 180));
}

// The top button bar's buttons: (pointed-at, normal) bitmaps, sized as the
// bar places them (two pixels a dialog unit). A community button is named
// after the page its command opens.
void ButtonBarImages() {
    struct Button {
        int hovered, normal, width, height;
        const char* label;
    } buttons[] = {
        {5165, 1165, 27, 24, "返回"},     {5166, 1166, 26, 24, "首页"},   {5167, 1167, 33, 12, "模拟交易"},
        {19111, 11600, 33, 12, "实盘交易"}, {5169, 1169, 31, 12, "行情"},   {5170, 1170, 31, 12, "外汇"},
        {5172, 1172, 30, 12, "股票"},     {5171, 1171, 30, 12, "期货"},   {5175, 1175, 33, 24, "财经日历"},
        {5176, 1176, 31, 12, "量化"},     {5183, 1183, 31, 12, "资讯"},   {5178, 1178, 34, 12, "点评"},
        {5179, 1179, 34, 12, "视频"},     {5180, 1180, 31, 12, "策略"},   {5181, 1181, 31, 12, "学堂"},
        {19114, 19113, 31, 12, "社区"},   {19112, 1245, 31, 12, "交易员"}, {5551, 5550, 16, 16, "交易"},
    };
    for (const Button& b : buttons) {
        const QString label = QString::fromUtf8(b.label);
        SaveNumbered(b.normal, BarButton(b.width * 2, b.height * 2, label, false));
        SaveNumbered(b.hovered, BarButton(b.width * 2, b.height * 2, label, true));
    }
    for (int id : {5168, 1168, 1174, 1177}) SaveNumbered(id, Divider(48));
    SaveNumbered(616, ScrollBarSkin());
}

// The login dialog's buttons, sized as its template lays them out.
void LoginImages() {
    Save("IMAGE/TQ/login_bg.bmp", LoginFace());
    SaveNumbered(1163, LoginButton(298, 54, "确定", true, false));
    SaveNumbered(1210, LoginButton(298, 54, "确定", true, true));
    SaveNumbered(1164, LoginButton(146, 42, "免费注册", false, false));
    SaveNumbered(5164, LoginButton(146, 42, "免费注册", false, true));
    SaveNumbered(7111, LoginButton(146, 42, "游客登录", false, false));
    SaveNumbered(7112, LoginButton(146, 42, "游客登录", false, true));
    std::vector<GifFrame> busy;
    constexpr int kBusyFrames = 8;
    for (int frame = 0; frame < kBusyFrames; ++frame) busy.push_back({LoginBusyFrame(frame, kBusyFrames), 10});
    if (!WriteAnimatedGif(gFolder + "/RES/1222.gif", busy, LoginBusyPalette())) {
        std::fprintf(stderr, "cannot write RES/1222.gif\n");
        ++gFailures;
    }
    SaveNumbered(5270, LoginClose(12, 16, false));
    SaveNumbered(432, ProgressTrack(410, 13));
    SaveNumbered(433, ProgressFill(250, 9));
    // The keyboard wizard's close picture.
    SaveNumbered(1218, LoginClose(16, 20, false));
    SaveNumbered(5271, LoginClose(12, 16, true));
}

// The registration and password-recovery dialogs, sized as their templates
// lay them out.
void AccountImages() {
    Save("IMAGE/NewRegister/NewRegister_Dlgbk.bmp", RegisterFace());
    Save("IMAGE/NewRegister/FindPwd_bk.bmp", FindPwdFace());
    Save("IMAGE/NewRegister/NewRegSuccess_Dlgbk.bmp", NoticeFace("注册成功", "请用手机号码和密码登录", true));
    Save("IMAGE/NewRegister/NewResetPwd.bmp", NoticeFace("密码重置成功", "请用新密码登录", true));
    Save("IMAGE/NewRegister/FindPwd_Phone_bk.bmp", NoticeFace("该手机号已注册", "可通过手机验证码重置密码", false));
    Save("IMAGE/NewRegister/FindPwd_Email_bk.bmp", NoticeFace("该邮箱已注册", "可通过邮箱验证码重置密码", false));
    SaveNumbered(1092, LoginButton(225, 40, "立即注册", true, false));
    SaveNumbered(1093, LoginButton(225, 40, "立即注册", true, true));
    SaveNumbered(1113, LoginButton(108, 40, "确认重置", true, false));
    SaveNumbered(1114, LoginButton(108, 40, "确认重置", true, true));
    SaveNumbered(5113, LoginButton(108, 40, "取消", false, false));
    SaveNumbered(5114, LoginButton(108, 40, "取消", false, true));
    SaveNumbered(1101, CodeButton(83, 30, "获取验证码", false, false));
    SaveNumbered(1102, CodeButton(83, 30, "获取验证码", true, false));
    SaveNumbered(1104, CodeButton(83, 30, "重新获取", false, false));
    SaveNumbered(1105, CodeButton(83, 30, "秒后重发", false, true));
    SaveNumbered(1107, LoginButton(120, 36, "确定", true, false));
    SaveNumbered(1108, LoginButton(120, 36, "确定", true, true));
    SaveNumbered(1110, LoginButton(120, 36, "找回密码", true, false));
    SaveNumbered(1111, LoginButton(120, 36, "找回密码", true, true));
    SaveNumbered(1116, LoginButton(120, 36, "确定", true, false));
}

// The news settings dialog and the category and type dialogs it opens.
void NewsDialogPictures() {
    Save("IMAGE/DlgBkg/BG_1X57.bmp", FadingBand(1, 57));
    Save("IMAGE/DlgBkg/colorful_bg(for7-21-33).bmp", ColourfulBand(400, 63));
    Save("IMAGE/DlgBkg/SetNewsTab_bottom.bmp", TallBottomBar(47));
    Save("IMAGE/DlgBkg/toolbar_bg.bmp", ToolRowBand(240, 30));
    const struct Button {
        int normal, pressed, width;
        const char* label;
    } buttons[] = {{646, 647, 67, "编辑"},     {648, 649, 67, "重命名"}, {650, 651, 87, "分类组合"},
                   {652, 653, 87, "关键字组合"}, {670, 671, 54, "导入"},   {672, 673, 54, "导出"}};
    for (const Button& button : buttons) {
        SaveNumbered(button.normal, PushButton(button.width, 24, QString::fromUtf8(button.label), false));
        SaveNumbered(button.pressed, PushButton(button.width, 24, QString::fromUtf8(button.label), true));
    }
}

void Pictures() {
    Save("IMAGE/DlgBkg/bottom_bar_bg.bmp", DialogBottomBar());
    Save("skin/caption.bmp", PanelCaption());
    Save("IMAGE/DlgBkg/Save_BG.bmp", MessageBody());
    Save("IMAGE/DlgBkg/Exit_dlg_bg.bmp", ExitBody());
    Save("IMAGE/DlgBkg/colorful_bg.bmp", SheetBody());
    Save("IMAGE/DlgBkg/bottom_bar_bg_2.bmp", DialogBottomBar());
    Save("IMAGE/newtab/p_page_bg.bmp", PageBody());
    Save("IMAGE/DlgBkg/about_dlg_bg.bmp", AboutBody());
    Save("IMAGE/DlgBkg/15_BG.bmp", LightPanel(280, 120));
    Save("IMAGE/DlgBkg/cycle_dlg_BG.bmp", TitleBand(400, 23));
    // The band over the top 63 pixels of the start-page and code-list dialogs.
    Save("IMAGE/DlgBkg/colorful_bg(for7-21-33).bmp", TitleBand(450, 63));
    // The community filter's band, as wide as the dialog lays out.
    Save("IMAGE/DlgBkg/frame_top_bg.bmp", TitleBand(474, 30));
    SaveNumbered(5500, TradeRowButton(false));
    SaveNumbered(5501, TradeRowButton(true));
    // The training dialog's spin buttons: up 608/609, down 610/611.
    SaveNumbered(608, SpinArrow(18, 11, true, false));
    SaveNumbered(609, SpinArrow(18, 11, true, true));
    SaveNumbered(610, SpinArrow(18, 11, false, false));
    SaveNumbered(611, SpinArrow(18, 11, false, true));
    Save("IMAGE/DlgBkg/manager_bg.bmp", LightPanel(360, 260));
    Save("IMAGE/DlgBkg/show_server_bg.bmp", LightPanel(413, 175));
    SaveNumbered(5662, OrderNotice());
    Save("IMAGE/bkground.bmp", Workspace());
    Save("IMAGE/temp.bmp", ProviderLogo());
    SaveAs("IMAGE/mdi1.ico", FrameIcon(), "ICO");
    SaveAs("RES/206.png", DrawingCursor(), "PNG");
    SaveAs("RES/209.png", VertexCursor(), "PNG");
    Save("IMAGE/TQ/toolbar_bk.bmp", ButtonBarSkin());
    Save("IMAGE/TQ/qrcode.bmp", TQCodePicture());
    Save("IMAGE/ConnStatus/close.bmp", ConnectionImage("close", 0));
    Save("IMAGE/ConnStatus/connecting.bmp", ConnectionImage("connecting", 0));
    Save("IMAGE/ConnStatus/contact_percent.bmp", ConnectionImage("percent", 0));
    for (int frame = 1; frame <= 5; ++frame)
        Save(QString("IMAGE/ConnStatus/contact%1.bmp").arg(frame, 2, 10, QChar('0')), ConnectionImage("", frame));
    // The community panel's buttons: the two tabs and the three trade types
    // (selected, normal), and its user filter in one picture.
    const struct PanelButton {
        int selected, normal, width;
        const char* label;
    } panelButtons[] = {{1230, 1227, 138, "行情"}, {1229, 1228, 138, "交易"}, {1236, 1235, 42, "平仓"},
                        {1234, 1233, 42, "开仓"},  {1238, 1237, 42, "挂单"}};
    for (const PanelButton& b : panelButtons) {
        SaveNumbered(b.selected, CommunityButton(b.width, 24, QString::fromUtf8(b.label), true));
        SaveNumbered(b.normal, CommunityButton(b.width, 24, QString::fromUtf8(b.label), false));
    }
    SaveNumbered(1239, CommunityButton(42, 24, QString::fromUtf8("用户"), false));
    // The economic calendar's section buttons (up, down), its tab strip and its date picker's icon.
    const struct SectionButton {
        int up, down;
        const char* label;
    } sectionButtons[] = {{383, 388, "经济指标"}, {384, 389, "央行动态"}, {385, 390, "财经大事"},
                          {386, 391, "财经会议"}, {387, 392, "各国大选"}};
    for (const SectionButton& b : sectionButtons) {
        SaveNumbered(b.up, CommunityButton(60, 26, QString::fromUtf8(b.label), false));
        SaveNumbered(b.down, CommunityButton(60, 26, QString::fromUtf8(b.label), true));
    }
    Save("IMAGE/Economy_tab_bg.bmp", TitleBand(400, 28));
    Save("IMAGE/Calendar.bmp", CalendarIcon());
    // The start pages' list: a shipped page (643), a user's page (644).
    SaveNumbered(643, PageIcon(false));
    SaveNumbered(644, PageIcon(true));
    Save("IMAGE/newstab/p_Tab_bg_current.bmp", SheetTab(true));
    Save("IMAGE/newstab/p_Tab_bg.bmp", SheetTab(false));
    // The chart's maximise button of each skin set, in the accent of the set's first skin.
    const struct MaxButtonSet {
        const char* folder;
        int skinType;
    } maxButtonSets[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"36", 3}, {"45", 4}};
    for (const MaxButtonSet& set : maxButtonSets)
        for (const char* state : {"max", "restore", "invalid"})
            Save(QString("IMAGE/MaxButton/%1/%2.bmp").arg(set.folder, state), MaxButtonFace(set.skinType, state));
}

// The drawing-tool palette: its buttons (normal, selected), the style list's
// samples, the arrow tools' icons and the palette's background.
void DrawToolImages() {
    struct Button {
        int normal, selected;
        const char* glyph;
    } buttons[] = {
        {1017, 1018, "line"},       {1025, 1026, "ray"},        {1027, 1028, "segment"},     {1029, 1030, "horizontal"},
        {1031, 1032, "vertical"},   {1033, 1034, "channel"},    {1035, 1036, "fivewaves"},   {1037, 1038, "threewaves"},
        {1039, 1040, "headshoulders"}, {1041, 1042, "wm"},      {1043, 1044, "cycle"},       {1045, 1046, "symmetric"},
        {1047, 1048, "golden"},     {1049, 1050, "fibonacci"},  {1051, 1052, "ruler"},       {1053, 1054, "percent"},
        {1055, 1056, "target"},     {1057, 1058, "gann"},       {1059, 1060, "speed"},       {1061, 1062, "regression"},
        {1063, 1064, "box"},        {1065, 1066, "semicircle"}, {1067, 1068, "circle"},      {1069, 1070, "label"},
        {1071, 1072, "text"},       {1073, 1074, "up"},         {1075, 1076, "down"},        {1079, 5079, "delete"},
        {1080, 5080, "deleteall"},  {1082, 1083, "on"},
    };
    for (const Button& b : buttons) {
        SaveNumbered(b.normal, DrawToolButton(b.glyph, false));
        SaveNumbered(b.selected, DrawToolButton(b.glyph, b.normal != 1082));
    }
    SaveNumbered(1083, DrawToolButton("off", false));
    SaveNumbered(1078, DrawToolButton("palette", false));
    SaveNumbered(5559, DrawToolButton("close", false));
    const int styleIcons[] = {1086, 1085, 1087, 1084, 1088};
    for (int style = 0; style < 5; ++style) SaveNumbered(styleIcons[style], LineStyleIcon(style));
    SaveNumbered(219, ArrowIcon(true));
    SaveNumbered(221, ArrowIcon(false));
    SaveNumbered(1213, SignalIcon(true));
    SaveNumbered(1214, SignalIcon(false));
    // The palette window's client size at its template's 12-point font.
    Save("IMAGE/DrawToolBar/bk_color.bmp", DrawToolBackground(384, 303));
}

// The support/resistance view's instrument buttons (up, down) and its
// tab strip.
void SupportImages() {
    const struct Instrument {
        int up, down;
        const char* name;
    } instruments[] = {{377, 371, "欧元"}, {378, 372, "英磅"}, {379, 868, "澳元"}, {380, 374, "日元"},
                       {381, 375, "瑞郞"}, {382, 376, "加元"}, {558, 559, "黄金"}};
    for (const Instrument& i : instruments) {
        SaveNumbered(i.up, CommunityButton(58, 29, QString::fromUtf8(i.name), false));
        SaveNumbered(i.down, CommunityButton(58, 29, QString::fromUtf8(i.name), true));
    }
    Save("IMAGE/support_tab_bg.bmp", PanelCaption());
}

// The data service's two views: the instrument and country buttons (chosen,
// normal), the chart's close button, the header pictures and the weight stars.
void DataServiceImages() {
    const char* instruments[] = {"美元", "英镑", "欧元", "澳元", "加元", "瑞郎", "日元", "黄金"};
    for (int k = 0; k < 8; ++k) {
        SaveNumbered(997 + 2 * k, CommunityButton(25, 33, QString::fromUtf8(instruments[k]), true));
        SaveNumbered(998 + 2 * k, CommunityButton(25, 33, QString::fromUtf8(instruments[k]), false));
    }
    const char* countries[] = {"不限", "美元", "欧元", "英镑", "日元", "澳元", "加元", "瑞郎", "人民币"};
    for (int i = 0; i < 9; ++i) {
        SaveNumbered(979 + 2 * i, CommunityButton(40, 33, QString::fromUtf8(countries[i]), true));
        SaveNumbered(980 + 2 * i, CommunityButton(40, 33, QString::fromUtf8(countries[i]), false));
    }
    SaveNumbered(1013, LoginClose(20, 20, false));
    Save("IMAGE/CSupportResistantDisplay33/SupportTitle.bmp", TitledBand(130, 31, QString::fromUtf8("支撑阻力")));
    Save("IMAGE/CEconomicCalendar33/EC33.bmp", TitledBand(120, 31, QString::fromUtf8("财经日历")));
    for (int weight = 1; weight <= 3; ++weight) {
        Save(QString("IMAGE/CEconomicCalendar33/lightStar%1.bmp").arg(weight), WeightStars(weight, QColor(45, 45, 45)));
        Save(QString("IMAGE/CEconomicCalendar33/DeepStar%1.bmp").arg(weight), WeightStars(weight, QColor(16, 22, 40)));
    }
}

// The information page's panel: the seven category buttons (normal, pressed:
// 959 + 2k and 958 + 2k), the search button and the panel's title picture.
void InformationPageImages() {
    const char* categories[] = {"推荐关注", "即时滚动", "财经要闻", "贵金属", "外汇", "环球股市", "国际商品"};
    for (int k = 0; k < 7; ++k) {
        SaveNumbered(959 + 2 * k, CommunityButton(88, 28, QString::fromUtf8(categories[k]), false));
        SaveNumbered(958 + 2 * k, CommunityButton(88, 28, QString::fromUtf8(categories[k]), true));
    }
    SaveNumbered(972, CommunityButton(46, 20, "GO", false));
    SaveNumbered(973, CommunityButton(46, 20, "GO", true));
    Save("IMAGE/newsview33/InformTitle.bmp", TitledBand(118, 34, QString::fromUtf8("资讯中心")));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skingen <install folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    gFolder = QString::fromLocal8Bit(argv[1]);
    ToolBarImages();
    DialogButtons();
    ChooserImages();
    AlertSetupImages();
    AlertListImages();
    CycleButtonImages();
    ButtonBarImages();
    Pictures();
    NewsDialogPictures();
    LoginImages();
    AccountImages();
    DrawToolImages();
    SupportImages();
    DataServiceImages();
    InformationPageImages();
    return gFailures == 0 ? 0 : 1;
}
