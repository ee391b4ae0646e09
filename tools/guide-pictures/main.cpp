// Takes the pictures of the user guide from the program's own windows. Starts the portal stand-in, registers its
// SIS-Handball demo team in a throwaway data folder, gives the players positions and remarks and the team a note,
// opens the team list, the team window, the player window, the heat map and the dossier offscreen, grabs each,
// marks the places that the guide's page texts number, and writes the five PNGs into the folder given.
#include "DesktopScreen.h"
#include "GuideMarks.h"
#include "analysis/HeatMapData.h"
#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "core/QXRect.h"
#include "ui/Dialogs.h"
#include "ui/ListRows.h"
#include "ui/dossier/dlgTextanalyse.h"
#include "ui/heatmap/dlgHeatMap.h"
#include "ui/player/dlgSpieler.h"
#include "ui/teamlist/RegisteredTeams.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/wStart.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTreeView>

#include <cstdio>
#include <functional>

namespace {

// Every status line, hint and error of this tool goes to standard error, one line each.
void say(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// No dialog may wait for a user here: messages are printed, questions are cancelled or take their default, file
// dialogs cancel.
class PrintingDialogs : public DialogHandler
{
public:
    void message(const QString& text, QWidget*) override { say(QStringLiteral("Meldung: ") + text); }
    // With a cancel button offered the answer is -1, otherwise the caller's default button, so no
    // question ever blocks the run.
    int question(const QString& text, const QString&, const QStringList&, int defaultButton, bool cancelButton) override
    {
        say(QStringLiteral("Frage: ") + text);
        return cancelButton ? -1 : defaultButton;
    }
    // Both file dialogs answer with an empty name, as if the user had cancelled.
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&) override { return {}; }
    // Reports the address as opened without opening anything.
    bool openUrl(const QString&) override { return true; }
};

// Polls `done` until it holds or `milliseconds` pass, returning false only on timeout. `done` is
// checked before any event work, so a condition that already holds returns at once.
bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents leaves DeferredDelete events alone. Without this, windows closed with
        // deleteLater would live on during the wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    return true;
}

