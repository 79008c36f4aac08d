#pragma once
// The program's plain-text logs under <install>Log. Every writer appends one
// line per call and never reports a failure: logging cannot make an
// operation fail.
#include <exception>
#include <string_view>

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
