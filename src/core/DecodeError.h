#pragma once

#include <QString>
#include <stdexcept>

namespace dayloom {

// Raised by decoders where a document cannot become a record. The message names
// the key and what was found there.
class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace dayloom
