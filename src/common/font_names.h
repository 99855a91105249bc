// The face names the program asks for. Settings keep these names; the
// platform maps them onto installed faces with the same metrics.
#pragma once

#include <QString>

namespace yb {

// The editor's default face, and the face of the gutter, the status texts and
// the program's own dialogs.
inline QString defaultFontFace() { return QStringLiteral("ＭＳ Ｐゴシック"); }

} // namespace yb