// Lets pending layouts and paints happen before a grab.
void settle()
{
    // A fixed ten rounds rather than a condition. With at least 5 ms of sleep per round, a settle
    // lasts 50 ms or more.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Owns the portal simulator's process for the whole run. It lives in main until the end, where its
// destructor stops the process.
class Sim
{
public:
    bool start(const QString& folder)
    {
        // The simulator gets port 0 and the path of this file. The port actually used is read back
        // from the file.
        const QString portFile = QDir(folder).filePath(QStringLiteral("port"));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(KB_PORTAL_SIM),
                        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile});
        if (!m_process.waitForStarted(10000))
            return false;
        int port = 0;
        // Stops polling as soon as the file holds a positive number or the process has stopped.
        // The timeout result is not needed, because `port` tells.
        waitFor(
            [&] {
                QFile file(portFile);
                if (file.open(QIODevice::ReadOnly))
                    port = file.readAll().trimmed().toInt();
                return port > 0 || m_process.state() != QProcess::Running;
            },
            20000);
        // Reached on timeout or on an early exit of the simulator, both of which leave `port` at
        // 0.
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
        // Asks for a clean exit first and kills only if that takes over 5 s. The final wait lets
        // the process be reaped before QProcess is destroyed.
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

using GuideMarks::Align;
using GuideMarks::Place;
using GuideMarks::Side;

// Numbered red marks on a window's picture, each beside the control or text it numbers, never on it.
class Marks
{
public:
    // The window is grabbed once, and every mark is painted on this copy. The radius scales with
    // the picture but never drops below 13: a 1200-pixel-wide picture gives 20, a 600-pixel one
    // gives 13.
    explicit Marks(QWidget* window) : m_window(window), m_image(window->grab().toImage())
    {
        m_radius = qMax(13, m_image.width() / 60);
    }

    // The rectangle of a control in the picture.
    QRect rectOf(QWidget* control) const
    {
        // Window coordinates equal picture coordinates because the grab is of m_window itself. A
        // null control gives an empty rectangle, which beside() reports as a missing target.
        return control ? QRect(control->mapTo(m_window, QPoint(0, 0)), control->size()) : QRect();
    }
    // findChild searches all descendants by object name and yields null when none matches.
    QRect rectOf(const QString& name) const { return rectOf(m_window->findChild<QWidget*>(name)); }
    // The text of a list cell in the picture: as wide as the text, from where the cell aligns it.
    QRect textOf(QAbstractItemView* list, int row, int column) const
    {
        // Out-of-range rows or columns give an empty target. The width is the text's advance plus
        // 8, capped at the cell. For a cell at x 100 that is 200 wide, with text 60 px wide and
        // centred, width is 68 and left is 199 - 34 = 165. visualRect is in viewport coordinates,
        // hence the mapping from the viewport.
        if (!list || row >= list->model()->rowCount() || column >= list->model()->columnCount())
            return {};
        const QModelIndex index = list->model()->index(row, column);
        const QRect cell = list->visualRect(index);
        const int width = qMin(cell.width(), list->fontMetrics().horizontalAdvance(index.data().toString()) + 8);
        const int align = index.data(Qt::TextAlignmentRole).toInt();
        const int left = align & Qt::AlignHCenter ? cell.center().x() - width / 2 : cell.left();
        return QRect(list->viewport()->mapTo(m_window, QPoint(left, cell.top())), QSize(width, cell.height()));
    }
    // A point of a control, as a small target.
    QRect pointOf(QWidget* control, QPoint local) const
    {
        // A 13-by-13 square whose centre pixel is the given point, as the top-left lies 6 pixels
        // up and left of it.
        return control ? QRect(control->mapTo(m_window, local) - QPoint(6, 6), QSize(13, 13)) : QRect();
    }

    // Mark `number` beside `target` on the first of `places` where it fits in the picture and covers neither the
    // marks placed before nor `avoid`.
    void beside(int number, const QRect& target, const QList<Place>& places, QList<QRect> avoid = {})
    {
        // A missing target counts as misplaced just like a mark that does not fit, so the picture
        // is not saved.
        if (target.isEmpty()) {
            say(QStringLiteral("Hinweis: %1 hat kein Ziel für Marke %2").arg(m_window->objectName()).arg(number));
            ++m_misplaced;
            return;
        }
        // `avoid` is a copy, so adding the marks placed so far leaves the caller's list untouched.
        // Because earlier marks are avoided, the call order in main decides which mark gets its
        // preferred place.
        avoid += m_placed;
        const QRect mark = GuideMarks::beside(target, m_radius, m_image.rect(), places, avoid);
        // A mark that fails the check is neither drawn nor remembered, and it only raises the
        // misplaced count.
        if (!GuideMarks::isBeside(mark, target)) {
            say(QStringLiteral("Fehler: %1, Marke %2 passt nicht neben ihr Ziel")
                    .arg(m_window->objectName())
                    .arg(number));
            ++m_misplaced;
            return;
        }
        m_placed.append(mark);
        draw(number, mark);
    }

    int misplaced() const { return m_misplaced; }
    // Any misplaced mark suppresses the file entirely and returns false, which the caller counts
    // as a failure.
    bool save(const QString& path) const { return m_misplaced == 0 && m_image.save(path, "PNG"); }

private:
    void draw(int number, const QRect& mark)
    {
        // A red disc with a white outline, one pixel inside the radius, with the number in bold
        // white centred on the mark. For r = 13 the outline is 2 px wide and the font 16 px, since
        // int(16.9) is 16.
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        const int r = m_radius;
        const QPointF centre = QRectF(mark).center();
        painter.setPen(QPen(Qt::white, qMax(2, r / 6)));
        painter.setBrush(QColor(200, 30, 30));
        painter.drawEllipse(centre, r - 1, r - 1);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(int(r * 1.3));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(mark, Qt::AlignCenter, QString::number(number));
    }

    // Not owned; it is only used for coordinate mapping and for its object name in messages.
    QWidget* m_window;
    QImage m_image;
    int m_radius = 13;
    int m_misplaced = 0;
    // Picture rectangles of the marks drawn so far, which every later mark avoids.
    QList<QRect> m_placed;
};

// Positions, main positions, left hands and remarks for the demo team's players, and a team note, so that the
// pictures show filled windows and the heat map has circles.
void fillDemoTeam(Database& db, qint64 teamId)
{
    // A failed statement is printed and the run goes on, so the pictures may show a less filled
    // team rather than none.
    Statement note = db.prepare(QStringLiteral("UPDATE `tMannschaft` SET `Bemerkung`=? WHERE `id`=?"));
    note.bind(1, QStringLiteral("Abwehr meist 6:0, gegen starke Rückraumschützen 5:1. Schnelles Umschaltspiel über "
                                "die Außen, im Positionsangriff viel Kreuzen im Rückraum."));
    note.bind(2, teamId);
    if (!note.exec())
        say(db.failure());

    QList<qint64> ids;
    // Only rows with role 'S' are taken, ordered by id, so the same players get the same positions
    // and remarks on every run.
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
        // Main positions cycle through the seven codes: player 7 is "LA" again.
        const QString main = codes.at(i % codes.size());
        // Every third player also plays a neighbouring position.
        const QString second = i % 3 == 0 ? codes.at((i + 1) % (codes.size() - 1)) : main;
        Statement update =
            db.prepare(QStringLiteral("UPDATE `tSpieler` SET `pos%1`=1, `pos%2`=1, `posHaupt`=?, `Linkshaender`=?, "
                                      "`Bemerkung`=? WHERE `id`=?")
                           .arg(main, second));
        update.bind(1, main);
        // Only players whose main position is "RR" or "RA" are marked left-handed.
        update.bind(2, main == QStringLiteral("RR") || main == QStringLiteral("RA"));
        // The first three players get the three remarks; the rest get an empty string.
        update.bind(3, i < remarks.size() ? remarks.at(i) : QString());
        update.bind(4, ids.at(i));
        if (!update.exec())
            say(db.failure());
    }
}

