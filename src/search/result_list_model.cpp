/*
 * Serves the bulk search's hits to a list view as rows, building each row's Shift-JIS string from
 * its hit only when asked. setResults swaps in a new hit set inside a model reset, so views drop
 * every index they held. itemPrefix and itemLineText are the two halves that itemString joins and
 * data converts to a QString.
 */
#include "search/result_list_model.h"

#include "common/qt_sjis.h"
#include "search/bulk_search_item.h"

#include <algorithm>
#include <climits>

namespace yb {

ResultListModel::ResultListModel(QObject* parent) : QAbstractListModel(parent) {}

void ResultListModel::setResults(BulkHits hits, char kind, size_t keyLength)
{
    beginResetModel();
    hits_ = std::move(hits);
    kind_ = kind;
    keyLength_ = keyLength;
    endResetModel();
}

std::string ResultListModel::itemPrefix(int row) const
{
    const auto i = static_cast<size_t>(row);
    // The hits count lines from 0; items show them from 1.
    return resultItemPrefix(hits_.line(i) + 1, kind_, keyLength_, hits_.position(i));
}

std::string ResultListModel::itemLineText(int row, size_t maxBytes) const
{
    return hits_.lineText(static_cast<size_t>(row), maxBytes);
}

std::string ResultListModel::itemString(int row) const
{
    std::string s = itemPrefix(row);
    s += itemLineText(row);
    return s;
}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    // A list shows at most INT_MAX items; more occurrences are still red.
    return parent.isValid() ? 0 : static_cast<int>(std::min<size_t>(hits_.size(), INT_MAX));
}

QModelIndex ResultListModel::index(int row, int column, const QModelIndex& parent) const
{
    // A child or any column but 0 gets an invalid index, and so does a row past the capped count.
    if (parent.isValid() || column != 0 || row < 0 || row >= rowCount())
        return {};
    return createIndex(row, column);
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return toQString(itemString(index.row()));
}

} // namespace yb
