#include "ui/TintedImageProvider.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dayloom;

namespace {

class TintedImageTest : public test::AppTest {};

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

} // namespace
