/*
 * Splits command lines into words and starts programs from such word lists. A start resolves the
 * first word to a path, converts the words from GBK to UTF-8, spawns the child without waiting for
 * it, and maps a failure to one of the launcher's numbers. A detached thread then collects the
 * child's exit status, and the test observer, when set, sees the words and the result.
 */
#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/Paths.h"
#include "platform/Text.h"

extern char** environ;

namespace platform {
namespace {

// The backslashes before a quote: half of them stay, an odd one makes the quote literal.
void TakeBackslashes(std::string_view line, size_t& at, std::string& word) {
    size_t count = 0;
    while (at < line.size() && line[at] == '\\') ++count, ++at;
    // Three backslashes and a quote give one backslash and a literal quote, with the quote
    // consumed. Two backslashes give one and leave the quote unread, so the caller's loop treats
    // it as opening or closing a group.
    if (at < line.size() && line[at] == '"') {
        word.append(count / 2, '\\');
        if (count % 2 == 1) {
            word.push_back('"');
            ++at;
        }
        return;
    }
    word.append(count, '\\');
}

int StartFailure(int error, const std::filesystem::path& program) {
    switch (error) {
    case ENOMEM:
    case EAGAIN: return kStartOutOfMemory;
    case ENOENT:
    case ENOTDIR: {
        // Both errors can mean a missing file or a missing folder, so the folder is looked up to
        // tell them apart.
        std::error_code ec;
        const std::filesystem::path folder = program.parent_path();
        return !folder.empty() && !std::filesystem::is_directory(folder, ec) ? kStartPathNotFound
                                                                              : kStartFileNotFound;
    }
    default: return kStartBadFormat;
    }
}

std::function<void(const std::vector<std::string>&, int)>& Observer() {
    static std::function<void(const std::vector<std::string>&, int)> observer;
    return observer;
}

int Start(const std::vector<std::string>& words);

}  // namespace

void SetProgramStartObserverForTests(std::function<void(const std::vector<std::string>&, int)> observer) {
    Observer() = std::move(observer);
}

int StartProgram(const std::vector<std::string>& words) {
    const int result = Start(words);
    if (Observer()) Observer()(words, result);
    return result;
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (at == line.size()) break;
        std::string word;
        bool quoted = false;
        while (at < line.size()) {
            const char c = line[at];
            if (IsGbkLeadByte(static_cast<unsigned char>(c)) && at + 1 < line.size()) {
                // A GBK trail byte may be a backslash: the pair is taken whole.
                word.append(line.substr(at, 2));
                at += 2;
            } else if (c == '\\') {
                TakeBackslashes(line, at, word);
            } else if (c == '"') {
                // Quotes may open in the middle of a word: x"y z"w becomes the single word xy zw.
                if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
                    word.push_back('"');
                    at += 2;
                } else {
                    quoted = !quoted;
                    ++at;
                }
            } else if (!quoted && (c == ' ' || c == '\t')) {
                break;
            } else {
                word.push_back(c);
                ++at;
            }
        }
        // Pushed even when empty, so a bare "" on the line still counts as an argument.
        words.push_back(std::move(word));
    }
    return words;
}

namespace {

int Start(const std::vector<std::string>& words) {
    if (words.empty() || words.front().empty()) return kStartFileNotFound;
    const std::filesystem::path program = ResolvePath(GbkToUtf8(words.front()));
    std::vector<std::string> texts;
    texts.reserve(words.size());
    texts.push_back(program.string());
    for (size_t i = 1; i < words.size(); ++i) texts.push_back(GbkToUtf8(words[i]));
    // These pointers lead into the strings of `texts`, so they are taken only after the last
    // push_back, and `texts` must stay unchanged until the spawn returns. The closing null ends
    // the list.
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // NOTE: posix_spawn, not the p form: no search of PATH and no shell, so
    // nothing in the settings file is read as shell syntax.
    const int error = posix_spawn(&child, texts.front().c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns its error number directly instead of setting errno.
    if (error != 0) return StartFailure(error, program);
    // Without a waitpid the finished child would stay a zombie. The id is captured by value
    // because this function returns long before the child may end.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return kStartSucceeded;
}

}  // namespace
}  // namespace platform
