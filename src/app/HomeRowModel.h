#pragma once

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace dayloom {

// The rows of one home page as a list model. A new set of rows is applied as
// the smallest change it can find: rows keep their delegates when their key
// stays, rows whose content changed are updated in place, the rest are moved,
// inserted or removed.
class HomeRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { KindRole = Qt::UserRole + 1, KeyRole, RowRole };
    struct Row {
        QString kind;
        QString key;
        QVariantMap data;
    };

    using QAbstractListModel::QAbstractListModel;

    void setRows(std::vector<Row> rows);
    int count() const { return int(rows_.size()); }
    const Row &row(int i) const { return rows_[std::size_t(i)]; }
    // Rows inserted or changed since the model was made (what delegates redrew).
    int redrawnRows() const { return redrawn_; }
    Q_INVOKABLE QVariantMap rowAt(int i) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<Row> rows_;
    int redrawn_ = 0;
};

} // namespace dayloom
