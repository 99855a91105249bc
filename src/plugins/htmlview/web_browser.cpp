/*
 * Shows local and fetched pages through QTextBrowser's own source mechanism. navigate drops any
 * fetch under way, then sets a local source directly or starts a fetch. pageFetched stores the
 * decoded page in pages_ and sets the source, and loadResource then answers from pages_ and
 * images_ for web addresses and from disk for local ones. Images named in a laid-out web page are
 * fetched afterwards and added to the document. Every reply ends in release, which stops tracking
 * it, and stopFetching first disconnects replies, so a dropped reply never reports back.
 */
#include "plugins/htmlview/web_browser.h"

#include "plugins/htmlview/html_text.h"
#include "plugins/htmlview/network_pin.h"
#include "plugins/htmlview/page_address.h"
#include "plugins/support/library_text.h"
#include "plugins/support/sjis_args.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>

namespace yb::plugin {

namespace {

// Qt aborts a transfer that moves no data for this long.
constexpr int TransferTimeoutMs = 20000;

// Fetched content is kept by address without the "#" part, so every anchor on a page finds the
// same entry.
QUrl withoutFragment(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment); }

} // namespace

WebBrowser::WebBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(text("WebBrowser1"));
    // Every link goes through follow(), which decides where it may lead.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { follow(link); });
}

WebBrowser::~WebBrowser()
{
    // Replies are disconnected and aborted first, so none of their finished handlers runs while
    // the control is being destroyed.
    stopFetching();
    delete network_;
}

void WebBrowser::navigate(const QUrl& url)
{
    // Dropping the running fetch keeps its late reply from replacing the page asked for now.
    stopFetching();
    if (isWebUrl(url))
        fetchPage(url);
    else if (url.isLocalFile())
        showLocal(url);
    else
        showNotice(failurePage(url, text("このアドレスは表示できません")));
}

void WebBrowser::follow(const QUrl& link)
{
    // On the viewer's own pages only web links act, and they open outside; every other link is
    // ignored.
    if (noticeShown_) {
        // The address on a page of the viewer's own opens outside.
        if (isWebUrl(link))
            QDesktopServices::openUrl(link);
        return;
    }
    const QUrl target = link.isRelative() ? source().resolved(link) : link;
    // The same document with another fragment only moves to that anchor; nothing is fetched.
    if (sameDocument(target, source())) {
        setSource(target);  // an anchor on the page shown
        return;
    }
    if (isWebUrl(target)) {
        navigate(target);
    } else if (target.scheme().compare(QLatin1StringView("mailto"), Qt::CaseInsensitive) == 0) {
        QDesktopServices::openUrl(target);
    } else if (target.isLocalFile() && !isWebUrl(source())) {
        // Local pages link to each other; a web page never reaches a local file.
        navigate(target);
    }
}

void WebBrowser::showLocal(const QUrl& url)
{
    const QString path = url.toLocalFile();
    // A missing path, or one that is a directory, gets the not-found page.
    if (!QFileInfo(path).isFile()) {
        showNotice(notFoundPage(QDir::toNativeSeparators(path)));
        return;
    }
    showDocument(url, false);
}

void WebBrowser::showDocument(const QUrl& url, bool fresh)
{
    // setSource to the address already shown only moves to its anchor, so after a notice replaced
    // the text, or after a new fetch, reload first makes loadResource run again.
    const bool stale = noticeShown_ || fresh;
    noticeShown_ = false;
    if (stale && sameDocument(source(), url))
        reload();
    setSource(url);
}

void WebBrowser::showNotice(const QString& html)
{
    noticeShown_ = true;
    setHtml(html);
}

