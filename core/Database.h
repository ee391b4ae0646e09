#pragma once

#include "core/Statement.h"

#include <QByteArray>
#include <QString>

struct sqlite3;

// A connection to an SQLCipher file. Every operation records whether it failed, how (SQLite's result code and the
// system's error behind it) and the database's own message, so the step that ran it says in the user's words what
// happened (failure, changeNotStored).
class Database
{
public:
    enum class OpenMode
    {
        ExistingOnly,
        Create,
        // An existing file for reading only, exactly as it is: SQLite takes it as immutable, so it takes no lock and
        // makes no side file (no write-ahead log, no shared index), which a write-protected folder could not hold.
        // Rows still in a write-ahead log beside the file are not read; nothing may change the file meanwhile.
        ReadOnly,
    };

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Opens the file and gives it the raw 256-bit key before anything is read or written. With ExistingOnly and
    // ReadOnly the file is read once, because SQLCipher notices a wrong key only at the first read. An empty key opens
    // a plain, unencrypted file (only tests make such files).
    [[nodiscard]] bool open(const QString& path, const QByteArray& rawKey, OpenMode mode);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    // The connection can store nothing: the file was opened for reading only, or SQLite found it write-protected.
    bool isReadOnly() const;
    // Why nothing can be stored, in the user's words, as the opening of a file for reading only found it ("Der
    // Ordner ... ist schreibgeschützt."); "Die Datei ist schreibgeschützt." where nobody said. Meaningful only for a
    // connection that isReadOnly.
    QString readOnlyReason() const;
    void setReadOnlyReason(const QString& why) { m_readOnlyReason = why; }

    Statement prepare(const QString& sql);
    // Runs a script of one or more statements separated by ";".
    [[nodiscard]] bool exec(const QString& script);

    qint64 lastInsertId() const;
    int changes() const;
    // Rows changed by every statement since the connection was opened.
    qint64 totalChanges() const;
    bool hasError() const { return m_error; }
    // The database's own message of the last failure (English).
    QString lastError() const { return m_lastError; }
    // What went wrong with the last statement, in the user's words, from the result code SQLite gave and the
    // system's error behind it (taken only for a failed read, write or open, the failures it belongs to): "Der
    // Datenträger ist voll.", "Die Datendatei ist schreibgeschützt.", "Kaderblick darf die Datendatei nicht lesen.",
    // "Die Datendatei ist beschädigt.", "Der Datenträger der Datendatei ist nicht mehr erreichbar." and the like. A
    // failure no such sentence names (a statement the file refuses) is said in general, with the database's own text
    // in parentheses. Empty when the last statement succeeded.
    QString whatFailed() const;
    // The last failure was the file or its medium refusing to be written: a full disk, a write-protected file or
    // medium. Such a file may still be read, for reading only.
    bool refusedWriting() const;
    // The message of a failed step: "Datenbankfehler: " and whatFailed(), the step named in parentheses where one is
    // given ("Datenbankfehler (DBSaveSpiel): Der Datenträger ist voll.").
    QString failure(const QString& step = {}) const;
    // The same for a failure whose sentence is known already (`what`, as whatFailed gives it).
    static QString failureText(const QString& what, const QString& step = {});
    // The message of a data file at `path` that cannot be opened: "Kann Datenbank nicht öffnen! " and why (as
    // whatFailed gives it), the file named below it (withFile).
    static QString notOpened(const QString& path, const QString& why);
    // The same for a data file that cannot be made: "Datenbank konnte nicht angelegt werden: " and why.
    static QString notCreated(const QString& path, const QString& why);
    // A message about the data file at `path`, the file named on a line of its own below it ("Datendatei: ...").
    static QString withFile(const QString& message, const QString& path);
    // The user's sentence for a change the last statement could not store: "Die Änderung konnte nicht gespeichert
    // werden: " and whatFailed().
    QString changeNotStored() const;
    // The failure of a change that reached no row, because the row it was to change is gone, as whatFailed says a
    // failure: `gone` (what the row held: "Der Spieler", "Die Mannschaft") and " ist nicht mehr in der Datenbank.".
    // An edit of the user's says it after "Die Änderung konnte nicht gespeichert werden: " (changeNotStored), a
    // step of the run as its failure (failureText).
    static QString rowGone(const QString& gone);
    static QString changeNotStored(const QString& what);

    sqlite3* handle() const { return m_db; }

private:
    friend class Statement;
    void clearError();
    // Records the failure `code` SQLite gave, with its message and the system's error behind it.
    void setError(int code);
    void setError(int code, const QString& message);
    // A failure of the program's own, said as it is.
    void setError(const QString& message);

    // What kind of failure the last one was, from SQLite's code and the system's error behind it.
    enum class Fault
    {
        None,
        Own, // the program's own, said as it is
        Full,
        MediumReadOnly,
        Moved,
        WriteProtected,
        Unreadable,
        Damaged,
        MediumGone,
        ReadWrite,
        CannotOpen,
        Locked,
        Memory,
        Refused,
        Unexpected,
    };
    Fault fault() const;

    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_readOnlyReason;
    bool m_error = false;
    int m_code = 0;   // SQLite's extended result code of the last failure; 0 for one of the program's own
    int m_system = 0; // the system's error behind a failed read, write or open (errno), else 0
    QString m_lastError;
};
