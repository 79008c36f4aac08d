/*
 * Sets an up and a down price threshold for one instrument in a single small dialog. One of the
 * two Init methods runs first and fills the texts and m_Shown, the record as the dialog first
 * shows it. OnInitDialog then puts the values into the controls, OnOK reads them back, and
 * GetAlertRecord compares the texts with m_Shown to decide whether there is anything to store.
 * AlertPriceText, which turns a quote's integer price into text, also serves the set-up dialog.
 */
#include "alerts/DlgWarnone.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "feed/ConverterServices.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "market/Records.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

namespace {

// Empty for an empty code, a code the code book does not know or one without a quote, so callers
// need a single test.
std::optional<tagQUOTE_SNAPSHOT> SnapshotOf(const std::string& code) {
    tagQUOTE_SNAPSHOT snapshot{};
    int index = -1;
    if (code.empty() || !FindCodeInfo(code) || !ConverAccessSnapshot(code.c_str(), &snapshot, 1, &index)) return {};
    return snapshot;
}

// Prices are integers with a separate decimals count: 12345 with 2 gives "123.45". Negative
// decimals scale up instead, so 5 with -2 gives "500", printed without a fraction.
std::string PriceText(int32_t value, int8_t decimals) {
    const double scaled = decimals >= 0 ? value / std::pow(10.0, decimals) : value * std::pow(10.0, -decimals);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals >= 0 ? decimals : 0, scaled);
    return text;
}

}  // namespace

std::string AlertPriceText(const std::string& code, bool usePreviousBelowOne) {
    const std::optional<tagQUOTE_SNAPSHOT> snapshot = SnapshotOf(code);
    if (!snapshot) return {};
    // The comparison is on the unscaled integer: 50 with 2 decimals, shown as 0.50, is not below
    // 1, while a last price of 0 is.
    const int32_t price =
        usePreviousBelowOne && snapshot->latestPrice < 1 ? snapshot->previousClose : snapshot->latestPrice;
    return PriceText(price, static_cast<int8_t>(snapshot->decimals));
}

DialogTemplate CDlgwarnone::QuickTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "闪电预警";
    t.width = 141;
    t.height = 95;
    t.fontPoints = 12;
    const uint32_t edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
    const uint32_t check = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::Static, 0, "行情上破:", 10, 12, 40, 10},
        {ControlKind::Edit, IDC_UP, "", 52, 10, 78, 14, edit},
        {ControlKind::Static, 0, "行情下破:", 10, 32, 40, 10},
        {ControlKind::Edit, IDC_DOWN, "", 52, 30, 78, 14, edit},
        {ControlKind::Button, IDC_POPUP, "弹出框", 14, 52, 50, 10, check},
        {ControlKind::Button, IDC_SOUND, "声音", 76, 52, 40, 10, check},
        {ControlKind::Button, IDOK, "确定", 30, 72, 42, 14, button},
        {ControlKind::Button, IDCANCEL, "取消", 80, 72, 42, 14, button},
    };
    return t;
}

CDlgwarnone::CDlgwarnone(Window* parent) : Dialog(QuickTemplate(), parent) {
    BindControl(IDOK, m_btnOK);
    BindControl(IDCANCEL, m_btnCancel);
}

// Without a code book entry or a quote, only m_strCode is set. Otherwise the same price text goes
// into both boxes and into m_Shown, which lets GetAlertRecord recognise an OK without an edit.
void CDlgwarnone::InitFromCode(const std::string& code) {
    m_strCode = code;
    tagALL_CODE_INFO* info = FindCodeInfo(code);
    const std::optional<tagQUOTE_SNAPSHOT> snapshot = SnapshotOf(code);
    if (!info || !snapshot) return;
    m_strName = AlertText(info->m_szShortName);
    m_strMarket = AlertText(snapshot->market);
    const std::string price = AlertPriceText(code);
    const double value = std::strtod(price.c_str(), nullptr);
    m_strUp = m_strDown = price;
    m_Shown = NewAlertRecord();
    CopyAlertText(m_Shown.code, code);
    CopyAlertText(m_Shown.market, m_strMarket);
    CopyAlertText(m_Shown.name, m_strName);
    CopyAlertText(m_Shown.setTime, AlertSetTimeNow());
    m_Shown.upOn = m_Shown.downOn = 1;
    m_Shown.upPrice = m_Shown.downPrice = value;
    CopyAlertText(m_Shown.upText, price);
    CopyAlertText(m_Shown.downText, price);
    m_Shown.priceState = kAlertOff;
    m_Shown.lastPrice = 0;
    m_Shown.priceMode = kNotifyBoth;
}

