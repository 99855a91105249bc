// Conversions between the program's Shift-JIS byte strings and QString,
// used wherever settings values, list entries or paths cross into Qt.
#pragma once

#include "sjis/sjis.h"

#include <QString>
#include <string>
#include <string_view>

namespace yb {

inline QString qs(std::string_view sjisBytes)
{
    const std::u16string u = sjis::toUnicode(sjisBytes);
    return QString::fromStdU16String(u);
}

inline std::string sj(const QString& text)
{
    return sjis::fromUnicode(text.toStdU16String());
}

} // namespace yb
