// The viewer library ymweb10 loaded for real and called as the program calls
// it: manual pages with links between them, a missing page, web pages from a
// server on 127.0.0.1 and what it shows when one cannot be fetched, the
// token check, and many load-call-unload rounds in one process.
#include "plugin_test.h"
#include "tiny_http_server.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QTemporaryDir>

using namespace yb;
using namespace yb::testing;

namespace {

using Viewer = LoadedExport<plugin::HTMLViewFunction>;

// Receives the addresses the viewer hands to the desktop's browser.
class DesktopBrowser : public QObject {
    Q_OBJECT
public:
    // While this object lives, http and https addresses given to QDesktopServices::openUrl reach
    // open() instead of a browser; the slot is named by string, so it must be invokable.
    DesktopBrowser()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~DesktopBrowser() override
    {
        // Removing the handlers lets later tests open addresses as usual.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    Q_INVOKABLE void open(const QUrl& url) { opened.append(url); }
    QList<QUrl> opened;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A red PNG of the given size, made in memory so a test can tell from its size which image was
// loaded.
QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A document resource may hold a pixmap, an image or raw bytes; any non-empty one counts as a
// picture.
bool holdsPicture(const QVariant& resource)
{
    if (resource.userType() == QMetaType::QPixmap)
        return !resource.value<QPixmap>().isNull();
    if (resource.userType() == QMetaType::QImage)
        return !resource.value<QImage>().isNull();
    return !resource.toByteArray().isEmpty();
}

// Three manual pages: the first (UTF-8) links to the second (Shift-JIS) and
// to one that is missing.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test needs the export; when loading fails the loader's error is printed.
        ASSERT_TRUE(viewer.function) << viewer.load.error.toStdString();
        writeFile(page("top.html"), QStringLiteral("<html><head><meta charset=\"utf-8\"><title>目次</title></head>"
                                                   "<body><h1>山吹の説明書</h1><p><a href=\"second.html#keys\">キー操作</a></p>"
                                                   "<p><a href=\"gone.html\">なくなった頁</a></p></body></html>")
                                        .toUtf8());
        // The second page declares Shift_JIS through meta http-equiv, unlike the first page's meta
        // charset.
        const std::string second = J("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                     "charset=Shift_JIS\"></head><body><h2>印刷の設定</h2><p>余白は５～１５ｍｍ</p>"
                                     "<p><a href=\"top.html\">目次へ</a></p></body></html>");
        writeFile(page("second.html"), QByteArray::fromStdString(second));
    }

    QString page(const char* name) const { return QDir::toNativeSeparators(dir.filePath(QString::fromLatin1(name))); }

    // Calls the export as the program does, with the owner shown.
    void view(const QString& caption, const QString& address, plugin::Token token = plugin::ViewerToken)
    {
        // Caption and address are handed over as Shift-JIS byte strings.
        viewer.function(handleOf(&owner), token, toSjis(caption).c_str(), toSjis(address).c_str());
    }

    QTemporaryDir dir;
    QWidget owner;
    Viewer viewer{plugin::ViewerLibrary, plugin::ViewerExport};
};

} // namespace

TEST_F(ViewerTest, AnyOtherTokenShowsTheRefusalAndNoWindow)
{
    // Zero, one above the viewer's token, the other libraries' tokens and all bits set must all be
    // refused.
    for (const plugin::Token token : {plugin::Token(0), plugin::ViewerToken + 1, plugin::AboutToken,
                                      plugin::PickerToken, plugin::Token(0xFFFFFFFFu)}) {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Starts as the owner, so nullptr afterwards shows the box really had no parent.
        QWidget* parent = &owner;
        ModalScript script{[&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box) {
                text = box->text();
                title = box->windowTitle();
                icon = box->icon();
                parent = box->parentWidget();
            }
            ModalScript::close(w);
        }};
        view(QStringLiteral("説明書：Yamabuki"), page("top.html"), token);
        EXPECT_EQ(text, QStringLiteral("使用できません")) << token;
        EXPECT_EQ(icon, QMessageBox::Critical);
        EXPECT_TRUE(title.isEmpty()) << "no caption of its own";
        EXPECT_EQ(parent, nullptr) << "no owner";
        EXPECT_EQ(script.unexpected(), 0) << "no viewer window after the box";
        EXPECT_EQ(script.stepsLeft(), 0u);
    }
}

