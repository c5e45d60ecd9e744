/*
 * Turns a new list of keyed rows into remove, move, insert and change notifications on a Qt list
 * model, so views keep the delegates of rows whose key stays. setRows works in two passes over
 * rows_: removals from the bottom, then a top-down walk that fixes each position in turn. The read
 * side exposes each row's kind, key and data map under the roles of roleNames.
 */
#include "HomeRowModel.h"

#include <QSet>

namespace dayloom {

void HomeRowModel::setRows(std::vector<Row> next)
{
    const int before = count();
    QSet<QString> nextKeys;
    for (const Row &r : next)
        nextKeys.insert(r.key);
    // Rows that are gone, from the bottom up.
    for (int i = count() - 1; i >= 0; --i) {
        // Walking from the bottom keeps the indexes of the rows not yet checked valid after each
        // erase.
        if (!nextKeys.contains(rows_[std::size_t(i)].key)) {
            beginRemoveRows({}, i, i);
            rows_.erase(rows_.begin() + i);
            endRemoveRows();
        }
    }
    // Then top down: keep, move up from further below, or insert.
    for (int i = 0; i < int(next.size()); ++i) {
        Row &wanted = next[std::size_t(i)];
        if (i < count() && rows_[std::size_t(i)].key == wanted.key) {
            Row &have = rows_[std::size_t(i)];
            // Keys already match here, so only a change in kind or data counts as a redraw.
            if (have.kind != wanted.kind || have.data != wanted.data) {
                have = std::move(wanted);
                ++redrawn_;
                emit dataChanged(index(i), index(i));
            }
            continue;
        }
        int from = -1;
        // Positions above i already match next, so the search starts below i. Keys [a,b,c] and
        // next [c,a,b] give one move of c from 2 to 0, after which a and b match.
        for (int j = i + 1; j < count(); ++j)
            if (rows_[std::size_t(j)].key == wanted.key) {
                from = j;
                break;
            }
        if (from >= 0) {
            beginMoveRows({}, from, from, {}, i);
            Row moved = std::move(rows_[std::size_t(from)]);
            rows_.erase(rows_.begin() + from);
            rows_.insert(rows_.begin() + i, std::move(moved));
            endMoveRows();
            Row &have = rows_[std::size_t(i)];
            if (have.kind != wanted.kind || have.data != wanted.data) {
                have = std::move(wanted);
                ++redrawn_;
                emit dataChanged(index(i), index(i));
            }
        } else {
            // A key found nowhere below is new: it is inserted at i, and the old row at i moves
            // down to be matched later.
            beginInsertRows({}, i, i);
            rows_.insert(rows_.begin() + i, std::move(wanted));
            endInsertRows();
            // redrawn_ counts inserts and content changes, never pure moves or removals.
            ++redrawn_;
        }
    }
    // Fires only on a net change: swapping one row for another emits no countChanged.
    if (count() != before)
        emit countChanged();
}

QVariantMap HomeRowModel::rowAt(int i) const
{
    // Out-of-range indexes give an empty map.
    return i >= 0 && i < count() ? rows_[std::size_t(i)].data : QVariantMap();
}

// A flat list: a valid parent has no children.
int HomeRowModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant HomeRowModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes and unknown roles give an empty QVariant.
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row &r = rows_[std::size_t(index.row())];
    switch (role) {
    case KindRole: return r.kind;
    case KeyRole: return r.key;
    case RowRole: return r.data;
    }
    return {};
}

QHash<int, QByteArray> HomeRowModel::roleNames() const
{
    return {{KindRole, "kind"}, {KeyRole, "key"}, {RowRole, "row"}};
}

} // namespace dayloom