void CDlgwarnone::InitFromRecord(const QX_STJUD& alert) {
    m_Shown = alert;
    const std::string code = AlertText(alert.code);
    if (!FindCodeInfo(code)) return;
    m_strCode = code;
    const std::string price = AlertPriceText(code, true);
    // One mode becomes two boxes: kNotifySound gives popup 0 and sound 1, kNotifyBoth gives 1 and
    // 1, and another mode gives popup alone.
    m_nPopup = alert.priceMode == kNotifySound ? 0 : 1;
    m_nSound = alert.priceMode == kNotifySound || alert.priceMode == kNotifyBoth ? 1 : 0;
    m_strUp = AlertText(alert.upText);
    // An empty stored text is shown as the current price. m_Shown takes the same text, or the fill
    // itself would look like an edit to GetAlertRecord.
    if (m_strUp.empty()) CopyAlertText(m_Shown.upText, m_strUp = price);
    m_strDown = AlertText(alert.downText);
    if (m_strDown.empty()) CopyAlertText(m_Shown.downText, m_strDown = price);
}

void CDlgwarnone::ExchangeValues(bool save) {
    ExchangeTexts({{IDC_UP, m_strUp}, {IDC_DOWN, m_strDown}}, save);
    auto* popup = dynamic_cast<Button*>(Item(IDC_POPUP));
    auto* sound = dynamic_cast<Button*>(Item(IDC_SOUND));
    if (!popup || !sound) return;
    if (save) {
        m_nPopup = popup->GetCheck();
        m_nSound = sound->GetCheck();
    } else {
        popup->SetCheck(m_nPopup);
        sound->SetCheck(m_nSound);
        // Filling the boxes counts as a change of both.
        m_bUpChanged = m_bDownChanged = true;
    }
}

bool CDlgwarnone::OnInitDialog() {
    Dialog::OnInitDialog();
    if (tagALL_CODE_INFO* info = FindCodeInfo(m_strCode)) {
        m_strName = AlertText(info->m_szShortName);
        SetText(m_strName + "闪电预警");
    }
    m_btnOK.LoadBitmaps(861, 861);
    m_btnCancel.LoadBitmaps(862, 862);
    ExchangeValues(false);
    return true;
}

bool CDlgwarnone::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (notifyCode == EN_CHANGE && id == IDC_UP) m_bUpChanged = true;
    if (notifyCode == EN_CHANGE && id == IDC_DOWN) m_bDownChanged = true;
    return Dialog::OnCommand(id, notifyCode);
}

// The boxes are read before the base class ends the dialog, because GetAlertRecord works from the
// members and not from the controls.
void CDlgwarnone::OnOK() {
    ExchangeValues(true);
    Dialog::OnOK();
}

// Returns 0 and leaves the alert as it was when there is no code or when both texts still equal
// those in m_Shown; the check boxes are not compared.
int CDlgwarnone::GetAlertRecord(QX_STJUD& alert) const {
    if (m_strCode.empty()) return 0;
    if (m_strUp == AlertText(m_Shown.upText) && m_strDown == AlertText(m_Shown.downText)) return 0;
    CopyAlertText(alert.code, m_strCode);
    CopyAlertText(alert.market, m_strMarket);
    CopyAlertText(alert.name, m_strName);
    CopyAlertText(alert.setTime, AlertSetTimeNow());
    // The fill in OnInitDialog sets both flags, so one edit stores both sides: with 12.50 shown
    // and 13 typed as the up price, up is on at 13 and down at 12.50.
    if (m_bUpChanged) {
        alert.upOn = 1;
        alert.upPrice = std::strtod(m_strUp.c_str(), nullptr);
        CopyAlertText(alert.upText, m_strUp);
    }
    if (m_bDownChanged) {
        alert.downOn = 1;
        alert.downPrice = std::strtod(m_strDown.c_str(), nullptr);
        CopyAlertText(alert.downText, m_strDown);
    }
    alert.lastPrice = 0;
    if (alert.upOn == 1 || alert.downOn == 1) alert.priceState = kAlertMonitoring;
    alert.priceMode = NotifyModeOf(m_nPopup != 0, m_nSound != 0, kNotifyBoth);
    return 1;
}

void CDlgwarnone::OnPaint(DeviceContext& dc) {
    std::optional<Bitmap> background = Bitmap::LoadFile("IMAGE\\DlgBkg\\warnone_bg.bmp");
    if (!background) return;
    dc.StretchBlt(ClientRect().Normalized(), *background, Rect{0, 0, background->Width(), background->Height()},
                  SRCCOPY);
}
