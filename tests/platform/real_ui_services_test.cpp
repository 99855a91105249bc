/*
 * Exercises RealUiServices and its dialogs against live Qt widgets: font size clamping, opening
 * files externally, the font, file, folder, input and print dialogs, modeless windows and library
 * loading. Modal dialogs run their own event loops, so ModalDriver polls with a timer for the
 * active modal dialog and works it as a user would, and DialogAnswerer reduces that to pressing OK
 * or Cancel. A driver must exist before the call that opens the dialog, and the inner scopes end
 * each driver before the next call. Print tests send output to a PDF file in a temporary folder
 * and count its pages to see what was printed.
 */
#include "platform/real_ui_services.h"

#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>

#include "platform/input_query.h"
#include "platform/print_dialogs.h"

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
        // Only the size changes; the family is kept.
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
    // A file that does not exist gives false and an error naming the file.
    EXPECT_FALSE(ui.openExternally(dir.filePath(QStringLiteral("readme09.txt")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("readme09.txt")));
    EXPECT_TRUE(error.endsWith(QStringLiteral(" は開けません")));
}

namespace {

// Works the first modal dialog that comes up, as a user would, with the
// given function (which accepts or rejects it). Should that dialog raise
// another one (a complaint), both are cancelled, so a test fails instead of
// hanging.
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QDialog*)> work)
    {
        // Polled every 10 ms; ticks with no modal dialog up do nothing.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, work] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            if (!first_) {
                // QPointer becomes null if the dialog is destroyed, so first_ never refers to a
                // deleted dialog.
                first_ = d;
                // Queued: a complaint raised by accept() runs its own event
                // loop, and this timer must be free to answer it.
                QTimer::singleShot(0, d, [d, work] { work(d); });
            } else if (d != first_) {
                // Any other modal dialog seen while the first is still tracked counts as a
                // complaint: both are rejected, so their event loops end.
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

// Answers the first modal dialog as a user pressing OK or Cancel.
class DialogAnswerer : public ModalDriver {
public:
    explicit DialogAnswerer(bool accept)
        : ModalDriver([accept](QDialog* d) { accept ? d->accept() : d->reject(); })
    {
    }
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
        // The family comes back under the name it was given, with the size unchanged.
        EXPECT_EQ(chosen->family(), QStringLiteral("ＭＳ Ｐゴシック"));
        EXPECT_EQ(chosen->pointSize(), 11);
    }
    DialogAnswerer cancel(false);
    // Cancel gives no font.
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
    // OK on a typed name that does not exist still returns it, with native separators.
    const std::optional<QString> chosen = ui.openFile(nullptr, req);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, QDir::toNativeSeparators(dir.filePath(QStringLiteral("missing.txt"))));
}

// The folder chooser is the folder picker library's tree: the title above
// the tree, the selected folder's full path below it, opening at the initial
// folder, and the folder the user moves to is the answer.
TEST(RealUiServices, FolderChooserShowsTheTitleAboveAndThePathBelowTheTree)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString initial = dir.filePath(QStringLiteral("文書"));
    const QString other = dir.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(initial));
    ASSERT_TRUE(QDir().mkpath(other));
    QString title, pathAtStart, pathAfterMove;
    bool titleAboveTree = false, pathBelowTree = false;
    RealUiServices ui;
    std::optional<QString> chosen;
    {
        ModalDriver driver([&](QDialog* d) {
            auto* titleText = d->findChild<QLabel*>(QStringLiteral("titleText"));
            auto* statusText = d->findChild<QLabel*>(QStringLiteral("statusText"));
            auto* tree = d->findChild<QTreeView*>(QStringLiteral("folderTree"));
            if (!titleText || !statusText || !tree) {
                d->reject();
                return;
            }
            title = titleText->text();
            pathAtStart = statusText->text();
            // Placement is judged from the widgets' geometry while the dialog is shown, together
            // with their visibility.
            titleAboveTree = titleText->isVisible() && titleText->geometry().bottom() <= tree->geometry().top();
            pathBelowTree = statusText->isVisible() && statusText->geometry().top() >= tree->geometry().bottom();
            auto* model = qobject_cast<QFileSystemModel*>(tree->model());
            // Moving the tree's current folder must update the status text at once, and that
            // folder is what OK returns.
            tree->setCurrentIndex(model->index(other));
            pathAfterMove = statusText->text();
            d->accept();
        });
        chosen = ui.browseFolder(nullptr, QStringLiteral("文書のあるフォルダを選択して下さい。現在は以下のフォルダです"),
                                 QDir::toNativeSeparators(initial) + QDir::separator());
    }
    EXPECT_EQ(title, QStringLiteral("文書のあるフォルダを選択して下さい。現在は以下のフォルダです"));
    EXPECT_TRUE(titleAboveTree);
    EXPECT_TRUE(pathBelowTree);
    EXPECT_EQ(pathAtStart, QDir::toNativeSeparators(initial)) << "the tree opens at the initial folder";
    EXPECT_EQ(pathAfterMove, QDir::toNativeSeparators(other));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, QDir::toNativeSeparators(other));

    // Cancelled, and a folder that is gone: nothing in particular, no answer.
    ModalDriver cancel([&](QDialog* d) {
        if (auto* s = d->findChild<QLabel*>(QStringLiteral("statusText")))
            pathAtStart = s->text();
        d->reject();
    });
    // A missing initial folder opens the tree at the root, and Cancel returns nothing.
    EXPECT_FALSE(ui.browseFolder(nullptr, QStringLiteral("t"), dir.filePath(QStringLiteral("gone"))));
    EXPECT_EQ(pathAtStart, QDir::toNativeSeparators(QDir::rootPath())) << "the top of the tree";
}

