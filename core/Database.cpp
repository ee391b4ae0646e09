#include "core/Database.h"

#include "core/PersonKey.h"

#include <sqlcipher/sqlite3.h>

#include <QFileInfo>
#include <QUrl>

#include <cerrno>

namespace {
constexpr int kBusyTimeoutMs = 5000;

// PersonKey(name) in SQL: the person key of core/PersonKey, so the file can keep one row per person of a team (a
// unique index over it) and a person is found by it. NULL stays NULL.
void personKeySql(sqlite3_context* context, int, sqlite3_value** values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const QByteArray key = PersonKey::of(QString::fromUtf8(text, sqlite3_value_bytes(values[0]))).toUtf8();
    sqlite3_result_text(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

} // namespace

Database::~Database()
{
    close();
}

bool Database::open(const QString& path, const QByteArray& rawKey, OpenMode mode)
{
    close();
    clearError();
    m_path = path;
    m_readOnlyReason.clear();
    const bool readOnly = mode == OpenMode::ReadOnly;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_FULLMUTEX | (mode == OpenMode::Create ? SQLITE_OPEN_CREATE : 0);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // As a URI the name is written with its special characters escaped.
    const QByteArray name =
        readOnly ? QUrl::fromLocalFile(absolute).toEncoded() + QByteArrayLiteral("?immutable=1") : absolute.toUtf8();
    const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        setError(rc);
        close();
        return false;
    }
    // A raw key in SQLCipher's x'...' form skips the passphrase derivation, which would cost a noticeable part of
    // every start.
    const QByteArray keySpec = "x'" + rawKey.toHex() + "'";
    if (!rawKey.isEmpty() && sqlite3_key(m_db, keySpec.constData(), int(keySpec.size())) != SQLITE_OK) {
        setError(sqlite3_errcode(m_db));
        close();
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // Every connection has the function before its first statement: the index of the persons calls it on every
    // write of tSpieler, and a connection without it could write no person at all.
    if (sqlite3_create_function_v2(m_db, "PersonKey", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, personKeySql,
                                   nullptr, nullptr, nullptr) != SQLITE_OK) {
        setError(sqlite3_errcode(m_db));
        close();
        return false;
    }
    if (mode != OpenMode::Create) {
        Statement probe = prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!probe.isValid() || (!probe.next() && hasError())) {
            const int code = m_code;
            const int system = m_system;
            const QString message = m_lastError;
            probe = Statement();
            close();
            setError(code, message);
            m_system = system;
            return false;
        }
    }
    return true;
}

void Database::close()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

Statement Database::prepare(const QString& sql)
{
    clearError();
    if (!m_db) {
        setError(QStringLiteral("Datenbank ist nicht geöffnet"));
        return {};
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        setError(rc);
        if (stmt)
            sqlite3_finalize(stmt);
        return {};
    }
    return Statement(this, stmt);
}

bool Database::exec(const QString& script)
{
    clearError();
    if (!m_db) {
        setError(QStringLiteral("Datenbank ist nicht geöffnet"));
        return false;
    }
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        setError(rc, message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

qint64 Database::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

qint64 Database::totalChanges() const
{
    return m_db ? qint64(sqlite3_total_changes(m_db)) : 0;
}

bool Database::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

QString Database::readOnlyReason() const
{
    return m_readOnlyReason.isEmpty() ? QStringLiteral("Die Datei ist schreibgeschützt.") : m_readOnlyReason;
}

void Database::clearError()
{
    m_error = false;
    m_code = 0;
    m_system = 0;
    m_lastError.clear();
}

void Database::setError(int code)
{
    setError(code, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code)));
}

void Database::setError(int code, const QString& message)
{
    setError(message);
    // The step's own code names the kind; the connection's extended code says more where it belongs to this failure.
    m_code = code;
    if (m_db && (sqlite3_extended_errcode(m_db) & 0xff) == (code & 0xff))
        m_code = sqlite3_extended_errcode(m_db);
    // SQLite keeps the system's error only for a failed read, write or open; for any other failure it is an old one.
    const int primary = m_code & 0xff;
    m_system = m_db && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) ? sqlite3_system_errno(m_db) : 0;
}

void Database::setError(const QString& message)
{
    m_error = true;
    m_code = 0;
    m_system = 0;
    m_lastError = message;
}

