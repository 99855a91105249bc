// A large document driven through the real window: select all, copy, paste
// into a new document, delete, undo, redo and save, with every saved byte
// compared to what is expected. A few MB by default; YB_BIG_DOCUMENT_MB asks
// for another size (1024 for the full-size check, which needs a few GB of
// memory and disk).
#include "main_window_fixture.h"

#include <QFile>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <random>

using namespace yb;
using namespace yb::testing;

namespace {

int64_t documentBytes()
{
    const char* mb = std::getenv("YB_BIG_DOCUMENT_MB");
    const int64_t n = mb ? std::atoll(mb) : 0;
    return (n > 0 ? n : 4) << 20;
}

// Japanese-and-ASCII lines with CR LF and, now and then, bytes that do not
// decode: a few MB of them, written over and over to the size asked for, so
// that no copy of the whole is held.
void writeDocument(const QString& path, int64_t bytes)
{
    const std::string words[] = {J("日本語の"), J("テキスト"), J("表示"), J("ｶﾀｶﾅ"), J("。"),
                                 "ASCII ",    "words ",         "42 ",       std::string("\x85\x40", 2),
                                 std::string("\xFD", 1)};
    std::mt19937 rng(7);
    std::string tile;
    while (tile.size() < (3u << 20)) {
        for (int i = 0, n = 2 + static_cast<int>(rng() % 14); i < n; ++i)
            tile += words[rng() % (rng() % 50 == 0 ? std::size(words) : std::size(words) - 2)];
        tile += "\r\n";
    }
    std::ofstream out(path.toStdString(), std::ios::binary);
    for (int64_t written = 0; written < bytes;) {
        const auto n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(tile.size()), bytes - written));
        out.write(tile.data(), static_cast<std::streamsize>(n));
        written += static_cast<int64_t>(n);
    }
}

// Compares two files a piece at a time.
bool sameFiles(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    return true;
}

class BigDocumentTest : public MainWindowTest {
protected:
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(ed(), k, mods); }
};

} // namespace

TEST_F(BigDocumentTest, CopyPasteDeleteUndoAndSaveKeepEveryByte)
{
    const int64_t size = documentBytes();
    writeDocument(path("big.txt"), size);
    start();
    win->settings().backupChoice = 1; // no backup copies: the saved files are compared instead
    ed()->setFocus();
    ui.answerOpenFile(path("big.txt"));
    win->w.openAction->trigger();
    ASSERT_EQ(ed()->textLength(), size);

    key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(ed()->selLength(), size);
    key(Qt::Key_C, Qt::ControlModifier);
    win->w.newAction->trigger();
    ASSERT_EQ(ed()->textLength(), 0);
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(ed()->textLength(), size);
    ui.answerSaveFile(path("copy.txt"));
    win->w.saveAsItem->trigger();
    EXPECT_TRUE(sameFiles(path("big.txt"), path("copy.txt"))) << "the pasted copy saved";

    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);
    ASSERT_EQ(ed()->textLength(), 0);
    win->w.saveAction->trigger();
    EXPECT_EQ(QFileInfo(path("copy.txt")).size(), 0);

    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(ed()->textLength(), size);
    EXPECT_EQ(ed()->selLength(), size) << "the deleted text comes back selected";
    win->w.saveAction->trigger();
    EXPECT_TRUE(sameFiles(path("big.txt"), path("copy.txt"))) << "after delete and undo";

    win->w.redoAction->trigger();
    EXPECT_EQ(ed()->textLength(), 0);
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier); // the clipboard still holds the first copy
    win->w.saveAction->trigger();
    EXPECT_EQ(QFileInfo(path("copy.txt")).size(), 2 * size);
    EXPECT_TRUE(panel(StatusPanel::Message).isEmpty()) << "no progress text left behind: " << panel(StatusPanel::Message).toStdString();
    EXPECT_TRUE(ui.unexpected().empty());
}
