#pragma once
// Fetches the code files that are missing locally on up to five threads: the
// names are dealt out to five lists by their index, one thread a list.
#include <string>

class CMultiThdDownload {
public:
    static constexpr int kListCount = 5;
    static constexpr size_t kListBytes = 1024;

    CMultiThdDownload() = default;
    virtual ~CMultiThdDownload() = default;
    CMultiThdDownload(const CMultiThdDownload&) = delete;
    CMultiThdDownload& operator=(const CMultiThdDownload&) = delete;

    // Appends "name;" to list index % 5 when it fits; otherwise drops it.
    void AddFile(const std::string& name, int index);
    // One thread per list, from list 0 up to the first empty one; returns
    // when all have ended.
    bool DownLoadAll();

    const std::string& ListText(int list) const { return m_Lists[list]; }
    int StartedThreads() const { return m_StartedThreads; }

private:
    static void DownLoadThread(const std::string& listText);

    std::string m_Lists[kListCount];
    int m_StartedThreads = 0;
};
