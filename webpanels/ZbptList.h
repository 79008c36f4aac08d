#pragma once
// The live-trade list of the community panel's trading tab (template 1240):
// the community's latest trades, newest first, refilled only when a newer
// trade has come.
#include <cstdint>
#include <string>

#include "platform/ui/ChildDialog.h"
#include "webpanels/CommunityRecords.h"
#include "webpanels/ZbListBox.h"

class ICommunityPanel;

// A trade time "2019-11-15 10:23:45.0" as a row shows it: "11-15 10:23:45".
std::string ZbptTimeText(const std::string& inputTime);
// "卖出平仓2手 价格:1.2345", an empty line, then "止盈价:-- 止损价:--".
std::string ZbptTradeText(const tagTradeTrendData& trade);

class CZbptList : public platform::ui::ChildDialog {
public:
    static constexpr uint32_t kTemplateId = 1240;
    static constexpr uint32_t IDC_LIST = 1543;
    static constexpr const char* kQueryingText = "正在查询请稍后...";
    static constexpr const char* kNoTradeText = "暂无交易数据";

    CZbptList();
    ~CZbptList() override;
    static platform::ui::DialogTemplate ListTemplate();

    // A child of `parent` in the template's size; `panel` may be null.
    bool Create(platform::ui::Window* parent, ICommunityPanel* panel);
    // The panel's trends, oldest first; the rows change only when the last
    // trade is newer than the newest one shown.
    void Fill(const TradeTrends& trends);
    CZbListBox& List() { return m_wndList; }
    const std::string& NewestShownTime() const { return m_strNewestTime; }

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;

    void OnInitDialog() override;

private:
    CZbListBox m_wndList;
    std::string m_strNewestTime;
};
