/*
 * Secret helpers built on libsodium: random tokens, a digest under which tokens and codes are
 * kept, Argon2id password hashes and their check, and the password-reset message written as a
 * file. None of them keeps state.
 */
#include "Credentials.h"

#include <QDateTime>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>
#include <sodium.h>

namespace dayloom::credentials {

QString randomText(int length)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        out[i] = QLatin1Char(kAlphabet[randombytes_uniform(62)]);
    return out;
}

QString hashOf(const QString &secret)
{
    const QByteArray bytes = secret.toUtf8();
    unsigned char digest[crypto_generichash_BYTES];
    // Unkeyed BLAKE2b with the default 32-byte output, so the result is always 64 lowercase hex
    // characters.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char *>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()), nullptr, 0);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), sizeof digest).toHex());
}

QByteArray hashPassword(const QString &password)
{
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The string holds the algorithm, its limits and a fresh random salt, so two hashes of one
    // password differ and must be compared with passwordMatches, not by equality.
    if (crypto_pwhash_str_alg(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return {};
    return QByteArray(out);
}

bool passwordMatches(const QByteArray &hash, const QString &password)
{
    const QByteArray pw = password.toUtf8();
    // An empty hash never matches, whatever password is given.
    return !hash.isEmpty()
        && crypto_pwhash_str_verify(hash.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

bool writeResetMail(const QString &outboxDir, const QString &address, const QString &linkDomain, const QString &code)
{
    QUrl link(linkDomain + QStringLiteral("/reset-password"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("oobCode"), code);
    link.setQuery(query);
    const QString message =
        QStringLiteral("To: %1\nSubject: Reset your password for Dayloom\nContent-Type: text/plain; charset=utf-8\n\n"
                       "Hello,\n\nFollow this link to reset your Dayloom password for your %1 account.\n\n%2\n\n"
                       "If you didn't ask to reset your password, you can ignore this email.\n")
            .arg(address, link.toString(QUrl::FullyEncoded));
    // The name joins the current time and six random characters; NewOnly makes open fail rather
    // than overwrite a file of the same name, and the mode keeps it owner-only.
    QFile file(QStringLiteral("%1/%2-%3.eml").arg(outboxDir).arg(QDateTime::currentMSecsSinceEpoch() * 1000).arg(randomText(6)));
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && file.write(message.toUtf8()) >= 0 && file.flush();
}

} // namespace dayloom::credentials
