#pragma once

#include "model/Subtask.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// The banner a screen shows over its top edge after a failed request: it
// slides in, stays for 2 s and slides out again.
class ErrorBanner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a screen state")
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QString text READ text NOTIFY shownChanged)
    Q_PROPERTY(int slideMs READ slideMs CONSTANT)
public:
    static constexpr int kShownMs = 2000;
    static constexpr int kSlideMs = 300;

    explicit ErrorBanner(QObject *parent = nullptr);
    bool shown() const { return shown_; }
    const QString &text() const { return text_; }
    int slideMs() const { return kSlideMs; }
    void show(const QString &text);

signals:
    void shownChanged();

private:
    bool shown_ = false;
    QString text_;
    QTimer hide_;
};

// The app's only caller of the server functions "taskToSubtasks" and "getEmoji".
class FunctionService {
public:
    // The subtasks of a task at a difficulty ("Medium" is sent as "medium"); none
    // when the answer's document is null. Failures are printed and rethrown.
    static QCoro::Task<std::optional<SubtaskList>> taskToSubtasks(QString taskName, QString difficulty);
    // taskToSubtasks for a screen: a failure is printed, shown in the screen's
    // banner as "Error: Please try again" and answered with none.
    static QCoro::Task<std::optional<SubtaskList>> execute(ErrorBanner *screen, QString taskName, QString difficulty);
    // An emoji for a step name; an empty text after a failure.
    static QCoro::Task<QString> getEmoji(QString stepName);
};

} // namespace dayloom
