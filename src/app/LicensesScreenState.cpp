/*
 * Lists the licence texts shipped with the app and tracks which one the screen has unfolded.
 * licenses() reads every resource on each call into name/text maps, putting a translated note
 * where a file cannot be opened. setExpanded() keeps at most one entry open.
 */
#include "LicensesScreenState.h"

#include <QFile>

namespace dayloom {

const std::vector<LicensesScreenState::Entry> &LicensesScreenState::entries()
{
    // Built once, on first call; licenses() returns the entries in this order.
    static const std::vector<Entry> all = {
        {"Nunito (font)", ":/assets/fonts/Nunito-OFL.txt"},
        {"PT Mono (font)", ":/assets/fonts/PTMono-LICENSE.txt"},
        {"Qt", ":/assets/licenses/Qt.txt"},
        {"QCoro", ":/assets/licenses/QCoro.txt"},
        {"SQLite", ":/assets/licenses/SQLite.txt"},
        {"libsodium", ":/assets/licenses/libsodium.txt"},
        {"JSON for Modern C++", ":/assets/licenses/nlohmann-json.txt"},
    };
    return all;
}

QVariantList LicensesScreenState::licenses() const
{
    QVariantList out;
    for (const Entry &e : entries()) {
        QFile file(QString::fromLatin1(e.file));
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                            : tr("The licence text is missing from this build.");
        out << QVariantMap {{QStringLiteral("name"), QString::fromUtf8(e.name)}, {QStringLiteral("text"), text}};
    }
    return out;
}

void LicensesScreenState::setExpanded(int index)
{
    if (expanded_ == index)
        index = -1; // a second tap folds it again
    expanded_ = index;
    emit expandedChanged();
}

} // namespace dayloom
