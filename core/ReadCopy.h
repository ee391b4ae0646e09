#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// The folder of the copy a data file is read from when it cannot be read in place (DataFile::openForReading), held by
// the program that made it for as long as the object lives and removed with it. It lies in the temporary folder under
// a name of its own ("kaderblick-copy-..."), with a lock beside it ("<folder>.lock") that says which program holds
// it. A program that is killed cannot remove its copy: the next start removes every copy whose program no longer
// runs (removeLeftovers), and leaves alone those of programs that still run, on this data folder or another one.
class ReadCopy
{
public:
    // A new folder, held by this program; null when the temporary folder cannot take it.
    static std::unique_ptr<ReadCopy> make();
    // Removes the copies of programs that ended without removing theirs (killed, crashed), this user's only.
    static void removeLeftovers();

    ReadCopy(const ReadCopy&) = delete;
    ReadCopy& operator=(const ReadCopy&) = delete;
    ~ReadCopy();

    QString path() const { return m_folder; }
    QString filePath(const QString& name) const { return m_folder + u'/' + name; }

private:
    ReadCopy(QString folder, std::unique_ptr<QLockFile> lock);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock; // held while the copy is in use, released once it is gone
};
