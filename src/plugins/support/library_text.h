// Texts made inside a plug-in library are built on the heap, never taken
// from literals in the library's own image (QStringLiteral, u""_s): Qt keeps
// some strings after the window that used them is gone (font and style caches
// keyed by family names, for one), and such a string must not point into a
// library that has been unloaded.
#pragma once

#include <QString>

namespace yb::plugin {

inline QString text(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace yb::plugin
