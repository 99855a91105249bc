#include "common/qt_sjis.h"

#include <algorithm>

namespace yb {

namespace {

// 〓 (U+3013), the mark that stands for a character Shift-JIS lacks.
constexpr std::string_view kGetaMark = "\x81\xac";

std::u16string_view units(const QString& text, qsizetype from, qsizetype n)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()) + from, static_cast<size_t>(n)};
}

} // namespace

SjisConversion toSjisMarkingUnmappable(const QString& text)
{
    SjisConversion out;
    out.bytes = toSjis(text);
    // Every character the converter lacks comes out as "?", and no mapped
    // character has a "?" byte (trail bytes start at 0x40): the common case
    // is decided by counting.
    const auto questionMarks = static_cast<qsizetype>(std::count(out.bytes.begin(), out.bytes.end(), '?'));
    if (questionMarks == text.count(QLatin1Char('?')))
        return out;
    // Some are missing: convert again, a stretch of good characters at a
    // time, each missing one as the mark.
    out.bytes.clear();
    qsizetype good = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        if (!(n == 1 && text.at(i) == QLatin1Char('?')) && sjis::fromUnicode(units(text, i, n)) == "?") {
            out.bytes += sjis::fromUnicode(units(text, good, i - good));
            out.bytes += kGetaMark;
            if (out.unmappable++ == 0)
                out.firstUnmappable = text.mid(i, n);
            good = i + n;
        }
        i += n;
    }
    out.bytes += sjis::fromUnicode(units(text, good, text.size() - good));
    return out;
}

QString unmappableQuestion(const SjisConversion& c)
{
    // The code as well: the character may be one the font cannot show.
    const QString code = QString::number(uint(c.firstUnmappable.toUcs4().value(0)), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    const QString which = QStringLiteral("「%1」(U+%2)").arg(c.firstUnmappable, code);
    const QString found = c.unmappable == 1
        ? QStringLiteral("シフトJISで表せない文字%1が含まれています。").arg(which)
        : QStringLiteral("シフトJISで表せない文字が%1をはじめ%2文字含まれています。").arg(which).arg(c.unmappable);
    return found + QStringLiteral("\n「〓」に置き換えて挿入しますか？\n「いいえ」を選ぶと何も挿入しません。");
}

} // namespace yb
