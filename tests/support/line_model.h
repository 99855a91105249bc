// Lines of a text by the plain definition, as a model for the text buffer's
// line look-ups: a line ends at CR LF, a lone CR or a lone LF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yb::testing {

// Line starts: after every LF, and after every CR that no LF follows.
inline std::vector<int64_t> referenceLineStarts(const std::string& t)
{
    std::vector<int64_t> starts{0};
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == '\n' || (t[i] == '\r' && (i + 1 == t.size() || t[i + 1] != '\n')))
            starts.push_back(static_cast<int64_t>(i + 1));
    return starts;
}

// Where line `line` ends (before its line end).
inline int64_t referenceLineEnd(const std::string& t, const std::vector<int64_t>& starts, size_t line)
{
    if (line + 1 == starts.size())
        return static_cast<int64_t>(t.size());
    int64_t end = starts[line + 1] - 1;
    if (t[end] == '\n' && end > starts[line] && t[end - 1] == '\r')
        --end;
    return end;
}

} // namespace yb::testing
