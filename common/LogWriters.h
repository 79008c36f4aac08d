#pragma once
// The program's plain-text logs under <install>Log. Every writer appends one
// line per call and never reports a failure: logging cannot make an
// operation fail.
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

// NOTE: the most of a text one log line carries. Lines carry what came from
// outside (a service's reply, an address, a title), and a 600 MB reply must
// not make a 600 MB log: every writer cuts its text here, so no caller can
// forget to.
inline constexpr size_t kLogLineLimit = 1024;
// The text as a log line carries it: whole up to the limit, else cut there
// (between two characters) and followed by its full length.
std::string LogLineText(std::string_view text);

// <install>Log\<YYYY-MM-DD>.txt, lines "HH:MM:SS" + two blanks + text.
void WriteDownLoadLog(std::string_view text);
// The same log, for callers that hold a string.
void WriteLogString(std::string_view text);
// The same log: the exception a handler or thread ends on, after `where`
// (its name), so that a failure it drops still leaves a line.
void WriteDroppedError(std::string_view where, const std::exception& error);
// <install>Log\<YYYY-MM-DD>_zbpt.txt, the community panels' log; same lines.
void WriteZbptLog(std::string_view text);
// "ReceiveData.log" for a non-zero selector, else "AgentInfo.log"; lines
// "YYYY-MM-DD HH:MM:SS" + two blanks + text.
void WriteAgentLog(std::string_view text, int selector);

enum NewsLogKind { kRealTimeNewsLog = 0, kHistoryNewsLog = 1, kOpenedNewsLog = 2 };
// Kind 0 "RecvRealNews.log", 1 "RecvHistNews.log", 2 "OpenNews.log", any
// other kind no file; nothing at all once the stop flag is set.
void WriteNewsLog(std::string_view text, int kind);
