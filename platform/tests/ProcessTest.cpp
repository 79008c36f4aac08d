/*
 * Checks how a command line is split into words and how those words reach a started program. The
 * start test writes a small shell script, runs it through the library and reads back the arguments
 * it saw, so splitting, conversion from GBK to UTF-8 and launching are tested as one path. The
 * failure cases compare the number returned for each reason.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/TestSupport.h"
#include "platform/Text.h"

namespace {

using Words = std::vector<std::string>;

// Literals here are GBK, the program text; the file system's text is UTF-8.
// A program that writes each argument it got on a line of its own, into
// the file named by its first argument.
std::filesystem::path WriteEchoProgram(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / "echo args";
    // The script takes the output path as its first argument and shifts it away. It writes to a
    // temporary name and renames it at the end, so a reader that waits for the final name never
    // sees half the lines.
    std::ofstream(program) << "#!/bin/sh\nout=\"$1\"\nshift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                              "mv \"$out.tmp\" \"$out\"\n";
    chmod(program.c_str(), 0755);
    return program;
}

std::string WaitForFile(const std::filesystem::path& file) {
    // Waits for at most 500 times 10 ms, about five seconds, since the program runs on its own.
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return platform::ReadWholeFile(file.string()).value_or("<none>");
}

}  // namespace

TEST(CommandLine, WordsSplitAtBlanksWithQuotesAndBackslashesAsTheSettingsWriteThem) {
    // Inside quotes a doubled quote is one quote character. A backslash before a quote makes it
    // plain text, and two give one backslash and let the quote open a group, so a\\"b c" is the
    // single word a\b c. Backslashes not followed by a quote stay as they are. A group left open
    // runs to the end of the line.
    struct Case {
        const char* line;
        Words words;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"prog", {"prog"}},
        {"  prog   a\tb  ", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\x.exe\" -a", {"C:\\Program Files\\x.exe", "-a"}},
        {"prog \"two words\" x\"y z\"w", {"prog", "two words", "xy zw"}},
        {"prog \"\"", {"prog", ""}},
        {"prog \"say \"\"hi\"\"\"", {"prog", "say \"hi\""}},
        {"prog a\\\"b", {"prog", "a\"b"}},
        {"prog a\\\\\"b c\"", {"prog", "a\\b c"}},
        {"prog a\\b\\\\c", {"prog", "a\\b\\\\c"}},
        {"prog \"unterminated group", {"prog", "unterminated group"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(platform::SplitCommandLine(c.line), c.words);
    }
}

TEST(CommandLine, AGbkCharacterWhoseSecondByteIsABackslashStaysWhole) {
    // 0x81 0x5C is a GBK character whose second byte reads as a backslash.
    const std::string withBackslashTrail = std::string("prog a\x81\x5C\"b c\"");
    // Taken as a backslash, the second byte would turn the quote after it into plain text and
    // split the word at the blank. The literal is in two parts because the b would otherwise be
    // read as one more hex digit.
    EXPECT_EQ(platform::SplitCommandLine(withBackslashTrail), (Words{"prog", "a\x81\x5C" "b c"}));
}

TEST(StartProgram, ArgumentsWithBlanksQuotesAndGbkReachTheProgramUnchanged) {
    platform::ScopedInstallFolder install;
    const std::filesystem::path folder = install.Path() / platform::GbkToUtf8("下单 程序");
    const std::filesystem::path program = WriteEchoProgram(folder);
    const std::filesystem::path out = install.Path() / "args.txt";
    const std::string line = "\"" + platform::Utf8ToGbk(program.string()) + "\" \"" + out.string() +
                             "\" \"two words\" \"say \"\"hi\"\"\" $HOME ;echo `id` 合约代码";
    // Results up to 31 are errors, so a started program gives more.
    EXPECT_GT(platform::StartProgram(platform::SplitCommandLine(line)), 31);
    EXPECT_EQ(WaitForFile(out), "two words\nsay \"hi\"\n$HOME\n;echo\n`id`\n" + platform::GbkToUtf8("合约代码\n"))
        << "no shell read the words";
}

TEST(StartProgram, FailuresGiveTheLaunchersNumbers) {
    platform::ScopedInstallFolder install;
    const std::filesystem::path plain = install.Path() / "notes.txt";
    std::ofstream(plain) << "text";
    // Without the execute bit the file is found but cannot be run.
    chmod(plain.c_str(), 0644);
    struct Case {
        std::string path;
        int result;
    } cases[] = {
        {(install.Path() / "missing.exe").string(), platform::kStartFileNotFound},
        {(install.Path() / "no folder" / "x.exe").string(), platform::kStartPathNotFound},
        {plain.string(), platform::kStartBadFormat},
        {"", platform::kStartFileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The path is passed as a ready word, so the blank in "no folder" does not split it.
        EXPECT_EQ(platform::StartProgram(Words{c.path}), c.result);
    }
}
