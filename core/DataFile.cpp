#include "core/DataFile.h"

#include "core/ReadCopy.h"
#include "core/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>

#include <cerrno>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Settings of every connection: wait for the other thread's writes instead of failing at once, and write-ahead
// logging with normal sync, which keeps every committed row when the program is killed and spares a disk sync per
// statement. The window's reads and the analysis run's writes rely on write-ahead logging not blocking each other,
// so a connection that cannot have it is refused. Returns what failed (Database::whatFailed), empty on success.
QString configure(Database& db)
{
    QString mode;
    {
        Statement query = db.prepare(QStringLiteral("PRAGMA journal_mode=WAL"));
        if (!query.isValid() || !query.next())
            return db.hasError() ? db.whatFailed() : QStringLiteral("Protokollmodus unbekannt.");
        mode = query.text(0);
    }
    // SQLite answers with the mode in force, which stays the old one where write-ahead logging is not possible.
    if (mode.compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("Protokollmodus WAL nicht möglich (") + mode + QStringLiteral(").");
    if (!db.exec(QStringLiteral("PRAGMA synchronous=NORMAL;")))
        return db.whatFailed();
    return {};
}

void removeFileSet(const QString& path)
{
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

// The side files SQLite keeps beside the file at `path`: its write-ahead log, its shared index, its rollback journal.
const QStringList& sideSuffixes()
{
    static const QStringList suffixes = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    return suffixes;
}

// The side files in which SQLite may hold rows the file itself does not have yet: the write-ahead log of a program
// that ended without folding it in, or the rollback journal of one killed in the middle of a write.
const QStringList& logSuffixes()
{
    static const QStringList suffixes = {QStringLiteral("-wal"), QStringLiteral("-journal")};
    return suffixes;
}

bool mayRead(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), R_OK) == 0;
}

// Why the program may not write the existing file at `path` where it lies, in the user's words; empty when it may, or
// when there is no file. Asked of the system for this process, so a user the modes shut out is told, and a root who
// may write anything is not. The file cannot take a change when its folder cannot take SQLite's side files, or when a
// side file left beside it cannot be read or written.
QString whyUnwritable(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    const QString medium = QStringLiteral("Der Datenträger ist schreibgeschützt.");
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return errno == EROFS ? medium : QStringLiteral("Die Datei ist schreibgeschützt.");
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return errno == EROFS ? medium
                              : QStringLiteral("Der Ordner ") + folder + QStringLiteral(" ist schreibgeschützt.");
    for (const QString& suffix : sideSuffixes()) {
        const QString side = path + suffix;
        if (!QFileInfo::exists(side))
            continue;
        const QString name = QFileInfo(side).fileName();
        if (!mayRead(side)) {
            QString why = QStringLiteral("Kaderblick darf die Datei ") + name + QStringLiteral(" daneben nicht lesen");
            if (logSuffixes().contains(suffix) && fileSize(side) > 0)
                why += QStringLiteral("; die letzten Änderungen darin fehlen");
            return why + u'.';
        }
        if (::access(QFile::encodeName(side).constData(), W_OK) != 0)
            return QStringLiteral("Die Datei ") + name + QStringLiteral(" daneben ist schreibgeschützt.");
    }
    return {};
}

// Why the folder of the file at `path` cannot take the lock file, in the user's words, from the lock's `error`.
QString unwritableFolder(const QString& path, QLockFile::LockError error)
{
    const QString folder = QFileInfo(path).absolutePath();
    struct statvfs disk = {};
    const bool known = ::statvfs(QFile::encodeName(folder).constData(), &disk) == 0;
    if (known && (disk.f_flag & ST_RDONLY) != 0)
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    if (error == QLockFile::PermissionError)
        return QStringLiteral("Der Ordner ") + folder + QStringLiteral(" ist schreibgeschützt.");
    if (known && disk.f_bavail == 0)
        return QStringLiteral("Der Datenträger ist voll.");
    return QStringLiteral("Die Sperrdatei ") + DataFile::lockPath(path) + QStringLiteral(" lässt sich nicht anlegen.");
}

// Rows the program can read from a log beside the file at `path`; a log it may not read is left out (whyUnwritable
// said so).
bool holdsLoggedRows(const QString& path)
{
    for (const QString& suffix : logSuffixes()) {
        if (fileSize(path + suffix) > 0 && mayRead(path + suffix))
            return true;
    }
    return false;
}