TEST_F(ViewerTest, ShowsTheManualPageAndFollowsLinksBetweenPages)
{
    // The owner is shown small and off centre, so a centred viewer is centred on the screen, not
    // on the owner.
    owner.setGeometry(50, 50, 300, 200);
    owner.show();
    QString caption, name, first, second, back, missing;
    QWidget* parent = nullptr;
    QSize outer;
    bool resizable = false, centred = false;
    ModalScript script{[&](QWidget* w) {
        caption = w->windowTitle();
        name = w->objectName();
        parent = w->parentWidget();
        outer = w->frameGeometry().size();
        // Minimum and maximum size differ only when the window can be resized.
        resizable = w->minimumSize() != w->maximumSize();
        // The frame centre may be up to two pixels from the screen's available centre.
        centred = (w->frameGeometry().center() - w->screen()->availableGeometry().center()).manhattanLength() <= 2;
        QTextBrowser* browser = browserIn(w);
        if (!browser) {
            ModalScript::close(w);
            return;
        }
        first = browser->toPlainText();
        // Each page's text is read right after its click, so links between local files are
        // followed at once.
        EXPECT_TRUE(clickLink(browser, QStringLiteral("second.html#keys")));
        second = browser->toPlainText();
        EXPECT_TRUE(clickLink(browser, QStringLiteral("top.html")));
        back = browser->toPlainText();
        EXPECT_TRUE(clickLink(browser, QStringLiteral("gone.html")));
        missing = browser->toPlainText();
        ModalScript::close(w);
    }};
    view(QStringLiteral("説明書：Yamabuki"), page("top.html"));
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(name, QStringLiteral("TF_WEB"));
    EXPECT_EQ(caption, QStringLiteral("説明書：Yamabuki"));
    EXPECT_EQ(parent, &owner) << "the caller's window owns the viewer";
    // The size of the whole frame, borders and title included.
    EXPECT_EQ(outer, QSize(770, 570));
    EXPECT_TRUE(resizable);
    EXPECT_TRUE(centred);
    EXPECT_TRUE(first.contains(QStringLiteral("山吹の説明書"))) << first.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("余白は５～１５ｍｍ"))) << "Shift-JIS page: " << second.toStdString();
    EXPECT_TRUE(back.contains(QStringLiteral("山吹の説明書")));
    EXPECT_TRUE(missing.contains(QStringLiteral("ページが見つかりません"))) << missing.toStdString();
    EXPECT_TRUE(missing.contains(page("gone.html"))) << "names the file looked for";
}

