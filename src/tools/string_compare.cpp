/*
 * Turns a line comparison into the status message and runs the compare command. It asks for
 * confirmation, then reads the document's first two lines and skips the report when either is
 * missing or empty.
 */
#include "tools/string_compare.h"

#include "common/qt_sjis.h"
#include "core/document.h"
#include "platform/command_ui.h"
#include "platform/status_services.h"
#include "tools/line_compare.h"

namespace yb {

QString comparisonMessage(const LineComparison& c)
{
    switch (c.result) {
    case LineComparison::Result::LengthDiffers:
        return QStringLiteral("文字列比較の結果、１行目と２行目とで文字数が異なります");
    case LineComparison::Result::DiffersAt:
        // One ordinary space after "１行目の", ideographic spaces around the characters.
        return QStringLiteral("文字列比較の結果、１行目の ") + QString::number(c.position) +
               QStringLiteral("文字目の\u3000") + toQString(c.first) + QStringLiteral("\u3000と２行目の\u3000") +
               toQString(c.second) + QStringLiteral("\u3000が異なります");
    case LineComparison::Result::Equal:
        // Equal leaves the switch for the full-match message after it.
        break;
    }
    return QStringLiteral("文字列比較の結果、完全に一致しました");
}

StringCompare::StringCompare(const Document& doc, CommandUi& ui, StatusServices& status)
    : doc_(doc), ui_(ui), status_(status)
{
}

void StringCompare::compareStrings()
{
    const MsgAnswer answer = ui_.message(
        MsgKind::Confirmation,
        QStringLiteral("文字列比較を実施しますか？\r\n１行目と２行目の文字列を比較します\r\n\r\n"
                       "※どちらかが未入力の場合は実行されません"),
        MsgButtons::YesNo);
    const TextBuffer& text = doc_.buffer();
    // The question is asked before the document is checked, so answering yes on a document with
    // fewer than two lines shows nothing.
    if (answer != MsgAnswer::Yes || text.lineCount() < 2)
        return;
    const std::string line1 = text.line(0);
    if (line1.empty())
        return;
    const std::string line2 = text.line(1);
    if (line2.empty())
        return;
    // The lines go in as raw Shift-JIS bytes; compareLines decodes them.
    status_.showMessage(comparisonMessage(compareLines(line1, line2)));
}

} // namespace yb
