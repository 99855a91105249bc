#include "platform/fonts.h"
#include "common/font_names.h"

#include <QFont>

namespace yb {

const std::vector<std::pair<QString, QString>>& fontSubstitutions()
{
    // The IPA fonts are drawn to the metrics of these faces; the ASCII
    // spellings are the same faces as named on non-Japanese systems.
    static const std::vector<std::pair<QString, QString>> table = {
        {defaultFontFace(), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")},
        {QStringLiteral("MS PMincho"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho")},
    };
    return table;
}

void installFontSubstitutions()
{
    for (const auto& [face, family] : fontSubstitutions())
        QFont::insertSubstitution(face, family);
}

} // namespace yb
