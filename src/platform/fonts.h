// The font faces the settings name are mapped to installed faces with the
// same metrics, so the settings keep their face names.
#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace yb {

// (face as the settings name it, installed family that draws it)
const std::vector<std::pair<QString, QString>>& fontSubstitutions();

// Registers every substitution with QFont; call once at start-up.
void installFontSubstitutions();

} // namespace yb
