// Reading pages: where a page is, which character set it is in, and the
// viewer's own pages.
#include "plugins/htmlview/html_text.h"
#include "plugins/htmlview/page_address.h"

#include "common/qt_sjis.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace yb;
using namespace yb::plugin;

// Web addresses get their scheme and host lowercased and spaces percent-encoded; local paths and
// file URLs both become local-file URLs, and a '#' in a local path stays part of the file name.
TEST(PageAddress, WebAddressesAndLocalFilesAreTold)
{
    const struct {
        QString text;
        QUrl expected;
        bool web;
    } cases[] = {
        {QStringLiteral("https://www.example.com/"), QUrl(QStringLiteral("https://www.example.com/")), true},
        {QStringLiteral("HTTP://Example.com/a b.html"), QUrl(QStringLiteral("http://example.com/a%20b.html")), true},
        {QStringLiteral("/opt/yamabuki/yamabk_00.html"), QUrl::fromLocalFile(QStringLiteral("/opt/yamabuki/yamabk_00.html")), false},
        {QStringLiteral("file:///opt/yamabuki/yamabk_00.html"), QUrl::fromLocalFile(QStringLiteral("/opt/yamabuki/yamabk_00.html")), false},
        {QStringLiteral("/opt/山吹 #1/yamabk_00.html"), QUrl::fromLocalFile(QStringLiteral("/opt/山吹 #1/yamabk_00.html")), false},
        {QString(), QUrl(), false},
    };
    for (const auto& c : cases) {
        const QUrl url = pageUrl(c.text);
        EXPECT_EQ(url, c.expected) << c.text.toStdString();
        EXPECT_EQ(isWebUrl(url), c.web) << c.text.toStdString();
    }
    // Only http and https count as web addresses; mailto and ftp do not.
    EXPECT_FALSE(isWebUrl(QUrl(QStringLiteral("mailto:someone@example.com"))));
    EXPECT_FALSE(isWebUrl(QUrl(QStringLiteral("ftp://example.com/"))));
}

TEST(PageAddress, AnAnchorDoesNotMakeAnotherDocument)
{
    const QUrl page(QStringLiteral("file:///m/yamabk_00.html"));
    // Only the fragment differs here, so the two are taken as one document.
    EXPECT_TRUE(sameDocument(page, QUrl(QStringLiteral("file:///m/yamabk_00.html#keys"))));
    EXPECT_FALSE(sameDocument(page, QUrl(QStringLiteral("file:///m/yamabk_etc1.html"))));
    EXPECT_FALSE(sameDocument(QUrl(), QUrl())) << "no page shown yet";
}

TEST(HtmlText, TheCharacterSetComesFromTheServerThenThePageThenUtf8)
{
    // Each case must decode back to this text whatever way its character set is found.
    const QString japanese = QStringLiteral("山吹～①");
    const QByteArray sjisBody = QByteArray::fromStdString(toSjis(japanese));
    const QByteArray utf8Body = japanese.toUtf8();
    const struct {
        const char* what;
        QByteArray bytes;
        QString charset;
    } cases[] = {
        {"meta charset", "<html><head><meta charset=\"Shift_JIS\"></head><body>" + sjisBody + "</body></html>", {}},
        {"meta http-equiv", "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=x-sjis\">"
                            "</HEAD><BODY>" + sjisBody + "</BODY></HTML>", {}},
        {"server, page silent", "<p>" + sjisBody + "</p>", QStringLiteral("windows-31j")},
        {"server wins over the page", "<meta charset=\"iso-8859-1\"><p>" + utf8Body + "</p>", QStringLiteral("UTF-8")},
        {"nothing declared", "<p>" + utf8Body + "</p>", {}},
        {"byte-order mark", "\xEF\xBB\xBF<meta charset=\"Shift_JIS\"><p>" + utf8Body + "</p>", {}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(decodeHtml(c.bytes, c.charset).contains(japanese)) << c.what;
    // The quotes around the parameter value are removed.
    EXPECT_EQ(charsetOfContentType(QStringLiteral("text/html; charset=\"EUC-JP\"")), QStringLiteral("EUC-JP"));
    EXPECT_EQ(charsetOfContentType(QStringLiteral("text/html")), QString());
    // The word charset counts only inside a meta element, not in page text.
    EXPECT_EQ(declaredCharset("<p>charset=fake outside a meta</p>"), QString());
}

TEST(HtmlText, TheViewersOwnPagesEscapeWhatTheyShow)
{
    // The missing path is put into the page with <, > and & turned into entities.
    const QString notFound = notFoundPage(QStringLiteral("/m/<b>&.html"));
    EXPECT_TRUE(notFound.contains(QStringLiteral("ページが見つかりません")));
    EXPECT_TRUE(notFound.contains(QStringLiteral("/m/&lt;b&gt;&amp;.html")));
    const QString failed =
        failurePage(QUrl(QStringLiteral("http://example.com/a\"b<c>")), QStringLiteral("Host <x> not found"));
    EXPECT_TRUE(failed.contains(QStringLiteral("Host &lt;x&gt; not found")));
    // In the link the address is percent-encoded, so its quote and angle brackets cannot break the
    // markup.
    EXPECT_TRUE(failed.contains(QStringLiteral("<a href=\"http://example.com/a%22b%3Cc%3E\">"))) << failed.toStdString();
    EXPECT_FALSE(failed.contains(QStringLiteral("<c>")));
    EXPECT_EQ(plainTextPage(QStringLiteral("a<b")), QStringLiteral("<html><body><pre>a&lt;b</pre></body></html>"));
}
