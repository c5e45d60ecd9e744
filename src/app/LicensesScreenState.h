#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// The licences of the fonts and libraries Dayloom ships, read from the licence
// files inside the app.
class LicensesScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList licenses READ licenses CONSTANT)
    Q_PROPERTY(int expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
public:
    struct Entry {
        const char *name;
        const char *file; // a resource path
    };
    static const std::vector<Entry> &entries();

    using QObject::QObject;
    // Each: "name", "text" (the file's text, or a note when it is missing).
    QVariantList licenses() const;
    int expanded() const { return expanded_; }
    void setExpanded(int index);

signals:
    void expandedChanged();

private:
    int expanded_ = -1;
};

} // namespace dayloom
