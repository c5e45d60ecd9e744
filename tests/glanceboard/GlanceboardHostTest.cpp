/*
 * Drives the standalone widget host. GlanceboardHost reads the feed from the app-group store into
 * a RountineWidgetView, and WidgetScene renders that view's QML offscreen at 364x170 to check its
 * texts and taps. The remaining tests cover a reload on request, background intents handed to a
 * registered listener, and the autostart desktop entry. The feed is published through the same
 * service Dayloom uses, and setNow fixes the clock before each view is built.
 */
#include "GlanceboardTest.h"

#include "core/Log.h"
#include "glanceboard/BackgroundIntent.h"
#include "glanceboard/GlanceboardHost.h"
#include "platform/WidgetBridge.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Imports the statically linked glanceboard QML module so that qrc:/Dayloom/Glanceboard resolves
// in this binary.
Q_IMPORT_QML_PLUGIN(Dayloom_GlanceboardPlugin)

namespace dayloom {
namespace {

using glanceboard::BackgroundIntent;
using glanceboard::GlanceboardHost;
using glanceboard::RountineWidgetView;
using test::GlanceboardTest;
using test::await;

class GlanceboardHostTest : public GlanceboardTest {};

// The widget's view drawn offscreen in a window of the medium size.
class WidgetScene {
public:
    explicit WidgetScene(RountineWidgetView *view)
    {
        engine_.addImportPath(QStringLiteral("qrc:/"));
        // QML warnings are collected so a test can assert that the scene drew without any.
        QObject::connect(&engine_, &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const auto &w : ws)
                warnings << w.toString();
        });
        window_.resize(364, 170);
        window_.show();
        // Fails the test if the offscreen window never gets exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/Dayloom/Glanceboard/GlanceboardWidget.qml")));
        root_.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{"view", QVariant::fromValue<QObject *>(view)}})));
        // A failed load leaves root_ empty; the component's error text is attached to the failure,
        // and every later lookup returns nothing.
        EXPECT_TRUE(root_) << component.errorString().toStdString();
        if (root_) {
            root_->setParentItem(window_.contentItem());
            root_->setSize(window_.size());
        }
        // A short wait lets the scene lay out and bind before the tests read properties.
        QTest::qWait(20);
    }
    QQuickItem *find(const QString &name) const { return root_ ? root_->findChild<QQuickItem *>(name) : nullptr; }
    QString text(const QString &name) const
    {
        QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    void tap(const QString &name)
    {
        QQuickItem *item = find(name);
        // ASSERT_TRUE in a void helper ends only this helper on failure, not the calling test.
        ASSERT_TRUE(item);
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&window_, Qt::LeftButton, {}, centre);
    }
    QStringList warnings;

private:
    QQmlEngine engine_;
    QQuickWindow window_;
    // Declared last so it is destroyed first, before the window and engine it was created in.
    std::unique_ptr<QQuickItem> root_;
};

TEST_F(GlanceboardHostTest, AMissingOrDamagedFeedShowsThePlaceholder)
{
    setNow(2024, 3, 4, 8, 0);
    {
        Log::Capture log;
        GlanceboardHost host(false);
        EXPECT_TRUE(host.view()->placeholder());
        // With nothing stored, the host shows the placeholder and logs these two lines in this
        // order.
        EXPECT_EQ(log.lines(), QStringList({" data == nil = nil", "Error retrieving JSON string from UserDefaults"}));
    }
    // An array of records with missing fields, text that is not JSON and an object instead of an
    // array all end in the placeholder, with a decoding error logged.
    for (const char *damaged : {"[{\"id\":\"r\"}]", "not json", "{}"}) {
        store("data", QString::fromLatin1(damaged));
        Log::Capture log;
        GlanceboardHost host(false);
        EXPECT_TRUE(host.view()->placeholder()) << damaged;
        EXPECT_TRUE(log.containsPrefix("Error decoding JSON: ")) << damaged;
    }
}

TEST_F(GlanceboardHostTest, AReloadRequestFromDayloomRedrawsTheWidget)
{
    setNow(2024, 3, 4, 8, 0);
    publish({routine("Morning", 8, 0)});
    GlanceboardHost host(false);
    ASSERT_TRUE(host.listen());
    EXPECT_EQ(host.view()->routineName(), "Morning");

    QSignalSpy changed(&host, &GlanceboardHost::viewChanged);
    publish({routine("Evening", 8, 5)});
    // Publishing alone does not change a running host. Only the reload requested by updateWidget,
    // signalled through viewChanged, picks up Evening.
    EXPECT_EQ(host.view()->routineName(), "Morning"); // as of the last reload
    await(NextRoutineWidgetService::updateWidget());
    ASSERT_TRUE(changed.wait(2000));
    EXPECT_EQ(host.view()->routineName(), "Evening");
}

