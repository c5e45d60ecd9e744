/*
 * Writes each log line to standard error as UTF-8 unless quiet, and appends it to the innermost
 * live Capture.
 */
#include "Log.h"

#include <cstdio>

namespace dayloom {

Log::Capture *Log::capture_ = nullptr;
static bool quiet = false;

void Log::print(const QString &line)
{
    if (capture_)
        capture_->lines_ << line;
    if (!quiet) {
        const QByteArray bytes = line.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
        std::fputc('\n', stderr);
    }
}

void Log::setQuiet(bool q) { quiet = q; }

// Captures form a stack: each remembers the one it hid and restores it when destroyed, so captures
// must end in reverse order of creation.
Log::Capture::Capture() : previous_(capture_) { capture_ = this; }
Log::Capture::~Capture() { capture_ = previous_; }

bool Log::Capture::containsPrefix(const QString &prefix) const
{
    for (const auto &l : lines_)
        if (l.startsWith(prefix))
            return true;
    return false;
}

} // namespace dayloom
