#include "search/directional_search.h"

#include "core/document.h"

#include "editor/editor_view.h"
#include "platform/progress_scope.h"
#include "platform/status_services.h"
#include "search/find_in_text.h"

namespace yb {

QString notFoundBelow(const QString& text)
{
    return QStringLiteral("これより下に  ") + text + QStringLiteral("  はありません");
}

QString notFoundAbove(const QString& text)
{
    return QStringLiteral("これより上に  ") + text + QStringLiteral("  はありません");
}

DirectionalSearch::DirectionalSearch(Document& doc, EditorView* view, StatusServices& status)
    : doc_(doc), ed_(view), status_(status)
{
}

void focusEditor(EditorView* editor)
{
    // The editor's window may not be the active one (a button of the
    // replace dialog was pressed).
    editor->activateWindow();
    editor->setFocus();
}

bool DirectionalSearch::down(const SearchText& text, bool focusEditorOnMiss)
{
    const bool wasModified = doc_.isModified();
    const int64_t start = ed_->selStart() + ed_->selLength();
    int64_t hit = -1;
    if (text.bytes) {
        const int64_t end = doc_.length();
        ProgressScope progress(QStringLiteral("検索中"), end - start);
        hit = findForward(doc_.buffer(), *text.bytes, start, end, [&](int64_t pos) { progress.step(pos - start); });
    }
    if (hit < 0) {
        keepModifiedState(wasModified, false);
        status_.showMessage(notFoundBelow(text.shown));
        ed_->setSelStart(start);
        if (focusEditorOnMiss)
            focusEditor(ed_);
        return false;
    }
    const auto length = static_cast<int64_t>(text.bytes->size());
    showHit(hit, length);
    status_.forceCaretRedraw();
    ed_->setSelStart(hit + length);
    keepModifiedState(wasModified, true);
    return true;
}

bool DirectionalSearch::up(const SearchText& text)
{
    const bool wasModified = doc_.isModified();
    const int64_t limit = ed_->selStart();
    int64_t hit = -1;
    if (text.bytes) {
        ProgressScope progress(QStringLiteral("検索中"), limit);
        hit = findBackward(doc_.buffer(), *text.bytes, limit, [&](int64_t pos) { progress.step(limit - pos); });
    }
    if (hit < 0) {
        keepModifiedState(wasModified, false);
        status_.showMessage(notFoundAbove(text.shown));
        ed_->setSelStart(limit);
        focusEditor(ed_);
        return false;
    }
    const auto length = static_cast<int64_t>(text.bytes->size());
    showHit(hit, length);
    keepModifiedState(wasModified, true);
    // The view moved under the gutter's caret marker.
    status_.forceCaretRedraw();
    status_.followSelection();
    return true;
}

void DirectionalSearch::showHit(int64_t hit, int64_t length)
{
    focusEditor(ed_);
    ed_->setSelStart(hit);
    ed_->setSelLength(length);
    status_.scrollToCaretLine();
    doc_.setColor(hit, hit + length, hitColor().rgba());
}

// Colouring a hit counts as a change of the document: panel 4 empties and
// the marker follows, but a document that was not modified stays so. A
// search without a hit changes nothing; its message stays in panel 4.
void DirectionalSearch::keepModifiedState(bool wasModified, bool found)
{
    if (!wasModified)
        doc_.setModified(false);
    if (found)
        status_.showModifiedMark(wasModified);
    else if (!wasModified)
        status_.showModifiedMark(false);
}

} // namespace yb
