/*
 * Drives QML components in a real offscreen window for tests. The constructor shows the window and
 * records engine warnings; create turns a component into the single root item, parented to the
 * window; lookups walk the visual tree from that root. Interaction goes through QTest mouse events
 * at item centres, each followed by a short wait so the scene can react. Failures are reported
 * with ADD_FAILURE rather than thrown, so the test goes on and the call returns an empty result.
 */
#include "QmlFixture.h"

#include "app/AppSetup.h"
#include "ui/Navigator.h"

#include <QQmlComponent>
#include <QTest>
#include <gtest/gtest.h>

namespace dayloom::test {

QmlFixture::QmlFixture(int width, int height)
    : engine_(std::make_unique<QQmlEngine>()), window_(std::make_unique<QQuickWindow>())
{
    AppSetup::configureEngine(*engine_);
    window_->resize(width, height);
    window_->setColor(Qt::white);
    // Warnings are gathered into warnings_ for as long as the fixture lives.
    QObject::connect(engine_.get(), &QQmlEngine::warnings, engine_.get(), [this](const QList<QQmlError> &ws) {
        for (const auto &w : ws)
            warnings_ << w.toString();
    });
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get()))
        ADD_FAILURE() << "the offscreen window was never exposed";
}

QmlFixture::~QmlFixture()
{
    // root_ is deleted first; the unique_ptr members then destroy the window, then the engine, in
    // reverse declaration order.
    delete root_;
}

QQuickItem *QmlFixture::create(QQmlComponent &component, const QVariantMap &props)
{
    if (component.isError()) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    // Properties are set at creation, before bindings first run.
    QObject *obj = component.createWithInitialProperties(props, engine_->rootContext());
    if (!obj) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    auto *item = qobject_cast<QQuickItem *>(obj);
    if (!item) {
        ADD_FAILURE() << "not an item";
        // A non-item object is deleted and the previous root stays.
        delete obj;
        return nullptr;
    }
    // Each successful create deletes the previous root, so only one component is live at a time.
    delete root_;
    root_ = item;
    item->setParentItem(window_->contentItem());
    // An item without a size takes the window's size, 390x844 by default.
    if (item->width() <= 0)
        item->setWidth(window_->width());
    if (item->height() <= 0)
        item->setHeight(window_->height());
    settle(20);
    return item;
}

QQuickItem *QmlFixture::load(const QString &typeName, const QVariantMap &props)
{
    QQmlComponent component(engine_.get(), Navigator::screenUrl(typeName));
    return create(component, props);
}

QQuickItem *QmlFixture::loadInline(const QByteArray &body, const QVariantMap &props)
{
    QQmlComponent component(engine_.get());
    // Every module URI the navigator lists is imported after QtQuick; the URL sets the base for
    // resolving relative references.
    QByteArray imports = "import QtQuick\n";
    for (const QString &uri : Navigator::moduleUris())
        imports += "import " + uri.toUtf8() + "\n";
    component.setData(imports + body, QUrl(QStringLiteral("qrc:/Dayloom/inline.qml")));
    return create(component, props);
}

namespace {

// Items made by repeaters and loaders are only reachable through the visual tree.
void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> &out)
{
    // Depth-first, parent before children, so results come in tree order.
    if (item->objectName() == objectName)
        out << item;
    for (QQuickItem *child : item->childItems())
        collect(child, objectName, out);
}

} // namespace

QQuickItem *QmlFixture::find(const QString &objectName) const
{
    const QList<QQuickItem *> all = findAll(objectName);
    // The first visible match wins; with none visible, the first match, or null when nothing
    // matches.
    for (QQuickItem *item : all)
        if (item->isVisible())
            return item;
    return all.isEmpty() ? nullptr : all.first();
}

QList<QQuickItem *> QmlFixture::findAll(const QString &objectName) const
{
    QList<QQuickItem *> out;
    if (root_)
        collect(root_, objectName, out);
    return out;
}

QPoint QmlFixture::centreOf(QQuickItem *item) const
{
    // The centre in scene coordinates, rounded to whole pixels, as the window's mouse events take.
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void QmlFixture::tap(QQuickItem *item)
{
    if (!item) {
        ADD_FAILURE() << "tap on a missing item";
        return;
    }
    QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
    settle(10);
}

void QmlFixture::tap(const QString &objectName)
{
    QQuickItem *item = find(objectName);
    // Still calls tap with null, which adds a second failure and returns.
    if (!item)
        ADD_FAILURE() << "no item named " << objectName.toStdString();
    tap(item);
}

void QmlFixture::press(QQuickItem *item)
{
    QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

void QmlFixture::release(QQuickItem *item)
{
    QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

QString QmlFixture::text(const QString &objectName) const
{
    QQuickItem *item = find(objectName);
    if (!item) {
        ADD_FAILURE() << "no item named " << objectName.toStdString();
        return {};
    }
    // An item without a text property gives an empty string.
    return item->property("text").toString();
}

void QmlFixture::settle(int ms)
{
    QTest::qWait(ms);
}

QImage QmlFixture::grab()
{
    // A short wait lets pending frames render before grabbing.
    settle(10);
    return window_->grabWindow();
}

bool QmlFixture::grabTo(const QString &path) { return grab().save(path); }

} // namespace dayloom::test
