#pragma once

#include "FunctionService.h"

#include "model/Providers.h"
#include "ui/QmlPromise.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// The AI breakdown sheet of one step: a form (name, difficulty, "GENERATE
// SUBTASKS") while the subtask holder is empty, otherwise the subtask list
// with ticking, reordering, "Delete all" and adding by hand. Every change goes
// straight into the holder; the opener reads it back when the sheet closes.
class BreakdownScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString stepName READ name WRITE setStepName NOTIFY formChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString difficulty READ difficulty WRITE setDifficulty NOTIFY formChanged)
    Q_PROPERTY(QStringList difficulties READ difficulties CONSTANT)
    Q_PROPERTY(QStringList difficultyEmojis READ difficultyEmojis CONSTANT)
    Q_PROPERTY(bool listView READ listView NOTIFY subtasksChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY subtasksChanged)
    Q_PROPERTY(QList<QObject *> buttons READ buttons NOTIFY subtasksChanged)
    Q_PROPERTY(bool generating READ generating NOTIFY generatingChanged)
    Q_PROPERTY(ErrorBanner *banner READ banner CONSTANT)
public:
    static constexpr int kNameLimit = 50;
    static const QString kSubtaskRoute;  // "Subtask"
    static const QString kSubtaskScreen; // "CreateSubtask"

    explicit BreakdownScreenState(QObject *parent = nullptr);
    BreakdownScreenState(SubtaskProvider *holder, QObject *parent = nullptr);

    void setStepName(const QString &name);
    const QString &name() const { return name_; }
    void setName(const QString &name);
    const QString &difficulty() const { return difficulty_; }
    void setDifficulty(const QString &difficulty);
    static QStringList difficulties();
    static QStringList difficultyEmojis();
    bool listView() const;
    // One map per subtask: "label" ("2. Fold the towels"), "name", "done".
    QVariantList rows() const;
    // One SubtaskButtonState per subtask: ticking sets it done, the row renames it.
    QList<QObject *> buttons() const { return buttons_; }
    bool generating() const { return generating_; }
    ErrorBanner *banner() { return &banner_; }

    // "GENERATE SUBTASKS": one request at a time.
    Q_INVOKABLE QmlPromise *generate();
    QCoro::Task<void> runGenerate();
    Q_INVOKABLE void deleteAll();
    Q_INVOKABLE void setDone(int index, bool done);
    Q_INVOKABLE void move(int from, int to);
    // The plus button: the subtask editor for a new subtask at the end.
    Q_INVOKABLE void addSubtask();
    // The editor's answer (a name, or null for none); closes the editor.
    Q_INVOKABLE void editorReturned(const QVariant &name);

signals:
    void formChanged();
    void subtasksChanged();
    void generatingChanged();

private:
    SubtaskList &list() const;
    void publish();
    void rebuildButtons();

    QPointer<SubtaskProvider> holder_;
    QString name_;
    QString difficulty_ = QStringLiteral("Medium");
    bool keepList_ = false;
    bool generating_ = false;
    ErrorBanner banner_;
    QList<QObject *> buttons_;
};

} // namespace dayloom
