#pragma once

#include "model/Providers.h"
#include "model/Routine.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <vector>

namespace dayloom {

class Navigator;

// "Edit last 7 days": seven ticks (oldest day first) that start from the values
// it is opened with and are kept until the sheet is saved or dismissed.
class EditCompletionsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened with EditCompletionsState::open")
    Q_PROPERTY(QVariantList values READ valueList NOTIFY valuesChanged)
public:
    static const QString kRouteName;
    static constexpr int kSheetHeight = 380;

    // provider: the app's selected-routine holder, which receives the edited
    // routine (none in tests that do not watch it).
    EditCompletionsState(Routine routine, std::vector<bool> values, SelectRoutineProvider *provider,
                         QObject *parent = nullptr);
    // Shows the sheet on the navigator.
    static void open(Navigator &navigator, Routine routine, std::vector<bool> values,
                     SelectRoutineProvider *provider);

    const std::vector<bool> &values() const { return values_; }
    QVariantList valueList() const;
    const Routine &routine() const { return routine_; }

    // Flips the tick of one day.
    Q_INVOKABLE void toggle(int index);
    // "SAVE CHANGES": applies the ticks to the routine's completions, hands the
    // routine to the provider, records "edit_past_days", updates the routine
    // document and closes the sheet (also when the update fails).
    Q_INVOKABLE void save();
    QCoro::Task<void> saveChanges();

signals:
    void valuesChanged();

private:
    Routine routine_;
    std::vector<bool> values_;
    QPointer<SelectRoutineProvider> provider_;
    bool saving_ = false;
};

} // namespace dayloom
