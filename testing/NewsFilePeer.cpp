/*
 * Keeps files in memory by remote path and answers HTTP requests from them. Serve and
 * ServeDripping may change the files while the server runs, as they share a lock with the handler.
 * The free functions build file contents for it: levels and articles in fixed-width stored lines,
 * and oversized or garbage articles.
 */
#include "testing/NewsFilePeer.h"

#include <cstdint>

#include "feed/EconomyFiles.h"

// The handler uses the lock and both maps from the server's threads. m_Http is declared after
// them, so it is destroyed first and joins those threads while they still exist.
CNewsFilePeer::CNewsFilePeer()
    : m_Http([this](const HttpPeerRequest& request) {
          const std::lock_guard<std::mutex> lock(m_Lock);
          HttpPeerResponse response;
          // Drops the leading slash: "/HOLD/EUR.DAT" is looked up as "HOLD/EUR.DAT". The test for
          // empty is needed because substr(1) throws on an empty path.
          const auto found = m_Files.find(request.path.empty() ? request.path : request.path.substr(1));
          if (found == m_Files.end()) {
              response.status = 404;
              return response;
          }
          response.body = found->second;
          if (const auto drip = m_DripGapMs.find(found->first); drip != m_DripGapMs.end())
              response.dripGapMs = drip->second;
          return response;
      }) {}

void CNewsFilePeer::Serve(const std::string& remotePath, std::string bytes) {
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Files[remotePath] = std::move(bytes);
    // Without this a path once served dripping would go on dripping its new bytes.
    m_DripGapMs.erase(remotePath);
}

void CNewsFilePeer::ServeDripping(const std::string& remotePath, std::string bytes, int gapMs) {
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Files[remotePath] = std::move(bytes);
    m_DripGapMs[remotePath] = gapMs;
}

std::string StoredLevelsFile(std::string_view stamp, const std::vector<std::pair<std::string, std::string>>& levels) {
    std::string file(stamp.substr(0, 8));
    file.resize(8, ' ');
    for (const auto& [price, description] : levels) {
        std::string block = price + "\r" + description + "\r\r";
        // Padded before the conversion, so the blanks are converted too; a description too long
        // for the block loses its end.
        block.resize(kEconomyLineSize, ' ');
        ToStoredText(block.data(), kEconomyLineSize);
        file += block;
    }
    return file;
}

std::string StoredArticleFile(std::string_view title, const std::vector<std::string>& paragraphs) {
    constexpr size_t kLine = 80;
    constexpr size_t kText = kLine - 1;  // the reader clears each line's last byte
    std::vector<std::string> lines;
    // Each piece starts a line of its own; the blanks that pad its last line
    // are all that parts it from the next, as in the format.
    const auto cut = [&lines](const std::string& text) {
        // 100 characters make pieces of 79 and 21; an empty paragraph adds no line.
        for (size_t at = 0; at < text.size(); at += kText) lines.push_back(text.substr(at, kText));
    };
    cut("        " + std::string(title));
    for (const std::string& paragraph : paragraphs) cut(paragraph);
    std::string file;
    for (std::string& line : lines) {
        line.resize(kLine, ' ');
        ToStoredText(line.data(), static_cast<int>(kLine));
        file += line;
    }
    return file;
}

std::string OversizedArticleFile(size_t bytes) {
    // The empty title still makes one 80-byte line; cutting it off leaves a single stored text
    // line to repeat.
    const std::string line = StoredArticleFile("", {std::string(79, 'x')}).substr(80);
    std::string file = StoredArticleFile("超长的新闻", {});
    // Only whole lines are added, so the size is rounded down: 1000 bytes asked for give 960.
    file.reserve(bytes);
    while (file.size() + line.size() <= bytes) file += line;
    return file;
}

std::string GarbageArticleFile(size_t bytes) {
    std::string file(bytes, '\0');
    // A fixed seed gives the same bytes on each run. It must not be zero, since these shifts and
    // XORs would then yield only zeros.
    uint32_t state = 2463534242u;
    for (char& byte : file) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return file;
}
