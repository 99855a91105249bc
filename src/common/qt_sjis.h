// The one set of conversions between the program's Shift-JIS byte strings and
// Qt's strings and paths, used wherever text, settings values, list entries
// or file names cross into Qt.
#pragma once

#include "sjis/sjis.h"

#include <QFile>
#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace yb {

inline QString toQString(std::string_view sjisBytes)
{
    return QString::fromStdU16String(sjis::toUnicode(sjisBytes));
}

// Characters Shift-JIS lacks become "?".
inline std::string toSjis(const QString& text)
{
    return sjis::fromUnicode(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                 static_cast<size_t>(text.size())));
}

// Text from outside (the clipboard, a drop, an input method, a key) as
// Shift-JIS, with each character Shift-JIS cannot hold as "〓" (never "?"),
// and how many there were and the first of them, for the question whether
// to insert it so.
struct SjisConversion {
    std::string bytes;
    int unmappable = 0;
    QString firstUnmappable;
};
SjisConversion toSjisMarkingUnmappable(const QString& text);

// The question asked before such text goes in: it names the first character
// and the count. "Yes" inserts it with the marks; the default inserts nothing.
QString unmappableQuestion(const SjisConversion& c);

// A file name for the standard library: wide on Windows, so Japanese names
// survive there; the file system's own encoding elsewhere.
inline std::filesystem::path toFsPath(const QString& path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace yb
