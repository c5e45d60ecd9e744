/*
 * Generates a random UUID through QUuid, formatted without the surrounding braces.
 */
#include "Uuid.h"

#include <QUuid>

namespace dayloom {

QString Uuid::v4() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

} // namespace dayloom
