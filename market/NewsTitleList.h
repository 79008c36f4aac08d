#pragma once
// The store's list of news titles fetched from the history server: titles in
// display order and their ids sorted by byte value, each id once. The news
// job replaces the list after a full fetch, inserts a timed refresh without
// repeats, and writes the list to NEWS\TITLE.DAT and the global title store.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "market/NewsTitle.h"
#include "market/NewsTitleStore.h"

// The category filter of the agent login: when not empty, a refresh keeps
// only titles whose two category letters occur in it.
void SetNewsCategoryFilter(std::string filter);
std::string NewsCategoryFilter();

class CNewsTitleList {
public:
    // Replaces both lists; 0 for a null array or a count below 1, else 1.
    int SetNewsTitles(const NEWS_TITLE* records, int count);
    // Inserts the new titles of a timed refresh at a position of the list;
    // the number inserted, 0 for bad arguments.
    int RequestNewsOnTimer(const NEWS_TITLE* records, int count, int position);
    // 0 nothing written to the file, 1 written whole, 2 cut to the title
    // store's capacity (its newest titles).
    int WriteNewsTitleFile(CNewsTitleStore& titleStore = HistoryTitleStore());
    void ClearNewsTitles();

    // False for an empty id or one already listed.
    bool AddNewsId(std::string_view id);
    // The index of an id (trailing blanks ignored on both sides), or -1 with
    // the place it would go at.
    int FindNewsId(std::string_view id, int* insertPosition) const;

    int Count() const;
    // A copy of the title at a position; a zeroed record outside the list.
    NEWS_TITLE TitleAt(int index) const;
    std::vector<std::string> Ids() const;

private:
    bool AddNewsIdUnlocked(std::string_view id);
    int FindNewsIdUnlocked(std::string_view id, int* insertPosition) const;
    bool RepeatsNeighbour(const NEWS_TITLE& record, int index, int count, int position, bool wasEmpty) const;
    static void LogRefreshedTitle(const NEWS_TITLE& record);

    // The news job and a full fetch may run on different history workers.
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<NEWS_TITLE>> m_titles;
    std::vector<std::string> m_ids;
};
