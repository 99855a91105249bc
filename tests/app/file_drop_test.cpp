// Files dropped on the main window, as Qt delivers a file manager's drag to
// the widget under the pointer: the document opens as Open opens a chosen
// file, after the save question; of several files the first opens and
// status panel 4 says so; text is never made of the files' names.
#include "main_window_fixture.h"

#include "app/documents.h"

#include <QMimeData>
#include <QUrl>

using namespace yb;
using namespace yb::testing;

namespace {

class FileDropTest : public MainWindowTest {
protected:
    // A file manager's drag of `names` (files of the program folder), which
    // like most also carries their paths as text, dropped on `target`.
    bool dropFiles(QWidget* target, const QStringList& names)
    {
        QMimeData data;
        QList<QUrl> urls;
        QStringList paths;
        for (const QString& name : names) {
            urls << QUrl::fromLocalFile(path(name));
            paths << path(name);
        }
        data.setUrls(urls);
        data.setText(paths.join(QLatin1Char('\n')));
        const QPoint point = target->rect().center();
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // The file opens once the drop has returned to its source.
        QApplication::processEvents();
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }
};

TEST_F(FileDropTest, AFileDroppedOnTheTextOpensAsOpenWould)
{
    writeBytes("dropped.txt", J("落とした文書") + "\r\n2");
    MainWindow& w = start();
    ASSERT_TRUE(dropFiles(ed()->viewport(), {QStringLiteral("dropped.txt")}));
    EXPECT_EQ(ed()->text(), J("落とした文書") + "\r\n2");
    EXPECT_EQ(w.document().path, QDir::toNativeSeparators(path(QStringLiteral("dropped.txt"))));
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("dropped.txt")));
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(panel(StatusPanel::Message), QString());
}

TEST_F(FileDropTest, OfSeveralFilesTheFirstOpensAndTheStatusBarSaysSo)
{
    writeBytes("one.txt", "first");
    writeBytes("two.txt", "second");
    writeBytes("three.txt", "third");
    MainWindow& w = start();
    // Dropped on the window away from the text: the status bar.
    ASSERT_TRUE(dropFiles(w.w.statusPanels, {QStringLiteral("one.txt"), QStringLiteral("two.txt"),
                                          QStringLiteral("three.txt")}));
    EXPECT_EQ(ed()->text(), "first");
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("ドロップされた 3 個のファイルのうち、最初の one.txt だけを開きました"));
}

TEST_F(FileDropTest, AChangedDocumentIsOfferedForSavingFirst)
{
    writeBytes("other.txt", "other");
    start();
    type(QStringLiteral("typed"));
    ASSERT_TRUE(ed()->isModified());

    ui.answerMessage(MsgAnswer::Cancel);
    ASSERT_TRUE(dropFiles(ed()->viewport(), {QStringLiteral("other.txt")}));
    ASSERT_EQ(ui.asked(QStringLiteral("message")).size(), 1u);
    EXPECT_TRUE(ui.asked(QStringLiteral("message"))[0].text.endsWith(QStringLiteral(" の変更を保存しますか？")));
    EXPECT_EQ(ed()->text(), "typed") << "Cancel keeps the document on screen";

    ui.answerMessage(MsgAnswer::No);
    ASSERT_TRUE(dropFiles(ed()->viewport(), {QStringLiteral("other.txt")}));
    EXPECT_EQ(ed()->text(), "other");
}

TEST_F(FileDropTest, AFileThatIsGoneIsReportedAndTheDocumentStays)
{
    start();
    type(QStringLiteral("kept"));
    ed()->setModified(false);
    ui.answerMessage(MsgAnswer::Ok);
    ASSERT_TRUE(dropFiles(ed()->viewport(), {QStringLiteral("missing.txt")}));
    ASSERT_EQ(ui.asked(QStringLiteral("message")).size(), 1u);
    EXPECT_TRUE(ui.asked(QStringLiteral("message"))[0].text.contains(QStringLiteral("見つかりません")));
    EXPECT_EQ(ed()->text(), "kept");
}

} // namespace