TEST(RealUiServices, InputQueryIsInJapaneseWithTheValueSelected)
{
    QWidget owner;
    InputQueryDialog dialog(&owner, QStringLiteral("先頭から最後まで一括検索"),
                            QStringLiteral("検索する文字列　※大/小文字の区別なし"), QStringLiteral("<b>&amp;</b>"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("先頭から最後まで一括検索"));
    EXPECT_EQ(dialog.parentWidget(), &owner);
    const auto* label = dialog.findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("検索する文字列　※大/小文字の区別なし"));
    // The label takes no markup; the proposed value, which looks like markup, must come back
    // exactly as written.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.edit()->text(), QStringLiteral("<b>&amp;</b>"));
    EXPECT_EQ(dialog.edit()->selectedText(), dialog.edit()->text()) << "typing replaces the proposal";
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Ok)->isDefault()) << "Enter answers OK";
}

TEST(RealUiServices, InputQueryHandsBackTheTypedTextOnOkOnly)
{
    QWidget owner;
    owner.setGeometry(200, 150, 900, 600);
    owner.show();
    RealUiServices ui;
    QString value = QStringLiteral("旧");
    QPoint dialogCentre;
    QString selectedWhenShown;
    {
        ModalDriver typeAndOk([&](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>();
            selectedWhenShown = edit->selectedText();
            // Recorded while the dialog is up, to be compared with the owner's centre afterwards.
            dialogCentre = d->frameGeometry().center();
            edit->insert(QStringLiteral("新しい語"));  // as typed: replaces the selection
            // Return triggers the default OK button.
            QTest::keyClick(edit, Qt::Key_Return);
        });
        EXPECT_TRUE(ui.inputQuery(&owner, QStringLiteral("題"), QStringLiteral("問い"), value));
    }
    EXPECT_EQ(selectedWhenShown, QStringLiteral("旧"));
    EXPECT_EQ(value, QStringLiteral("新しい語")) << "the typed text replaced the selected proposal";
    // A Manhattan distance of up to 40 pixels between the two centres is accepted.
    EXPECT_LE((dialogCentre - owner.frameGeometry().center()).manhattanLength(), 40) << "centred over its owner";
    {
        ModalDriver typeAndEscape([](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>();
            edit->insert(QStringLiteral("捨てる"));
            // Escape cancels, so the typed text must not reach value.
            QTest::keyClick(edit, Qt::Key_Escape);
        });
        EXPECT_FALSE(ui.inputQuery(&owner, QStringLiteral("題"), QStringLiteral("問い"), value));
    }
    EXPECT_EQ(value, QStringLiteral("新しい語")) << "Cancel keeps the value";
}

namespace {

int pdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    // -1 for a file that cannot be read or has no PDF header.
    if (!data.startsWith("%PDF-"))
        return -1;
    // Counts page objects: the character after /Page must not be s, which leaves out the /Pages
    // tree node.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(data).count(page));
}

void printPages(QPrinter& printer, int pages)
{
    QPainter painter(&printer);
    for (int i = 1; i <= pages; ++i) {
        // A new page is started before every page but the first, so the file holds exactly pages
        // pages.
        if (i > 1)
            printer.newPage();
        painter.drawText(100, 100, QStringLiteral("P. %1").arg(i));
    }
}

// A printer writing to a PDF file in a folder of its own.
struct PdfPrinter {
    explicit PdfPrinter(const char* name) : path(dir.filePath(QString::fromLatin1(name)))
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }
    QTemporaryDir dir;
    QString path;
    QPrinter printer;
};

