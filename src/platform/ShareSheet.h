#pragma once

#include <QObject>
#include <QString>

namespace dayloom {

// The system share sheet for a text. A desktop has no share targets of its own,
// so sharing puts the text on the clipboard (where any program can paste it)
// and reports it through shared(), which the screens turn into a short notice.
class ShareSheet : public QObject {
    Q_OBJECT
public:
    static ShareSheet &instance();

    void shareText(const QString &text);
    // The last text shared in this process (empty before the first).
    const QString &lastText() const { return lastText_; }
    int count() const { return count_; }
    void resetHistory();

signals:
    void shared(const QString &text);

private:
    QString lastText_;
    int count_ = 0;
};

} // namespace dayloom
