/*
 * Parses the program's arguments into an action plus the words that name the document, and builds
 * the terminal texts for usage, help, version and an unknown option, each led by the same program
 * name.
 */
#include "app/command_line.h"

namespace yb {

namespace {

constexpr std::string_view ProgramName = "yamabk30";

// A lone "-" fails the length test, so it counts as a file word rather than an option.
bool isOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    size_t i = 0;
    // Each option word returns at once with Help, Version or Error. Only "--" or a non-option word
    // breaks out, leaving i at the first file word: {"-x","a"} gives Error with badOption "-x",
    // while {"--","-a","b"} leaves i at 1.
    for (; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--") {
            ++i;
            break;
        }
        if (!isOption(word))
            break;
        if (word == "--help") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (word == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        line.action = CommandLine::Action::Error;
        line.badOption = word;
        return line;
    }
    // When the loop runs off the end, i equals the size and fileWords stays empty.
    line.fileWords.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
    return line;
}

std::string usageLine()
{
    return "使い方: " + std::string(ProgramName) + " [--help] [--version] [--] [ファイル]\n";
}

std::string helpText(std::string_view version)
{
    return usageLine() +
           "Shift-JIS のテキストエディタ Yamabuki " + std::string(version) + "\n"
           "ファイルを指定すると、そのファイルを開いて起動します。引数が複数あるときは、\n"
           "半角空白ひとつでつないだものを一つのファイル名とします。\n"
           "\n"
           "  --help     この説明を表示して終了します\n"
           "  --version  バージョンを表示して終了します\n"
           "  --         これより後の引数は、- で始まっていてもファイル名です\n"
           "\n"
           "設定ファイル yamabk.ini とリストファイルは、プログラムのフォルダに書き込めるときは\n"
           "そのフォルダに、インストールした場合や書き込めないときは $XDG_CONFIG_HOME/yamabuki\n"
           "($XDG_CONFIG_HOME がなければ ~/.config/yamabuki) に置きます。\n";
}

std::string versionText(std::string_view version)
{
    return std::string(ProgramName) + " (Yamabuki) " + std::string(version) + "\n";
}

std::string commandLineErrorText(const CommandLine& line)
{
    return std::string(ProgramName) + ": 不明なオプションです: " + line.badOption + "\n" + usageLine() +
           "詳しくは " + std::string(ProgramName) + " --help で表示します。\n";
}

} // namespace yb
