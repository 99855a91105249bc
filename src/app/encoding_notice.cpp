/*
 * Checks the opened document's bytes for signs of another encoding and, for a text encoding, asks
 * whether to convert it to Shift-JIS. The sniffer sees at most kSniffSampleBytes from the start of
 * the buffer. A Shift-JIS verdict says nothing, and a binary verdict only informs. A confirmed
 * conversion streams the buffer's runs through sjis::ToShiftJis, and the output replaces the whole
 * document only when every run and the final call succeed.
 */
#include "app/encoding_notice.h"

#include "core/encoding_sniff.h"
#include "core/text_buffer.h"
#include "editor/edit_session.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"
#include "platform/progress_scope.h"
#include "platform/status_services.h"
#include "sjis/to_shift_jis.h"

#include <algorithm>
#include <optional>

namespace yb {

namespace {

// This holds the name shown to the user and the converter's source encoding. kindOf leaves source
// empty for Binary and ShiftJis, and offerShiftJisConversion returns on both of those before it
// dereferences source.
struct Kind {
    QString name;                               // as the notice names it
    std::optional<sjis::SourceEncoding> source; // nothing: no text to convert
};

Kind kindOf(SniffedEncoding e)
{
    switch (e) {
    case SniffedEncoding::Utf8Bom: return {QStringLiteral("UTF-8（BOM付き）"), sjis::SourceEncoding::Utf8};
    case SniffedEncoding::Utf8: return {QStringLiteral("UTF-8"), sjis::SourceEncoding::Utf8};
    case SniffedEncoding::Utf16LeBom:
        return {QStringLiteral("UTF-16（リトルエンディアン、BOM付き）"), sjis::SourceEncoding::Utf16Le};
    case SniffedEncoding::Utf16BeBom:
        return {QStringLiteral("UTF-16（ビッグエンディアン、BOM付き）"), sjis::SourceEncoding::Utf16Be};
    case SniffedEncoding::EucJp: return {QStringLiteral("EUC-JP"), sjis::SourceEncoding::EucJp};
    case SniffedEncoding::Binary:
    case SniffedEncoding::ShiftJis: break;
    }
    return {};
}

// "「𠮷」（U+20BB7）"; control characters and the like by their code only,
// with a space on either side.
QString characterName(char32_t c)
{
    // The code is padded to at least four hex digits and upper-cased: 0x41 gives U+0041, and
    // 0x20BB7 gives U+20BB7.
    const QString code = QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFEFF)
        return QLatin1Char(' ') + code + QLatin1Char(' ');
    return QStringLiteral("「") + QString::fromUcs4(&c, 1) + QStringLiteral("」（") + code + QStringLiteral("）");
}

} // namespace

void offerShiftJisConversion(EditorView* ed, CommandUi& ui, StatusServices& status)
{
    const TextBuffer& buffer = ed->buffer();
    const int64_t length = buffer.length();
    const int64_t sample = std::min<int64_t>(length, static_cast<int64_t>(kSniffSampleBytes));
    // The second argument says whether the sample holds the whole buffer, which is true when
    // length is at most kSniffSampleBytes.
    const SniffedEncoding sniffed = sniffEncoding(buffer.substr(0, sample), sample == length);
    if (sniffed == SniffedEncoding::ShiftJis)
        return;
    if (sniffed == SniffedEncoding::Binary) {
        ui.message(MsgKind::Information,
                   QStringLiteral("このファイルには NUL 文字が含まれています。テキストではない（バイナリの）ファイルのようです。\r\n\r\n")
                       + QStringLiteral("編集しない部分のバイトは、そのまま保存されます。"));
        return;
    }
    const Kind kind = kindOf(sniffed);
    const MsgAnswer answer = ui.message(
        MsgKind::Confirmation,
        QStringLiteral("このファイルは ") + kind.name + QStringLiteral(" で書かれているようです。\r\n")
            + QStringLiteral("シフトJISとして表示しているため、文字化けしています（このまま保存すれば、バイトは変わりません）。\r\n\r\n")
            + QStringLiteral("シフトJISに変換しますか？"),
        MsgButtons::YesNo, MsgAnswer::No);
    if (answer != MsgAnswer::Yes)
        return;

    sjis::ToShiftJis conversion(*kind.source);
    bool ok = true;
    {
        ProgressScope progress(QStringLiteral("変換中"), length);
        int64_t done = 0;
        buffer.snapshot(0, length).forEachRun([&](std::string_view run) {
            // Once a run has failed, later runs are skipped, so the converter is never fed past
            // the first failure.
            if (!ok)
                return;
            ok = conversion.feed(run, false);
            done += static_cast<int64_t>(run.size());
            progress.step(done);
        });
        // The closing feed with true marks the end of the input; it runs only if every run was
        // accepted.
        ok = ok && conversion.feed({}, true);
    }
    if (!ok) {
        const sjis::ToShiftJis::Failure& f = conversion.failure();
        const QString line = QString::number(f.line) + QStringLiteral(" 行目");
        // A non-zero character is one that Shift-JIS cannot hold. Zero means the bytes are invalid
        // in the sniffed encoding, which is named by kind.name.
        const QString what = f.character
                                 ? line + QStringLiteral("の") + characterName(f.character)
                                       + QStringLiteral("はシフトJISで表せません。")
                                 : line + QStringLiteral("に ") + kind.name
                                       + QStringLiteral(" として正しくないバイトがあります。");
        ui.warn(what + QStringLiteral("\r\n\r\n変換を中止しました。文書は変わっていません。"));
        return;
    }
    {
        // The whole-document replacement and the caret move share one EditSession, which ends
        // before the status bar is updated.
        EditSession session(*ed);
        ed->document().replace(0, length, TextSnapshot(std::move(conversion.output())), EditKind::Program);
        ed->setSelStart(0);
    }
    status.showModifiedMark(true);
    status.showMessage(QStringLiteral("シフトJISに変換しました"));
}

} // namespace yb
