#pragma once
// The Hong Kong form's broker-queue list: short lines centred in their rows,
// group lines in a colour of their own, a fresh set of lines shown in the
// blink colour until the list's timer has ticked twice, and a tip naming the
// broker of the seat under the mouse.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ListBox.h"

class CWListBox : public platform::ui::ListBox {
public:
    static constexpr uint32_t kBlinkTimer = 100;

    void SetTextColor(platform::ui::ColorRef color) { m_clrText = color; }
    void SetBackColor(platform::ui::ColorRef color) { m_clrBack = color; }
    void SetHighlightColor(platform::ui::ColorRef color) { m_clrGroup = color; }
    void SetBlinkColor(platform::ui::ColorRef color) { m_clrBlink = color; }
    void AddLine(std::string_view gbk);
    void ClearLines() { m_Lines.clear(); }
    void StartTimer(uint32_t periodMs);
    // The document's broker lines (hkse_brokers.inf), read at each hover.
    void SetBrokerSource(std::function<const std::vector<std::string>&()> brokers) { m_Brokers = std::move(brokers); }

    bool IsBlinking() const { return m_bBlinking != 0; }
    // What the rows are drawn in now: the blink colour while blinking.
    platform::ui::ColorRef CurrentTextColor() const { return m_bBlinking ? m_clrBlink : m_clrText; }
    // A line whose first "S" is its fourth character heads a group.
    static bool IsGroupLine(std::string_view line);
    // The tip for a line: "经纪人分组" for one with an S, else its broker.
    std::string TipFor(int row) const;
    // The broker entry that covers the hovered seat text; " " for none.
    static std::string BrokerText(const std::vector<std::string>& brokers, std::string_view hovered);
    const std::string& TipText() const { return m_strTip; }
    // The list's own hover text, shown where the row under the mouse has none.
    void SetListTip(std::string gbk);
    // The tip shown now: the row's, else the list's.
    const std::string& ShownTip() const { return m_strShownTip; }

    void DrawItem(platform::ui::DeviceContext& dc, const platform::ui::DrawItemInfo& item) override;

protected:
    void OnTimer(uint32_t id) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;

private:
    std::vector<std::string> m_Lines;
    platform::ui::ColorRef m_clrText = platform::ui::Rgb(1, 1, 1);
    platform::ui::ColorRef m_clrBlink = 0;
    platform::ui::ColorRef m_clrBack = 0;
    platform::ui::ColorRef m_clrGroup = 0;
    uint8_t m_bPhase = 1;
    uint8_t m_bBlinking = 0;
    std::string m_strTip = " ";
    std::string m_strListTip;
    std::string m_strShownTip;
    std::function<const std::vector<std::string>&()> m_Brokers;
};