TEST_F(ViewerTest, AMissingPageIsReportedInTheWindow)
{
    QString shown;
    ModalScript script{[&](QWidget* w) {
        if (QTextBrowser* browser = browserIn(w))
            shown = browser->toPlainText();
        ModalScript::close(w);
    }};
    // This page is never written, so the first page shown is already the missing-page text.
    view(QStringLiteral("説明書：Yamabuki"), page("yamabk_00.html"));
    EXPECT_TRUE(shown.contains(QStringLiteral("ページが見つかりません"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(page("yamabk_00.html")));
}

TEST_F(ViewerTest, FetchesAWebPageWithItsImageAndFollowsItsLinks)
{
    // A local image referenced from a web page, which the viewer must not show.
    const QString localImage = dir.filePath(QStringLiteral("local.png"));
    writeFile(localImage, pngBytes(QSize(8, 8)));
    TinyHttpServer server;
    const std::string index = toSjis("<html><head><meta charset=\"Shift_JIS\"></head><body><h1>ようこそ</h1>"
                                     "<img src=\"/pic.png\"><p><a href=\"/second.html\">次の頁</a></p>"
                                     "<p><a href=\"file:///etc/hostname\">手元のファイル</a></p>"
                                     "<img src=\"" + QUrl::fromLocalFile(localImage).toString() + "\"></body></html>");
    server.add("/index.html", {"200 OK", "text/html", QByteArray::fromStdString(index)});
    server.add("/second.html", {"200 OK", "text/html; charset=utf-8",
                                QStringLiteral("<html><body><p>二頁目です</p></body></html>").toUtf8()});
    server.add("/pic.png", {"200 OK", "image/png", pngBytes(QSize(40, 30))});
    QString first, afterLocalLink, second;
    QSize image;
    // Starts true, so false afterwards shows the check did run.
    bool localImageShown = true;
    QUrl shownAt;
    ModalScript script{[&](QWidget* w) {
        QTextBrowser* browser = browserIn(w);
        // Web pages load after the window is up, hence the wait for the page's text.
        if (browser && waitForText(browser, QStringLiteral("ようこそ"))) {
            first = browser->toPlainText();
            shownAt = browser->source();
            const QUrl picture(server.url("/pic.png"));
            // The image arrives after the page, so its resource is waited for.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return !browser->document()->resource(QTextDocument::ImageResource, picture).value<QImage>().isNull();
            }));
            image = browser->document()->resource(QTextDocument::ImageResource, picture).value<QImage>().size();
            localImageShown = holdsPicture(
                browser->document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(localImage)));
            clickLink(browser, QStringLiteral("file:///etc/hostname"));
            // A short wait gives any load started by the click time to happen before the text is
            // compared.
            QTest::qWait(50);
            afterLocalLink = browser->toPlainText();
            clickLink(browser, QStringLiteral("/second.html"));
            waitForText(browser, QStringLiteral("二頁目です"));
            second = browser->toPlainText();
        }
        ModalScript::close(w);
    }};
    view(QStringLiteral("Web"), server.url("/index.html"));
    EXPECT_TRUE(first.contains(QStringLiteral("次の頁"))) << first.toStdString();
    EXPECT_EQ(shownAt, QUrl(server.url("/index.html")));
    EXPECT_EQ(image, QSize(40, 30)) << "the page's image is fetched after the page";
    // One request shows the image was fetched once and not again.
    EXPECT_EQ(server.hits("/pic.png"), 1);
    EXPECT_EQ(afterLocalLink, first) << "a web page never opens a local file";
    EXPECT_FALSE(localImageShown) << "nor shows one";
    EXPECT_TRUE(second.contains(QStringLiteral("二頁目です")));
}

