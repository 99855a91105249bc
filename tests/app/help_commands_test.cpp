// The Help menu's library commands in the real main window, with the built
// libraries beside the program: the manual in the viewer, the version dialog
// with its link, and what a missing library gives.
#include "main_window_fixture.h"

#include "platform/library_loader.h"
#include "platform/plugin_calls.h"
#include "support/loaded_libraries.h"
#include "support/modal_script.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>

using namespace yb;
using namespace yb::testing;

namespace {

// Each test copies the libraries it needs into the program folder (dir) before start(), so the
// Help commands find them beside the program.
class HelpCommandsTest : public MainWindowTest {
protected:
    // The built library placed beside the program, as the build does.
    QString installLibrary(const char* baseName)
    {
        // The same base name gives the built library in YB_PLUGIN_DIR and the placed copy in the
        // program folder.
        const QString built = sharedLibraryPath(QString::fromUtf8(YB_PLUGIN_DIR), QString::fromLatin1(baseName));
        const QString placed = sharedLibraryPath(dir.path(), QString::fromLatin1(baseName));
        // QFile::copy does not overwrite an existing file, so each library is placed at most once
        // per test; EXPECT keeps the test running, and its later checks then show what was
        // missing.
        EXPECT_TRUE(QFile::copy(built, placed));
        return placed;
    }

    // Runs a Help menu item by its caption, as a click on it does.
    void helpMenu(const QString& caption)
    {
        // Captions must match exactly, including a trailing "..."; trigger() runs the command
        // before returning, so any modal window it opens is handled by the test's ModalScript
        // within this call.
        for (QAction* a : win->w.helpMenu->actions()) {
            if (a->text() == caption) {
                a->trigger();
                return;
            }
        }
        // A caption that is not found records a failure instead of aborting, so the rest of the
        // test still reports.
        ADD_FAILURE() << "no Help menu item " << caption.toStdString();
    }

    // The viewer is found by object name anywhere among the window's descendants; when it is
    // absent the caller's text stays empty, and its content checks fail.
    static QTextBrowser* browserIn(QWidget* w) { return w->findChild<QTextBrowser*>(QStringLiteral("WebBrowser1")); }
};

} // namespace

TEST_F(HelpCommandsTest, HtmlHelpShowsTheManualsMainPageEachTime)
{
    const QString library = installLibrary("ymweb10");
    start();
    // Two rounds show that the library is loaded again for each showing and let go once the viewer
    // closes.
    for (int round = 0; round < 2; ++round) {
        QString caption, text;
        QWidget* parent = nullptr;
        // The step gets the modal window while it is shown; it records what it sees and then
        // closes the window so the modal run returns.
        ModalScript script{[&](QWidget* w) {
            caption = w->windowTitle();
            parent = w->parentWidget();
            if (QTextBrowser* browser = browserIn(w))
                text = browser->toPlainText();
            EXPECT_TRUE(isMapped(library)) << "loaded while shown";
            ModalScript::close(w);
        }};
        // One answer is queued per round, which is why exactly two loadLibrary requests are
        // recorded below.
        ui.answerRealLibrary();
        helpMenu(QStringLiteral("HTMLヘルプ"));
        EXPECT_EQ(script.stepsLeft(), 0u) << round;
        EXPECT_EQ(caption, QStringLiteral("説明書：Yamabuki"));
        EXPECT_EQ(parent, win.get());
        EXPECT_TRUE(text.contains(QStringLiteral("Yamabuki 説明書"))) << text.toStdString();
        EXPECT_FALSE(isMapped(library)) << "unloaded after round " << round;
    }
    // The second load names the copy in the program folder, not the built one.
    const auto loads = ui.asked(QStringLiteral("loadLibrary"));
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].text, library);
    EXPECT_TRUE(ui.unexpected().empty());
}

// With no program for text files on the desktop, the readme is shown in
// the program's own viewer, as written: Shift-JIS, line by line.
TEST_F(HelpCommandsTest, TheReadmeShowsInTheViewerWhenTheDesktopCannotOpenIt)
{
    installLibrary("ymweb10");
    start();
    QString text;
    QWidget* parent = nullptr;
    ModalScript script{[&](QWidget* w) {
        parent = w->parentWidget();
        if (QTextBrowser* browser = browserIn(w))
            text = browser->toPlainText();
        ModalScript::close(w);
    }};
    ui.answerOpenExternally(false, QStringLiteral("no program"));
    ui.answerRealLibrary();
    helpMenu(QStringLiteral("お読み下さい(readme)"));
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_EQ(parent, win.get());
    EXPECT_TRUE(ui.asked(QStringLiteral("error")).empty());
    // Splitting on '\n' makes the heading match only as a whole line of the file.
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("■ はじめに"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("日本語テキストエディタ　お読み下さい"))) << text.toStdString();
}

