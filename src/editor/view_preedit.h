// The clauses of an input-method composition and their kinds, read from the
// formats Qt passes with the preedit text.
#pragma once

#include <QInputMethodEvent>
#include <QList>
#include <QString>

#include <vector>

namespace yb {

enum class ClauseKind { Input, TargetConverted, Converted, TargetUnconverted };

struct PreeditClause {
    int start;  // UTF-16 index into the preedit text
    int length;
    ClauseKind kind;
};

// Qt passes the input method's clause formats but no converted/unconverted
// state. A clause drawn with a background (the input method's highlight) is
// the target clause. While no clause is the target, the composition is still
// being typed: all of it is unconverted input. Once a target exists the text
// is being converted: the other clauses count as converted, and the target
// counts as unconverted when it is all hiragana (a clause whose reading is
// being edited) and as converted otherwise. The clauses cover the whole text.
std::vector<PreeditClause> preeditClauses(const QString& preedit,
                                          const QList<QInputMethodEvent::Attribute>& attributes);

} // namespace yb
