#include "news/NewsPaneCommands.h"

#include "news/NewsView.h"

void CNewsPaneCommands::RegisterCommands(platform::ui::CommandTable& table) {
    // NOTE: the view decides which ids it takes, so the row names none.
    table.Add({{},
               [this](uint32_t id, uint32_t) {
                   auto* view = dynamic_cast<CNewsView*>(m_activeView());
                   return view && view->RouteCommand(id, 0);
               },
               [this](platform::ui::CommandState& state) {
                   auto* view = dynamic_cast<CNewsView*>(m_activeView());
                   return view && view->RouteCommandUpdate(state);
               },
               "news pane"});
}