TEST_F(HelpCommandsTest, TheDialogsHelpPagesOpenOverTheDialog)
{
    installLibrary("ymweb10");
    start();
    const struct {
        const char* page;
        const char* heading;
    } pages[] = {
        {"yamabk_etc2.html", "環境設定"},
        {"yamabk_etc1.html", "印刷設定"},
    };
    for (const auto& p : pages) {
        // A fresh dialog per page serves as the owner the viewer must open over.
        QDialog dialog(win.get());
        QString text;
        QWidget* parent = nullptr;
        ModalScript script{[&](QWidget* w) {
            parent = w->parentWidget();
            if (QTextBrowser* browser = browserIn(w))
                text = browser->toPlainText();
            ModalScript::close(w);
        }};
        ui.answerRealLibrary();
        // Called directly with the dialog as owner rather than through the menu, which would make
        // the main window the parent.
        showManualPage(win->commandUi(), win->paths(), &dialog, QString::fromLatin1(p.page));
        EXPECT_EQ(parent, &dialog) << p.page;
        EXPECT_TRUE(text.contains(QString::fromUtf8(p.heading))) << p.page << ": " << text.toStdString();
        // That text would mean the page name did not resolve inside the manual.
        EXPECT_FALSE(text.contains(QStringLiteral("ページが見つかりません"))) << p.page;
    }
}

TEST_F(HelpCommandsTest, VersionDialogShowsItsTextsAndItsAddressOpensTheViewerOverIt)
{
    const QString library = installLibrary("ymabt20");
    start();
    QString caption, version, years, address, webCaption, webText;
    QWidget* webParent = nullptr;
    QWidget* versionDialog = nullptr;
    QSize client;
    bool fixed = false, blueUnderlinedHand = false, stillShownAfterViewer = false;
    // Steps run in order: the first for the version dialog, the second for the viewer that its
    // address opens on top of it.
    ModalScript script{
        [&](QWidget* w) {
            versionDialog = w;
            caption = w->windowTitle();
            client = w->size();
            fixed = w->minimumSize() == w->maximumSize();
            auto* url = w->findChild<QLabel*>(QStringLiteral("LBL_URL"));
            auto* ok = w->findChild<QPushButton*>(QStringLiteral("OKBtn"));
            if (auto* l = w->findChild<QLabel*>(QStringLiteral("LBL_VERSION")))
                version = l->text();
            if (auto* l = w->findChild<QLabel*>(QStringLiteral("LBL_YEARS")))
                years = l->text();
            // Without the link or the OK button the dialog is closed at once so the modal run
            // ends; the expectations below then fail.
            if (!url || !ok) {
                ModalScript::close(w);
                return;
            }
            address = url->text();
            // All three must hold: blue text, underline and a pointing-hand cursor.
            blueUnderlinedHand = url->palette().color(QPalette::WindowText) == QColor(Qt::blue)
                                 && url->font().underline() && url->cursor().shape() == Qt::PointingHandCursor;
            EXPECT_TRUE(ok->isDefault());
            // The viewer opens modally inside this click, so the second step has already run and
            // closed it by the time visibility is checked.
            QTest::mouseClick(url, Qt::LeftButton, {}, url->rect().center());  // returns when the viewer closed
            stillShownAfterViewer = w->isVisible();
            // OK closes the version dialog, ending the first step's modal run.
            QTest::mouseClick(ok, Qt::LeftButton);
        },
        [&](QWidget* w) {
            webCaption = w->windowTitle();
            webParent = w->parentWidget();
            if (QTextBrowser* browser = browserIn(w))
                webText = browser->toPlainText();
            ModalScript::close(w);
        },
    };
    ui.answerRealLibrary();
    helpMenu(QStringLiteral("バージョン情報..."));
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(caption, QStringLiteral("製品名　Yamabuki"));
    EXPECT_EQ(version, QStringLiteral("バージョン番号　３．０１　") + QString::fromUtf16(plugin_texts::Edition));
    EXPECT_EQ(years, QString::fromUtf16(plugin_texts::Years));
    EXPECT_EQ(client, QSize(282, 114));
    EXPECT_TRUE(fixed);
    EXPECT_TRUE(address.startsWith(QStringLiteral("https://"))) << address.toStdString();
    EXPECT_TRUE(blueUnderlinedHand);
    EXPECT_EQ(webParent, versionDialog) << "the viewer opens over the version dialog";
    EXPECT_EQ(webCaption, QStringLiteral("Hotaruソフト"));
    EXPECT_TRUE(webText.contains(address)) << "on its way to the address: " << webText.toStdString();
    EXPECT_TRUE(stillShownAfterViewer) << "closing the viewer returns to the version dialog";
    EXPECT_FALSE(isMapped(library));
    EXPECT_TRUE(ui.unexpected().empty());
}

// Nothing is installed here, so each command asks for its library, gets a warning answered Ok, and
// shows no other window.
TEST_F(HelpCommandsTest, MissingLibrariesAreNamedInTheWarning)
{
    start();
    ui.answerRealLibrary();
    ui.answerMessage(MsgAnswer::Ok);
    helpMenu(QStringLiteral("HTMLヘルプ"));
    ui.answerRealLibrary();
    ui.answerMessage(MsgAnswer::Ok);
    helpMenu(QStringLiteral("バージョン情報..."));
    const auto messages = ui.asked(QStringLiteral("message"));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message.kind, MsgKind::Warning);
    // The warning names the full path where the library was looked for in the program folder.
    EXPECT_EQ(messages[0].message.text, sharedLibraryPath(dir.path(), QStringLiteral("ymweb10"))
                                            + QStringLiteral(" が見つかりません"));
    EXPECT_EQ(messages[1].message.text, sharedLibraryPath(dir.path(), QStringLiteral("ymabt20"))
                                            + QStringLiteral(" が見つかりません"));
    EXPECT_EQ(messages[0].owner, win.get());
    EXPECT_TRUE(ui.unexpected().empty());
}
