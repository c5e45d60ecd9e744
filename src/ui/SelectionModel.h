#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// The selection behind CustomMultiSelect: values in the order they were chosen.
class SelectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList selected READ selected NOTIFY selectedChanged)
public:
    using QObject::QObject;
    static const QString kLengthMismatch;

    // Fails with "Label and Labelheadings must be equal length" (std::invalid_argument
    // from C++, a QML error from QML) when the lists differ in length.
    Q_INVOKABLE void setup(const QVariantList &labels, const QVariantList &values, const QVariantList &initial);
    Q_INVOKABLE bool isSelected(const QVariant &value) const { return selected_.contains(value); }
    // Turns a value on (appended) or off (removed) and reports the whole selection.
    Q_INVOKABLE void setSelected(const QVariant &value, bool on);
    QVariantList selected() const { return selected_; }

signals:
    void selectedChanged();
    void changed(const QVariantList &selection);

private:
    QVariantList selected_;
};

} // namespace dayloom
