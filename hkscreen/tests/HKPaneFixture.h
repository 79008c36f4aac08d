#pragma once
// A store holding the Hong Kong fund 02800 with a quote, a host window for
// panes, and the HK palette given one colour of its own per entry, so that
// a pixel tells which role painted it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "feed/ConverterServices.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/tests/StoreFixture.h"
#include "pages/SharedPalettes.h"
#include "pages/Tree.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

class HKPaneFixture : public StoreFixture {
protected:
    void SetUp() override {
        platform::ui::EnsureTestApplication();
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "02800", "盈富基金"), Instrument("SHFE", "00005", "汇丰控股")}), 1);
        for (int entry = 1; entry < kKelmPaletteSize; ++entry) KelmPalette()[entry] = RoleColour(entry);
        ASSERT_TRUE(host.Create(nullptr, platform::ui::Rect{0, 0, 600, 600}, platform::ui::WS_POPUP));
    }
    void TearDown() override {
        host.Destroy();
        platform::ui::ProcessPendingEvents();
    }

    static platform::ui::ColorRef RoleColour(int entry) {
        return platform::ui::Rgb(0x10 + entry, 0x20 + 2 * entry, 0x30 + 3 * entry);
    }
    // A pane's node: chart data showing `code`.
    static std::unique_ptr<CTree> Node(const char* code) {
        auto node = std::make_unique<CTree>();
        auto info = std::make_unique<CDrawViewInfo>();
        info->m_strCode = code;
        node->SetDrawViewInfo(std::move(info));
        std::strncpy(node->m_szCode, code, 6);
        return node;
    }
    void WriteQuote(const char* code, int decimals, int32_t bid, int32_t ask) {
        tagALL_CODE_INFO* info = store.FindCodeInfo(code);
        ASSERT_NE(info, nullptr);
        info->m_nActive = 1;
        tagQUOTE_SNAPSHOT snapshot = SnapshotOf(code);
        int index = -1;
        snapshot.validMark = kSnapshotValidMark;
        snapshot.decimals = static_cast<uint8_t>(decimals);
        snapshot.bid1 = bid;
        snapshot.ask1 = ask;
        ASSERT_TRUE(ConverAccessSnapshot(code, &snapshot, kSnapshotWrite, &index));
    }
    // What the pane shows after painting all of it.
    static const platform::ui::Bitmap& Painted(platform::ui::Window& pane) {
        pane.Invalidate();
        pane.UpdateWindow();
        return pane.BackBuffer();
    }
    static int Count(const platform::ui::Bitmap& bitmap, const platform::ui::Rect& area, platform::ui::ColorRef colour) {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) count += bitmap.GetPixel(x, y) == colour ? 1 : 0;
        return count;
    }

    platform::ui::Window host;
};
