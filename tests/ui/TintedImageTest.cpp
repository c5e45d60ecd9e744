#include "ui/TintedImageProvider.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace dayloom;

namespace {

class TintedImageTest : public test::AppTest {
protected:
    void TearDown() override
    {
        TintedImageProvider::dropPrepared();
        AppTest::TearDown();
    }
};

// An image drawn ahead is the one a request for that id and size gets, and only
// that request: another size or a second request is drawn as asked.
TEST_F(TintedImageTest, APreparedImageAnswersOnlyItsOwnRequest)
{
    TintedImageProvider provider;
    for (const QString &id : {QStringLiteral("assets/icon/icon.svg"), QStringLiteral("assets/icons/plus.svg?ff0000")}) {
        SCOPED_TRACE(id.toStdString());
        QSize size;
        const QImage drawn = provider.requestImage(id, &size, QSize(64, 64));
        ASSERT_EQ(size, QSize(64, 64));
        ASSERT_FALSE(drawn.isNull());

        TintedImageProvider::prepare(id, QSize(64, 64));
        EXPECT_TRUE(TintedImageProvider::hasPrepared(id, QSize(64, 64)));
        EXPECT_EQ(provider.requestImage(id, &size, QSize(32, 32)).size(), QSize(32, 32));
        EXPECT_EQ(provider.requestImage(id, &size, QSize(64, 64)), drawn);
        EXPECT_EQ(size, QSize(64, 64));
        EXPECT_EQ(provider.requestImage(id, &size, QSize(64, 64)), drawn);
    }
    // A tinted icon keeps its shape in the one colour asked for.
    const QImage red = provider.requestImage(QStringLiteral("assets/icons/plus.svg?ff0000"), nullptr, QSize(64, 64));
    const QRgb centre = red.pixel(32, 32);
    EXPECT_EQ(qAlpha(centre), 255);
    EXPECT_EQ(QColor::fromRgba(centre).name(), QStringLiteral("#ff0000"));
}

// A start lists the images it asked for; the next start draws that list ahead
// and each listed request gets the same image it would have drawn itself.
TEST_F(TintedImageTest, TheImagesOfAStartAreListedAndDrawnAheadAtTheNext)
{
    TintedImageProvider provider;
    const QString file = dataDir() + QStringLiteral("/startup-images");
    const QString plus = QStringLiteral("assets/icons/plus.svg?00ff00");
    const QString icon = QStringLiteral("assets/icon/icon.svg");
    TintedImageProvider::startRecording();
    const QImage plusDrawn = provider.requestImage(plus, nullptr, QSize(40, 40));
    const QImage iconDrawn = provider.requestImage(icon, nullptr, QSize(70, 70));
    provider.requestImage(plus, nullptr, QSize(40, 40));
    TintedImageProvider::finishRecording(file);
    QFile listed(file);
    ASSERT_TRUE(listed.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(listed.readAll()), QStringLiteral("40 40 %1\n70 70 %2").arg(plus, icon));
    EXPECT_EQ(listed.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    listed.close();

    // A line that is not one of ours is passed over.
    ASSERT_TRUE(listed.open(QIODevice::Append));
    listed.write("\n0 -3 assets/icons/plus.svg\nnonsense\n");
    listed.close();
    TintedImageProvider::startRecording();
    TintedImageProvider::prepareListed(file);
    EXPECT_TRUE(TintedImageProvider::hasPrepared(icon, QSize(70, 70)));
    EXPECT_TRUE(TintedImageProvider::hasPrepared(plus, QSize(40, 40)));
    EXPECT_FALSE(TintedImageProvider::hasPrepared(plus, QSize(70, 70)));
    EXPECT_EQ(provider.requestImage(icon, nullptr, QSize(70, 70)), iconDrawn);
    EXPECT_FALSE(TintedImageProvider::hasPrepared(icon, QSize(70, 70)));
    EXPECT_EQ(provider.requestImage(plus, nullptr, QSize(40, 40)), plusDrawn);
    TintedImageProvider::finishRecording(file);
    ASSERT_TRUE(listed.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(listed.readAll()), QStringLiteral("70 70 %1\n40 40 %2").arg(icon, plus));
}

// A glow's nine-patch: its corners reach spread + blur + corner, the box inside
// is filled at 60 % of the colour's alpha and the rings fade outwards, the
// outermost one ending at the image's edge.
TEST_F(TintedImageTest, AGlowFadesOutwardsFromItsBox)
{
    TintedImageProvider provider;
    QSize size;
    const QImage glow = provider.requestImage(QStringLiteral("glow/12/2/10/ff0000ff"), &size, QSize());
    ASSERT_EQ(size, QSize(49, 49)); // 2 * (12 + 2 + 10) + 1
    const int mid = 24;
    const QRgb centre = qUnpremultiply(glow.pixel(mid, mid));
    EXPECT_EQ(qAlpha(centre), qRound(0.6 * 255));
    EXPECT_EQ(QColor::fromRgb(centre).name(), QStringLiteral("#0000ff"));
    EXPECT_EQ(qAlpha(glow.pixel(0, 0)), 0);
    EXPECT_LE(qAlpha(glow.pixel(0, mid)), 2);
    // Ring by ring (2 pixels apart) towards the box, which starts 14 pixels in.
    EXPECT_LT(qAlpha(glow.pixel(0, mid)), qAlpha(glow.pixel(4, mid)));
    EXPECT_LT(qAlpha(glow.pixel(4, mid)), qAlpha(glow.pixel(8, mid)));
    EXPECT_LT(qAlpha(glow.pixel(8, mid)), qAlpha(glow.pixel(12, mid)));
}

} // namespace
