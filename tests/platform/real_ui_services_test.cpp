#include "platform/real_ui_services.h"

#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

using namespace yb;

TEST(RealUiServices, ChosenFontSizeIsBroughtIntoTheAllowedRange)
{
    const struct { qreal in; qreal out; } cases[] = {
        {6, 8}, {8, 8}, {10.5, 10.5}, {22, 22}, {36, 22},
    };
    for (const auto& c : cases) {
        QFont font(QStringLiteral("IPAGothic"));
        font.setPointSizeF(c.in);
        const QFont clamped = clampFontSize(font, 8, 22);
        EXPECT_EQ(clamped.pointSizeF(), c.out) << c.in;
        EXPECT_EQ(clamped.family(), QStringLiteral("IPAGothic"));
    }
    QFont pixels(QStringLiteral("IPAGothic"));
    pixels.setPixelSize(40);
    EXPECT_EQ(clampFontSize(pixels, 8, 22).pixelSize(), 40) << "a pixel-sized font is left alone";
}

TEST(RealUiServices, OpenExternallyReportsAMissingFile)
{
    QTemporaryDir dir;
    RealUiServices ui;
    QString error;
    EXPECT_FALSE(ui.openExternally(dir.filePath(QStringLiteral("readme09.txt")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("readme09.txt")));
    EXPECT_TRUE(error.endsWith(QStringLiteral(" は開けません")));
}

namespace {

// Answers the first modal dialog that comes up, as a user pressing OK or
// Cancel. Should that dialog raise another one (a complaint), both are
// cancelled, so a test fails instead of hanging.
class DialogAnswerer {
public:
    explicit DialogAnswerer(bool accept)
    {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, accept] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            if (!first_) {
                first_ = d;
                // Queued: a complaint raised by accept() runs its own event
                // loop, and this timer must be free to answer it.
                QMetaObject::invokeMethod(d, accept ? "accept" : "reject", Qt::QueuedConnection);
            } else if (d != first_) {
                d->reject();
                first_->reject();
            }
        });
        timer_.start(10);
    }

private:
    QTimer timer_;
    QPointer<QDialog> first_;
};

} // namespace

TEST(RealUiServices, FontDialogOkKeepsASubstitutedFaceName)
{
    // The configured default face exists only as a substitution name: the
    // dialog shows what it resolves to, and OK alone changes nothing.
    installFontSubstitutions();
    QFont initial(QStringLiteral("ＭＳ Ｐゴシック"));
    initial.setPointSize(11);
    RealUiServices ui;
    {
        DialogAnswerer ok(true);
        const std::optional<QFont> chosen = ui.chooseFont(nullptr, initial, 8, 22);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->family(), QStringLiteral("ＭＳ Ｐゴシック"));
        EXPECT_EQ(chosen->pointSize(), 11);
    }
    DialogAnswerer cancel(false);
    EXPECT_FALSE(ui.chooseFont(nullptr, initial, 8, 22)) << "cancel";
}

TEST(RealUiServices, OpenDialogHandsBackATypedNameThatDoesNotExist)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileDialogRequest req;
    req.initialFolder = dir.path();
    req.fileName = dir.filePath(QStringLiteral("missing.txt"));
    req.filters = {QStringLiteral("*.txt"), QStringLiteral("*.txt")};
    RealUiServices ui;
    DialogAnswerer ok(true);
    const std::optional<QString> chosen = ui.openFile(nullptr, req);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, QDir::toNativeSeparators(dir.filePath(QStringLiteral("missing.txt"))));
}
