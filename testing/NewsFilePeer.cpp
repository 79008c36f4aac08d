#include "testing/NewsFilePeer.h"

#include "feed/EconomyFiles.h"

CNewsFilePeer::CNewsFilePeer()
    : m_Http([this](const HttpPeerRequest& request) {
          const std::lock_guard<std::mutex> lock(m_Lock);
          HttpPeerResponse response;
          const auto found = m_Files.find(request.path.empty() ? request.path : request.path.substr(1));
          if (found == m_Files.end()) response.status = 404;
          else response.body = found->second;
          return response;
      }) {}

void CNewsFilePeer::Serve(const std::string& remotePath, std::string bytes) {
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Files[remotePath] = std::move(bytes);
}

std::string StoredLevelsFile(std::string_view stamp, const std::vector<std::pair<std::string, std::string>>& levels) {
    std::string file(stamp.substr(0, 8));
    file.resize(8, ' ');
    for (const auto& [price, description] : levels) {
        std::string block = price + "\r" + description + "\r\r";
        block.resize(kEconomyLineSize, ' ');
        ToStoredText(block.data(), kEconomyLineSize);
        file += block;
    }
    return file;
}
