// Takes the pictures of the user guide from the program's own windows. Starts the portal stand-in, registers its
// SIS-Handball demo team in a throwaway data folder, gives the players positions and remarks and the team a note,
// opens the team list, the team window, the player window, the heat map and the dossier offscreen, grabs each,
// marks the places that the guide's page texts number, and writes the five PNGs into the folder given.
#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "ui/dossier/dlgTextanalyse.h"
#include "ui/heatmap/dlgHeatMap.h"
#include "ui/player/dlgSpieler.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/ListRows.h"
#include "ui/teamwindow/wStart.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

namespace {

void say(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// No dialog may wait for a user here: messages are printed, questions are cancelled or take their default, file
// dialogs cancel.
class PrintingDialogs : public DialogHandler
{
public:
    void message(const QString& text) override { say(QStringLiteral("Meldung: ") + text); }
    int question(const QString& text, const QString&, const QStringList&, int defaultButton, bool cancelButton) override
    {
        say(QStringLiteral("Frage: ") + text);
        return cancelButton ? -1 : defaultButton;
    }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&) override { return {}; }
    void openUrl(const QString&) override {}
};

bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    return true;
}

// Lets pending layouts and paints happen before a grab.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

class Sim
{
public:
    bool start(const QString& folder)
    {
        const QString portFile = QDir(folder).filePath(QStringLiteral("port"));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(KB_PORTAL_SIM),
                        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile});
        if (!m_process.waitForStarted(10000))
            return false;
        int port = 0;
        waitFor(
            [&] {
                QFile file(portFile);
                if (file.open(QIODevice::ReadOnly))
                    port = file.readAll().trimmed().toInt();
                return port > 0 || m_process.state() != QProcess::Running;
            },
            20000);
        if (port <= 0)
            return false;
        qputenv("KADERBLICK_REDIRECT", QByteArray("127.0.0.1:") + QByteArray::number(port));
        return true;
    }
    QString demoAddress(int line)
    {
        QProcess process;
        process.start(QStringLiteral(KB_PORTAL_SIM), {QStringLiteral("--print-demo-addresses")});
        process.waitForFinished(10000);
        const QByteArray text = process.readAllStandardOutput().split('\n').value(line);
        return QString::fromUtf8(text.mid(text.indexOf(": ") + 2)).trimmed();
    }
    ~Sim()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
};

// Numbered red marks on a window's picture, each at a point of the window.
class Marks
{
public:
    explicit Marks(QWidget* window) : m_window(window), m_image(window->grab().toImage())
    {
        m_radius = qMax(15, m_image.width() / 45);
    }

    // Mark `number` just inside the top-left corner of the control named `name`, or at `local` in it.
    void at(int number, const QString& name, QPoint local = QPoint(-1, -1))
    {
        at(number, m_window->findChild<QWidget*>(name), local, name);
    }
    void at(int number, QWidget* control, QPoint local = QPoint(-1, -1), const QString& name = QString())
    {
        if (!control || !control->isVisible()) {
            say(QStringLiteral("Hinweis: %1 hat kein sichtbares \"%2\", Marke %3 fehlt")
                    .arg(m_window->objectName(), name.isEmpty() ? QStringLiteral("?") : name)
                    .arg(number));
            return;
        }
        if (local.x() < 0)
            local = QPoint(m_radius * 3 / 5, m_radius * 3 / 5);
        draw(number, control->mapTo(m_window, local));
    }
    // Mark `number` at a point of the window itself.
    void atPoint(int number, QPoint point) { draw(number, point); }

    bool save(const QString& path) const { return m_image.save(path, "PNG"); }

private:
    void draw(int number, QPoint centre)
    {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        const int r = m_radius;
        centre.setX(qBound(r + 1, centre.x(), m_image.width() - r - 1));
        centre.setY(qBound(r + 1, centre.y(), m_image.height() - r - 1));
        painter.setPen(QPen(Qt::white, qMax(2, r / 6)));
        painter.setBrush(QColor(200, 30, 30));
        painter.drawEllipse(centre, r, r);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(int(r * 1.3));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString::number(number));
    }

    QWidget* m_window;
    QImage m_image;
    int m_radius = 11;
};

