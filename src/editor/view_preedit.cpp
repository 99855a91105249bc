/*
 * Splits a composition's UTF-16 text into runs by whether an input-method text format paints them
 * with a background. Each run's kind then comes from that flag and, for a marked run, from whether
 * it is all hiragana.
 */
#include "editor/view_preedit.h"

#include <QTextCharFormat>

#include <algorithm>

namespace yb {

namespace {

bool allHiragana(QStringView s)
{
    if (s.isEmpty())
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x309F; });
}

} // namespace

std::vector<PreeditClause> preeditClauses(const QString& preedit,
                                          const QList<QInputMethodEvent::Attribute>& attributes)
{
    const int n = static_cast<int>(preedit.size());
    std::vector<bool> target(n, false);
    bool anyTarget = false;
    for (const auto& a : attributes) {
        if (a.type != QInputMethodEvent::TextFormat)
            continue;
        const QTextCharFormat f = a.value.value<QTextFormat>().toCharFormat();
        if (f.background().style() == Qt::NoBrush)
            continue;
        // Ranges are clamped to the text, so an attribute reaching past its end marks only what
        // exists.
        for (int i = std::max(0, a.start); i < std::min(a.start + a.length, n); ++i) {
            target[i] = true;
            anyTarget = true;
        }
    }
    std::vector<PreeditClause> clauses;
    // E.g. five characters with a background on 2..4 give {0,2,Converted} and {2,3,Target…}; empty
    // text gives no clauses.
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && target[j] == target[i])
            ++j;
        ClauseKind kind;
        if (target[i])
            kind = allHiragana(QStringView(preedit).mid(i, j - i)) ? ClauseKind::TargetUnconverted
                                                                     : ClauseKind::TargetConverted;
        else
            kind = anyTarget ? ClauseKind::Converted : ClauseKind::Input;
        clauses.push_back({i, j - i, kind});
        i = j;
    }
    return clauses;
}

} // namespace yb
