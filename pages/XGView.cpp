#include "pages/XGView.h"

#include <algorithm>
#include <cstring>

#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "market/Stock.h"
#include "pages/DrawGraphDoc.h"
#include "pages/NewForm.h"
#include "pages/TikListView.h"
#include "pages/Tree.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr int kSplitterBar = 4;

template <class View>
View* MakePane(Window* splitter, CDrawGraphDoc* document) {
    auto view = std::make_unique<View>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(splitter, Rect{0, 0, 1, 1}, WS_CHILD | WS_VISIBLE)) return nullptr;
    View* made = view.release();
    if (document) document->AddView(made->Handle());
    return made;
}

bool IsAutoCycling() { return TheChartServices().isAutoCycling && TheChartServices().isAutoCycling(); }

}  // namespace

std::string SteppedListCode(const std::vector<std::string>& list, const std::string& code, int step) {
    if (list.empty()) return {};
    std::string padded = code;
    if (padded.size() < 6) padded.resize(6, ' ');
    const auto found = std::find(list.begin(), list.end(), padded);
    if (found == list.end()) return step < 0 ? list.back() : list.front();
    if (step < 0) return found == list.begin() ? list.back() : *(found - 1);
    return found + 1 == list.end() ? list.front() : *(found + 1);
}

CXGView::RowHeights CXGView::RowsOf(int splitterHeight) {
    return {std::max(1, 2 * splitterHeight / 5), std::max(1, 3 * splitterHeight / 5)};
}

CXGView::CXGView() = default;

CXGView::~CXGView() = default;

bool CXGView::Create(Window* parent, const Rect& rect, CDrawGraphDoc* document) {
    if (!Window::Create(parent, rect, WS_CHILD | WS_VISIBLE)) return false;
    auto splitter = std::make_unique<Splitter>(SplitDirection::Stacked);
    splitter->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!splitter->Create(this, Rect{-2, -2, rect.Width() + 2, rect.Height() + 2}, WS_CHILD | WS_VISIBLE)) return false;
    m_pSplitter = splitter.release();
    m_pSplitter->SetBarWidth(kSplitterBar);
    m_pDocument = document;
    m_pBoard = MakePane<CNewForm>(m_pSplitter, document);
    if (m_pBoard) m_pBoard->SetAttached(document != nullptr);
    m_pTickList = MakePane<CTikListView>(m_pSplitter, document);
    Layout(rect.Width(), rect.Height());
    return m_pBoard && m_pTickList;
}

void CXGView::OnDestroy() {
    if (m_pDocument) {
        if (m_pBoard) m_pDocument->RemoveView(m_pBoard->Handle());
        if (m_pTickList) m_pDocument->RemoveView(m_pTickList->Handle());
    }
    Window::OnDestroy();
}

void CXGView::SetTreeNode(CTree* node) {
    m_pNode = node;
    if (!node) return;
    if (m_pBoard) m_pBoard->SetTreeNode(node);
    if (m_pTickList) m_pTickList->SetTreeNode(node);
    m_codes.RemoveAll();
    const std::string code(node->m_szCode, strnlen(node->m_szCode, 6));
    m_codes.AddCode(VIEW_CODE{code, {DATATYPE_SNAPSHOT, DATATYPE_TICK}, this, Handle().id});
    const Rect client = ClientRect();
    Layout(client.Width(), client.Height());
}

void CXGView::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    Layout(width, height);
}

void CXGView::Layout(int width, int height) {
    if (!m_pSplitter) return;
    // The splitter's border lies outside the view.
    m_pSplitter->Move(Rect{-2, -2, width + 2, height + 2});
    const int splitterHeight = height + 4;
    if (splitterHeight < 3 || m_pSplitter->PaneCount() != 2) return;
    const RowHeights rows = RowsOf(splitterHeight);
    m_pSplitter->SetPaneSizes({rows.board, rows.list});
}

bool CXGView::OnEraseBackground(DeviceContext&) { return true; }

LResult CXGView::OnChangeCode(WParam wParam, const char* code) {
    if (!code) return wParam;
    if (!m_pNode) return 0;
    const std::string text = std::string(code, strnlen(code, 6));
    tagALL_CODE_INFO* info = FindCodeInfo(text);
    if (!info || !info->m_pStock) return 0;
    const STOCK_CELLS cells = info->m_pStock->CopyCells();
    const std::string shown(m_pNode->m_szCode, strnlen(m_pNode->m_szCode, 6));
    const bool changed = text != shown;
    std::memset(m_pNode->m_szCode, 0, sizeof m_pNode->m_szCode);
    std::memcpy(m_pNode->m_szCode, cells.texts[1], strnlen(cells.texts[1], 6));
    m_pNode->m_nDecimal = cells.decimals;
    SetTreeNode(m_pNode);
    if (changed && wParam != kChangeCodeBorrowed) {
        const ChartServices& services = TheChartServices();
        const CChartNode* root = m_pNode->Root();
        if (root->m_nZoom != 0) {
            if (services.collectViewCodes) services.collectViewCodes(*m_pNode);
        } else if (services.collectPageCodes) {
            services.collectPageCodes(*root);
        }
    }
    return wParam;
}

int CXGView::StepCode(int step) {
    if (!m_pNode) return 1;
    const std::string next =
        SteppedListCode(m_pNode->m_CodeList, std::string(m_pNode->m_szCode, strnlen(m_pNode->m_szCode, 6)), step);
    if (next.empty()) return 1;
    char block[7] = {};
    std::strncpy(block, next.c_str(), 6);
    OnChangeCode(0, block);
    return 1;
}

int CXGView::PrevCode() { return StepCode(-1); }

int CXGView::NextCode() { return StepCode(1); }

void CXGView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (IsAutoCycling()) return;
    if (!m_pNode) return;
    // NOTE: a node whose code the store does not know drops every key.
    tagALL_CODE_INFO* info = FindCodeInfo(std::string(m_pNode->m_szCode, strnlen(m_pNode->m_szCode, 6)));
    if (!info) return;
    if (key == VK_PRIOR || key == VK_NEXT) {
        info->m_nTickRingOn = 0;
        if (key == VK_PRIOR) {
            PrevCode();
        } else {
            NextCode();
        }
        return;
    }
    Window::OnKeyDown(key, repeatCount, flags);
}

LResult CXGView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number != WM_CHANGE_CODE) return Window::OnMessage(number, wParam, lParam);
    const Message* message = CurrentMessage();
    const char* payloadCode = message && message->payload ? message->payload.As<const char>() : nullptr;
    const char* code = wParam == kChangeCodeBorrowed || !payloadCode ? reinterpret_cast<const char*>(lParam)
                                                                     : payloadCode;
    return OnChangeCode(wParam, code);
}
