#include "common/path_shorten.h"

#include "sjis/sjis.h"

#include <algorithm>

namespace yb {

namespace {

// The marker that stands for the folders left out.
std::string ellipsis(char sep)
{
    return std::string("...") + sep;
}

// Where the folder part ends: at a separator or, on the backslash platform
// only, a drive colon (elsewhere ':' is an ordinary file-name byte). A byte
// that is the second byte of a double-byte character ends nothing.
bool isFolderEndAt(std::string_view s, size_t i, char sep)
{
    if (s[i] != sep && !(sep == '\\' && s[i] == ':'))
        return false;
    return !sjis::isTrailByte(s, i);
}

} // namespace

std::string dropFirstFolder(std::string_view s, char sep)
{
    if (s.size() == 1 && s[0] == sep)
        return {};

    const bool hadLeadingSep = !s.empty() && s[0] == sep;
    if (hadLeadingSep)
        s.remove_prefix(1);

    // The "..." marker left by an earlier step is four bytes long.
    if (!s.empty() && s[0] == '.')
        s.remove_prefix(std::min<size_t>(4, s.size()));

    std::string out;
    for (size_t i = 0; i < s.size(); i = sjis::nextChar(s, i)) {
        if (s[i] == sep) {
            out = ellipsis(sep);
            out.append(s.substr(i + 1));
            break;
        }
    }

    if (hadLeadingSep)
        out.insert(out.begin(), sep);
    return out;
}

std::string shortenPath(std::string_view path, size_t limit, char sep)
{
    return shortenPath(path, [limit](std::string_view s) { return s.size() <= limit; }, sep);
}

std::string shortenPath(std::string_view path, const std::function<bool(std::string_view)>& fits, char sep)
{
    std::string result(path);

    size_t nameStart = 0;
    for (size_t i = path.size(); i > 0; --i) {
        if (isFolderEndAt(path, i - 1, sep)) {
            nameStart = i;
            break;
        }
    }
    std::string dir(path.substr(0, nameStart));
    const std::string_view name = path.substr(nameStart);

    std::string drive;
    if (sep == '\\' && dir.size() >= 2 && dir[1] == ':') {
        drive = dir.substr(0, 2);
        dir.erase(0, 2);
    }

    const std::string marker = ellipsis(sep);
    const std::string rootedMarker = sep + marker;
    while ((!dir.empty() || !drive.empty()) && !fits(result)) {
        if (dir == rootedMarker) {
            drive.clear();
            dir = marker;
        } else if (!dir.empty()) {
            dir = dropFirstFolder(dir, sep);
        } else {
            drive.clear();
        }
        result = drive + dir;
        result.append(name);
    }
    return result;
}

} // namespace yb
