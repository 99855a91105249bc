// The about-box library ymabt20 loaded for real: the token check, the
// version dialog with the caller's texts, and many rounds of loading,
// showing and unloading in one process. (The link to the viewer is worked
// through the real Help menu in tests/app/help_commands_test.cpp.)
#include "plugin_test.h"

#include <QLabel>
#include <QMessageBox>

using namespace yb;
using namespace yb::testing;

namespace {

using About = LoadedExport<plugin::FormViewFunction>;

// Calls the export with the owner's native handle, the token, the caption and three fixed texts,
// each converted by J; the c_str pointers stay valid for the call because the temporaries live
// until the end of the full expression.
void formView(About& about, QWidget* owner, plugin::Token token, const char* caption)
{
    about.function(handleOf(owner), token, J(caption).c_str(), J("３．０１").c_str(), J("試用版").c_str(),
                   J("2003-2025").c_str());
}

} // namespace

TEST(AboutLibrary, AnyOtherTokenShowsTheRefusalAndNoDialog)
{
    About about(plugin::AboutLibrary, plugin::AboutExport);
    ASSERT_TRUE(about.function) << about.load.error.toStdString();
    QWidget owner;
    // Tokens tried: zero, the viewer's token, and the about token with its top bit flipped; each
    // must give a critical box with the refusal text, no title and no parent.
    for (const plugin::Token token : {plugin::Token(0), plugin::ViewerToken, plugin::AboutToken ^ 0x80000000u}) {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget* parent = &owner;
        // The function records the message box, then closes whatever window came up so the export
        // returns; an unexpected count of 0 means no second window, the version dialog, appeared.
        ModalScript script{[&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                text = box->text();
                title = box->windowTitle();
                icon = box->icon();
                parent = box->parentWidget();
            }
            ModalScript::close(w);
        }};
        formView(about, &owner, token, "製品名　Yamabuki");
        EXPECT_EQ(text, QStringLiteral("使用できません")) << token;
        EXPECT_TRUE(title.isEmpty());
        EXPECT_EQ(icon, QMessageBox::Critical);
        EXPECT_EQ(parent, nullptr);
        EXPECT_EQ(script.unexpected(), 0) << "no version dialog";
    }
}

TEST(AboutLibrary, TheVersionDialogShowsTheCallersTextsAndClosesWithOk)
{
    About about(plugin::AboutLibrary, plugin::AboutExport);
    ASSERT_TRUE(about.function);
    QWidget owner;
    QString name, caption, version, years;
    QWidget* parent = nullptr;
    bool centred = false, closedByEnter = false;
    ModalScript script{[&](QWidget* w) {
        name = w->objectName();
        caption = w->windowTitle();
        parent = w->parentWidget();
        // A difference of up to 2 pixels, summed over both axes, is allowed between the dialog's
        // centre and the centre of the screen's free area.
        centred = (w->frameGeometry().center() - w->screen()->availableGeometry().center()).manhattanLength() <= 2;
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("LBL_VERSION")))
            version = l->text();
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("LBL_YEARS")))
            years = l->text();
        // Return presses the default button, which must close the dialog at once.
        QTest::keyClick(w, Qt::Key_Return);  // the default button, OK
        closedByEnter = !w->isVisible();
        // If Enter failed, the dialog is closed anyway so the export returns and the test fails
        // instead of hanging.
        if (w->isVisible())
            ModalScript::close(w);
    }};
    formView(about, &owner, plugin::AboutToken, "製品名　Yamabuki");
    EXPECT_EQ(name, QStringLiteral("TF_VER"));
    EXPECT_EQ(caption, QStringLiteral("製品名　Yamabuki"));
    EXPECT_EQ(parent, &owner);
    EXPECT_TRUE(centred);
    EXPECT_EQ(version, QStringLiteral("バージョン番号　３．０１　試用版"));
    EXPECT_EQ(years, QStringLiteral("2003-2025"));
    EXPECT_TRUE(closedByEnter);
    EXPECT_EQ(script.unexpected(), 0);
}

// Without a mouse: OK has the focus, Tab goes on to the address (which
// Enter or Space would open) and round to OK again.
TEST(AboutLibrary, TabReachesTheAddressAndComesBackToOk)
{
    About about(plugin::AboutLibrary, plugin::AboutExport);
    ASSERT_TRUE(about.function);
    QWidget owner;
    QStringList focused;
    ModalScript script{[&](QWidget* w) {
        // The window must be active before the focus widget can be read; the events are processed
        // so the focus is in place.
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
        QApplication::processEvents();
        // Three reads with a Tab after each give the focus path: OK, the address label, then OK
        // again.
        for (int i = 0; i < 3; ++i) {
            QWidget* f = QApplication::focusWidget();
            focused << (f ? f->objectName() : QStringLiteral("(none)"));
            if (f)
                QTest::keyClick(f, Qt::Key_Tab);
        }
        ModalScript::close(w);
    }};
    formView(about, &owner, plugin::AboutToken, "製品名　Yamabuki");
    EXPECT_EQ(focused, (QStringList{QStringLiteral("OKBtn"), QStringLiteral("LBL_URL"), QStringLiteral("OKBtn")}));
    EXPECT_EQ(script.unexpected(), 0);
}

// Fifty rounds of loading, showing and unloading. Each round's loader lives in its own block, so
// the library must be unmapped and all its windows gone when the block ends; the thread count
// after round 5 is the baseline.
TEST(AboutLibrary, FiftyRoundsOfLoadCallAndUnload)
{
    const QString library = builtLibrary(plugin::AboutLibrary);
    int shown = 0;
    int threadsAfterFirstRounds = 0;
    int mappedWhileShown = 0;
    for (int round = 0; round < 50; ++round) {
        const qsizetype widgetsBefore = QApplication::allWidgets().size();
        {
            About about(plugin::AboutLibrary, plugin::AboutExport);
            ASSERT_TRUE(about.function) << round;
            ModalScript script{[&](QWidget* w) {
                shown += w->objectName() == QStringLiteral("TF_VER");
                // isMapped is counted while the dialog is shown, proving it sees a loaded library,
                // so the false after each round is meaningful.
                mappedWhileShown += isMapped(library);
                ModalScript::close(w);
            }};
            formView(about, nullptr, plugin::AboutToken, "製品名　Yamabuki");
        }
        EXPECT_FALSE(isMapped(library)) << "unloaded after round " << round;
        EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore) << "every window of round " << round << " is gone";
        if (round == 5)
            threadsAfterFirstRounds = threadCount();
    }
    EXPECT_EQ(shown, 50);
    EXPECT_EQ(mappedWhileShown, 50) << "the check sees a loaded library";
    // One thread more than the baseline is tolerated once the count has settled.
    EXPECT_LE(settledThreadCount(threadsAfterFirstRounds), threadsAfterFirstRounds + 1)
        << "no thread is left behind by a round";
}