QVariant WebBrowser::loadResource(int type, const QUrl& name)
{
    // Relative names resolve against the shown page, so a web page's images become web addresses.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    // The document itself (asked for as HTML, or of a type still unknown).
    const bool page = type != QTextDocument::ImageResource && type != QTextDocument::StyleSheetResource;
    if (isWebUrl(url)) {
        // Web content comes only from what has been fetched; an address not fetched yet gives an
        // empty answer, and a web style sheet always does.
        if (page)
            return pages_.value(withoutFragment(url));
        if (type == QTextDocument::ImageResource)
            return images_.value(withoutFragment(url));
        return {};
    }
    if (!url.isLocalFile())
        return {};
    if (page) {
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // A text file beside the program (the readme) is the program's own
        // Shift-JIS text, shown as it is written, line for line.
        if (QFileInfo(file.fileName()).suffix().compare(QLatin1StringView("txt"), Qt::CaseInsensitive) == 0) {
            const QByteArray bytes = file.readAll();
            return plainTextPage(decodeSjis(std::string_view(bytes.constData(), size_t(bytes.size()))));
        }
        // Other local files decode as HTML, by meta or byte-order mark, else as UTF-8.
        return decodeHtml(file.readAll());
    }
    // A web page's images and style sheets never come from local files. (An
    // empty answer would let the document read the file itself.)
    if (webPageShown_)
        return type == QTextDocument::ImageResource ? QVariant(QImage()) : QVariant(QString());
    // A local page's own images and style sheets load from disk in the base class's way.
    return QTextBrowser::loadResource(type, url);
}

// Every page change comes through here (links, history, reload), before the
// page's own resources are asked for.
void WebBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    // Set before the base class loads the page, so loadResource already sees it for the page's
    // resources.
    webPageShown_ = isWebUrl(name.isRelative() ? source().resolved(name) : name);
    QTextBrowser::doSetSource(name, type);
}

// ---- fetching ---------------------------------------------------------------

QNetworkReply* WebBrowser::get(const QUrl& url)
{
    // Created on the first fetch; Qt Network is pinned before it is first used.
    if (!network_) {
        keepQtNetworkLoaded();
        network_ = new QNetworkAccessManager(this);
    }
    QNetworkRequest request(withoutFragment(url));
    // Redirects are followed except those from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(TransferTimeoutMs);
    QNetworkReply* reply = network_->get(request);
    // A declared total above the limit stops the reply at its first progress report; a total of -1
    // (unknown) never trips it. Listing the reply in oversized_ makes its finished handler report
    // "too big" instead of the abort error, and the contains check aborts it only once.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if ((received > MaxDownload || total > MaxDownload) && !oversized_.contains(reply)) {
            oversized_.append(reply);
            reply->abort();
        }
    });
    return reply;
}

void WebBrowser::release(QNetworkReply* reply)
{
    // Disconnected first, so no later signal of this reply reaches the control; deleteLater is
    // used because release runs inside the reply's own finished handler.
    reply->disconnect(this);
    oversized_.removeAll(reply);
    imageReplies_.removeAll(reply);
    if (pageReply_ == reply)
        pageReply_ = nullptr;
    reply->deleteLater();
}

void WebBrowser::stopFetching()
{
    // A copy, because release removes replies from imageReplies_ during the loop.
    QList<QNetworkReply*> replies = imageReplies_;
    if (pageReply_)
        replies.append(pageReply_);
    for (QNetworkReply* reply : replies) {
        // Disconnected before the abort, since abort emits finished, which would otherwise run
        // pageFetched or imageFetched.
        reply->disconnect(this);
        reply->abort();
        release(reply);
    }
}

void WebBrowser::fetchPage(const QUrl& url)
{
    QNetworkReply* reply = get(url);
    pageReply_ = reply;
    // The requested url is captured with its fragment; reply->url() later gives the address after
    // redirects.
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { pageFetched(reply, url); });
    // The loading notice sets noticeShown_, so showDocument reloads once the page arrives.
    showNotice(text("<html><body><p>読み込み中：") + url.toString().toHtmlEscaped() + text("</p></body></html>"));
}

