// kaderblick-portal-sim: the loopback stand-in for the league portals and the maker's web service.
// See tools/portal-sim/README.md for the options, the folder naming scheme and the fault routes.

#include "PortalServer.h"
#include "PortalSite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QSaveFile>
#include <QTcpServer>
#include <QTextStream>

namespace {

// Writes the message to standard error after the program's name and returns 2, so every bad option
// or failed setup step ends `main` with exit status 2 through `return fail(...)`.
int fail(const QString& message)
{
    QTextStream(stderr) << "kaderblick-portal-sim: " << message << '\n';
    return 2;
}

} // namespace

// Parses the options, configures the site fully, builds the server on it with its faults and logs,
// then binds to the loopback address only and runs the event loop until quit. The site must be
// complete before the server is built on it.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kaderblick-portal-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Loopback stand-in for SIS-Handball, Handball4All, nuLiga and the maker's web service."));
    parser.addHelpOption();
    // The default 0 lets the system pick a free port. The port actually bound is printed on
    // standard output and, when asked for, written to the port file.
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on, 0 for a free one."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption portFileOption(
        QStringLiteral("port-file"), QStringLiteral("Write the port to FILE once listening."), QStringLiteral("FILE"));
    const QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("Request log, one line per request."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption timingOption(
        QStringLiteral("timing-log"),
        QStringLiteral("Timing log: when each request came in and when its connection ended."), QStringLiteral("FILE"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the generated leagues."),
                                        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption gamesOption(QStringLiteral("games"), QStringLiteral("Games per team in a season."),
                                         QStringLiteral("N"), QStringLiteral("18"));
    const QCommandLineOption hostileOption(
        QStringLiteral("hostile-names"),
        QStringLiteral("Give the first team of SIS-Handball and Handball4All players with hostile names."));
    const QCommandLineOption teamNamesakesOption(
        QStringLiteral("team-namesakes"),
        QStringLiteral("Give every league a club's two teams and a town's two clubs, written otherwise in the "
                       "Handball4All game list than in its reports."));
    const QCommandLineOption formerKeysOption(
        QStringLiteral("former-keys"),
        QStringLiteral("Answer every SIS-Handball and Handball4All team page also at the key its team had before, "
                       "which no table row carries."));
    const QCommandLineOption tableNamesOption(
        QStringLiteral("table-names"),
        QStringLiteral("As --team-namesakes, with the SIS-Handball table and the nuLiga heading writing the second "
                       "team and the combined club otherwise than their game lists and reports."));
    const QCommandLineOption fixtureOption(
        QStringLiteral("fixture"),
        QStringLiteral("Serve the small hand-made fixture season instead of generated ones."));
    const QCommandLineOption pagesOption(QStringLiteral("pages"), QStringLiteral("Serve saved pages from DIR."),
                                         QStringLiteral("DIR"));
    // May be given several times, one route each. Every value is parsed on its own below, and the
    // first bad one stops start-up.
    const QCommandLineOption faultOption(
        QStringLiteral("fault"),
        QStringLiteral(
            "Fault for a route: "
            "ROUTE=delay:MS|drip[:MS]|trickle[:MS]|stall[:N]|404|empty|cut|huge:MB|unreadable|report:KEY|swapped|"
            "foreign|earlier|otherteam|renumbered|pdf-bomb[:GB]|pdf-blanks[:GB]"),
        QStringLiteral("ROUTE=MODE"));
    const QCommandLineOption versionOption(QStringLiteral("published-version"),
                                           QStringLiteral("First line of the published version file."),
                                           QStringLiteral("TEXT"));
    const QCommandLineOption rulesOption(QStringLiteral("published-rules"),
                                         QStringLiteral("Publish FILE as the rule-set file."), QStringLiteral("FILE"));
    const QCommandLineOption charsetOption(
        QStringLiteral("windows-1252"),
        QStringLiteral("Serve the pages of a portal (sis, h4a, nuliga) in Windows-1252 with its header."),
        QStringLiteral("PORTAL"));
    const QCommandLineOption serviceOption(
        QStringLiteral("service-host"),
        QStringLiteral("Answer as the maker's web service for HOST too (besides kaderblick.invalid)."),
        QStringLiteral("HOST"));
    const QCommandLineOption demoOption(QStringLiteral("print-demo-addresses"),
                                        QStringLiteral("Print one team-page address per portal and exit."));
    // Every option must be registered before `process()`, which handles `--help` and unknown
    // options itself and exits there.
    parser.addOptions({portOption, portFileOption, logOption, timingOption, seedOption, gamesOption, fixtureOption,
                       hostileOption, teamNamesakesOption, tableNamesOption, formerKeysOption, pagesOption, faultOption,
                       versionOption, rulesOption, charsetOption, serviceOption, demoOption});
    parser.process(app);

    // Checked before any other option is validated: this mode prints and exits with 0 without
    // binding a port. Each portal label is paired with the address at the same position.
    if (parser.isSet(demoOption)) {
        const QStringList addresses = PortalSite::demoAddresses();
        const QStringList portals = {QStringLiteral("SIS-Handball"), QStringLiteral("Handball4All"),
                                     QStringLiteral("nuLiga")};
        QTextStream out(stdout);
        for (int i = 0; i < addresses.size(); ++i)
            out << portals.at(i) << ": " << addresses.at(i) << '\n';
        return 0;
    }

    // `ok` is shared by the three conversions below, and each conversion sets it afresh.
    bool ok = true;
    const int port = parser.value(portOption).toInt(&ok);
    if (!ok || port < 0 || port > 65535)
        return fail(QStringLiteral("bad --port"));
    const quint32 seed = parser.value(seedOption).toUInt(&ok);
    if (!ok)
        return fail(QStringLiteral("bad --seed"));
    const int games = parser.value(gamesOption).toInt(&ok);
    // For example, `--games 1` or `--games abc` ends start-up with status 2.
    if (!ok || games < 2 || games > 1000)
        return fail(QStringLiteral("bad --games (2 to 1000)"));

    PortalSite site(seed, games);
    if (parser.isSet(fixtureOption))
        site.useFixture();
    if (parser.isSet(hostileOption))
        site.useHostileNames();
    // When both options are given, only `useTableNames` runs, since it is described as covering
    // the namesakes as well.
    if (parser.isSet(tableNamesOption))
        site.useTableNames();
    else if (parser.isSet(teamNamesakesOption))
        site.useTeamNamesakes();
    if (parser.isSet(formerKeysOption))
        site.useFormerKeys();
    if (parser.isSet(pagesOption))
        site.setPagesDir(parser.value(pagesOption));
    if (parser.isSet(versionOption))
        site.setPublishedVersion(parser.value(versionOption));
    // The rules file is read whole into the site. A file that cannot be opened ends start-up.
    if (parser.isSet(rulesOption)) {
        QFile rules(parser.value(rulesOption));
        if (!rules.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read ") + parser.value(rulesOption));
        site.setPublishedRules(rules.readAll());
    }
    // May be repeated once per portal. An unknown name ends start-up with status 2, even after
    // earlier values were already applied.
    for (const QString& portal : parser.values(charsetOption)) {
        if (portal == QStringLiteral("sis"))
            site.setWindows1252(SimLeague::Sis);
        else if (portal == QStringLiteral("h4a"))
            site.setWindows1252(SimLeague::H4a);
        else if (portal == QStringLiteral("nuliga"))
            site.setWindows1252(SimLeague::Nuliga);
        else
            return fail(QStringLiteral("bad --windows-1252 (sis, h4a or nuliga): ") + portal);
    }
    for (const QString& host : parser.values(serviceOption))
        site.addServiceHost(host);

    // Built only now, after every setting of the site, because the server is handed the finished
    // site.
    PortalServer server(site);
    for (const QString& spec : parser.values(faultOption)) {
        PortalServer::Fault fault;
        QString error;
        // `parse` fills `error` with the text printed for a bad route or mode.
        if (!PortalServer::Fault::parse(spec, &fault, &error))
            return fail(error);
        server.addFault(fault);
    }
    // Both logs are opened before listening, so the very first request already finds them open.
    if (parser.isSet(logOption) && !server.openLog(parser.value(logOption)))
        return fail(QStringLiteral("cannot write the log ") + parser.value(logOption));
    if (parser.isSet(timingOption) && !server.openTimingLog(parser.value(timingOption)))
        return fail(QStringLiteral("cannot write the timing log ") + parser.value(timingOption));

    // Returns the bound port, which is the system's choice when `--port` is 0, or 0 when binding
    // failed.
    const quint16 chosen = server.listen(QHostAddress::LocalHost, quint16(port));
    if (chosen == 0)
        return fail(QStringLiteral("cannot listen on port %1").arg(port));

    if (parser.isSet(portFileOption)) {
        // Written whole or not at all, so a reader never sees half a number.
        QSaveFile file(parser.value(portFileOption));
        // `write` returns a negative count on error. `commit` replaces the target only when
        // everything before it succeeded.
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(chosen) + '\n') < 0 || !file.commit())
            return fail(QStringLiteral("cannot write the port file"));
    }
    // `Qt::endl` flushes, so a process reading standard output sees this line before the event
    // loop starts.
    QTextStream(stdout) << "Listening on 127.0.0.1:" << chosen << Qt::endl;
    // Runs until the application quits, and its result becomes the exit status.
    return app.exec();
}
