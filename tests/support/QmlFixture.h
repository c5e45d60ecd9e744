#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>
#include <memory>

namespace dayloom::test {

// A real QML scene offscreen: load a component of the Dayloom module with
// prepared properties, find items by objectName, tap them, read texts, grab PNGs.
class QmlFixture {
public:
    explicit QmlFixture(int width = 390, int height = 844);
    ~QmlFixture();

    // Loads a type of the module (e.g. "ThemePicker"); fails the test on QML errors.
    QQuickItem *load(const QString &typeName, const QVariantMap &props = {});
    // Loads inline QML source (imports QtQuick and Dayloom for you).
    QQuickItem *loadInline(const QByteArray &body, const QVariantMap &props = {});
    QQuickItem *root() const { return root_; }
    QQuickItem *find(const QString &objectName) const;
    QList<QQuickItem *> findAll(const QString &objectName) const;
    // Presses and releases the mouse at the item's centre.
    void tap(QQuickItem *item);
    void tap(const QString &objectName);
    // Presses and holds the mouse on the item (release with release()).
    void press(QQuickItem *item);
    void release(QQuickItem *item);
    QString text(const QString &objectName) const;
    // Lets timers and animations run for ms milliseconds.
    void settle(int ms = 50);
    QImage grab();
    bool grabTo(const QString &path);
    QQmlEngine &engine() { return *engine_; }
    QQuickWindow *window() const { return window_.get(); }
    // QML warnings and errors printed while the fixture lived.
    const QStringList &warnings() const { return warnings_; }

private:
    QQuickItem *create(QQmlComponent &component, const QVariantMap &props);
    QPoint centreOf(QQuickItem *item) const;

    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    QQuickItem *root_ = nullptr;
    QStringList warnings_;
};

} // namespace dayloom::test
