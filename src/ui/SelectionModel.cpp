/*
 * Holds the chosen values in the order they were picked. setup checks only that labels and values
 * have the same length, then replaces the selection with initial. setSelected adds or removes one
 * value and signals only when the selection really changes.
 */
#include "SelectionModel.h"

#include <QJSEngine>
#include <stdexcept>

namespace dayloom {

const QString SelectionModel::kLengthMismatch = QStringLiteral("Label and Labelheadings must be equal length");

void SelectionModel::setup(const QVariantList &labels, const QVariantList &values, const QVariantList &initial)
{
    if (labels.size() != values.size()) {
        if (QJSEngine *engine = qjsEngine(this)) {
            engine->throwError(kLengthMismatch);
            return;
        }
        throw std::invalid_argument(kLengthMismatch.toStdString());
    }
    selected_ = initial;
    emit selectedChanged();
}

void SelectionModel::setSelected(const QVariant &value, bool on)
{
    // Asking for the state a value is already in returns without emitting, for example turning on
    // a value that is already selected.
    const bool has = selected_.contains(value);
    if (on && !has)
        selected_.append(value);
    else if (!on && has)
        selected_.removeAll(value);
    else
        return;
    emit selectedChanged();
    emit changed(selected_);
}

} // namespace dayloom