void WebBrowser::pageFetched(QNetworkReply* reply, const QUrl& url)
{
    const bool tooBig = oversized_.contains(reply);
    // The address after redirects, with the requested fragment, so the anchor still applies on the
    // final page.
    QUrl finalUrl = reply->url();
    finalUrl.setFragment(url.fragment());
    QString page;
    QString reason;
    if (tooBig)
        reason = text("ページが大きすぎるため表示できません");
    else if (reply->error() != QNetworkReply::NoError)
        reason = reply->errorString();
    else if ((page = pageOf(reply, finalUrl)).isNull())
        reason = text("この種類のデータは表示できません（")
                 + reply->header(QNetworkRequest::ContentTypeHeader).toString() + text("）");
    // Released before the page is shown, so isFetching is already false by then.
    release(reply);
    if (!reason.isEmpty()) {
        showNotice(failurePage(url, reason));
        return;
    }
    // Stored under the final address, because that is the source set next and the key loadResource
    // looks up.
    pages_.insert(withoutFragment(finalUrl), page);
    showDocument(finalUrl, true);
    // The page is laid out by now, so its image formats can be walked.
    fetchImages();
}

QString WebBrowser::pageOf(QNetworkReply* reply, const QUrl& finalUrl)
{
    const QByteArray body = reply->readAll();
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    // "text/HTML; charset=x" gives "text/html".
    const QString mime = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    const QString charset = charsetOfContentType(contentType);
    // Content with no type at all is treated as HTML.
    if (mime.isEmpty() || mime == QLatin1StringView("text/html") || mime == QLatin1StringView("application/xhtml+xml"))
        return decodeHtml(body, charset);
    if (mime.startsWith(QLatin1StringView("text/")))
        return plainTextPage(decodeHtml(body, charset.isEmpty() ? text("UTF-8") : charset));
    if (mime.startsWith(QLatin1StringView("image/"))) {
        QImage image;
        // An image that fails to decode gives null, which pageFetched reports as content it cannot
        // show.
        if (!image.loadFromData(body))
            return {};
        // Kept in images_, from which loadResource serves the page's img tag.
        images_.insert(withoutFragment(finalUrl), image);
        // The page is the image alone.
        const QUrl imageUrl = withoutFragment(finalUrl);
        return text("<html><body><img src=\"") + QString::fromLatin1(imageUrl.toEncoded()).toHtmlEscaped()
               + text("\"></body></html>");
    }
    return {};
}

void WebBrowser::fetchImages()
{
    QSet<QUrl> wanted;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            // Names resolve against the shown page; only web addresses not yet held are wanted,
            // and the set drops duplicates.
            const QUrl url = withoutFragment(source().resolved(QUrl(format.toImageFormat().name())));
            if (isWebUrl(url) && !images_.contains(url))
                wanted.insert(url);
        }
    }
    for (const QUrl& url : std::as_const(wanted)) {
        // Replies leave imageReplies_ only after finishing, which cannot happen during this loop,
        // so it starts at most MaxImages fetches and skips the rest.
        if (imageReplies_.size() >= MaxImages)
            break;
        QNetworkReply* reply = get(url);
        imageReplies_.append(reply);
        connect(reply, &QNetworkReply::finished, this, [this, reply, url] { imageFetched(reply, url); });
    }
}

void WebBrowser::imageFetched(QNetworkReply* reply, const QUrl& url)
{
    // An oversized or failed reply is dropped without notice and that image stays missing.
    const bool usable = !oversized_.contains(reply) && reply->error() == QNetworkReply::NoError;
    const QByteArray body = usable ? reply->readAll() : QByteArray();
    release(reply);
    QImage image;
    if (!usable || !image.loadFromData(body))
        return;
    // Kept in images_ for later loads of the page, and added to the document for the page now
    // shown.
    images_.insert(url, image);
    document()->addResource(QTextDocument::ImageResource, url, image);
    // Laid out again with the image's own size.
    document()->markContentsDirty(0, document()->characterCount());
}

} // namespace yb::plugin
