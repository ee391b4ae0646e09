#include "core/ReadCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString prefix()
{
    return QStringLiteral("kaderblick-copy-");
}

QString lockOf(const QString& folder)
{
    return folder + QStringLiteral(".lock");
}

// The lock of the copy `folder`, taken when no running program holds it; null when one does (or it cannot be taken).
std::unique_ptr<QLockFile> take(const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(lockOf(folder));
    // Never stale by age: only the lock of a process that no longer runs is taken over.
    lock->setStaleLockTime(0);
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

} // namespace

ReadCopy::ReadCopy(QString folder, std::unique_ptr<QLockFile> lock)
    : m_folder(std::move(folder)), m_lock(std::move(lock))
{
}

ReadCopy::~ReadCopy()
{
    QDir(m_folder).removeRecursively();
    // Released only now: a lock without its folder is no copy in use.
    m_lock.reset();
}

std::unique_ptr<ReadCopy> ReadCopy::make()
{
    const QString temporary = QDir::tempPath();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString folder =
            temporary + u'/' + prefix() + QUuid::createUuid().toString(QUuid::WithoutBraces).remove(u'-').left(16);
        // The lock first, the folder after: a start that looks for leftovers meanwhile never meets the folder
        // without its lock held.
        std::unique_ptr<QLockFile> lock = take(folder);
        if (!lock)
            continue;
        // The copy is the user's alone.
        if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) == 0)
            return std::unique_ptr<ReadCopy>(new ReadCopy(folder, std::move(lock)));
    }
    return nullptr;
}

void ReadCopy::removeLeftovers()
{
    const QDir temporary(QDir::tempPath());
    const QFileInfoList entries =
        temporary.entryInfoList({prefix() + u'*'}, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Another user's copies are not ours to judge, and a link is no copy of ours.
        if (entry.isSymLink() || entry.ownerId() != ::geteuid())
            continue;
        QString folder = entry.absoluteFilePath();
        if (!entry.isDir()) {
            // A lock whose folder is gone or was never made: a program killed between the two.
            if (!folder.endsWith(QStringLiteral(".lock")) || QFileInfo::exists(folder.chopped(5)))
                continue;
            folder.chop(5);
        }
        // Held by a program that runs: its copy is in use. Taken: the program is gone, and so goes its copy.
        if (std::unique_ptr<QLockFile> lock = take(folder)) {
            QDir(folder).removeRecursively();
            lock.reset();
        }
    }
}
