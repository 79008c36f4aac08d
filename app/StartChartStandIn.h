#pragma once
// Until page templates exist, the start code's chart opens in one window
// filling the frame's client area, in the place the start page will take.
// The page templates replace this.
#include <memory>
#include <string>

#include "platform/ui/Window.h"

class CChartCell;
class CStartChartChild : public platform::ui::Window {
public:
    explicit CStartChartChild(std::string code);
    ~CStartChartChild() override;

    // Opens the window over all of `client` with the day chart of the code.
    bool Open(platform::ui::Window& client);
    // Takes the client area's size again after the frame laid out its bars.
    void FollowClient();
    CChartCell* Cell() const { return m_pCell.get(); }

protected:
    void OnSize(uint32_t type, int width, int height) override;

private:
    std::string m_strCode;
    platform::ui::Window* m_pClient = nullptr;  // Not owned.
    std::unique_ptr<CChartCell> m_pCell;
    bool m_bActiveChart = false;
};

// The code the stand-in opens: setup.ini [work] "StartCode", else a Hong Kong stock the demo market carries.
std::string StartChartCode();
