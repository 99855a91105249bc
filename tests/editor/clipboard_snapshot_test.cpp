// Copy, cut and paste through the clipboard's snapshot data, and deleting
// and undoing large selections, with every byte checked.
#include "editor/snapshot_mime_data.h"
#include "editor/editor_view.h"

#include "common/qt_sjis.h"
#include "core/text_buffer.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

namespace yb {
namespace {

using yb::testing::J;

// Japanese and ASCII lines with CR LF, long enough to span many blocks.
std::string document(size_t bytes, unsigned seed)
{
    const std::string words[] = {J("日本語"), J("表示"), J("ｶﾀｶﾅ"), "abc ", "x=1; ", J("。")};
    std::mt19937 rng(seed);
    std::string out;
    while (out.size() < bytes) {
        for (int i = 0, n = 3 + static_cast<int>(rng() % 12); i < n; ++i)
            out += words[rng() % std::size(words)];
        out += "\r\n";
    }
    return out;
}

// The start of the line after pos: user actions move a selection's ends to
// character starts, so tests select whole lines.
int64_t lineAfter(const std::string& text, size_t pos)
{
    return static_cast<int64_t>(text.find("\r\n", pos) + 2);
}

// Bytes no converter round-trips: lone lead bytes, unassigned pairs, bytes
// outside the code page, NUL, lone CR and LF.
const std::string kUndecodable = std::string("\x81\x20|\x85\x40|\xFD\xFE\xFF|\xA0|", 12) + std::string(1, '\0') +
                                 "|\r|\n|\x82|";

class ClipboardSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ed.resize(400, 300);
        ed.show();
        ed.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    }
    void ctrlKey(Qt::Key k)
    {
        const QString text(QChar(static_cast<char16_t>(k - Qt::Key_A + 1)));
        QKeyEvent press(QEvent::KeyPress, k, Qt::ControlModifier, text);
        QApplication::sendEvent(&ed, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::ControlModifier, text);
        QApplication::sendEvent(&ed, &release);
    }
    void key(Qt::Key k) { QTest::keyClick(&ed, k); }

    EditorView ed;
};

TEST_F(ClipboardSnapshotTest, PasteGivesTheSelectionAsCopiedAfterLaterEdits)
{
    struct Case {
        const char* name;
        std::string text;
        int64_t from, length;
    };
    const std::string big = document(200000, 1);
    const std::string mixed = big.substr(0, 9000) + kUndecodable + big.substr(9000, 9000);
    const Case cases[] = {
        {"short", "hello world\r\n", 0, 5},
        {"many blocks", big, lineAfter(big, 1001), lineAfter(big, 151000) - lineAfter(big, 1001)},
        {"undecodable", "ab" + kUndecodable + "cd", 1, static_cast<int64_t>(kUndecodable.size()) + 2},
        {"undecodable, many blocks", mixed, lineAfter(mixed, 4000), lineAfter(mixed, 9500) - lineAfter(mixed, 4000)},
    };
    for (const Case& c : cases) {
        ed.setText(c.text);
        ed.setSelection(c.from, c.from + c.length);
        ASSERT_EQ(ed.selLength(), c.length) << c.name;
        ctrlKey(Qt::Key_C);
        const std::string copied = c.text.substr(static_cast<size_t>(c.from), static_cast<size_t>(c.length));
        // Edit inside the copied range and delete part of it.
        ed.setSelection(c.from + 1, c.from + c.length / 2);
        key(Qt::Key_Delete);
        ed.setSelStart(c.from);
        QTest::keyClicks(&ed, QStringLiteral("XY"));
        const std::string edited = ed.text();

        ed.setSelStart(-1);
        ctrlKey(Qt::Key_V);
        EXPECT_TRUE(ed.text() == edited + copied) << c.name;
        ed.setSelStart(0);
        ed.paste();
        EXPECT_TRUE(ed.text().substr(0, copied.size()) == copied) << c.name << ", paste() at the start";
    }
}

TEST_F(ClipboardSnapshotTest, CutAndPasteKeepUndecodableBytesAndUndoRestoresThem)
{
    const std::string text = "<" + kUndecodable + ">";
    ed.setText(text);
    ed.setSelection(1, static_cast<int64_t>(text.size()) - 1);
    ctrlKey(Qt::Key_X);
    EXPECT_EQ(ed.text(), "<>");
    ed.setSelStart(1);
    ctrlKey(Qt::Key_V);
    EXPECT_TRUE(ed.text() == text);
    ctrlKey(Qt::Key_Z);
    ctrlKey(Qt::Key_Z);
    EXPECT_TRUE(ed.text() == text) << "undo of the cut puts the bytes back";
    EXPECT_EQ(ed.selLength(), static_cast<int64_t>(kUndecodable.size()));
}

