// What a screen reader finds in the main window besides the text: every
// control of the tool bar and every palette button named, the status bar
// as a status bar whose panels read their texts, the gutter by its name
// and the lines it shows, the editing area by its name.
#include "main_window_fixture.h"

#include "tools/palette_bar.h"
#include "tools/palette_button.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>

using namespace yb;
using namespace yb::testing;

namespace {

// Returns the accessible Name text, or an empty string when Qt gives no interface for the object,
// so a control without one fails the emptiness checks below instead of crashing.
QString nameOf(QObject* o)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
    return iface ? iface->text(QAccessible::Name) : QString();
}

TEST_F(MainWindowTest, EveryToolBarControlHasANameAndTheTerseOnesTheirHint)
{
    MainWindow& w = start();
    int named = 0;
    // findChildren searches the whole tool bar row recursively; only buttons and combo boxes are
    // held to having a name, and every other child widget is skipped.
    for (QWidget* c : w.w.toolBarRow->findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(c) && !qobject_cast<QComboBox*>(c))
            continue;
        EXPECT_FALSE(nameOf(c).trimmed().isEmpty()) << c->objectName().toStdString() << " has no name";
        ++named;
    }
    // The lower bound of 24 keeps the loop from passing with nothing checked if the search finds
    // few or no controls.
    EXPECT_GE(named, 24);
    struct Case {
        QWidget* control;
        const char* name;
    };
    // Exact names for a sample of controls, including the search field and the up arrow of the
    // size step, which shows no text of its own.
    for (const Case& c : {Case{w.w.newButton, "新規"}, Case{w.w.openButton, "開く"},
                          Case{w.w.printButton, "印刷"}, Case{w.w.printSettingsButton, "印刷設定"},
                          Case{w.w.searchDownButton, "下検索"}, Case{w.w.faceMarksButton, "顔文字"},
                          Case{w.w.registered2Button, "登録文字２"}, Case{w.w.lineNumbersButton, "桁表示"},
                          Case{w.w.searchField, "検索"}, Case{w.w.sizeStep->upArrow(), "文字サイズを大きく"}})
        EXPECT_EQ(nameOf(c.control), QString::fromUtf8(c.name)) << c.control->objectName().toStdString();
    EXPECT_EQ(nameOf(w.editor()), QStringLiteral("本文"));
}

TEST_F(MainWindowTest, EveryPaletteButtonIsNamed)
{
    MainWindow& w = start();
    for (QPushButton* opener : {w.w.circledNumbersButton, w.w.faceMarksButton, w.w.symbols1Button}) {
        opener->click();
        auto* bar = qobject_cast<PaletteBar*>(w.w.paletteStrip->stripChild());
        ASSERT_NE(bar, nullptr) << opener->objectName().toStdString();
        ASSERT_FALSE(bar->buttons().empty());
        for (PaletteButton* b : bar->buttons()) {
            const QString name = nameOf(b);
            EXPECT_FALSE(name.trimmed().isEmpty());
            // A button with visible text must be named by that text, reading the doubled ampersand
            // that stands for a literal '&' as one; a button without text only needs some name.
            if (!b->text().trimmed().isEmpty())
                EXPECT_EQ(name, b->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
        }
    }
}

TEST_F(MainWindowTest, TheStatusBarReadsAsPanelsOfText)
{
    // Two CR LF lines, so the caret can be put on the second line.
    writeBytes("two.txt", "ab\r\ncd");
    MainWindow& w = start({path("two.txt")});
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.w.statusPanels);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::StatusBar);
    ASSERT_EQ(bar->childCount(), 5);
    ed()->setSelection(ed()->lineIndex(1) + 1, ed()->lineIndex(1) + 2);
    // Lets the status panels take the new selection before they are read.
    QApplication::processEvents();
    EXPECT_EQ(bar->child(3)->text(QAccessible::Name), panel(StatusPanel::CaretPosition).trimmed());
    EXPECT_TRUE(bar->child(3)->text(QAccessible::Name).contains(QStringLiteral("2")));
    EXPECT_EQ(bar->child(1)->text(QAccessible::Name), QStringLiteral("1"));
    EXPECT_EQ(bar->child(3)->text(QAccessible::Description), QStringLiteral("カーソル位置"));
    EXPECT_EQ(bar->child(3)->role(), QAccessible::StaticText);
    // The child found at index 2 reports index 2 and the bar as its parent, so navigation agrees
    // both ways.
    EXPECT_EQ(bar->indexOfChild(bar->child(2)), 2);
    EXPECT_EQ(bar->child(2)->parent(), bar);
    // The message panel may hold no text, and then its rect need not be valid.
    EXPECT_TRUE(bar->child(4)->rect().isValid() || panel(StatusPanel::Message).isEmpty());
}

TEST_F(MainWindowTest, TheGutterTellsTheLinesItNumbers)
{
    std::string text;
    // Fifty lines give the gutter a range of line numbers to describe.
    for (int i = 0; i < 50; ++i)
        text += "line\r\n";
    writeBytes("lines.txt", text);
    MainWindow& w = start({path("lines.txt")});
    // Line index 4 is the fifth line, and the description counts lines from one, hence "5 行目"
    // below.
    ed()->setSelStart(ed()->lineIndex(4));
    QApplication::processEvents();
    EXPECT_EQ(nameOf(w.w.gutter), QStringLiteral("行番号"));
    QAccessibleInterface* gutter = QAccessible::queryAccessibleInterface(w.w.gutter);
    ASSERT_NE(gutter, nullptr);
    const QString description = gutter->text(QAccessible::Description);
    EXPECT_TRUE(description.startsWith(QStringLiteral("1～"))) << description.toStdString();
    EXPECT_TRUE(description.endsWith(QStringLiteral("カーソルは 5 行目"))) << description.toStdString();
}

} // namespace
