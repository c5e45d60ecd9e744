#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace dayloom {

// The program's log: plain printed lines, no levels. Tests capture the lines.
class Log {
public:
    static void print(const QString &line);

    // Collects every printed line while alive (lines are still written out).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture &) = delete;
        Capture &operator=(const Capture &) = delete;
        const QStringList &lines() const { return lines_; }
        bool contains(const QString &line) const { return lines_.contains(line); }
        bool containsPrefix(const QString &prefix) const;
        void clear() { lines_.clear(); }

    private:
        friend class Log;
        QStringList lines_;
        Capture *previous_ = nullptr;
    };

    // Silences the standard-error copy (benchmarks); capture still works.
    static void setQuiet(bool quiet);

private:
    static Capture *capture_;
};

} // namespace dayloom
