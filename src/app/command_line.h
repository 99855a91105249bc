// The program's command line: the options, then the words that name the one
// document to open. Options come first; the first word that is not an option
// (a lone "-" included, which names a file) and everything after it name the
// document, so an unquoted path with single spaces comes out whole even
// where a part of it starts with "-". "--" ends the options. Plain C++.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yb {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // Run: the words naming the document, in order (to be joined with
    // single spaces); empty when no document was named.
    std::vector<std::string> fileWords;
    // Error: the option that was not understood.
    std::string badOption;
};

// `arguments` without the program's own name. The first --help or --version
// decides, before anything after it is looked at.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Texts for the terminal (UTF-8), each ending in a line end.
std::string usageLine();
std::string helpText(std::string_view version);
std::string versionText(std::string_view version);
// The unknown option, the usage line and where to read more.
std::string commandLineErrorText(const CommandLine& line);

// Exit statuses.
constexpr int ExitOk = 0;
constexpr int ExitUsage = 2;

} // namespace yb