std::string describe(const std::optional<PrintChoice>& c)
{
    if (!c)
        return "cancelled";
    // Formats a choice as, for example, all 1-3 x1 or pages 2-3 x3, so a failing check prints the
    // whole choice.
    return QStringLiteral("%1 %2-%3 x%4")
        .arg(c->allPages ? QStringLiteral("all") : QStringLiteral("pages"))
        .arg(c->fromPage)
        .arg(c->toPage)
        .arg(c->copies)
        .toStdString();
}

} // namespace

TEST(RealUiServices, PrintDialogOkPrintsToThePdfFileSetUpOnAMachineWithoutPrinters)
{
    PdfPrinter pdf("report.pdf");
    RealUiServices ui;
    std::optional<PrintChoice> choice;
    {
        DialogAnswerer ok(true);
        // OK without changes: all pages of the offered range 1 to 3, one copy.
        choice = ui.printDialog(nullptr, pdf.printer, 1, 3);
    }
    EXPECT_EQ(describe(choice), "all 1-3 x1");
    // The PDF output set up beforehand survives the dialog, so printing afterwards writes two
    // pages to that file.
    EXPECT_EQ(pdf.printer.outputFileName(), pdf.path);
    printPages(pdf.printer, 2);
    EXPECT_EQ(pdfPages(pdf.path), 2);

    DialogAnswerer cancel(false);
    EXPECT_EQ(describe(ui.printDialog(nullptr, pdf.printer, 1, 3)), "cancelled");
}

TEST(RealUiServices, PrintDialogRangeAndCopiesComeBackInTheChoice)
{
    PdfPrinter pdf("range.pdf");
    RealUiServices ui;
    bool driven = false;
    int highestOffered = 0;
    // The widgets are found by object name; if any is missing the dialog is rejected and the test
    // is skipped below.
    ModalDriver chooseRange([&](QDialog* d) {
        auto* range = d->findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* from = d->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* to = d->findChild<QSpinBox*>(QStringLiteral("to"));
        auto* copies = d->findChild<QSpinBox*>(QStringLiteral("copies"));
        if (!range || !from || !to || !copies) {
            d->reject();
            return;
        }
        driven = true;
        highestOffered = to->maximum();
        range->setChecked(true);
        from->setValue(2);
        to->setValue(3);
        copies->setValue(3);
        d->accept();
    });
    const std::optional<PrintChoice> choice = ui.printDialog(nullptr, pdf.printer, 1, 4);
    if (!driven)
        GTEST_SKIP() << "this platform's print dialog has other widgets";
    // The highest page offered is the last page passed in, 4.
    EXPECT_EQ(highestOffered, 4);
    EXPECT_EQ(describe(choice), "pages 2-3 x3");
    // The three copies come back in the choice, while the printer itself stays at one copy.
    EXPECT_EQ(pdf.printer.copyCount(), 1) << "each copy is a run of its own";
}

TEST(RealUiServices, PrinterSetupOffersNoPageRangeAndKeepsWhatWasSet)
{
    PdfPrinter pdf("plain.pdf");
    QPrinter& printer = pdf.printer;
    printer.setPageOrientation(QPageLayout::Landscape);
    RealUiServices ui;
    bool offeredRange = true;
    {
        ModalDriver ok([&](QDialog* d) {
            // The dialog is treated as a QPrintDialog so it can be asked whether the page range
            // option is on.
            offeredRange = static_cast<QPrintDialog*>(d)->testOption(QAbstractPrintDialog::PrintPageRange);
            d->accept();
        });
        EXPECT_TRUE(ui.printerSetup(nullptr, printer));
    }
    EXPECT_FALSE(offeredRange);
    // Accepting keeps the landscape orientation and the PDF file set before the dialog.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.outputFileName(), pdf.path);
    printPages(printer, 1);
    EXPECT_EQ(pdfPages(pdf.path), 1);

    DialogAnswerer cancel(false);
    EXPECT_FALSE(ui.printerSetup(nullptr, printer));
}

TEST(RealUiServices, ModelessWindowIsShownAndReturnsAtOnce)
{
    QWidget owner;
    owner.show();
    QWidget window(&owner, Qt::Window);
    RealUiServices ui;
    ui.showModeless(&window);
    EXPECT_TRUE(window.isVisible());
    // No modal widget results, and the call returns while the window is still open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "brought to the front and activated";
}

TEST(RealUiServices, LibrariesAreLoadedByFullPathOnly)
{
    RealUiServices ui;
    // A bare file name is not loaded: there is no library, the path comes back unchanged and the
    // error mentions full path.
    const LibraryLoad load = ui.loadLibrary(QStringLiteral("ymweb10.so"));
    EXPECT_FALSE(load.library);
    EXPECT_EQ(load.path, QStringLiteral("ymweb10.so"));
    EXPECT_TRUE(load.error.contains(QStringLiteral("full path")));
}
