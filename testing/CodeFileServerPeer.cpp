/*
 * Answers HTTP requests with the files of a folder, unless a test has set something else for a
 * name. The setters fill three maps keyed by lower-case name, and Answer, which m_Peer calls with
 * a request, copies the entries it needs under m_Lock and then builds the reply without it.
 * Settings may thus change while the server runs and hold from the next request on.
 */
#include "testing/CodeFileServerPeer.h"

#include <sys/stat.h>

#include <cctype>
#include <optional>

#include "platform/Files.h"

namespace {

constexpr int kDripIntervalMs = 20;
constexpr char kErrorPage[] = "<!DOCTYPE html><html><body>404 - file not found</body></html>";

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// m_Peer is declared last, so the lock and maps that Answer uses exist before it and outlive it.
CCodeFileServerPeer::CCodeFileServerPeer(std::filesystem::path folder, std::string path)
    : m_Folder(std::move(folder)), m_Path(std::move(path)),
      m_Peer([this](const HttpPeerRequest& request) { return Answer(request); }) {}

void CCodeFileServerPeer::SetBehaviour(const std::string& name, Behaviour behaviour) {
    std::lock_guard guard(m_Lock);
    m_Behaviours[Lower(name)] = behaviour;
}

void CCodeFileServerPeer::SetBody(const std::string& name, std::string bytes) {
    std::lock_guard guard(m_Lock);
    m_Bodies[Lower(name)] = std::move(bytes);
}

void CCodeFileServerPeer::SetModified(const std::string& name, int64_t epochSeconds) {
    std::lock_guard guard(m_Lock);
    m_Modified[Lower(name)] = epochSeconds;
}

int CCodeFileServerPeer::Count(const std::string& method, const std::string& name) const {
    int count = 0;
    for (const HttpPeerRequest& request : m_Peer.Requests())
        if (request.method == method && Lower(request.path) == Lower(m_Path + "/" + name)) ++count;
    return count;
}

HttpPeerResponse CCodeFileServerPeer::Answer(const HttpPeerRequest& request) {
    HttpPeerResponse response;
    const std::string prefix = m_Path + "/";
    // A path outside the prefix leaves the name empty, which matches no file and so normally ends
    // as a 404.
    const std::string name = request.path.rfind(prefix, 0) == 0 ? request.path.substr(prefix.size()) : std::string();
    Behaviour behaviour = Behaviour::Serve;
    int64_t modified = -1;
    std::optional<std::string> body;
    {
        std::lock_guard guard(m_Lock);
        if (auto found = m_Behaviours.find(Lower(name)); found != m_Behaviours.end()) behaviour = found->second;
        if (auto found = m_Bodies.find(Lower(name)); found != m_Bodies.end()) body = found->second;
        if (auto found = m_Modified.find(Lower(name)); found != m_Modified.end()) modified = found->second;
    }
    std::filesystem::path file;
    std::error_code error;
    // The name is compared with the folder's entries, not opened directly, since the file system
    // may tell upper from lower case. Through `error` a missing folder gives an empty listing
    // instead of an exception.
    if (!name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos)
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder, error))
            if (Lower(entry.path().filename().string()) == Lower(name)) file = entry.path();
    switch (behaviour) {
    case Behaviour::Silent: response.behaviour = HttpPeerResponse::Behaviour::Silent; return response;
    case Behaviour::CloseAtOnce: response.behaviour = HttpPeerResponse::Behaviour::CloseAtOnce; return response;
    case Behaviour::NotFound: file.clear(); break;
    case Behaviour::NotFoundOnGet:
        if (request.method == "GET") file.clear();
        break;
    default: break;
    }
    // A body given to SetBody does not stand in for the file: without one in the folder the answer
    // is still 404. Only HtmlPage needs none.
    if (file.empty() && behaviour != Behaviour::HtmlPage) {
        response.status = 404;
        response.body = kErrorPage;
        return response;
    }
    struct stat status {};
    // A time from SetModified wins over the file's own; -1 means none was set, and 0 is the last
    // resort.
    if (!file.empty() && ::stat(file.c_str(), &status) == 0 && modified < 0) modified = status.st_mtime;
    if (modified < 0) modified = 0;
    if (behaviour == Behaviour::HtmlPage) {
        response.body = kErrorPage;
    } else if (behaviour != Behaviour::EmptyBody) {
        response.body = body ? *body : platform::ReadWholeFile(file.string()).value_or(std::string());
    }
    if (behaviour == Behaviour::Drip) response.dripGapMs = kDripIntervalMs;
    response.headers.emplace_back("Last-Modified", HttpDate(modified));
    response.headers.emplace_back("Content-Type", "application/octet-stream");
    return response;
}