TEST_F(GlanceboardHostTest, TheViewShowsItsTextsAndATapOpensTheWidgetLink)
{
    setNow(2024, 3, 4, 9, 0);
    publish({routine("Lunch", 12, 0, {30, 45})});
    auto v = view();
    QSignalSpy opened(v.get(), &RountineWidgetView::openLink);
    {
        WidgetScene ui(v.get());
        EXPECT_EQ(ui.text("nextRoutineHeader"), "NEXT ROUTINE");
        // The routine starts at 12:00 with steps of 30 and 45 minutes; 75 minutes reads as 01:15h,
        // and it finishes at 1:15 PM.
        EXPECT_EQ(ui.text("summaryText"), "01:15h - 2 steps");
        EXPECT_EQ(ui.text("startTimeText"), "12:00");
        EXPECT_EQ(ui.text("routineNameText"), "Lunch");
        EXPECT_EQ(ui.text("routineStepText"), "☀️ Lunch step 0");
        EXPECT_EQ(ui.text("finishTimeText"), "1:15 PM");
        EXPECT_FALSE(ui.find("callToAction")->isVisible());
        ui.tap("widgetTapArea");
        EXPECT_TRUE(ui.warnings.isEmpty()) << ui.warnings.join('\n').toStdString();
    }
    ASSERT_EQ(opened.count(), 1);
    const QUrl link = opened.first().first().toUrl();
    // message=0 is the chosen routine's index in the feed, and widgetLaunch marks the link for
    // WidgetBridge.
    EXPECT_EQ(link.toString(), "glanceboard://message?message=0&widgetLaunch");
    EXPECT_TRUE(WidgetBridge::isWidgetLaunch(link));

    // Fifteen minutes before the start the routine is due: the call to action and step emoji show
    // in place of the start time.
    setNow(2024, 3, 4, 11, 45);
    v = view();
    WidgetScene yellow(v.get());
    EXPECT_TRUE(yellow.find("callToAction")->isVisible());
    EXPECT_EQ(yellow.text("callToAction"), "It's time, tap to start.");
    EXPECT_TRUE(yellow.find("stepEmoji")->isVisible());
    EXPECT_FALSE(yellow.find("startTimeText")->isVisible());

    publish({});
    v = view();
    WidgetScene none(v.get());
    EXPECT_TRUE(none.find("noRoutineText")->isVisible());
    EXPECT_EQ(none.text("noRoutineText"), "No routines scheduled today");
    EXPECT_FALSE(none.find("routineContent")->isVisible());
}

TEST_F(GlanceboardHostTest, TheBackgroundIntentHandsItsUrlToDayloomsHandler)
{
    const QString group = QString::fromLatin1(glanceboard::WidgetConfiguration::kAppGroup);
    const QUrl url("glanceboard://refresh?step=2");
    {
        Log::Capture log;
        await(BackgroundIntent(url, group).perform());
        // Without a registered listener, the intent only logs and completes.
        EXPECT_TRUE(log.contains("background intent: no background handler registered"));
    }
    std::vector<std::optional<QUrl>> received;
    auto listener = WidgetBridge::listenForBackground(group, [&](std::optional<QUrl> u) { received.push_back(u); });
    ASSERT_TRUE(listener);
    await(BackgroundIntent(url, group).perform());
    await(BackgroundIntent(std::nullopt, group).perform());
    // Delivery is not immediate, so the test waits before counting; both the URL and the empty
    // value arrive, in that order.
    QTest::qWait(100);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], url);
    EXPECT_FALSE(received[1]);
    // Without an app group nothing is handed over, and nothing fails.
    Log::Capture log;
    await(BackgroundIntent().perform());
    QTest::qWait(50);
    EXPECT_EQ(received.size(), 2u);
    EXPECT_TRUE(log.containsPrefix("background intent without an app group"));
}

TEST_F(GlanceboardHostTest, TheAutostartChoiceWritesAndRemovesTheEntry)
{
    QTemporaryDir config;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    // Pointing XDG_CONFIG_HOME at a temporary directory keeps the entry out of the real
    // configuration; the old value is restored at the end.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    GlanceboardHost host(false);
    EXPECT_FALSE(host.autostart());
    host.setAutostart(true);
    EXPECT_TRUE(host.autostart());
    QFile entry(GlanceboardHost::autostartPath());
    EXPECT_TRUE(entry.fileName().startsWith(config.path()));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains("Name=Dayloom: Next Routine"));
    // The entry launches this executable by its quoted absolute path.
    EXPECT_TRUE(text.contains("Exec=\"" + QCoreApplication::applicationFilePath() + "\""));
    host.setAutostart(false);
    EXPECT_FALSE(host.autostart());
    qputenv("XDG_CONFIG_HOME", before);
}

} // namespace
} // namespace dayloom