TEST_F(ViewerTest, AnAddressThatCannotBeFetchedShowsWhyAndOpensInTheDesktopsBrowser)
{
    TinyHttpServer server;
    DesktopBrowser desktop;
    QString shown;
    ModalScript script{[&](QWidget* w) {
        QTextBrowser* browser = browserIn(w);
        if (browser && waitForText(browser, QStringLiteral("ページを表示できません"))) {
            shown = browser->toPlainText();
            // The failure page links to the address; clicking it hands the address to the desktop
            // browser.
            clickLink(browser, server.url("/nothing.html"));
        }
        ModalScript::close(w);
    }};
    view(QStringLiteral("Web"), server.url("/nothing.html"));
    // The server's 404 reason phrase appears in the failure page.
    EXPECT_TRUE(shown.contains(QStringLiteral("Not Found"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(server.url("/nothing.html"))) << "the address is shown";
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first(), QUrl(server.url("/nothing.html")));
}

TEST_F(ViewerTest, AServerThatIsNotThereIsReportedToo)
{
    // Takes the port of a server destroyed at the end of the block, so no test server listens
    // there any more.
    quint16 port = 0;
    {
        TinyHttpServer gone;
        port = QUrl(gone.url("/")).port();
    }
    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    QString shown;
    ModalScript script{[&](QWidget* w) {
        QTextBrowser* browser = browserIn(w);
        if (browser && waitForText(browser, QStringLiteral("ページを表示できません")))
            shown = browser->toPlainText();
        ModalScript::close(w);
    }};
    view(QStringLiteral("Web"), address);
    EXPECT_TRUE(shown.contains(address)) << shown.toStdString();
}

TEST_F(ViewerTest, ClosingWhileAPageIsBeingFetchedEndsTheFetch)
{
    // The server never answers: the window is closed while waiting.
    QTcpServer silent;
    // This server accepts connections but never reads or answers.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QString shown;
    ModalScript script{[&](QWidget* w) {
        if (QTextBrowser* browser = browserIn(w)) {
            // Waiting for the connection shows the fetch has begun before the text is read.
            EXPECT_TRUE(QTest::qWaitFor([&] { return silent.hasPendingConnections(); }, 5000));
            shown = browser->toPlainText();
        }
        ModalScript::close(w);
    }};
    view(QStringLiteral("Web"), QStringLiteral("http://127.0.0.1:%1/slow.html").arg(silent.serverPort()));
    EXPECT_TRUE(shown.contains(QStringLiteral("読み込み中"))) << shown.toStdString();
    // The library is unloaded while its fetch was pending; the wait lets any event left from it
    // run.
    viewer.load.library.reset();
    QTest::qWait(100);  // nothing of the library may run after it is gone
}

TEST(ViewerLibrary, FiftyRoundsOfLoadCallAndUnload)
{
    QTemporaryDir dir;
    const QString manual = QDir::toNativeSeparators(dir.filePath(QStringLiteral("yamabk_00.html")));
    writeFile(manual, "<html><body><p>manual</p></body></html>");
    TinyHttpServer server;
    server.add("/page.html", {"200 OK", "text/html", "<html><body><p>web page</p></body></html>"});
    const QString library = builtLibrary(plugin::ViewerLibrary);
    int shown = 0;
    int threadsAfterFirstRounds = 0;
    int mappedWhileShown = 0;
    for (int round = 0; round < 50; ++round) {
        const qsizetype widgetsBefore = QApplication::allWidgets().size();
        // Odd rounds view a web page from the server, even rounds the local manual.
        const bool web = round % 2 == 1;
        {
            Viewer viewer(plugin::ViewerLibrary, plugin::ViewerExport);
            ASSERT_TRUE(viewer.function) << round;
            ModalScript script{[&](QWidget* w) {
                QTextBrowser* browser = browserIn(w);
                if (browser && waitForText(browser, web ? QStringLiteral("web page") : QStringLiteral("manual")))
                    ++shown;
                // Counting isMapped while the window is up shows the check can see a loaded
                // library, which gives weight to the false expected after the block.
                mappedWhileShown += isMapped(library);
                ModalScript::close(w);
            }};
            // Handle 0 passes no owner window.
            viewer.function(0, plugin::ViewerToken, J("説明書").c_str(),
                            toSjis(web ? server.url("/page.html") : manual).c_str());
        }
        EXPECT_FALSE(isMapped(library)) << "unloaded after round " << round;
        EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore) << "every window of round " << round << " is gone";
        // Threads are counted after round 5, once any threads started by the first rounds exist;
        // later rounds may add at most one.
        if (round == 5)
            threadsAfterFirstRounds = threadCount();
    }
    EXPECT_EQ(shown, 50);
    EXPECT_EQ(mappedWhileShown, 50) << "the check sees a loaded library";
    EXPECT_LE(settledThreadCount(threadsAfterFirstRounds), threadsAfterFirstRounds + 1)
        << "no thread is left behind by a round";
    // The program goes on after the library is gone: fonts, styles and the
    // event loop hold nothing of it.
    QWidget after;
    after.setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック")));
    after.show();
    QTest::qWait(50);
}

#include "viewer_library_test.moc"
