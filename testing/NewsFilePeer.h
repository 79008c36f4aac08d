#pragma once
// A news server for tests and the demo provider: it serves the files it is
// given by their remote path (such as "HOLD/2026/EUR.DAT") and 404 for the
// rest.
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/HttpPeer.h"

class CNewsFilePeer {
public:
    CNewsFilePeer();
    bool Start(uint16_t port = 0) { return m_Http.Start(port); }
    uint16_t Port() const { return m_Http.Port(); }
    // The server list entry: the base address ending in "/".
    std::string Entry() const { return m_Http.BaseUrl() + "/"; }
    void Serve(const std::string& remotePath, std::string bytes);
    // Served one byte each `gapMs` milliseconds.
    void ServeDripping(const std::string& remotePath, std::string bytes, int gapMs);
    int64_t BytesDripped() const { return m_Http.BytesDripped(); }
    std::vector<HttpPeerRequest> Requests() const { return m_Http.Requests(); }

private:
    mutable std::mutex m_Lock;
    std::map<std::string, std::string> m_Files;
    std::map<std::string, int> m_DripGapMs;
    CHttpPeer m_Http;
};

// A levels file as the view reads it: the stamp, then one stored 80-byte
// block a level holding its price, description and an empty third line.
std::string StoredLevelsFile(std::string_view stamp, const std::vector<std::pair<std::string, std::string>>& levels);

// An article file NEWS\<id>.N as the news server holds it: a line of eight
// blanks and the title, then the paragraphs, each from a line of its own,
// cut into stored 80-byte lines of 79 characters padded with blanks.
std::string StoredArticleFile(std::string_view title, const std::vector<std::string>& paragraphs);

// What a lying news server sends for an article: an article file of sound
// lines far past any bound (`bytes` long), and bytes that are no article
// file at all.
std::string OversizedArticleFile(size_t bytes);
std::string GarbageArticleFile(size_t bytes);
