#include "PortalSim.h"

#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The lines of one of the stand-in's logs, each cut at its tabs; none while the log is not there.
QList<QList<QByteArray>> logLines(const QString& path)
{
    QList<QList<QByteArray>> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            lines.append(line.split('\t'));
    }
    return lines;
}

} // namespace

// Without KB_PORTAL_SIM at build time this is empty, so the constructor starts nothing and
// isRunning stays false.
QString PortalSim::executable()
{
#ifdef KB_PORTAL_SIM
    return QStringLiteral(KB_PORTAL_SIM);
#else
    return {};
#endif
}

PortalSim::PortalSim(const QStringList& extraArgs)
{
    // A missing program or temporary folder leaves m_port at 0, with no process and the
    // environment unchanged.
    if (executable().isEmpty() || !m_dir.isValid())
        return;

    const QString portFile = m_dir.filePath(QStringLiteral("port"));
    QStringList args = {QStringLiteral("--port"),       QStringLiteral("0"),
                        QStringLiteral("--port-file"),  portFile,
                        QStringLiteral("--log"),        m_dir.filePath(QStringLiteral("requests.log")),
                        QStringLiteral("--timing-log"), m_dir.filePath(QStringLiteral("timing.log"))};
    args += extraArgs;
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // The stand-in ends with the test that started it, also when the test crashes or is killed and no destructor of
    // it runs: a stand-in left behind would hold its port and serve nobody until the machine stops.
    const pid_t test = ::getpid();
    m_process.setChildProcessModifier([test] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test ended before that was arranged.
        if (::getppid() != test)
            ::_exit(1);
    });
    m_process.start(executable(), args);
    if (!m_process.waitForStarted(10000))
        return;

    // The port file is polled about every 20 ms until it holds a positive port, the process ends,
    // or 20 s pass.
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QFile file(portFile);
        if (file.open(QIODevice::ReadOnly)) {
            // A file that is still half written reads as 0 here, so the loop keeps polling.
            m_port = file.readAll().trimmed().toInt();
            if (m_port > 0)
                break;
        }
        m_process.waitForReadyRead(20);
    }
    // The redirect is set only once a port is known, so a failed start leaves KADERBLICK_REDIRECT
    // untouched.
    if (m_port > 0)
        m_redirect.emplace("KADERBLICK_REDIRECT", redirect().toUtf8());
}

PortalSim::~PortalSim()
{
    m_redirect.reset();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

QString PortalSim::redirect() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QList<PortalSim::Timing> PortalSim::timingLog() const
{
    QList<Timing> result;
    for (const QList<QByteArray>& fields : logLines(m_dir.filePath(QStringLiteral("timing.log")))) {
        Timing t;
        // QList::value gives empty fields for a short line, so a missing column becomes 0 or an
        // empty string.
        t.ms = fields.value(0).toLongLong();
        t.event = QString::fromUtf8(fields.value(1));
        t.host = QString::fromUtf8(fields.value(2));
        t.pathAndQuery = QString::fromUtf8(fields.value(3));
        result.append(t);
    }
    return result;
}

bool PortalSim::answered(const QString& pathAndQuery) const
{
    const QList<Timing> log = timingLog();
    return std::any_of(log.cbegin(), log.cend(), [&](const Timing& t) {
        return t.event == QStringLiteral("answered") && t.pathAndQuery == pathAndQuery;
    });
}

int PortalSim::mostAtOnce() const
{
    int now = 0;
    int most = 0;
    for (const Timing& t : timingLog()) {
        // Every event other than "start" counts as an end. The sequence start, start, answered,
        // start gives 1, 2, 1, 2, so the result is 2.
        now += t.event == QStringLiteral("start") ? 1 : -1;
        most = std::max(most, now);
    }
    return most;
}

QList<PortalSim::Request> PortalSim::requestLog() const
{
    QList<Request> result;
    for (const QList<QByteArray>& fields : logLines(m_dir.filePath(QStringLiteral("requests.log")))) {
        Request r;
        r.method = QString::fromUtf8(fields.value(0));
        r.host = QString::fromUtf8(fields.value(1));
        r.pathAndQuery = QString::fromUtf8(fields.value(2));
        r.userAgent = QString::fromUtf8(fields.value(3));
        result.append(r);
    }
    return result;
}

QString PortalSim::sisGameKey(qint64 game)
{
    // The key is the fixed prefix followed by the game number in decimal.
    return QStringLiteral("00151950550150950100000000000000") + QString::number(game);
}

// Starts the program a second time and waits up to 10 s. Portal number N selects output line N,
// and the text after its first ": " is the address. A missing line or a line without ": " gives an
// empty string.
QString PortalSim::demoAddress(Portal portal) const
{
    QProcess process;
    process.start(executable(), {QStringLiteral("--print-demo-addresses")});
    process.waitForFinished(10000);
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    const QByteArray line = lines.value(int(portal) - 1);
    const qsizetype colon = line.indexOf(": ");
    return colon < 0 ? QString() : QString::fromUtf8(line.mid(colon + 2)).trimmed();
}

// Routes have no scheme. Portal::None gives an empty string.
QString PortalSim::reportRoute(Portal portal, const QString& key)
{
    switch (portal) {
    case Portal::Sis:
        return QStringLiteral("liveticker.sis-handball.org/game/show/") + key;
    case Portal::H4a:
        return QStringLiteral("spo.handball4all.de/misc/sboPublicReports.php?sGID=") + key;
    case Portal::Nuliga:
        return QStringLiteral("kaderblick.invalid/pdfparser/parseNuliga.php?url=https%3A%2F%2Fhnr-handball.&id=") + key;
    case Portal::None:
        break;
    }
    return {};
}

QString PortalSim::output()
{
    // readAll drains the merged channel, so everything read is kept in m_output and returned in
    // full on later calls.
    m_output += QString::fromUtf8(m_process.readAll());
    return m_output;
}
