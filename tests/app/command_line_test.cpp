/*
 * Checks the argument parser against a table of argument lists, and the texts printed for help,
 * version and a bad option. The table sets out the rules the parser keeps: words are read left to
 * right, and the first of --help or --version decides. An unknown option met first is an error
 * that names that word. Once a file word or a lone -- is seen, every later word is a file word,
 * even one starting with -.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using yb::CommandLine;
using Action = CommandLine::Action;
using Words = std::vector<std::string>;

TEST(CommandLine, OptionsAndFileWords)
{
    // Each row holds its arguments and the expected action, file words and bad option; badOption
    // is empty in every row whose action is not Error.
    const struct {
        const char* name;
        Words arguments;
        Action action;
        Words fileWords;
        std::string badOption;
    } cases[] = {
        {"nothing", {}, Action::Run, {}, ""},
        {"one file", {"memo.txt"}, Action::Run, {"memo.txt"}, ""},
        {"unquoted path with spaces", {"/home/u/my", "notes.txt"}, Action::Run, {"/home/u/my", "notes.txt"}, ""},
        {"a part of the path starting with -", {"my", "-draft.txt"}, Action::Run, {"my", "-draft.txt"}, ""},
        {"options after the file are file words", {"a.txt", "--help"}, Action::Run, {"a.txt", "--help"}, ""},
        {"empty word", {""}, Action::Run, {""}, ""},
        {"lone - names a file", {"-"}, Action::Run, {"-"}, ""},
        {"lone - then more", {"-", "x"}, Action::Run, {"-", "x"}, ""},
        {"-- ends the options", {"--", "-x.txt"}, Action::Run, {"-x.txt"}, ""},
        {"-- alone", {"--"}, Action::Run, {}, ""},
        {"second -- is a file word", {"--", "--"}, Action::Run, {"--"}, ""},
        {"-- then a Qt option name", {"--", "-style", "x"}, Action::Run, {"-style", "x"}, ""},
        {"help", {"--help"}, Action::Help, {}, ""},
        {"version", {"--version"}, Action::Version, {}, ""},
        {"help before a file", {"--help", "a.txt"}, Action::Help, {}, ""},
        {"first of help and version decides", {"--version", "--help"}, Action::Version, {}, ""},
        {"help before an unknown option", {"--help", "-x"}, Action::Help, {}, ""},
        {"unknown short", {"-x"}, Action::Error, {}, "-x"},
        {"unknown long", {"--verbose"}, Action::Error, {}, "--verbose"},
        {"no abbreviations", {"--hel"}, Action::Error, {}, "--hel"},
        {"no value on help", {"--help=all"}, Action::Error, {}, "--help=all"},
        {"no short help", {"-h"}, Action::Error, {}, "-h"},
        {"Qt's own options are not taken", {"-style", "fusion"}, Action::Error, {}, "-style"},
        {"unknown before help", {"-x", "--help"}, Action::Error, {}, "-x"},
        {"unknown before a file", {"-x", "a.txt"}, Action::Error, {}, "-x"},
    };
    // Each expectation carries the row's name, so a failure names the case that broke.
    for (const auto& c : cases) {
        const CommandLine line = yb::parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << c.name;
        EXPECT_EQ(line.fileWords, c.fileWords) << c.name;
        EXPECT_EQ(line.badOption, c.badOption) << c.name;
    }
}

TEST(CommandLine, Texts)
{
    EXPECT_EQ(yb::versionText("1.2.3"), "yamabk30 (Yamabuki) 1.2.3\n");
    const std::string help = yb::helpText("1.2.3");
    // rfind starting at position 0 can only match at index 0, so this checks that the help text
    // begins with the usage line.
    EXPECT_EQ(help.rfind(yb::usageLine(), 0), 0u) << help;
    // The "--  " piece has two trailing spaces, so it matches the help line for -- and not the --
    // inside --help or --version.
    for (const char* piece : {"--help", "--version", "--  ", "1.2.3", "~/.config/yamabuki"})
        EXPECT_NE(help.find(piece), std::string::npos) << piece;
    // The error text is built from a parse result, here for an unknown short option, and ends with
    // the usage line and a line naming --help.
    const std::string error = yb::commandLineErrorText(yb::parseCommandLine({"-q"}));
    EXPECT_EQ(error, "yamabk30: 不明なオプションです: -q\n" + yb::usageLine() + "詳しくは yamabk30 --help で表示します。\n");
    EXPECT_EQ(yb::usageLine(), "使い方: yamabk30 [--help] [--version] [--] [ファイル]\n");
}
