#pragma once
// The history and news file servers keep their ports across restarts of the
// provider: the terminal reads their lists once, at login, from the run
// folder's server.ini, and a terminal that reconnects to a restarted
// provider asks there again.
#include <cstdint>
#include <string>

class CHistoryServerPeer;
class CNewsFilePeer;

// The port of a "127.0.0.1:<port>" list entry, or of the news list's
// "http://127.0.0.1:<port>/"; 0 for any other entry.
uint16_t LocalEntryPort(const std::string& entry);

// Starts the history server on the port `serverIni` [HISTORY SERVER]
// HistoryList names, or on a free one when it names none or another
// program holds it.
bool StartOnListedPort(CHistoryServerPeer& history, const std::string& serverIni);
// The same for the news file server and [HISTORY SERVER] NewsList.
bool StartOnListedPort(CNewsFilePeer& news, const std::string& serverIni);