Database::Fault Database::fault() const
{
    if (!m_error)
        return Fault::None;
    if (m_code == 0)
        return Fault::Own;
    const int primary = m_code & 0xff;
    // No room to write: a full disk (SQLite's own code, without a system error) or quota, or a file that may not
    // grow further.
    if (primary == SQLITE_FULL || m_system == ENOSPC || m_system == EDQUOT || m_system == EFBIG)
        return Fault::Full;
    if (m_system == EROFS)
        return Fault::MediumReadOnly;
    if (m_code == SQLITE_READONLY_DBMOVED)
        return Fault::Moved;
    // A file that cannot even be opened for reading: the user may not read it.
    if (primary == SQLITE_CANTOPEN && (m_system == EACCES || m_system == EPERM))
        return Fault::Unreadable;
    if (primary == SQLITE_READONLY || m_system == EACCES || m_system == EPERM)
        return Fault::WriteProtected;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return Fault::Damaged;
    // A medium pulled out, or a network folder gone, while the file was open.
    if (m_system == EIO || m_system == ENXIO || m_system == ENODEV || m_system == ENOENT || m_system == ESTALE ||
        m_system == ENOTCONN || m_system == EHOSTDOWN || m_system == EHOSTUNREACH)
        return Fault::MediumGone;
    if (primary == SQLITE_IOERR)
        return Fault::ReadWrite;
    if (primary == SQLITE_CANTOPEN)
        return Fault::CannotOpen;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return Fault::Locked;
    if (primary == SQLITE_NOMEM)
        return Fault::Memory;
    return primary == SQLITE_CONSTRAINT ? Fault::Refused : Fault::Unexpected;
}

QString Database::whatFailed() const
{
    switch (fault()) {
    case Fault::None:
        return {};
    case Fault::Own:
        return m_lastError;
    case Fault::Full:
        return QStringLiteral("Der Datenträger ist voll.");
    case Fault::MediumReadOnly:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case Fault::Moved:
        return QStringLiteral("Die Datendatei wurde verschoben oder gelöscht.");
    case Fault::WriteProtected:
        return QStringLiteral("Die Datendatei ist schreibgeschützt.");
    case Fault::Unreadable:
        return QStringLiteral("Kaderblick darf die Datendatei nicht lesen.");
    case Fault::Damaged:
        return QStringLiteral("Die Datendatei ist beschädigt.");
    case Fault::MediumGone:
        return QStringLiteral("Der Datenträger der Datendatei ist nicht mehr erreichbar.");
    case Fault::ReadWrite:
        return QStringLiteral("Die Datendatei kann nicht gelesen oder geschrieben werden.");
    case Fault::CannotOpen:
        return QStringLiteral("Die Datendatei lässt sich nicht öffnen.");
    case Fault::Locked:
        return QStringLiteral("Die Datendatei ist gerade gesperrt.");
    case Fault::Memory:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    // A statement the file refuses (a rule of its tables, a table it lacks): only the database's own text names it.
    case Fault::Refused:
        return QStringLiteral("Die Datenbank hat die Änderung abgelehnt (") + m_lastError + QStringLiteral(").");
    case Fault::Unexpected:
        return QStringLiteral("Unerwarteter Fehler der Datenbank (") + m_lastError + QStringLiteral(").");
    }
    return {};
}

bool Database::refusedWriting() const
{
    const Fault kind = fault();
    return kind == Fault::Full || kind == Fault::MediumReadOnly || kind == Fault::WriteProtected;
}

QString Database::failureText(const QString& what, const QString& step)
{
    const QString named = step.isEmpty() ? QString() : QStringLiteral(" (") + step + u')';
    return QStringLiteral("Datenbankfehler") + named + QStringLiteral(": ") + what;
}

QString Database::failure(const QString& step) const
{
    return failureText(whatFailed(), step);
}

QString Database::changeNotStored() const
{
    return changeNotStored(whatFailed());
}

QString Database::changeNotStored(const QString& what)
{
    return QStringLiteral("Die Änderung konnte nicht gespeichert werden: ") + what;
}

QString Database::rowGone(const QString& gone)
{
    return gone + QStringLiteral(" ist nicht mehr in der Datenbank.");
}

QString Database::withFile(const QString& message, const QString& path)
{
    return message + QStringLiteral("\n\nDatendatei: ") + path;
}

QString Database::notOpened(const QString& path, const QString& why)
{
    return withFile(QStringLiteral("Kann Datenbank nicht öffnen! ") + why, path);
}

QString Database::notCreated(const QString& path, const QString& why)
{
    return withFile(QStringLiteral("Datenbank konnte nicht angelegt werden: ") + why, path);
}
