/*
 * Turns a user's account, preferences, routines and run records into one checksummed JSON document
 * and back, then merges a decoded file into the store. encode builds the "data" object, hashes its
 * compact dump with SHA-256 and wraps it with the format, version and time. decode checks format,
 * version, checksum and every entry before it returns anything, so plan and apply only see
 * documents that passed those checks. plan compares each document with the store without writing;
 * apply makes the same routine and record comparisons again as it writes, so its result matches
 * the plan only while the store is unchanged in between.
 */
#include "DataTransfer.h"

#include "core/Clock.h"
#include "core/Paths.h"
#include "core/Preferences.h"
#include "core/ValueJson.h"
#include "model/Account.h"
#include "model/CompletionStats.h"
#include "model/Routine.h"
#include "platform/AuthBackend.h"
#include "platform/DocumentStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace dayloom {

namespace {

// Translates under the "DataTransfer" context, so this file's strings are translatable without a
// QObject.
QString tr(const char *text) { return QCoreApplication::translate("DataTransfer", text); }

// The user's documents: the account, the routines and their run records.
DocPath userDoc(const QString &uid) { return DocPath::of({QStringLiteral("users"), uid}); }
// Routines are a subcollection of the user's document, keyed by routine id.
DocPath routines(const QString &uid) { return userDoc(uid).child(QStringLiteral("routines")); }
// Run records sit in the "stats" subcollection, one document per routine id, read back as
// RoutineStats.
DocPath records(const QString &uid) { return userDoc(uid).child(QStringLiteral("stats")); }

std::string str(const QString &s) { return s.toStdString(); }
// get<std::string>() throws on a non-string, so every caller checks is_string() first.
QString qstr(const OrderedJson &j) { return QString::fromStdString(j.get<std::string>()); }

// An unknown update time is written as null, which readDoc turns back into none; fields are tagged
// so fromTaggedJson can restore each value kind.
OrderedJson docJson(const QString &id, std::optional<std::int64_t> updated, const ValueMap &fields)
{
    OrderedJson j;
    j["id"] = str(id);
    j["updated"] = updated ? OrderedJson(*updated) : OrderedJson(nullptr);
    j["fields"] = toTaggedJson(Value(fields));
    return j;
}

// Pairs each document with its stored update time, one updatedAt lookup per document.
std::vector<TransferDoc> collection(const DocumentStore &store, const DocPath &path)
{
    std::vector<TransferDoc> out;
    for (const DocumentSnapshot &doc : store.getCollection(path).docs)
        out.push_back({doc.id(), store.updatedAt(path.child(doc.id())), doc.data()});
    return out;
}

// Hex SHA-256 of the given text; encode and decode both hash the compact dump of "data", so the
// check relies on parsing and dumping "data" reproducing the text encode hashed, not on the
// indented file text.
QString digest(const std::string &data)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(data), QCryptographicHash::Sha256).toHex());
}

// Never returns, so each check in readDoc and decode can fall through to the next without an else.
[[noreturn]] void damaged(const QString &why)
{
    throw TransferError(TransferError::Kind::Damaged, tr("The file is damaged (%1); nothing was imported.").arg(why));
}

bool holdsTransform(const Value &v);

// A document passes only with a string id that DocPath accepts as one segment, an integer or null
// time, and fields that decode to a storable map with no transform in it.
TransferDoc readDoc(const OrderedJson &j, const QString &what)
{
    if (!j.is_object() || !j.contains("id") || !j["id"].is_string() || !j.contains("fields"))
        damaged(tr("%1 is incomplete").arg(what));
    TransferDoc doc;
    doc.id = qstr(j["id"]);
    try {
        DocPath::of({doc.id}); // one plain id, never a path elsewhere
    } catch (const StoreError &) {
        damaged(tr("%1 has an unusable id").arg(what));
    }
    // An absent or null "updated" leaves the time empty, and isNewer never lets such a copy
    // replace one that exists.
    if (j.contains("updated") && !j["updated"].is_null()) {
        if (!j["updated"].is_number_integer())
            damaged(tr("%1 has an unusable time").arg(what));
        doc.updated = j["updated"].get<std::int64_t>();
    }
    Value fields;
    try {
        fields = fromTaggedJson(j["fields"]);
    } catch (const std::exception &e) {
        damaged(tr("%1: %2").arg(what, QString::fromUtf8(e.what())));
    }
    // A top-level value that is not a map, one the store cannot hold, or a transform at any depth
    // all reject the document.
    if (!fields.isMap() || !unstorableReason(fields).isEmpty() || holdsTransform(fields))
        damaged(tr("%1 cannot be stored").arg(what));
    doc.fields = std::move(fields.map());
    return doc;
}

