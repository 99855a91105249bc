// browser, the browser control of the viewer window: shows local pages
// (the manual) with links between them, and web pages (http, https) fetched
// with Qt Network and shown as far as a QTextBrowser can (their images are
// fetched after the page). A local page that is missing, an address that
// cannot be fetched and content it cannot show give a page of its own saying
// so; the address on such a page is a link that opens in the desktop's
// browser. Links from a web page are followed to web pages only (and mailto:
// to the desktop's mail program); they never open local files.
//
// Everything the control starts (fetches, their replies) belongs to it and
// ends with it.
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QTextBrowser>
#include <QUrl>
#include <QVariant>

class QNetworkAccessManager;
class QNetworkReply;

namespace yb::plugin {

class WebBrowser : public QTextBrowser {
public:
    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Shows the page at the address: a local file at once, a web page once
    // it has been fetched.
    void navigate(const QUrl& url);

    // Whether a fetch is under way.
    bool isFetching() const { return pageReply_ != nullptr; }

    // Largest web page or image taken, in bytes, and most images fetched
    // for one page.
    static constexpr qint64 MaxDownload = 8 * 1024 * 1024;
    static constexpr int MaxImages = 50;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    void follow(const QUrl& link);
    void showLocal(const QUrl& url);
    void fetchPage(const QUrl& url);
    void pageFetched(QNetworkReply* reply, const QUrl& url);
    // The fetched content as a page, or a null string when it cannot be shown.
    QString pageOf(QNetworkReply* reply, const QUrl& finalUrl);
    void fetchImages();
    void imageFetched(QNetworkReply* reply, const QUrl& url);
    // Shows the document at url through loadResource; `fresh` when its
    // content has just been fetched (again).
    void showDocument(const QUrl& url, bool fresh);
    // One of the viewer's own pages.
    void showNotice(const QString& html);
    QNetworkReply* get(const QUrl& url);
    // Ends every fetch under way; none reports back.
    void stopFetching();
    // A reply is done with: it goes, and is no longer tracked.
    void release(QNetworkReply* reply);

    QNetworkAccessManager* network_ = nullptr;
    QNetworkReply* pageReply_ = nullptr;
    QList<QNetworkReply*> imageReplies_;
    QList<QNetworkReply*> oversized_;  // stopped for being too big
    QHash<QUrl, QString> pages_;       // web pages fetched, by address
    QHash<QUrl, QImage> images_;       // their images, and images shown as pages
    bool noticeShown_ = false;         // the page shown is one of the viewer's own
    bool webPageShown_ = false;        // the page being shown came from the web
};

} // namespace yb::plugin
