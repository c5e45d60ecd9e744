#pragma once

#include "StepCardState.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace dayloom {

// A list of step cards for a ListView: role "card" (StepCardState) and "group"
// (a section name). The model owns its cards. sync() changes the rows in place,
// matching them by step name, so the view can animate insertions, removals and
// moves; two steps of the same name count as one row for the matching.
class StepCardModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screens that list steps")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { CardRole = Qt::UserRole + 1, GroupRole, NameRole };
    struct Row {
        QString group;
        StepCardState *card = nullptr; // the model takes it
    };

    explicit StepCardModel(QObject *parent = nullptr);
    ~StepCardModel() override;

    // Replaces every row.
    void reset(std::vector<Row> rows);
    // Turns the current rows into these, row by row.
    void sync(std::vector<Row> rows);
    int count() const { return int(rows_.size()); }
    StepCardState *card(int row) const;
    const QString &group(int row) const { return rows_.at(std::size_t(row)).group; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    static QString nameOf(const Row &row);
    void drop(Row &row);

    std::vector<Row> rows_;
};

} // namespace dayloom
