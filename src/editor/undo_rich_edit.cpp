#include "editor/undo_rich_edit.h"

#include "core/text_buffer.h"

namespace yb {

TUndouRichEd::TUndouRichEd(QWidget* parent) : SjisEdit(parent), FUndo(*this)
{
    // Connected before any host connects, so a load empties the journal
    // before the host's change handlers ask CanUndoEdit.
    connect(this, &SjisEdit::changed, this, [this] {
        if (m_replacingContent)
            FUndo.Reset();
    });
}

TUndouRichEd::~TUndouRichEd() = default;

// ---- emptying the journal ------------------------------------------------

void TUndouRichEd::clear()
{
    FUndo.Reset();
    SjisEdit::clear();
}

namespace {

class FlagScope {
public:
    explicit FlagScope(bool& f) : m_f(f) { m_f = true; }
    ~FlagScope() { m_f = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
private:
    bool& m_f;
};

} // namespace

void TUndouRichEd::loadFromFile(const QString& path, const std::function<void(int64_t)>& progress)
{
    // A file that cannot be read throws before the text changes; the
    // journal then stays as it was.
    FlagScope scope(m_replacingContent);
    SjisEdit::loadFromFile(path, progress);
    FUndo.Reset();  // also when the change event is masked
}

void TUndouRichEd::setText(std::string_view bytes)
{
    FlagScope scope(m_replacingContent);
    SjisEdit::setText(bytes);
    FUndo.Reset();
}

void TUndouRichEd::emptyUndoBuffer() { FUndo.Reset(); }

bool TUndouRichEd::CanUndoEdit() const { return FUndo.CanUndo(); }

bool TUndouRichEd::CanRedoEdit() const { return FUndo.CanRedo(); }

void TUndouRichEd::RedoEdit() { FUndo.Redo(); }

void TUndouRichEd::undo() { FUndo.Undo(); }

// ---- UndoEditor ------------------------------------------------------------

bool TUndouRichEd::isReadOnly() const { return SjisEdit::isReadOnly(); }
void TUndouRichEd::setSelStart(int64_t p) { SjisEdit::setSelStart(p); }
void TUndouRichEd::setSelLength(int64_t n) { SjisEdit::setSelLength(n); }
void TUndouRichEd::setSelText(std::string_view bytes) { SjisEdit::setSelText(bytes); }
void TUndouRichEd::setSelSnapshot(const TextSnapshot& bytes) { SjisEdit::setSelSnapshot(bytes); }
void TUndouRichEd::beginUpdate() { SjisEdit::beginUpdate(); }
void TUndouRichEd::endUpdate() { SjisEdit::endUpdate(); }

// ---- recording ---------------------------------------------------------------

namespace {

// The control's own rule for "exactly Ctrl": no Shift, Alt or Meta with it.
bool onlyCtrl(Qt::KeyboardModifiers m)
{
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        == Qt::ControlModifier;
}

// A character the control types (inserts), as opposed to the control
// characters it acts on or ignores.
bool isTypedCharacter(const std::string& ch)
{
    if (ch.empty())
        return false;
    if (ch.size() > 1)
        return true;
    const auto b = static_cast<unsigned char>(ch[0]);
    return b == '\t' || (b >= 0x20 && b != 0x7F);
}

} // namespace

void TUndouRichEd::recordSelectionDeleted()
{
    if (!FUndo.isLocked())
        FUndo.RecordDelete(selStart(), selLength(), buffer().snapshot(selStart(), selLength()));
}

void TUndouRichEd::recordKeyDeletion(bool forward)
{
    const bool hadSelection = selLength() != 0;
    const auto [from, to] = keyDeletionRange(forward);
    if (to <= from || FUndo.isLocked())
        return;
    const TextSnapshot removed = buffer().snapshot(from, to - from);
    const int64_t selLen = hadSelection ? to - from : 0;
    if (forward)
        FUndo.RecordDelete(from, selLen, removed);
    else
        FUndo.RecordBackDelete(from, selLen, removed);
}

void TUndouRichEd::cut()
{
    snapSelection(); // what the base then removes
    if (!SjisEdit::isReadOnly())
        recordSelectionDeleted();
    SjisEdit::cut();
}

void TUndouRichEd::clearSelection()
{
    snapSelection();
    if (!SjisEdit::isReadOnly())
        recordSelectionDeleted();
    SjisEdit::clearSelection();
}

void TUndouRichEd::replaceSelectionBytes(const TextSnapshot& bytes)
{
    // Reached only when the control is about to perform the replacement.
    const bool overwrite = m_typingOverwrites && editOrigin() == EditOrigin::Typing;
    m_typingOverwrites = false;
    if (overwrite)
        FUndo.RecordDelete(selStart(), 0, buffer().snapshot(selStart(), selLength()));
    else
        recordSelectionDeleted();
    FUndo.RecordInsert(selStart(), bytes);
    SjisEdit::replaceSelectionBytes(bytes);
}

void TUndouRichEd::keyDownHook(KeyDownEvent& e)
{
    // Qt leaves Ctrl out of the modifiers of the Ctrl key's own press.
    FCtrlDown = (e.modifiers & Qt::ControlModifier) != 0 || e.key == Qt::Key_Control;
    m_typingOverwrites = false;
    // The host's handler first: what it leaves of the key is what the
    // control then performs.
    SjisEdit::keyDownHook(e);
    snapSelection(); // also if the host's handler set the selection
    const bool readOnly = SjisEdit::isReadOnly();
    switch (e.key) {
    case Qt::Key_Delete:
        if (!readOnly)
            recordKeyDeletion(true);
        break;
    case Qt::Key_X:
        if (onlyCtrl(e.modifiers) && !readOnly)
            recordSelectionDeleted();
        break;
    case Qt::Key_Z:
        // The control keeps no undo of its own; Ctrl+Z is the journal's.
        if (onlyCtrl(e.modifiers))
            FUndo.Undo();
        break;
    default:
        // Backspace is recorded at key-press, Enter and Ctrl+V where they
        // replace the selection.
        break;
    }
}

void TUndouRichEd::keyPressHook(std::string& ch)
{
    m_typingOverwrites = false;
    // The host may replace the character or empty it; the journal records
    // what the control then does with it.
    SjisEdit::keyPressHook(ch);
    snapSelection();
    if (SjisEdit::isReadOnly())
        return;
    if (ch == "\b")
        recordKeyDeletion(false);
    else if (isTypedCharacter(ch))
        m_typingOverwrites = selLength() == 0 && overwriteLength() > 0;
}

void TUndouRichEd::keyUpHook(KeyDownEvent& e)
{
    FCtrlDown = false;
    SjisEdit::keyUpHook(e);
}

void TUndouRichEd::compositionStarted()
{
    // The composition replaces the selection: the control removes it next.
    recordSelectionDeleted();
    FImePos = selStart();
    SjisEdit::compositionStarted();
}

void TUndouRichEd::compositionCommitted(int64_t pos, std::string_view bytes)
{
    // The control has inserted the piece at pos; the next one goes behind it.
    FUndo.RecordInsert(pos, bytes);
    FImePos = pos + static_cast<int64_t>(bytes.size());
    SjisEdit::compositionCommitted(pos, bytes);
}

void TUndouRichEd::compositionEnded()
{
    FImePos = -1;
    SjisEdit::compositionEnded();
}

} // namespace yb
