// Drops on the editing component, as Qt delivers them to its viewport:
// text from another program goes in where it is dropped, converted like a
// paste; the view's own selection dragged within it moves as one edit of
// the document (or is copied); files, read-only views and a drop onto the
// dragged text itself change nothing. A press on the selection that ends
// without a drag just places the caret.
#include "editor/editor_view.h"

#include "editor/snapshot_mime_data.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>

#include <memory>
#include <string>

namespace yb {
namespace {

using yb::testing::J;

struct EditCounter : DocumentObserver {
    int edits = 0;
    void documentEdited(const DocumentChange&) override { ++edits; }
};

class SjisEditDragDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ed.resize(500, 300);
        ed.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
        ed.document().addObserver(&counter);
    }
    void TearDown() override { ed.document().removeObserver(&counter); }

    // Where byte `pos` is drawn, inside its character's cell.
    QPoint at(int64_t pos) { return ed.pixelPosOf(pos) + QPoint(1, ed.linePitch() > 0 ? 2 : 4); }

    // Enter, move and drop, as a drag over the view delivers them; true
    // when the drop was taken.
    bool drop(const QMimeData* data, QPoint point, Qt::DropAction action, Qt::DropActions possible)
    {
        QWidget* vp = ed.viewport();
        QDragEnterEvent enter(point, possible, data, Qt::LeftButton, Qt::NoModifier);
        enter.setDropAction(action);
        QApplication::sendEvent(vp, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(point, possible, data, Qt::LeftButton, Qt::NoModifier);
        move.setDropAction(action);
        QApplication::sendEvent(vp, &move);
        QDropEvent dropped(point, possible, data, Qt::LeftButton, Qt::NoModifier);
        dropped.setDropAction(action);
        QApplication::sendEvent(vp, &dropped);
        return dropped.isAccepted();
    }

    // What a drag of the selection out of this view carries.
    std::unique_ptr<QMimeData> dragOfSelection()
    {
        const int64_t from = ed.selStart();
        const int64_t to = from + ed.selLength();
        return std::unique_ptr<QMimeData>(SnapshotMimeData::forDrag(
            ed.buffer().snapshot(from, to - from), {&ed, from, to, ed.textRevision()}));
    }

    void undoAll()
    {
        while (ed.canUndo())
            ed.undo();
    }

    EditorView ed;
    EditCounter counter;
};

TEST_F(SjisEditDragDropTest, TextFromAnotherProgramGoesInWhereDroppedAsShiftJisWithCrLf)
{
    ed.setText("abcdef");
    QMimeData data;
    data.setText(QString::fromUtf8("日本\nX"));
    ASSERT_TRUE(drop(&data, at(3), Qt::CopyAction, Qt::CopyAction | Qt::MoveAction));
    EXPECT_EQ(ed.text(), "abc" + J("日本") + "\r\nX" + "def");
    EXPECT_EQ(ed.selStart(), 3);
    EXPECT_EQ(ed.selLength(), 7);
    EXPECT_EQ(counter.edits, 1);
    ed.undo();
    EXPECT_EQ(ed.text(), "abcdef");
}

TEST_F(SjisEditDragDropTest, MovingTheSelectionIsOneEditOfTheDocumentEitherWay)
{
    const std::string original = "one " + J("二") + " three four";
    struct Case {
        const char* name;
        int64_t from, to; // the dragged bytes
        int64_t dropAt;
        std::string moved;
        int64_t selected; // where the moved text is selected now
    };
    const Case cases[] = {
        {"Forward", 0, 4, 13, J("二") + " three one four", 9},
        {"Backward", 13, 17, 0, "four" "one " + J("二") + " three ", 0},
        {"DoubleByteToTheEnd", 4, 6, 17, "one  three four" + J("二"), 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ed.setText(original);
        ed.setSelection(c.from, c.to);
        const std::unique_ptr<QMimeData> data = dragOfSelection();
        counter.edits = 0;
        ASSERT_TRUE(drop(data.get(), at(c.dropAt), Qt::MoveAction, Qt::CopyAction | Qt::MoveAction));
        EXPECT_EQ(ed.text(), c.moved);
        EXPECT_EQ(counter.edits, 1);
        EXPECT_EQ(ed.selStart(), c.selected);
        EXPECT_EQ(ed.selLength(), c.to - c.from);
        undoAll();
        EXPECT_EQ(ed.text(), original);
    }
}

TEST_F(SjisEditDragDropTest, CopyingTheSelectionWithinTheViewInsertsItAgain)
{
    ed.setText("abc def");
    ed.setSelection(0, 3);
    const std::unique_ptr<QMimeData> data = dragOfSelection();
    ASSERT_TRUE(drop(data.get(), at(7), Qt::CopyAction, Qt::CopyAction | Qt::MoveAction));
    EXPECT_EQ(ed.text(), "abc defabc");
    EXPECT_EQ(counter.edits, 1);
}

TEST_F(SjisEditDragDropTest, DropsThatChangeNothing)
{
    ed.setText("abc def");
    ed.setSelection(4, 7);
    {
        SCOPED_TRACE("onto the dragged text itself");
        const std::unique_ptr<QMimeData> data = dragOfSelection();
        drop(data.get(), at(5), Qt::MoveAction, Qt::CopyAction | Qt::MoveAction);
        EXPECT_EQ(ed.text(), "abc def");
    }
    {
        SCOPED_TRACE("files from a file manager, their names as text too");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
        data.setText(QStringLiteral("/tmp/a.txt"));
        EXPECT_FALSE(drop(&data, at(1), Qt::CopyAction, Qt::CopyAction));
        EXPECT_EQ(ed.text(), "abc def");
    }
    {
        SCOPED_TRACE("read-only");
        ed.setReadOnly(true);
        QMimeData data;
        data.setText(QStringLiteral("x"));
        EXPECT_FALSE(drop(&data, at(1), Qt::CopyAction, Qt::CopyAction));
        EXPECT_EQ(ed.text(), "abc def");
        ed.setReadOnly(false);
    }
    EXPECT_EQ(counter.edits, 0);
}

TEST_F(SjisEditDragDropTest, AMoveOfTextThatChangedSinceTheDragBeganIsACopyOfWhatWasDragged)
{
    ed.setText("abc def");
    ed.setSelection(0, 3);
    const std::unique_ptr<QMimeData> data = dragOfSelection();
    ed.setSelStart(7);
    ed.setSelText("!"); // the text moved on under the drag
    ASSERT_TRUE(drop(data.get(), at(4), Qt::MoveAction, Qt::CopyAction | Qt::MoveAction));
    EXPECT_EQ(ed.text(), "abc abcdef!");
}

TEST_F(SjisEditDragDropTest, APressOnTheSelectionWithoutADragPlacesTheCaret)
{
    ed.setText("abcdefgh");
    ed.setSelection(1, 6);
    const QPoint p = at(3);
    QTest::mousePress(ed.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(ed.selLength(), 5); // still selected while the button is down
    QTest::mouseRelease(ed.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(ed.selLength(), 0);
    EXPECT_EQ(ed.caretPosition(), 3);
}

} // namespace
} // namespace yb