// Positions, main positions, left hands and remarks for the demo team's players, and a team note, so that the
// pictures show filled windows and the heat map has circles.
void fillDemoTeam(Database& db, qint64 teamId)
{
    Statement note = db.prepare(QStringLiteral("UPDATE `tMannschaft` SET `Bemerkung`=? WHERE `id`=?"));
    note.bind(1, QStringLiteral("Abwehr meist 6:0, gegen starke Rückraumschützen 5:1. Schnelles Umschaltspiel über "
                                "die Außen, im Positionsangriff viel Kreuzen im Rückraum."));
    note.bind(2, teamId);
    if (!note.exec())
        say(QStringLiteral("Datenbankfehler: ") + db.lastError());

    QList<qint64> ids;
    Statement players =
        db.prepare(QStringLiteral("SELECT `id` FROM `tSpieler` WHERE `idMannschaft`=? AND `Rolle`='S' ORDER BY `id`"));
    players.bind(1, teamId);
    while (players.next())
        ids.append(players.integer("id"));

    const QStringList codes = {QStringLiteral("LA"), QStringLiteral("RL"), QStringLiteral("RM"), QStringLiteral("RR"),
                               QStringLiteral("RA"), QStringLiteral("KR"), QStringLiteral("Tor")};
    const QStringList remarks = {
        QStringLiteral("Schneller Gegenstoßspieler, wirft gern ins kurze Eck."),
        QStringLiteral("Torgefährlich aus dem Rückraum, Sprungwurf über den Block.\nSchwach im Rückzug."),
        QStringLiteral("Spielmacher, sucht oft den Kreis."),
    };
    for (int i = 0; i < ids.size(); ++i) {
        const QString main = codes.at(i % codes.size());
        // Every third player also plays a neighbouring position.
        const QString second = i % 3 == 0 ? codes.at((i + 1) % (codes.size() - 1)) : main;
        Statement update =
            db.prepare(QStringLiteral("UPDATE `tSpieler` SET `pos%1`=1, `pos%2`=1, `posHaupt`=?, `Linkshaender`=?, "
                                      "`Bemerkung`=? WHERE `id`=?")
                           .arg(main, second));
        update.bind(1, main);
        update.bind(2, main == QStringLiteral("RR") || main == QStringLiteral("RA"));
        update.bind(3, i < remarks.size() ? remarks.at(i) : QString());
        update.bind(4, ids.at(i));
        if (!update.exec())
            say(QStringLiteral("Datenbankfehler: ") + db.lastError());
    }
}

