/*
 * Decodes page bytes to text and builds the viewer's own pages. decodeHtml chooses the character
 * set: the caller's name, or else the first <meta> in the head that names one. A byte-order mark
 * overrides both, and a missing or unknown name falls to Qt's HTML detection and then UTF-8.
 * Shift-JIS names go to decodeSjis instead of QStringDecoder. The page builders escape every text
 * they insert.
 */
#include "plugins/htmlview/html_text.h"

#include "plugins/support/library_text.h"
#include "plugins/support/sjis_args.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace yb::plugin {

namespace {

bool isShiftJisName(const QString& charset)
{
    const QString name = charset.toLower();
    // Compared after lower-casing, so "Shift_JIS" and "CP932" both match.
    for (const char* alias : {"shift_jis", "shift-jis", "sjis", "x-sjis", "ms_kanji", "csshiftjis", "windows-31j",
                              "cp932", "ms932", "x-ms-cp932"})
        if (name == QLatin1StringView(alias))
            return true;
    return false;
}

bool hasByteOrderMark(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

QString charsetAfter(const QString& declaration)
{
    // The name stops at the first character outside letters, digits and ._:-, so a quote,
    // semicolon or space ends it: "text/html; charset=\"utf-8\"" gives utf-8.
    const QRegularExpression pattern(text("charset\\s*=\\s*[\"']?([A-Za-z0-9._:-]+)"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(declaration);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QString charsetOfContentType(const QString& contentType)
{
    return charsetAfter(contentType);
}

QString declaredCharset(const QByteArray& html)
{
    // Only the head can declare it; the bytes up to there are ASCII in every
    // character set a page may use.
    const QString head = QString::fromLatin1(html.left(4096));
    const QRegularExpression meta(text("<meta\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = meta.globalMatch(head); it.hasNext();) {
        // Each meta tag is tried in turn and the first one carrying a charset wins, whether it is
        // written as charset= or inside content=.
        const QString charset = charsetAfter(it.next().captured(0));
        if (!charset.isEmpty())
            return charset;
    }
    return {};
}

QString decodeHtml(const QByteArray& bytes, const QString& charset)
{
    const QString name = charset.isEmpty() ? declaredCharset(bytes) : charset;
    // With a byte-order mark the named set is ignored and decoderForHtml follows the mark.
    if (!hasByteOrderMark(bytes) && !name.isEmpty()) {
        if (isShiftJisName(name))
            return decodeSjis(std::string_view(bytes.constData(), size_t(bytes.size())));
        QStringDecoder declared(name.toLatin1().constData());
        // A name Qt does not know falls through to detection.
        if (declared.isValid())
            return declared.decode(bytes);
    }
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8);
    return decoder.decode(bytes);
}

QString plainTextPage(const QString& content)
{
    return text("<html><body><pre>") + content.toHtmlEscaped() + text("</pre></body></html>");
}

QString notFoundPage(const QString& path)
{
    return text("<html><body><h2>ページが見つかりません</h2>"
                "<p>次のファイルが見つかりませんでした。</p><p>")
        + path.toHtmlEscaped() + text("</p></body></html>");
}

QString failurePage(const QUrl& url, const QString& reason)
{
    const QString address = url.toString();
    // The href takes the encoded form so it stays a valid attribute; the link text shows the
    // readable form.
    return text("<html><body><h2>ページを表示できません</h2><p>")
        + reason.toHtmlEscaped()
        + text("</p><p>ブラウザで開く：<a href=\"") + QString::fromLatin1(url.toEncoded()).toHtmlEscaped()
        + text("\">") + address.toHtmlEscaped() + text("</a></p></body></html>");
}

} // namespace yb::plugin