// A copy of the file at `path` and its logs in a folder of its own (ReadCopy), with the logs folded into it: a file
// opened for reading only, as it is, would not read them. The folder, or the user's message on failure.
Result<std::unique_ptr<ReadCopy>> foldedCopy(const QString& path)
{
    const QString failure = Database::notOpened(
        path, QStringLiteral("Die zuletzt gespeicherten Änderungen lassen sich nur aus einer Kopie lesen, und die "
                             "lässt sich im Ordner für temporäre Dateien nicht anlegen."));
    std::unique_ptr<ReadCopy> folder = ReadCopy::make();
    if (!folder)
        return Failed{failure};
    const QString copy = folder->filePath(DataFile::fileName());
    for (const QString& suffix : QStringList{QString()} + logSuffixes()) {
        if (!QFileInfo::exists(path + suffix) || !mayRead(path + suffix))
            continue;
        // The copy is the program's own, also where the original's modes keep its owner from writing it.
        if (!QFile::copy(path + suffix, copy + suffix) ||
            !QFile::setPermissions(copy + suffix, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return Failed{failure};
    }
    // The first read takes in a log (a rollback journal is rolled back), the checkpoint folds the write-ahead log in.
    Database folding;
    if (!folding.open(copy, DataFile::applicationKey(), Database::OpenMode::ExistingOnly) ||
        !folding.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);")))
        return Failed{Database::notOpened(path, folding.whatFailed())};
    return {std::move(folder)};
}

// Removes the side files beside the file at `path` that were not there before (`present`): what a failed opening
// made, so it leaves the folder as it found it.
void removeSideFilesSince(const QString& path, const QStringList& present)
{
    for (const QString& suffix : sideSuffixes()) {
        if (!present.contains(suffix))
            QFile::remove(path + suffix);
    }
}

QStringList sideFilesOf(const QString& path)
{
    QStringList present;
    for (const QString& suffix : sideSuffixes()) {
        if (QFileInfo::exists(path + suffix))
            present.append(suffix);
    }
    return present;
}

// What a first start of an older program leaves when it is killed before its first write: a file of 0 bytes with
// no write-ahead log that could still hold the schema. There is nothing in it to keep.
bool isEmptyLeftover(const QString& path)
{
    return fileSize(path) == 0 && fileSize(path + QStringLiteral("-wal")) <= 0;
}

// Makes the rename of a new file last through a power cut as well, not only through a killed process.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString runningAlready()
{
    return QStringLiteral("Kaderblick läuft bereits mit diesen Daten. Bitte das andere Fenster verwenden.");
}

// The lock of a file whose folder takes no lock or may not be given one: in the temporary folder, by the file's path,
// so a second program on the same file is kept off all the same. Failure::Unwritable with `why`, the lock held in its
// value; without a lock where even the temporary folder takes none, as the file is only read then.
Result<std::unique_ptr<QLockFile>> lockElsewhere(const QString& path, const QString& why)
{
    auto lockFile = std::make_unique<QLockFile>(DataFile::elsewhereLockPath(path));
    lockFile->setStaleLockTime(0);
    const bool locked = lockFile->tryLock(0);
    if (!locked && lockFile->error() == QLockFile::LockFailedError)
        return Failed{runningAlready()};
    Result<std::unique_ptr<QLockFile>> unwritable = Failed{why, Failure::Unwritable};
    if (locked)
        unwritable.value = std::move(lockFile);
    return unwritable;
}

Result<DataFile::Opened> createFile(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString temporary = DataFile::temporaryPath(path);
    if (!QDir().mkpath(folder))
        return Failed{Database::notCreated(path, QStringLiteral("Der Ordner ") + folder +
                                                     QStringLiteral(" lässt sich nicht anlegen."))};
    // A file of this name is a creation that was killed before it was finished.
    removeFileSet(temporary);

    auto db = std::make_unique<Database>();
    if (!db->open(temporary, DataFile::applicationKey(), Database::OpenMode::Create)) {
        const QString error = db->whatFailed();
        removeFileSet(temporary);
        return Failed{Database::notCreated(path, error)};
    }
    // The key is set before this first write, so no plaintext page ever reaches the disk. One transaction in the
    // rollback journal: once it is committed the whole schema is in the one file that is renamed below.
    if (!db->exec(QStringLiteral("BEGIN TRANSACTION;\n") + Schema::script() + QStringLiteral("\nCOMMIT;"))) {
        const QString error = db->whatFailed();
        db->close();
        removeFileSet(temporary);
        return Failed{
            Database::withFile(QStringLiteral("Datenbankfehler beim Erstellen der Datenbank: ") + error, path)};
    }
    db->close();
    if (!QFile::rename(temporary, path)) {
        const QString error = QFile(path).errorString();
        removeFileSet(temporary);
        return Failed{Database::notCreated(path, error)};
    }
    syncFolder(folder);

    if (!db->open(path, DataFile::applicationKey(), Database::OpenMode::ExistingOnly))
        return Failed{Database::notOpened(path, db->whatFailed())};
    if (const QString error = configure(*db); !error.isEmpty())
        return Failed{Database::notCreated(path, error)};
    DataFile::Opened opened;
    opened.db = std::move(db);
    opened.created = true;
    return {std::move(opened)};
}

} // namespace

namespace DataFile {

QString fileName()
{
    return QStringLiteral("QX-Kaderblick.db");
}

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString path()
{
    return folder() + u'/' + fileName();
}

QByteArray applicationKey()
{
    // The seed is stored masked, so the key's source does not stand as plain text in the binary.
    static constexpr std::array<unsigned char, 32> masked = {
        0x11, 0x3b, 0x2e, 0x3f, 0x38, 0x36, 0x33, 0x39, 0x31, 0x77, 0x0c, 0x33, 0x38, 0x3e, 0x3f, 0x62,
        0x6c, 0x6e, 0x6d, 0x77, 0x3b, 0x2c, 0x38, 0x69, 0x3f, 0x6b, 0x6f, 0x3f, 0x3d, 0x68, 0x3e, 0x3a};
    static constexpr unsigned char mask = 0x5a;
    QByteArray seed;
    seed.reserve(int(masked.size()));
    for (unsigned char c : masked)
        seed.append(char(c ^ mask));
    return QCryptographicHash::hash(seed, QCryptographicHash::Sha256);
}

Result<Opened> openOrCreate(const QString& path)
{
    ReadCopy::removeLeftovers();
    if (isEmptyLeftover(path))
        removeFileSet(path);
    if (!QFileInfo::exists(path))
        return createFile(path);
    if (const QString why = whyUnwritable(path); !why.isEmpty())
        return openForReading(path, why);

    const QStringList present = sideFilesOf(path);
    Opened opened;
    opened.db = std::make_unique<Database>();
    QString error;
    if (!opened.db->open(path, applicationKey(), Database::OpenMode::ExistingOnly))
        error = opened.db->whatFailed();
    else
        error = configure(*opened.db);
    if (error.isEmpty())
        return {std::move(opened)};
    // A disk without room for the log or the shared index, or a file or medium SQLite found write-protected: the file
    // can still be read as it is. Whatever the attempt made beside it goes again.
    const bool readable = opened.db->refusedWriting();
    opened.db->close();
    removeSideFilesSince(path, present);
    if (readable)
        return openForReading(path, error);
    return Failed{Database::notOpened(path, error)};
}

Result<Opened> openForReading(const QString& path, const QString& why)
{
    ReadCopy::removeLeftovers();
    Opened opened;
    QString read = path;
    if (holdsLoggedRows(path)) {
        Result<std::unique_ptr<ReadCopy>> copied = foldedCopy(path);
        if (!copied.ok())
            return Failed::of(copied);
        opened.copy = std::move(copied.value);
        read = opened.copy->filePath(fileName());
    }
    opened.db = std::make_unique<Database>();
    if (!opened.db->open(read, applicationKey(), Database::OpenMode::ReadOnly))
        return Failed{Database::notOpened(path, opened.db->whatFailed())};
    opened.db->setReadOnlyReason(why);
    return {std::move(opened)};
}

QString temporaryPath(const QString& path)
{
    return path + QStringLiteral(".new");
}

QString lockPath(const QString& path)
{
    return path + QStringLiteral(".lock");
}

Result<std::unique_ptr<QLockFile>> lock(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Nothing is made beside a file the program may not write.
    if (const QString why = whyUnwritable(path); !why.isEmpty())
        return lockElsewhere(path, why);
    auto lockFile = std::make_unique<QLockFile>(lockPath(path));
    // Never stale by age, however long the program runs: only the lock of a process that no longer runs is taken
    // over.
    lockFile->setStaleLockTime(0);
    if (lockFile->tryLock(0))
        return {std::move(lockFile)};
    if (lockFile->error() == QLockFile::LockFailedError)
        return Failed{runningAlready()};
    if (QFileInfo::exists(path))
        return lockElsewhere(path, unwritableFolder(path, lockFile->error()));
    // The folder cannot take the lock (not writable, or no folder at all), so it cannot take a new file either.
    return Failed{QStringLiteral("Datenbank konnte nicht angelegt werden: Die Sperrdatei ") + lockPath(path) +
                  QStringLiteral(" lässt sich nicht anlegen.")};
}

QString elsewhereLockPath(const QString& path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    const QByteArray key = (canonical.isEmpty() ? file.absoluteFilePath() : canonical).toUtf8();
    return QDir::tempPath() + QStringLiteral("/kaderblick-lock-") + QString::number(::geteuid()) + u'-' +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32)) +
           QStringLiteral(".lock");
}

Result<std::unique_ptr<Database>> connect(const QString& path, Database::OpenMode mode)
{
    auto db = std::make_unique<Database>();
    if (!db->open(path, applicationKey(), mode))
        return Failed{db->failure()};
    if (mode == Database::OpenMode::ReadOnly)
        return {std::move(db)};
    if (const QString failure = configure(*db); !failure.isEmpty())
        return Failed{Database::failureText(failure)};
    return {std::move(db)};
}

} // namespace DataFile
