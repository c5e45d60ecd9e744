#pragma once

#include <QString>
#include <optional>

namespace dayloom {

// The short-link service: turns a long app link into a short one under the
// short-link prefix (the link domain unless set) and resolves it back. The
// mapping lives in the document store under shortLinks/{code}, apart from any
// user's documents, with the app identifiers sent along with each link. With
// the cloud on, the mapping travels to the server like any write (the server
// lets signed-in users create one and anyone read it).
class ShortLinks {
public:
    static constexpr int kCodeLength = 17;
    static constexpr const char *kCollection = "shortLinks";

    // The prefix short links start with.
    static QString prefix();
    // Raises StoreError when the mapping cannot be stored and
    // std::invalid_argument when longLink is not an absolute https address.
    static QString shorten(const QString &longLink);
    // The long link, or null for a link that is not one of ours or is unknown.
    // With the cloud on, a link this device does not hold is asked of the
    // server (waited for on a local event loop); unreachable, it is unknown.
    static std::optional<QString> resolve(const QString &shortLink);
};

} // namespace dayloom
