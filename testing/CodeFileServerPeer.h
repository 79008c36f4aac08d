#pragma once
// A code-file server for tests and the demo provider: serves the files of a
// folder (codebook.dat, the exchanges' files, DST.TXT, news.dat) under a
// path, names matched ignoring case, with Content-Length and Last-Modified;
// HEAD answers the headers only. A file may be told to misbehave: answer
// other bytes than its own, or drip them.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "testing/HttpPeer.h"

class CCodeFileServerPeer {
public:
    enum class Behaviour { Serve, NotFound, NotFoundOnGet, HtmlPage, Silent, CloseAtOnce, EmptyBody, Drip };

    explicit CCodeFileServerPeer(std::filesystem::path folder, std::string path = "/code");

    bool Start() { return m_Peer.Start(); }
    // The server entry of CODEDAT_ADDR, without a final '/'.
    std::string BaseAddress() const { return m_Peer.BaseUrl() + m_Path; }
    void SetBehaviour(const std::string& name, Behaviour behaviour);
    // The file's body (and its length) these bytes instead of the file's own.
    void SetBody(const std::string& name, std::string bytes);
    // Last-Modified of a file instead of its own modification time.
    void SetModified(const std::string& name, int64_t epochSeconds);
    // Requests of that method for that name.
    int Count(const std::string& method, const std::string& name) const;

private:
    HttpPeerResponse Answer(const HttpPeerRequest& request);

    std::filesystem::path m_Folder;
    std::string m_Path;
    mutable std::mutex m_Lock;
    std::map<std::string, Behaviour> m_Behaviours;  // lower-case names
    std::map<std::string, int64_t> m_Modified;
    std::map<std::string, std::string> m_Bodies;
    CHttpPeer m_Peer;
};
