// The items of the bulk search's result list, one per occurrence, made on
// demand from the hits (positions, lines, and line texts read from the
// document as it was searched) rather than stored as strings, so a million
// occurrences cost only what they hold.
#pragma once

#include "search/bulk_search_hits.h"

#include <QAbstractListModel>

#include <string>
#include <string_view>

namespace yb {

class ResultListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ResultListModel(QObject* parent = nullptr);

    // kind: the kind mark of the search text; keyLength: its byte length.
    void setResults(BulkHits hits, char kind, size_t keyLength);
    const BulkHits& hits() const { return hits_; }

    // The item's string (Shift-JIS), its prefix up to "#", its line text
    // (at most maxBytes of it).
    std::string itemString(int row) const;
    std::string itemPrefix(int row) const;
    std::string itemLineText(int row, size_t maxBytes = std::string::npos) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // The list view asks for every row's index when it lays out a million
    // rows; this answers without the base class's round of virtual calls.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    // DisplayRole: the item's string.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    BulkHits hits_;
    char kind_ = 'H';
    size_t keyLength_ = 0;
};

} // namespace yb