// A store transform (an increment, say) would change stored values instead of
// being one: a file holds plain values only.
bool holdsTransform(const Value &v)
{
    // Recurses through lists and map values, so a transform nested at any depth is found.
    if (v.isTransform())
        return true;
    if (v.isList())
        return std::any_of(v.toList().begin(), v.toList().end(), holdsTransform);
    if (v.isMap())
        return std::any_of(v.toMap().begin(), v.toMap().end(), [](const auto &e) { return holdsTransform(e.second); });
    return false;
}

// A routine's display name in a plan, its id when it has none.
QString nameOf(const TransferDoc &doc)
{
    // A name that is missing, not a string or empty falls back to the id; a name of 42 shows the
    // id.
    const QString name = doc.fields.value(QStringLiteral("name")).isString()
                             ? doc.fields.value(QStringLiteral("name")).toString()
                             : QString();
    return name.isEmpty() ? doc.id : name;
}

// Whether the file's copy was written later than the data folder's.
bool isNewer(std::optional<std::int64_t> file, std::optional<std::int64_t> here)
{
    // Traced: file none gives false; file 5 with here none gives true; file 5 with here 5 gives
    // false, so a copy of the same age is kept; file 6 with here 5 gives true.
    return file && (!here || *file > *here);
}

} // namespace

QString counted(qsizetype n, const char *one, const char *many)
{
    // Any n other than 1 takes the plural, so 0 reads "0 new routines".
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? tr(one) : tr(many));
}

// New routines and run records are always listed, even at zero; replaced routines and the account
// only when present; kept routines come after a semicolon. Example: 2 added, 5 records, account
// added, 1 kept gives "2 new routines, 5 run records, the account's preferences; 1 routine kept as
// it is here."
QString ImportPlan::summary() const
{
    QStringList parts;
    parts << counted(added.size(), "new routine", "new routines");
    if (!replaced.isEmpty())
        parts << counted(replaced.size(), "newer routine replacing yours", "newer routines replacing yours");
    parts << counted(recordsAdded, "run record", "run records");
    if (accountAdded)
        parts << tr("the account's preferences");
    else if (accountReplaced)
        parts << tr("newer account preferences");
    QString line = parts.join(QStringLiteral(", "));
    if (!kept.isEmpty())
        line += QStringLiteral("; ") + counted(kept.size(), "routine kept as it is here", "routines kept as they are here");
    return line + QLatin1Char('.');
}

QByteArray DataTransfer::encode(const DocumentStore &store, const QString &uid)
{
    OrderedJson data;
    const DocumentSnapshot account = store.get(userDoc(uid));
    // A user with no account document exports null for "account" but still exports preferences.
    data["account"] = account.exists() ? docJson(uid, store.updatedAt(userDoc(uid)), account.data())
                                       : OrderedJson(nullptr);
    OrderedJson prefs = OrderedJson::object();
    // Every preference key is exported as text, whatever the account holds.
    for (const QString &key : Preferences::keys())
        prefs[str(key)] = str(Preferences::value(key).toString());
    data["preferences"] = prefs;
    // One loop writes both collections under their keys, each document as id, time and tagged
    // fields.
    for (const auto &[key, path] : {std::pair {"routines", routines(uid)}, std::pair {"records", records(uid)}}) {
        OrderedJson list = OrderedJson::array();
        for (const TransferDoc &doc : collection(store, path))
            list.push_back(docJson(doc.id, doc.updated, doc.fields));
        data[key] = list;
    }
    // The digest is taken of this compact text while the file itself is written with an indent of
    // 1; decode re-dumps the parsed "data" compactly to compare.
    const std::string dataText = data.dump();
    OrderedJson file;
    file["format"] = kFormat;
    file["version"] = kVersion;
    file["exportedAt"] = str(Clock::now().toUtc().toIso());
    file["data"] = data;
    file["sha256"] = str(digest(dataText));
    return QByteArray::fromStdString(file.dump(1));
}

void DataTransfer::exportTo(const QString &path, const DocumentStore &store, const QString &uid)
{
    const QByteArray bytes = encode(store, uid);
    // QSaveFile writes aside and replaces `path` only on commit(), so a failed open, short write
    // or commit leaves any earlier file untouched.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw TransferError(TransferError::Kind::WriteFailed,
                            tr("Could not write %1: %2").arg(path, out.errorString()));
    // Permissions are tightened only after the commit succeeded.
    Paths::makePrivate(path);
}

