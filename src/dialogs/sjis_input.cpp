#include "dialogs/sjis_input.h"

#include "common/qt_sjis.h"

#include <QString>

#include <algorithm>

namespace yb {

// The conversion writes "?" for a character it has no code for. A "?" byte
// is never the second byte of a double-byte character, so more "?" bytes
// out than "?" characters in means something was replaced.
SjisInput toSjisInput(const QString& text)
{
    SjisInput in;
    in.bytes = toSjis(text);
    const auto typed = std::count(text.begin(), text.end(), QLatin1Char('?'));
    const auto written = std::count(in.bytes.begin(), in.bytes.end(), '?');
    in.exact = written == typed;
    return in;
}

} // namespace yb
