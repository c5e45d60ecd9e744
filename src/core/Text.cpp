/*
 * Fills positional placeholders in texts and installs the locale's translation table on the
 * application.
 */
#include "Text.h"

#include <QLocale>
#include <QTranslator>

namespace dayloom {

QString fillPlaceholders(const QString &text, std::initializer_list<QString> values)
{
    QString out;
    out.reserve(text.size());
    auto it = values.begin();
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype hit = text.indexOf(QStringLiteral("{}"), pos);
        // Substitution stops when placeholders or values run out: "{} of {}" with only "2" gives
        // "2 of {}", and surplus values are ignored.
        if (hit < 0 || it == values.end()) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, hit - pos);
        out += *it++;
        // Scanning resumes in the source text after the "{}", so a value that itself contains "{}"
        // is not filled again.
        pos = hit + 2;
    }
    return out;
}

void installTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("dayloom"), QStringLiteral("_"),
                         QStringLiteral(":/assets/translations")))
        app.installTranslator(translator);
    else
        delete translator;
}

} // namespace dayloom
