/*
 * Holds the step cards for a list view: each row is a card with a group label, matched by the
 * card's name. reset replaces every row in one model reset. sync turns the current rows into the
 * wanted ones through name-matched removals, inserts and moves, so the view keeps delegates for
 * rows that stay. The model reparents cards to itself and deletes replaced ones later.
 */
#include "StepCardModel.h"

#include <algorithm>

namespace dayloom {

StepCardModel::StepCardModel(QObject *parent) : QAbstractListModel(parent) {}

StepCardModel::~StepCardModel()
{
    // Cards still held are deleted at once here; replaced cards were already scheduled for
    // deletion by drop.
    for (Row &r : rows_)
        delete r.card;
}

QString StepCardModel::nameOf(const Row &row) { return row.card ? row.card->name() : QString(); }

// A replaced card may still be bound by a delegate until the view catches up.
void StepCardModel::drop(Row &row)
{
    if (row.card)
        row.card->deleteLater();
    row.card = nullptr;
}

void StepCardModel::reset(std::vector<Row> rows)
{
    beginResetModel();
    for (Row &r : rows_)
        drop(r);
    rows_ = std::move(rows);
    for (Row &r : rows_)
        if (r.card)
            r.card->setParent(this);
    endResetModel();
    emit countChanged();
}

void StepCardModel::sync(std::vector<Row> rows)
{
    const int before = count();
    for (Row &r : rows)
        if (r.card)
            r.card->setParent(this);
    // Rows whose name is gone leave first.
    for (int i = count() - 1; i >= 0; --i) {
        const QString name = nameOf(rows_[std::size_t(i)]);
        const bool kept = std::any_of(rows.begin(), rows.end(), [&](const Row &r) { return nameOf(r) == name; });
        if (!kept) {
            beginRemoveRows({}, i, i);
            drop(rows_[std::size_t(i)]);
            rows_.erase(rows_.begin() + i);
            endRemoveRows();
        }
    }
    for (int i = 0; i < int(rows.size()); ++i) {
        Row &want = rows[std::size_t(i)];
        const QString name = nameOf(want);
        int found = -1;
        // The search starts at i because the rows before i already match the wanted order.
        for (int j = i; j < count(); ++j)
            if (nameOf(rows_[std::size_t(j)]) == name) {
                found = j;
                break;
            }
        if (found < 0) {
            beginInsertRows({}, i, i);
            rows_.insert(rows_.begin() + i, want);
            endInsertRows();
            continue;
        }
        if (found != i) {
            beginMoveRows({}, found, found, {}, i);
            Row moved = rows_[std::size_t(found)];
            rows_.erase(rows_.begin() + found);
            rows_.insert(rows_.begin() + i, moved);
            endMoveRows();
        }
        // A matched row still takes the wanted card, and the old card is dropped. Example: with
        // rows A, B and wanted B, A, at i = 0 B is found at 1 and moved to 0; at i = 1, A is
        // already in place.
        drop(rows_[std::size_t(i)]);
        rows_[std::size_t(i)] = want;
        emit dataChanged(index(i), index(i));
    }
    // Rows left past the wanted length are removed from the end. Example: current A, A and wanted
    // A leave the second A here.
    if (count() > int(rows.size())) {
        beginRemoveRows({}, int(rows.size()), count() - 1);
        for (std::size_t i = rows.size(); i < rows_.size(); ++i)
            drop(rows_[i]);
        rows_.resize(rows.size());
        endRemoveRows();
    }
    // countChanged fires only when the row total differs from its value before the sync.
    if (count() != before)
        emit countChanged();
}

StepCardState *StepCardModel::card(int row) const
{
    return row >= 0 && row < count() ? rows_[std::size_t(row)].card : nullptr;
}

int StepCardModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant StepCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row &r = rows_[std::size_t(index.row())];
    switch (role) {
    case CardRole: return QVariant::fromValue<QObject *>(r.card);
    case GroupRole: return r.group;
    case NameRole: return nameOf(r);
    }
    return {};
}

QHash<int, QByteArray> StepCardModel::roleNames() const
{
    return {{CardRole, "card"}, {GroupRole, "group"}, {NameRole, "name"}};
}

} // namespace dayloom
