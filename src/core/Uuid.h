#pragma once

#include <QString>

namespace dayloom {

struct Uuid {
    // A random version-4 UUID in its lower-case 36-character form.
    static QString v4();
};

} // namespace dayloom