DataFile DataTransfer::read(const QString &path)
{
    QFile in(path);
    // Only opening fails as Unreadable here; every content problem comes from decode.
    if (!in.open(QIODevice::ReadOnly))
        throw TransferError(TransferError::Kind::Unreadable, tr("Could not read %1: %2").arg(path, in.errorString()));
    return decode(in.readAll());
}

// The order of checks decides the error kind: invalid JSON is Damaged, a missing or other format
// is Foreign, and a later version is Newer before any of its data is examined.
DataFile DataTransfer::decode(const QByteArray &bytes)
{
    OrderedJson file;
    try {
        file = OrderedJson::parse(bytes.toStdString());
    } catch (const std::exception &) {
        damaged(tr("it is not valid JSON"));
    }
    if (!file.is_object() || !file.contains("format") || file["format"] != kFormat)
        throw TransferError(TransferError::Kind::Foreign, tr("This is not a Dayloom data file; nothing was imported."));
    if (!file.contains("version") || !file["version"].is_number_integer())
        damaged(tr("it has no format version"));
    // Any integer version up to kVersion is accepted, including 0 or below.
    if (file["version"].get<std::int64_t>() > kVersion)
        throw TransferError(TransferError::Kind::Newer,
                            tr("This file was written by a newer Dayloom; update Dayloom to import it."));
    if (!file.contains("data") || !file["data"].is_object() || !file.contains("sha256") || !file["sha256"].is_string())
        damaged(tr("parts are missing"));
    const OrderedJson &data = file["data"];
    // A mismatch rejects the whole file before a single entry is decoded.
    if (digest(data.dump()) != qstr(file["sha256"]))
        damaged(tr("its checksum does not match"));

    DataFile out;
    // A missing or non-string export time leaves exportedAt empty instead of rejecting the file.
    if (file.contains("exportedAt") && file["exportedAt"].is_string())
        out.exportedAt = qstr(file["exportedAt"]);
    if (data.contains("account") && !data["account"].is_null()) {
        out.account = readDoc(data["account"], tr("the account"));
        try {
            // Account::fromMap only checks that the fields read back; its result is discarded.
            Account::fromMap(out.account->fields);
        } catch (const std::exception &e) {
            damaged(tr("the account: %1").arg(QString::fromUtf8(e.what())));
        }
    }
    // Preferences may be absent; when present, every value must be a string or the file is
    // rejected.
    if (data.contains("preferences")) {
        if (!data["preferences"].is_object())
            damaged(tr("the preferences are unusable"));
        for (const auto &[key, value] : data["preferences"].items()) {
            if (!value.is_string())
                damaged(tr("the preference %1 is unusable").arg(QString::fromStdString(key)));
            out.preferences.emplace_back(QString::fromStdString(key), qstr(value));
        }
    }
    for (const auto &[key, target] :
         {std::pair {"routines", &out.routines}, std::pair {"records", &out.records}}) {
        // Unlike the account and preferences, both lists must be present as arrays, even when
        // empty.
        if (!data.contains(key) || !data[key].is_array())
            damaged(tr("the %1 are missing").arg(QString::fromLatin1(key)));
        int n = 0;
        for (const OrderedJson &entry : data[key]) {
            // Entries are counted from 1, so the third routine is named "entry 3 of the routines".
            const QString what = tr("entry %1 of the %2").arg(++n).arg(QString::fromLatin1(key));
            TransferDoc doc = readDoc(entry, what);
            // Only what the app can read back is taken in.
            try {
                // fromMap serves as a check only; the decoded object is discarded and the raw
                // fields kept.
                if (target == &out.routines)
                    Routine::fromMap(doc.fields);
                else
                    RoutineStats::fromMap(doc.fields);
            } catch (const std::exception &e) {
                damaged(tr("%1: %2").arg(what, QString::fromUtf8(e.what())));
            }
            target->push_back(std::move(doc));
        }
    }
    return out;
}