bool analysed()
{
    // The run counts as done once the team window exists and its "rect" frame is shown, and main
    // waits on exactly this after each opening.
    if (!wStart::exists())
        return false;
    auto* rect = wStart::instance()->findChild<QFrame*>(QStringLiteral("rect"));
    return rect && rect->isVisible();
}

} // namespace

int main(int argc, char** argv)
{
    // A platform the caller sets is kept. Otherwise the windows render offscreen, and this must
    // happen before QApplication exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows as they open on a desktop: the headless platform's small screen would make the team list smaller.
    DesktopScreen screen;
    QTemporaryDir data;
    // Set before the application and the data file exist, so data locations resolve into the
    // temporary folder, which is removed when `data` goes out of scope.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kaderblick"));
    const QStringList args = QCoreApplication::arguments();
    // Exactly one argument is accepted. Usage errors end with 2 and run failures with 1.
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
    // Installed before any window opens and reset at the end, before `dialogs` leaves scope.
    Dialogs::setHandler(&dialogs);
    Sim sim;
    // The simulator must be running, and its address exported, before the database and the team
    // list exist.
    if (!sim.start(data.path())) {
        say(QStringLiteral("Der Stand-in der Portale startet nicht: ") + QStringLiteral(KB_PORTAL_SIM));
        return 1;
    }
    Result<DataFile::Opened> opened = DataFile::openOrCreate(DataFile::path());
    if (!opened.ok()) {
        say(opened.error);
        return 1;
    }
    Database& db = *opened.value.db;
    DBUpdate(db).Check();

    // Register the demo team the way a user does, and wait for its run.
    wMain* list = wMain::open(db);
    bool onlineDone = false;
    QObject::connect(list, &wMain::onlinePartFinished, [&] { onlineDone = true; });
    list->Show();
    // The wait's result is ignored, and registration goes on even if the online part never reports
    // finishing.
    waitFor([&] { return onlineDone; }, 30000);
    list->txtURL()->setText(sim.demoAddress(0));
    list->pbNeu()->click();
    // Up to two minutes for the simulated portal run to finish.
    if (!waitFor(analysed, 120000)) {
        say(QStringLiteral("Die Demo-Mannschaft wurde nicht analysiert."));
        return 1;
    }
    // The team id is read while the window still exists, since the instance is closed next.
    const qint64 teamId = wStart::instance()->team()->idMeineMannschaft;
    fillDemoTeam(db, teamId);
    wStart::instance()->close();
    // Without this wait, analysed() would be true at once from the old window after the list
    // reopens the team.
    waitFor([] { return !wStart::exists(); }, 10000);
    settle();

    int failures = 0;
    // Each picture goes to the target folder as its name plus ".png", and a refused save adds to
    // the exit failures.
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
        // Each block's Marks grabs the window as it is at that moment and is destroyed after its
        // picture is written.
        Marks marks(list);
        QTreeView* teams = list->lbMannschaften();
        marks.beside(1, marks.rectOf(list->txtURL()), {{Side::Above, Align::Start}});
        marks.beside(2, marks.textOf(teams, 0, RegisteredTeams::Mannschaft), {{Side::Right, Align::Centre}});
        marks.beside(3, marks.rectOf(list->tSuche()), {{Side::Left, Align::Centre}});
        // Below is preferred, with the left side as the fallback when below does not fit.
        marks.beside(4, marks.textOf(teams, 0, RegisteredTeams::Loeschen),
                     {{Side::Below, Align::Centre}, {Side::Left, Align::Centre}});
        write(marks, QStringLiteral("StartOverview"));
    }

    // Open it again from the list, so the run reads the positions and remarks just stored.
    ListRows::setSelectedRow(list->lbMannschaften(), 0);
    if (!waitFor(analysed, 120000)) {
        say(QStringLiteral("Die Demo-Mannschaft wurde nicht wieder geöffnet."));
        return 1;
    }
    wStart* team = wStart::instance();
    settle();
    {
        Marks marks(team);
        marks.beside(1, marks.textOf(team->lbHeader1(), 0, 0), {{Side::Right, Align::End}});
        marks.beside(2, marks.textOf(team->lbOffizielle(), 0, 0), {{Side::Right, Align::End}});
        marks.beside(3, marks.textOf(team->lbStatistik(), 0, 0), {{Side::Left, Align::End}});
        // The column is looked up by its role in the results rather than by a fixed number.
        marks.beside(4, marks.textOf(team->lbErgebnisse(), 0, team->results().columnOf(TeamResults::Spieler)),
                     {{Side::Right, Align::End}});
        marks.beside(5, marks.rectOf(QStringLiteral("cnvSpiele")), {{Side::Above, Align::Start}});
        write(marks, QStringLiteral("AnalyseOverview"));
    }

    // The player window on the first player with a remark.
    int row = 0;
    // Row 0 is used when no player has an info text.
    for (int i = 0; i < ListRows::rowCount(team->lbErgebnisse()); ++i) {
        if (!ListRows::cellText(team->lbErgebnisse(), i, team->results().columnOf(TeamResults::Info)).isEmpty()) {
            row = i;
            break;
        }
    }
    ListRows::setSelectedRow(team->lbErgebnisse(), row);
    // The wait's result is not checked, because existing() is asked right after.
    waitFor([] { return dlgSpieler::exists(); }, 10000);
    if (dlgSpieler* player = dlgSpieler::existing()) {
        settle();
        Marks marks(player);
        marks.beside(1, marks.rectOf(player->tTrikot()), {{Side::Left, Align::Centre}});
        marks.beside(2, marks.rectOf(player->lbSp()), {{Side::Below, Align::Centre}});
        QRect positions;
        // Combining the seven position boxes makes mark 3 number the group as a whole. Null
        // controls give empty rectangles, which add nothing to the union.
        for (int k = 0; k < 7; ++k)
            positions |= marks.rectOf(player->cbPos(k));
        marks.beside(3, positions, {{Side::Right, Align::Centre}});
        marks.beside(4, marks.rectOf(player->popHaupt()), {{Side::Right, Align::Centre}});
        marks.beside(5, marks.rectOf(player->cnvFoto()), {{Side::Left, Align::Start}});
        marks.beside(6, marks.rectOf(player->taBemerkung()), {{Side::Below, Align::Centre}});
        marks.beside(7, marks.rectOf(player->lb()), {{Side::Above, Align::End}});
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
        QWidget* court = heatMap->findChild<QWidget*>(QStringLiteral("cnvHeatMap"));
        // What the court shows: its circles, and the 7-metre line as the map draws it (20 pixels, baseline 20).
        QList<QRect> circles;
        QRect strongest;
        qint64 most = -1;
        // Circle coordinates are the court widget's and are mapped into the dialog. `most` starts
        // at -1, so a circle with no goals can still be the strongest, and ties keep the first
        // circle.
        for (const QXRect& area : heatMap->imgRect()) {
            if (area.Position == HeatMapData::kUnbekannt)
                continue;
            const QRect circle(court->mapTo(heatMap, area.topLeft()), area.size());
            circles.append(circle);
            if (area.Tore > most) {
                most = area.Tore;
                strongest = circle;
            }
        }
        QFont font = court->font();
        font.setPixelSize(20);
        const QFontMetrics metrics(font);
        // The rectangle starts at the text's top, one ascent above the baseline, and is as wide
        // and high as the 7-metre text in that font.
        const QRect sevens(court->mapTo(heatMap, QPoint(200, 20 - metrics.ascent())),
                           QSize(metrics.horizontalAdvance(dlgHeatMap::Text7m(heatMap->t())), metrics.height()));
        // Mark 2 avoids only the circles, while marks 3 and 4 also keep off the 7-metre text.
        QList<QRect> shown = circles;
        shown.append(sevens);
        const QList<Place> around = {{Side::Right, Align::Centre},
                                     {Side::Left, Align::Centre},
                                     {Side::Below, Align::Centre},
                                     {Side::Above, Align::Centre}};
        marks.beside(1, marks.rectOf(QStringLiteral("popSpiele")), {{Side::Right, Align::Centre}});
        marks.beside(2, sevens, around, circles);
        marks.beside(3, strongest, around, shown);
        // A second circle for the click that lists its scorers.
        QRect other;
        // The rightmost circle other than the strongest, with the first kept on equal x. With a
        // single circle, `other` stays null and mark 4 is reported as having no target.
        for (const QRect& circle : std::as_const(circles))
            if (circle != strongest && (other.isNull() || circle.x() > other.x()))
                other = circle;
        marks.beside(4, other, around, shown);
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
        marks.beside(1, marks.rectOf(QStringLiteral("taMannschaft")), {{Side::Above, Align::End}});
        marks.beside(2, marks.rectOf(QStringLiteral("taSpieler")), {{Side::Above, Align::Centre}});
        marks.beside(3, marks.rectOf(QStringLiteral("PushButton1")), {{Side::Left, Align::Centre}});
        write(marks, QStringLiteral("AnalyseTextanalyse"));
        dossier->close();
    } else {
        say(QStringLiteral("Die Textanalyse öffnet sich nicht."));
        ++failures;
    }

    QApplication::closeAllWindows();
    // Deferred deletes are delivered before the handler is removed, so windows that are destroyed
    // now still find it. The exit code is 0 only if every picture was written.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Dialogs::setHandler(nullptr);
    return failures == 0 ? 0 : 1;
}
