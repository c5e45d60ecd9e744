#pragma once

#include <QByteArray>
#include <QString>

namespace dayloom::credentials {

// Random letters and digits from libsodium's source (sodium_init first).
QString randomText(int length);
// The hex digest under which a token or code is kept instead of itself.
QString hashOf(const QString &secret);
// An Argon2id hash string (interactive limits); empty when memory ran out.
QByteArray hashPassword(const QString &password);
bool passwordMatches(const QByteArray &hash, const QString &password);
// Writes the password-reset message with its one-time code into the outbox
// folder (no mail server exists here), readable by the owner only.
bool writeResetMail(const QString &outboxDir, const QString &address, const QString &linkDomain, const QString &code);

} // namespace dayloom::credentials
