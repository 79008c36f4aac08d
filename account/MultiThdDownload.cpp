/*
 * Spreads file names over five text lists and downloads each list on its own thread. AddFile must
 * be finished before DownLoadAll, which blocks until its threads end.
 */
#include "account/MultiThdDownload.h"

#include <exception>
#include <thread>
#include <vector>

#include "account/CodeFileDownload.h"
#include "common/LogWriters.h"
#include "platform/Files.h"

void CMultiThdDownload::AddFile(const std::string& name, int index) {
    // The second remainder keeps negative indexes in range: 7 gives list 2, and -1 gives 4.
    std::string& list = m_Lists[((index % kListCount) + kListCount) % kListCount];
    if (list.size() + name.size() + 1 < kListBytes) list += name + ";";
}

bool CMultiThdDownload::DownLoadAll() {
    std::vector<std::thread> threads;
    for (const std::string& list : m_Lists) {
        // Later lists aren't looked at, so indexes should start at 0 and leave no gap.
        if (list.empty()) break;
        // std::thread copies the list, so each thread works on its own text.
        threads.emplace_back(&CMultiThdDownload::DownLoadThread, list);
    }
    m_StartedThreads = static_cast<int>(threads.size());
    for (std::thread& thread : threads) thread.join();
    return true;
}

void CMultiThdDownload::DownLoadThread(const std::string& listText) {
    // An exception leaving a thread function would end the program, so it is logged here; this
    // list's remaining names are then not tried.
    try {
        size_t at = 0;
        for (size_t end = listText.find(';'); end != std::string::npos; end = listText.find(';', at)) {
            const std::string name = listText.substr(at, end - at);
            at = end + 1;
            if (!name.empty() && !platform::FileExists("CODE\\" + name)) DownLoadCodeFile(name);
        }
    } catch (const std::exception& error) {
        // A file that fails leaves the others to their threads.
        WriteDroppedError("CMultiThdDownload::DownLoadThread", error);
    }
}