bool analysed()
{
    if (!wStart::exists())
        return false;
    auto* rect = wStart::instance()->findChild<QFrame*>(QStringLiteral("rect"));
    return rect && rect->isVisible();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kaderblick"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        say(QStringLiteral("Aufruf: kaderblick-guide-pictures ZIELORDNER (z. B. resources/pictures)"));
        return 2;
    }
    const QDir target(args.at(1));
    if (!target.exists()) {
        say(QStringLiteral("Den Ordner gibt es nicht: ") + args.at(1));
        return 2;
    }

    PrintingDialogs dialogs;
    Dialogs::setHandler(&dialogs);
    Sim sim;
    if (!sim.start(data.path())) {
        say(QStringLiteral("Der Stand-in der Portale startet nicht: ") + QStringLiteral(KB_PORTAL_SIM));
        return 1;
    }
    DataFile::OpenResult opened = DataFile::openOrCreate(DataFile::path());
    if (!opened.db) {
        say(opened.message);
        return 1;
    }
    Database& db = *opened.db;
    DBUpdate(db).Check();

    // Register the demo team the way a user does, and wait for its run.
    wMain* list = wMain::open(db);
    bool onlineDone = false;
    QObject::connect(list, &wMain::onlinePartFinished, [&] { onlineDone = true; });
    list->Show();
    waitFor([&] { return onlineDone; }, 30000);
    list->txtURL()->setText(sim.demoAddress(0));
    list->pbNeu()->click();
    if (!waitFor(analysed, 120000)) {
        say(QStringLiteral("Die Demo-Mannschaft wurde nicht analysiert."));
        return 1;
    }
    const qint64 teamId = wStart::instance()->team()->idMeineMannschaft;
    fillDemoTeam(db, teamId);
    wStart::instance()->close();
    waitFor([] { return !wStart::exists(); }, 10000);
    settle();

    int failures = 0;
    const auto write = [&](const Marks& marks, const QString& name) {
        const QString path = target.filePath(name + QStringLiteral(".png"));
        if (marks.save(path)) {
            say(QStringLiteral("geschrieben: ") + path);
        } else {
            say(QStringLiteral("nicht geschrieben: ") + path);
            ++failures;
        }
    };

    {
        Marks marks(list);
        marks.at(1, list->txtURL());
        marks.at(2, list->lbMannschaften(), QPoint(20, 60));
        marks.at(3, list->tSuche());
        QTreeWidget* teams = list->lbMannschaften();
        if (teams->topLevelItemCount() > 0) {
            const QRect bin = teams->visualRect(teams->model()->index(0, teams->columnCount() - 1));
            marks.at(4, teams->viewport(), bin.center());
        }
        write(marks, QStringLiteral("StartOverview"));
    }

    // Open it again from the list, so the run reads the positions and remarks just stored.
    list->lbMannschaften()->topLevelItem(0)->setSelected(true);
    if (!waitFor(analysed, 120000)) {
        say(QStringLiteral("Die Demo-Mannschaft wurde nicht wieder geöffnet."));
        return 1;
    }
    wStart* team = wStart::instance();
    settle();
    {
        Marks marks(team);
        marks.at(1, team->lbHeader1());
        marks.at(2, team->lbOffizielle());
        marks.at(3, team->lbStatistik());
        marks.at(4, team->lbErgebnisse(), QPoint(20, 60));
        marks.at(5, QStringLiteral("cnvSpiele"));
        write(marks, QStringLiteral("AnalyseOverview"));
    }

    // The player window on the first player with a remark.
    int row = 0;
    for (int i = 0; i < team->lbErgebnisse()->topLevelItemCount(); ++i) {
        if (!team->lbErgebnisse()->topLevelItem(i)->text(4).isEmpty()) {
            row = i;
            break;
        }
    }
    ListRows::setSelectedRow(team->lbErgebnisse(), row);
    waitFor([] { return dlgSpieler::exists(); }, 10000);
    if (dlgSpieler* player = dlgSpieler::existing()) {
        settle();
        Marks marks(player);
        marks.at(1, player->tTrikot());
        marks.at(2, player->lbSp());
        marks.at(3, player->cbPos(0));
        marks.at(4, player->popHaupt());
        marks.at(5, player->cnvFoto());
        marks.at(6, player->taBemerkung());
        marks.at(7, player->lb());
        write(marks, QStringLiteral("AnalyseSpielerInfos"));
        player->close();
        settle();
    } else {
        say(QStringLiteral("Das Spielerfenster öffnet sich nicht."));
        ++failures;
    }

    team->pbHeatMap()->click();
    settle();
    if (auto* heatMap = team->findChild<dlgHeatMap*>()) {
        settle();
        Marks marks(heatMap);
        // Beside the popup, so its choice stays readable.
        if (auto* games = heatMap->findChild<QWidget*>(QStringLiteral("popSpiele")))
            marks.at(1, games, QPoint(games->width() + 22, games->height() / 2));
        // The 7-metre line, a circle, and the click that lists a position's scorers, on the court.
        marks.at(2, QStringLiteral("cnvHeatMap"), QPoint(180, 15));
        marks.at(3, QStringLiteral("cnvHeatMap"), QPoint(222, 232));
        marks.at(4, QStringLiteral("cnvHeatMap"), QPoint(372, 172));
        write(marks, QStringLiteral("AnalyseHeatMap"));
        heatMap->close();
        settle();
    } else {
        say(QStringLiteral("Die Heat-Map öffnet sich nicht."));
        ++failures;
    }

    team->pbTextAnalyse()->click();
    settle();
    if (auto* dossier = team->findChild<dlgTextanalyse*>()) {
        settle();
        Marks marks(dossier);
        marks.at(1, QStringLiteral("taMannschaft"));
        marks.at(2, QStringLiteral("taSpieler"));
        marks.at(3, QStringLiteral("PushButton1"), QPoint(12, 12));
        write(marks, QStringLiteral("AnalyseTextanalyse"));
        dossier->close();
    } else {
        say(QStringLiteral("Die Textanalyse öffnet sich nicht."));
        ++failures;
    }

    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Dialogs::setHandler(nullptr);
    return failures == 0 ? 0 : 1;
}