ImportPlan DataTransfer::plan(DataFile file, const DocumentStore &store, const QString &uid)
{
    ImportPlan plan;
    // With nobody signed in there is no user data to compare, so everything counts as added and
    // every completion of every record counts as new.
    if (uid.isEmpty()) {
        plan.accountAdded = file.account.has_value();
        for (const TransferDoc &r : file.routines)
            plan.added << nameOf(r);
        for (const TransferDoc &r : file.records)
            plan.recordsAdded += static_cast<int>(r.fields.value(QStringLiteral("completions")).isList()
                                                      ? r.fields.value(QStringLiteral("completions")).toList().size()
                                                      : 0);
        // The file moves into the plan, so apply writes exactly what was planned.
        plan.file = std::move(file);
        return plan;
    }
    if (file.account) {
        // An existing account is replaced only when the file's copy is strictly newer.
        if (!store.get(userDoc(uid)).exists())
            plan.accountAdded = true;
        else
            plan.accountReplaced = isNewer(file.account->updated, store.updatedAt(userDoc(uid)));
    }
    for (const TransferDoc &r : file.routines) {
        const DocPath path = routines(uid).child(r.id);
        if (!store.get(path).exists())
            plan.added << nameOf(r);
        else if (isNewer(r.updated, store.updatedAt(path)))
            plan.replaced << nameOf(r);
        else
            plan.kept << nameOf(r);
    }
    for (const TransferDoc &r : file.records) {
        const ValueMap here = store.get(records(uid).child(r.id)).data();
        // When this side holds no completions list, every entry of the file's list counts as new.
        const Value &mine = here.value(QStringLiteral("completions"));
        const Value &theirs = r.fields.value(QStringLiteral("completions"));
        // A record whose completions are not a list adds nothing to the count.
        if (!theirs.isList())
            continue;
        for (const Value &entry : theirs.toList()) {
            if (!mine.isList() || std::find(mine.toList().begin(), mine.toList().end(), entry) == mine.toList().end())
                ++plan.recordsAdded;
        }
    }
    plan.file = std::move(file);
    return plan;
}

void DataTransfer::apply(const ImportPlan &plan, DocumentStore &store, const QString &uid)
{
    try {
        const DataFile &file = plan.file;
        // Preferences are set only together with an added or replaced account, so a file without
        // an account never changes them.
        if (file.account && (plan.accountAdded || plan.accountReplaced)) {
            // The file's update time is passed along, so the next plan compares against the file's
            // time instead of the import's.
            store.setAsOf(userDoc(uid), file.account->fields, file.account->updated);
            for (const auto &[key, value] : file.preferences)
                Preferences::setValue(key, value);
        }
        for (const TransferDoc &r : file.routines) {
            const DocPath path = routines(uid).child(r.id);
            // Decides per id from the store again, since the plan keeps only display names.
            if (!store.get(path).exists() || isNewer(r.updated, store.updatedAt(path))) {
                ValueMap fields = r.fields;
                // The stored "id" field is overwritten with the document id, whatever the file's
                // fields held.
                fields.insert(QStringLiteral("id"), Value(r.id)); // the id inside is the document's
                store.setAsOf(path, fields, r.updated);
            }
        }
        for (const TransferDoc &r : file.records) {
            const DocPath path = records(uid).child(r.id);
            const DocumentSnapshot here = store.get(path);
            if (!here.exists()) {
                // A record this side lacks is written whole, with the file's time.
                store.setAsOf(path, r.fields, r.updated);
                continue;
            }
            // Run records are history: both sides' runs are kept.
            ValueMap joined = here.data();
            ValueList runs = joined.value(QStringLiteral("completions")).isList()
                                 ? joined.value(QStringLiteral("completions")).toList()
                                 : ValueList {};
            const std::size_t before = runs.size();
            for (const Value &entry : r.fields.value(QStringLiteral("completions")).toList()) {
                if (std::find(runs.begin(), runs.end(), entry) == runs.end())
                    runs.push_back(entry);
            }
            // When every run was already present nothing is written.
            if (runs.size() == before)
                continue;
            // The merged record is stored with set() rather than setAsOf(), and its "routineId" is
            // set to the document id.
            joined.insert(QStringLiteral("routineId"), Value(r.id));
            joined.insert(QStringLiteral("completions"), Value(std::move(runs)));
            store.set(path, joined);
        }
    } catch (const StoreError &e) {
        throw TransferError(TransferError::Kind::WriteFailed,
                            tr("The data folder could not be written: %1").arg(e.message()));
    }
}

QString DataTransfer::userFor(AuthBackend &auth)
{
    // Signing in anonymously creates a user, which is why this runs only once the import goes
    // ahead.
    if (const auto user = auth.currentUser())
        return user->uid;
    return auth.signInAnonymously().uid;
}

} // namespace dayloom
