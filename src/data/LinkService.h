#pragma once

#include "model/Routine.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// What a link handed to Dayloom carries, once read and checked.
struct IncomingLink {
    QUrl link;                           // the long link (a short link resolved)
    bool widget = false;                 // a tap on the widget: only brings the app up
    std::optional<QString> routineId;    // a "routine" segment with "id"
    std::optional<QString> referralCode; // a "refer" segment with "code"
};

// A link read from outside: the link, or why it cannot be opened.
struct LinkReading {
    std::optional<IncomingLink> link;
    QString problem; // shown to the user; empty when link is set
};

// Routine and referral links on the link domain, shortened by the short-link
// service, and the links that reach the app: the launching link is noted in the
// boxes, a link opened while the home shell listens opens the import at once.
class LinkService {
public:
    // {link domain}/routine?id={id}
    static QString routineLongLink(const QString &id);
    // {link domain}/refer?code={uid}
    static QString referLongLink(const QString &uid);

    // Shares the routine, shortens its link and stores it in the routine's
    // "shareLink" (document and object); null when sharing failed.
    static QCoro::Task<std::optional<QString>> createRoutineLink(Routine &routine);
    // The user's short referral link; raises when it cannot be made.
    static QCoro::Task<QString> createReferLink(QString uid);

    // Reads a link as the desktop hands it over: a short link under the
    // short-link prefix (resolved), a long link on the link domain, a link of
    // the app's own scheme (host and path read as the long link's path) or the
    // widget's tap link. Ids and codes must each be one path segment.
    static LinkReading readLink(const QString &text);

    // Where every link handed to Dayloom enters: from the command line at start
    // (launchedApp true, before the start-up handles the launching link) and
    // from a running instance that is handed a link (launchedApp false). A
    // link that cannot be opened changes nothing: its problem is printed and,
    // while the app runs, shown (after start, once the home shell is up).
    // Answers the problem, or an empty text when the link was taken.
    static QString receiveLink(const QString &text, bool launchedApp);

    // Starts handling links opened while the app runs, for as long as context
    // lives (the home shell). Also shows a problem left by the launching link.
    static void handleDynamicLinksForeground(QObject *context);
    // Handles the link that launched the app, if any: notes its routine and
    // referral in the boxes.
    static QCoro::Task<void> handleDynamicLinksBackground();

    // A "refer" link with "code": the code under "code" in the "referral" box
    // (when open). The signed-in user's own code is not kept.
    static void captureReferral(const IncomingLink &link);
    // A "routine" link with "id": the id under "id" in the "sharedRoutine" box (when open).
    static void noteSharedRoutine(const IncomingLink &link);
    // A "routine" link with "id": looks the shared copy up and shows the import
    // sheet for it; a copy that no longer exists shows why instead.
    static QCoro::Task<void> importInForeground(IncomingLink link);
    // The pending referral: a non-empty code in the "referral" box is reported
    // once (Database::addReferral) and the box cleared; an empty code stays.
    static QCoro::Task<void> creditPendingReferral();

    // The import sheet ("Import Routine") for a found routine.
    static void showImport(const Routine &routine);
    // A sheet saying why a link was not opened.
    static void showProblem(const QString &problem);

    // Forgets a launching link and a problem not yet shown (tests).
    static void reset();
};

} // namespace dayloom