TEST_F(ClipboardSnapshotTest, TextFromElsewhereIsConvertedAsBefore)
{
    ed.setText("abc");
    ed.setSelection(0, 3);
    ed.copy();
    // Another program's copy replaces ours.
    auto* foreign = new QMimeData;
    foreign->setText(QStringLiteral("日本\nx\ry") + QChar(0) + QStringLiteral("gone"));
    QApplication::clipboard()->setMimeData(foreign);
    ed.setText("");
    ed.paste();
    EXPECT_EQ(ed.text(), J("日本\r\nx\r\ny"));

    // Data carrying our private format is still not ours.
    auto* lookalike = new QMimeData;
    lookalike->setData(QLatin1String(SnapshotMimeData::kPrivateFormat), "\x81");
    lookalike->setText(QStringLiteral("ok"));
    QApplication::clipboard()->setMimeData(lookalike);
    ed.setText("");
    ed.paste();
    EXPECT_EQ(ed.text(), "ok");
}

TEST_F(ClipboardSnapshotTest, OtherProgramsGetTheConvertedText)
{
    std::mt19937 rng(9);
    std::string bytes = document(120000, 2);
    // Random bytes too: lead bytes at block ends, undecodable runs.
    for (int i = 0; i < 20000; ++i)
        bytes += static_cast<char>(rng() % 256);
    bytes += "\x88"; // a lead byte at the very end
    for (size_t blockSize : {16, 4096}) {
        TextBuffer buf(blockSize);
        buf.assign(bytes);
        const TextSnapshot snap = buf.snapshot(0, buf.length());
        ASSERT_TRUE(snap.isShared());
        const QString expected = toQString(bytes);
        EXPECT_EQ(SnapshotMimeData::toText(snap), expected) << "block size " << blockSize;
        EXPECT_EQ(SnapshotMimeData::toUtf8(snap), expected.toUtf8()) << "block size " << blockSize;
    }

    ed.setText(bytes);
    ed.selectAll();
    ed.copy();
    const QMimeData* md = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(md);
    EXPECT_TRUE(md->hasText());
    EXPECT_EQ(QApplication::clipboard()->text(), toQString(bytes));
    EXPECT_EQ(md->data(QStringLiteral("text/plain")), toQString(bytes).toUtf8());
    EXPECT_TRUE(md->data(QLatin1String(SnapshotMimeData::kPrivateFormat)).isEmpty());
}

// A copy of a file read lazily, larger than the bytes its cache holds and
// than a batch of the conversion: the blocks are read while the batches are
// gathered, and a batch that outgrows the cache is gathered again smaller,
// so no bytes dropped meanwhile are decoded.
TEST_F(ClipboardSnapshotTest, OtherProgramsGetTheConvertedTextOfAFileLargerThanItsCache)
{
    std::mt19937 rng(12);
    std::string bytes;
    while (bytes.size() < (size_t(9) << 20)) {
        bytes += document(100000, static_cast<unsigned>(rng()));
        for (int i = 0; i < 300; ++i)
            bytes += static_cast<char>(rng() % 256);
    }
    bytes += "\x88"; // a lead byte at the very end
    testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "big.txt";
    testing::spit(file, bytes);
    LazyLoading lazy;
    lazy.from = 0;
    lazy.blockBytes = 60000;
    lazy.cacheBytes = size_t(3) << 20;
    lazy.countInBackground = false;
    TextBuffer buf(4096, lazy);
    buf.loadFromFile(file);
    const TextSnapshot snap = buf.snapshot(0, buf.length());
    ASSERT_TRUE(snap.isShared());
    const QString expected = toQString(bytes);
    EXPECT_TRUE(SnapshotMimeData::toText(snap) == expected);
    EXPECT_TRUE(SnapshotMimeData::toUtf8(snap) == expected.toUtf8());
}

TEST_F(ClipboardSnapshotTest, DeleteUndoRedoOfALargeSelection)
{
    const std::string text = document(300000, 3);
    ed.setText(text);
    const int64_t from = lineAfter(text, 777), to = lineAfter(text, text.size() - 555);
    ed.setSelection(from, to);
    key(Qt::Key_Delete);
    const std::string after = text.substr(0, static_cast<size_t>(from)) + text.substr(static_cast<size_t>(to));
    ASSERT_TRUE(ed.text() == after);
    const UndoStep& e = ed.document().undoJournal().stepBeforeCursor(1);
    EXPECT_TRUE(e.inserted.empty());
    EXPECT_EQ(e.position, from);
    EXPECT_EQ(e.selectionBefore, (TextSelection{from, to}));
    EXPECT_TRUE(e.removed.isShared()) << "the journal shares the deleted blocks";
    EXPECT_TRUE(e.removed == text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));

    ctrlKey(Qt::Key_Z);
    EXPECT_TRUE(ed.text() == text);
    EXPECT_EQ(ed.selStart(), from);
    EXPECT_EQ(ed.selLength(), to - from) << "a deleted selection comes back selected";
    ed.redo();
    EXPECT_TRUE(ed.text() == after);
    ed.undo();
    EXPECT_TRUE(ed.text() == text);
    EXPECT_EQ(ed.lineCount(), 1 + static_cast<int64_t>(std::count(text.begin(), text.end(), '\n')));
}

} // namespace
} // namespace yb
