/*
 * Runs the search box. Its items carry Shift-JIS bytes under kBytesRole beside their text; history
 * reads them back, and showHistory rebuilds the box from entries. Each search goes through
 * takeSearchText, which picks the bytes, applies the history step to them and redraws the list.
 * The text then goes to the directional search, and the history is marked for writing. Enter is
 * caught by an event filter on both the box and its line edit.
 */
#include "search/search_box.h"

#include "common/app_paths.h"
#include "common/list_file.h"
#include "common/qt_sjis.h"
#include "platform/command_ui.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace yb {

namespace {

constexpr int kBytesRole = Qt::UserRole;

} // namespace

SearchBox::SearchBox(Document& doc, EditorView* view, QComboBox* box, StatusServices& status, const AppPaths& paths,
                     CommandUi& ui)
    : box_(box), paths_(paths), ui_(ui), search_(doc, view, status)
{
    // The key reaches the box or its text field, whichever has the focus.
    box_->installEventFilter(this);
    if (QLineEdit* field = box_->lineEdit())
        field->installEventFilter(this);
}

std::filesystem::path SearchBox::historyPath() const
{
    return toFsPath(paths_.file(QStringLiteral("ymbkseek.txt")));
}

void SearchBox::loadSearchHistory()
{
    showHistory(loadList(historyPath()));
    // No item is chosen after loading.
    box_->setCurrentIndex(-1);
}

void SearchBox::writeSearchHistory()
{
    if (searchHistoryDirty)
        saveList(history(), historyPath());
}

HistoryEntries SearchBox::history() const
{
    HistoryEntries entries;
    for (int i = 0; i < box_->count(); ++i) {
        const QByteArray kept = box_->itemData(i, kBytesRole).toByteArray();
        std::string bytes(kept.constData(), size_t(kept.size()));
        // An item put in without its bytes, or whose text was changed, is
        // taken as it reads.
        if (kept.isNull() || toQString(bytes) != box_->itemText(i))
            bytes = toSjis(box_->itemText(i));
        entries.push_back(std::move(bytes));
    }
    return entries;
}

void SearchBox::showHistory(const HistoryEntries& entries)
{
    box_->clear();
    for (const std::string& bytes : entries)
        box_->addItem(toQString(bytes), QByteArray(bytes.data(), qsizetype(bytes.size())));
}

SearchText SearchBox::takeSearchText()
{
    const QString shown = box_->currentText();
    if (shown.isEmpty())
        return {};
    HistoryEntries entries = history();
    SearchText text{shown, std::nullopt};
    // A case-sensitive exact match with an item takes that item's bytes; entries follows the box's
    // item order, so the index carries over.
    const int chosen = box_->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (chosen >= 0)
        text.bytes = entries[size_t(chosen)];
    else
        text.bytes = exactSjis(shown);
    if (text.bytes) {
        applyHistoryStep(entries, *text.bytes, historyStep(entries, *text.bytes));
        showHistory(entries);
    }
    // Set back after the list is rebuilt, so the field keeps exactly what was typed.
    box_->setEditText(shown);
    return text;
}

void SearchBox::searchDown()
{
    const SearchText text = takeSearchText();
    if (text.isEmpty())
        return;
    search_.down(text, true);
    // Set after any non-empty search, whether or not the history changed.
    searchHistoryDirty = true;
}

void SearchBox::searchUp()
{
    const SearchText text = takeSearchText();
    if (text.isEmpty())
        return;
    search_.up(text);
    searchHistoryDirty = true;
}

void SearchBox::clearSearchHistory()
{
    if (ui_.message(MsgKind::Confirmation, QStringLiteral("検索窓の履歴を消去しますか？"), MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return;
    box_->clear();
    box_->clearEditText();
    // At once, so the history stays cleared even if the program ends
    // without a search.
    ui_.guarded([&] { saveList({}, historyPath()); });
}

bool SearchBox::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return and the keypad's Enter alike; other keys and events pass on unchanged.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            searchDown();
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}

} // namespace yb
