#include "search/bulk_search.h"

#include "common/qt_sjis.h"
#include "core/document.h"
#include "core/text_buffer.h"
#include "editor/edit_session.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"
#include "platform/page_scroller.h"
#include "platform/progress_scope.h"
#include "platform/status_services.h"
#include "platform/ui_services.h"
#include "search/bulk_search_hits.h"
#include "search/bulk_search_item.h"
#include "search/result_list.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace yb {

namespace {

// The selection as the input field's proposed value. The field holds
// kInputQueryMaxLength characters at most and cuts a longer value there; no
// more of a longer selection is read than that many characters can take
// (one or two bytes each), and the cut falls after a whole character.
QString proposedText(const EditorView& ed)
{
    const int64_t length = std::min<int64_t>(ed.selLength(), 2 * int64_t(kInputQueryMaxLength));
    QString text = toQString(ed.buffer().substr(ed.selStart(), length));
    text.truncate(kInputQueryMaxLength);
    return text;
}

} // namespace

BulkSearch::BulkSearch(Document& doc, EditorView* view, PageScroller* strip, StatusServices& status,
                       const CommandUi& ui)
    : doc_(doc), ed_(view), strip_(strip), status_(status), ui_(ui)
{
}

ResultList* BulkSearch::resultList() const { return qobject_cast<ResultList*>(strip_->stripChild()); }

void BulkSearch::bulkSearchIgnoringCase()
{
    command(QStringLiteral("検索する文字列　※大/小文字の区別なし"), false);
}

void BulkSearch::bulkSearchMatchingCase()
{
    command(QStringLiteral("検索する文字列　※大/小文字の区別あり"), true);
}

std::optional<QString> BulkSearch::askSearchText(const QString& prompt, const QString& proposed)
{
    QString value = proposed;
    if (!ui_.services().inputQuery(ui_.owner(), QStringLiteral("先頭から最後まで一括検索"), prompt, value))
        return std::nullopt;
    return value;
}

void BulkSearch::command(const QString& prompt, bool matchCase)
{
    const std::optional<QString> text = askSearchText(prompt, proposedText(*ed_));
    if (!text || text->isEmpty())
        return;
    const bool modified = doc_.isModified();
    const int64_t n = run(*text, matchCase, QColor(255, 0, 0));
    const QString report =
        QStringLiteral("ｷｰﾜｰﾄﾞ： ") + *text + QStringLiteral(" の検索結果は ") + QString::number(n) + QStringLiteral(" 件");
    doc_.setModified(modified);
    // The caret's line in view, the gutter's caret marker redrawn; the caret
    // stays where the search put it.
    ed_->setSelLength(1);
    status_.scrollToCaretLine();
    status_.forceCaretRedraw();
    ed_->setSelLength(0);
    status_.showMessage(report);
}

std::optional<std::string> BulkSearch::searchBytes(const QString& text)
{
    // A character without a Shift-JIS code comes out as "?"; it must not be
    // searched for as one.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        if (ch != QStringLiteral("?") && toSjis(ch) == "?")
            return std::nullopt;
        i += n;
    }
    return toSjis(text);
}

ResultList* BulkSearch::showEmptyList()
{
    strip_->removeStripChild();
    auto* list = new ResultList(ed_);
    list->setObjectName(QStringLiteral("ResultList"));
    QObject::connect(list, &ResultList::doubleClicked, list, [this] { jumpToResult(); });
    strip_->setStripChild(list);
    return list;
}

int64_t BulkSearch::run(const QString& text, bool matchCase, const QColor& hitColor)
{
    int64_t caret = ed_->selStart();
    status_.showMessage(QStringLiteral("処理中"));
    // The progress figure goes beside the same word in the same panel; the
    // panel reads "処理中" again until the report replaces it.
    ProgressScope progress(QStringLiteral("処理中"), doc_.length());
    if (QWidget* window = ui_.owner())
        window->repaint();
    EditSession session(*ed_);
    doc_.clearColors();
    ResultList* list = showEmptyList();
    bulkSearchText_ = text;
    list->setSearchText(text);
    ed_->ensureCaretVisible();

    const std::optional<std::string> key = searchBytes(text);
    BulkHits hits = key ? findAllOccurrences(doc_.buffer(), *key, matchCase,
                                             [&](int64_t reached) { progress.step(reached); })
                        : BulkHits();
    const auto length = static_cast<int64_t>(key ? key->size() : 0);
    const auto color = static_cast<uint32_t>(hitColor.rgba());
    const int64_t searched = doc_.length();
    std::vector<TextColorRange> red;
    red.reserve(hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        red.push_back({hits.position(i), hits.position(i) + length, color});
        progress.step(searched);
    }
    doc_.assignColors(red);
    if (!hits.empty())
        caret = hits.position(0);
    const auto count = static_cast<int64_t>(hits.size());
    list->results()->setResults(std::move(hits), resultKindMark(key ? *key : std::string()), size_t(length));

    ed_->setFocus();
    ed_->setSelStart(caret);
    return count;
}

void BulkSearch::jumpToResult()
{
    ResultList* list = resultList();
    const std::optional<int> row = list ? list->selectedRow() : std::nullopt;
    if (!row)
        return;
    const std::optional<ResultItemFields> item = parseResultItem(list->results()->itemPrefix(*row));
    if (!item)
        return;
    {
        EditSession session(*ed_);
        ed_->setFocus();
        ed_->setSelStart(item->position + item->length);
        // One character back, as a Left key press does; the editor brings
        // the caret into view on its way.
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(ed_, &left);
    }
    status_.scrollToCaretLine();
    ed_->setSelStart(item->position);
    ed_->setSelLength(item->length);
}

} // namespace yb
