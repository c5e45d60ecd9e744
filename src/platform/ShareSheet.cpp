#include "ShareSheet.h"

#include <QClipboard>
#include <QGuiApplication>

namespace dayloom {

ShareSheet &ShareSheet::instance()
{
    static ShareSheet sheet;
    return sheet;
}

void ShareSheet::shareText(const QString &text)
{
    // Only a GUI application owns a clipboard; tools without one keep the record.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
    lastText_ = text;
    ++count_;
    emit shared(text);
}

void ShareSheet::resetHistory()
{
    lastText_.clear();
    count_ = 0;
}

} // namespace dayloom
