#pragma once
// One code file (CODE\<name>) from the first code-file server that has it.
#include <string>

class CHttpSession;

// True when a server delivered the file and it was stored (an empty body
// changes nothing and counts as delivered); false when the local copy is
// current, when no server delivered it, or on any failure, which leaves the
// local file as it was.
bool DownLoadCodeFile(const std::string& name);

// A session with LoginSettings' HTTP proxy; false when the proxy is unusable.
bool ApplyHttpProxy(CHttpSession& session);
