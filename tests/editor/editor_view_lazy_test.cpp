// The view over a document read lazily from a large file (small here: tiny
// blocks of the file make a few hundred kilobytes go through the same
// paths): the first screen without counting the rest, the scroll range and
// the progress following the count, the end reached by Ctrl+End, typing and
// undo there, and a file changed underneath told once.
#include "core/document.h"
#include "core/file_blocks.h"
#include "core/text_buffer.h"
#include "editor/editor_view.h"

#include "editor_view_test_util.h"
#include "support/temp_files.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/time.h>

namespace fs = std::filesystem;

namespace yb {
namespace {

using yb::testing::J;

std::string numberedLines(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "line " + std::to_string(i) + J(" 日本語") + "\r\n";
    return text;
}

LazyLoading tinyLazy(bool background)
{
    LazyLoading lazy;
    lazy.from = 0;
    lazy.blockBytes = 4000;
    lazy.cacheBytes = 64000;
    lazy.countInBackground = background;
    return lazy;
}

class LazyViewTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    fs::path file = dir.path() / "big.txt";
};

TEST_F(LazyViewTest, FirstScreenWithoutTheCountThenTheRangeGrowsAndCtrlEndReachesTheEnd)
{
    const std::string text = numberedLines(40000);
    testing::spit(file, text);
    Document doc(4096, tinyLazy(false));
    EditorView ed(doc);
    ed.resize(600, 400);
    ed.show();
    QSignalSpy progress(&ed, &EditorView::countingLines);
    ed.loadFromFile(QString::fromStdString(file.string()));
    ed.viewport()->repaint();
    // Painted from what was counted at opening; the rest is still uncounted.
    EXPECT_FALSE(doc.buffer().linesCounted());
    const int rangeAtFirst = ed.verticalScrollBar()->maximum();
    EXPECT_LT(rangeAtFirst, 40000);
    EXPECT_GT(rangeAtFirst, 10);

    // With the count going on the range follows it, and the end is told.
    doc.buffer().countLinesTo(static_cast<int64_t>(text.size()) / 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.verticalScrollBar()->maximum() > rangeAtFirst; }, 20000));
    EXPECT_LT(ed.verticalScrollBar()->maximum(), 40000);

    // Ctrl+End goes to the true end (counting what it needs), and typing
    // there and undoing it change exactly those bytes.
    test::sendKey(&ed, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ed.caretPosition(), static_cast<int64_t>(text.size()));
    EXPECT_TRUE(doc.buffer().linesCounted());
    EXPECT_EQ(ed.lineFromChar(-1), 40000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !progress.isEmpty() && progress.last()[0] == progress.last()[1]; }, 20000));
    EXPECT_EQ(ed.verticalScrollBar()->maximum(), 40000);
    test::typeText(&ed, QStringLiteral("end"));
    EXPECT_EQ(ed.line(40000), "end");
    EXPECT_EQ(ed.line(39999), "line 39999" + J(" 日本語"));
    // One undo step per typed character.
    for (int i = 0; i < 3; ++i)
        ed.undo();
    EXPECT_TRUE(ed.text() == text) << "undo left other bytes";
}

TEST_F(LazyViewTest, TheBackgroundCountReportsProgressToTheEnd)
{
    const std::string text = numberedLines(60000);
    testing::spit(file, text);
    Document doc(4096, tinyLazy(true));
    EditorView ed(doc);
    ed.resize(600, 400);
    ed.show();
    QSignalSpy progress(&ed, &EditorView::countingLines);
    ed.loadFromFile(QString::fromStdString(file.string()));
    // The count starts once the first screen is painted, not before.
    ed.viewport()->repaint();
    EXPECT_EQ(doc.buffer().countedFileBytes(), 0);
    // ... and then at once: one turn of the event loop, no tick of the
    // progress timer.
    QCoreApplication::processEvents();
    for (int i = 0; i < 2000 && doc.buffer().countedFileBytes() == 0; ++i)
        QThread::msleep(5);
    EXPECT_GT(doc.buffer().countedFileBytes(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !progress.isEmpty() && progress.last()[0] == progress.last()[1]; }, 20000));
    EXPECT_EQ(progress.last()[1].toLongLong(), static_cast<qlonglong>(text.size()));
    EXPECT_EQ(ed.lineCount(), 60001);
    EXPECT_EQ(ed.verticalScrollBar()->maximum(), 60000);
}

TEST_F(LazyViewTest, AFileChangedUnderneathIsToldOnceAndNotSaved)
{
    const std::string text = numberedLines(20000);
    testing::spit(file, text);
    const timeval times[2] = {{1000000, 0}, {1000000, 0}};
    ASSERT_EQ(::utimes(file.c_str(), times), 0);
    Document doc(4096, tinyLazy(false));
    EditorView ed(doc);
    ed.resize(600, 400);
    ed.show();
    ed.loadFromFile(QString::fromStdString(file.string()));
    if (doc.buffer().readsPrivateCopy())
        GTEST_SKIP() << "the file system cloned the file: no change can reach the document";
    QSignalSpy told(&ed, &EditorView::fileChangedUnderneath);
    // Another program rewrites the file in place.
    testing::spit(file, std::string(text.size(), 'Z'));
    test::sendKey(&ed, Qt::Key_End, Qt::ControlModifier);
    test::sendKey(&ed, Qt::Key_End, Qt::ControlModifier);
    ed.viewport()->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(told.size(), 1);
    EXPECT_THROW(ed.saveToFile(QString::fromStdString(file.string())), SourceChangedError);
    EXPECT_EQ(testing::slurp(file), std::string(text.size(), 'Z'));
}

} // namespace
} // namespace yb
