#include "support/Unprivileged.h"

#include "support/PortalSim.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// The stand-in's program, copied into `folder` and given with it to the unprivileged user; empty when that failed.
QString standInFor(const QTemporaryDir& folder)
{
    const QString program = PortalSim::executable();
    if (program.isEmpty() || !folder.isValid())
        return {};
    const QString copy = folder.filePath(QFileInfo(program).fileName());
    if (!QFile::copy(program, copy))
        return {};
    const QByteArray folderName = QFile::encodeName(folder.path());
    const QByteArray copyName = QFile::encodeName(copy);
    if (::chown(folderName.constData(), kNobody, kNogroup) != 0 ||
        ::chown(copyName.constData(), kNobody, kNogroup) != 0 || ::chmod(copyName.constData(), 0755) != 0)
        return {};
    return copy;
}

} // namespace

QString Unprivileged::become()
{
    if (::geteuid() != 0)
        return {};
    // Removed at the end of the test by the user it then belongs to.
    static QTemporaryDir standIn;
    const QString copy = standInFor(standIn);
    if (copy.isEmpty())
        return QStringLiteral("the stand-in of the portals cannot be copied where an unprivileged user reaches it");
    // Groups first, then the group, then the user: each later step takes the right to make the earlier one.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0)
        return QStringLiteral("root cannot become the unprivileged user nobody here (no right to change the user)");
    if (::geteuid() == 0 || ::setuid(0) == 0)
        return QStringLiteral("the process keeps root's rights after giving them up");
    // A process that changed its user may not read its own files under /proc, nor be traced by the leak checker's
    // helper; the test is no secret.
    ::prctl(PR_SET_DUMPABLE, 1);
    PortalSim::setExecutable(copy);
    return {};
}
