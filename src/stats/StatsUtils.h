#pragma once

#include "ui/Theme.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// The completion colour scale for QML, in the colours of a theme.
class StatsUtils : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    static QList<QColor> intensityColors(const Theme &theme);
    Q_INVOKABLE QVariantList completionIntensityColors(const dayloom::Theme &theme) const;
    Q_INVOKABLE QColor completionsToColor(const dayloom::Theme &theme, int completed, int scheduled) const;
    Q_INVOKABLE QColor completionsToTextColor(int completed, int scheduled) const;
};

} // namespace dayloom
