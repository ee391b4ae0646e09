#include "ui/teamwindow/wStart.h"

#include "analysis/AnalysisRun.h"
#include "analysis/SpielAufbereitung.h"
#include "core/Database.h"
#include "core/Http.h"
#include "ui/AnchoredGeometry.h"
#include "ui/AppCursor.h"
#include "ui/BrowserLinks.h"
#include "ui/Dialogs.h"
#include "ui/ListColumns.h"
#include "ui/ListRows.h"
#include "ui/ListSorter.h"
#include "ui/Lists.h"
#include "ui/SingleInstance.h"
#include "ui/WindowContent.h"
#include "ui/WindowPlacement.h"
#include "ui/dossier/dlgTextanalyse.h"
#include "ui/heatmap/dlgHeatMap.h"
#include "ui/player/dlgSpieler.h"
#include "ui/teamwindow/HeaderRows.h"
#include "ui/teamwindow/LinkCellDelegate.h"
#include "ui/teamwindow/PhotoCellDelegate.h"
#include "ui/teamwindow/ProgressWheel.h"
#include "ui/teamwindow/SortHeader.h"
#include "ui/teamwindow/TeamHeading.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/WinLossChart.h"
#include "ui/teamwindow/dlgAuswahlMannschaftAll.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <utility>

namespace {

SingleInstance<wStart> g_instance;

// The team window's lists besides the statistics, their columns from their models: sortable headings with the
// indicator above the text, and rows of 22 pixels.
QTreeView* listView(QWidget* parent, const QString& name, const Lists::Look& look = {})
{
    QTreeView* list = Lists::view(parent, name, look, new SortHeader);
    list->setStyleSheet(QStringLiteral("QTreeView::item { height: 22px; }"));
    return list;
}

// A list that never keeps a selection takes no keyboard focus either: its focus box on the clicked cell, or on the
// first cell when the window gets the focus, would read as a selection.
constexpr Lists::Look kKeepsNoSelection{.takesFocus = false};
// A header row has room for its heading and one row, and never a scroll bar.
constexpr Lists::Look kHeaderRow{.takesFocus = false, .scrolls = false};

// A place in window coordinates as a place inside the results area `rect`.
QRect inRect(int left, int top, int width, int height)
{
    return QRect(left - 20, top - 130, width, height);
}

void setBlackText(QWidget* widget)
{
    QPalette black = widget->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(black);
}

} // namespace

wStart* wStart::make(MannschaftPtr team, Database& db, QWidget* over)
{
    // A window never runs without a record.
    if (!team)
        team = std::make_shared<MannschaftObj>();
    return g_instance.get([&] { return new wStart(std::move(team), db, over); });
}

wStart* wStart::open(MannschaftPtr team, Database& db, QWidget* over)
{
    wStart* window = make(std::move(team), db, over);
    window->Show();
    return window;
}

wStart* wStart::instance()
{
    return g_instance.current();
}

void wStart::Show()
{
    show();
    Event_Open();
}

bool wStart::exists()
{
    return g_instance.exists();
}

wStart::wStart(MannschaftPtr team, Database& db, QWidget* over)
    : m_team(std::move(team)), m_db(db), m_over(over), m_reader(*m_team), m_import(m_reader, m_db, m_team)
{
    setObjectName(QStringLiteral("wStart"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_results = new TeamResults(m_team, this);
    m_results->setStore(&m_db);
    // A close during the header import's wait cancels the import (closeEvent) and takes effect once it has returned.
    Http::setClosesDuringWait(this);
    Layout(over);
    CreateControls();
    // The lists are views of the model and follow its resets and edits by themselves, a new photo among them.
    connect(m_results, &TeamResults::chosen, this, &wStart::choosePlayer);
    m_import.setClubChooser([this](const QString& team, const QStringList& rows, const QString& guess) {
        return chooseClub(team, rows, guess);
    });
    m_import.setHeadersChanged([this] { showHeaders(); });
    m_reader.setCancelFlag(m_importCancel);
}

void wStart::Layout(const QWidget* over)
{
    setWindowTitle(QStringLiteral("Kaderblick"));
    WindowContent::resizable(this, {1078, 800}, {1078, 800});
    // Centred over the team list, the window in front when the team window opens, but never past the edges of
    // the screen's free area: with the team list in a corner its menu bar would be off the screen. On a screen
    // smaller than the window (a laptop's) it opens as large as the screen allows, the player list and the chart
    // giving up the room, though never below 1000 x 600, where the player list still shows every column and a
    // dozen rows; and it leaves a part of the team list in view, to click it to the front.
    WindowPlacement::placeOverOnScreen(this, over, {1000, 600});
}

void wStart::CreateControls()
{
    QWidget* content = centralWidget();
    m_anchors = new AnchoredGeometry(content, QSize(1078, 800));
    CreateHeaderLists(content);
    // The analysis run's timer and worker belong to the run and are added with it.
    CreateProgress(content);
    CreateResultsArea(content);
    CreateOfflineMark(content);

    installListBehaviour();

    setTabOrder(m_lbHeader1, m_lbHeader2);
    setTabOrder(m_lbHeader2, m_lbOffizielle);
    setTabOrder(m_lbOffizielle, m_lbStatistik);
    setTabOrder(m_lbStatistik, m_pbTextAnalyse);
    setTabOrder(m_pbTextAnalyse, m_pbHeatMap);
    setTabOrder(m_pbHeatMap, m_lbErgebnisse);
}

void wStart::CreateHeaderLists(QWidget* content)
{
    using A = AnchoredGeometry;
    // Views of the model's header rows, which name their columns and widths.
    m_lbHeader1 = listView(content, QStringLiteral("lbHeader1"), kHeaderRow);
    m_lbHeader1->setModel(m_results->heading());
    ListColumns::fitWidths(m_lbHeader1);
    m_anchors->add(m_lbHeader1, {20, 20, 1038, 43}, A::Left | A::Top | A::Right);

    m_lbHeader2 = listView(content, QStringLiteral("lbHeader2"), kHeaderRow);
    m_lbHeader2->setModel(m_results->standing());
    ListColumns::fitWidths(m_lbHeader2);
    m_anchors->add(m_lbHeader2, {20, 75, 1038, 43}, A::Left | A::Top | A::Right);
}

void wStart::CreateProgress(QWidget* content)
{
    using A = AnchoredGeometry;
    m_pgwheel = new ProgressWheel(content);
    m_pgwheel->hide();
    m_anchors->add(m_pgwheel, {20, 121, 16, 16}, A::Left | A::Top);

    m_lblStatus = new QLabel(QStringLiteral("Spiel"), content);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    setBlackText(m_lblStatus);
    m_lblStatus->hide();
    m_anchors->add(m_lblStatus, {48, 121, 105, 20}, A::Left | A::Top);
}

// The results area: hidden until a run has ended, then the officials, the statistics with the buttons to the heat
// map and the dossier, the win/loss chart and the player list.
void wStart::CreateResultsArea(QWidget* content)
{
    using A = AnchoredGeometry;
    m_rect = new QFrame(content);
    m_rect->setObjectName(QStringLiteral("rect"));
    m_rect->setFrameShape(QFrame::NoFrame);
    m_rect->setAutoFillBackground(true);
    QPalette grey = m_rect->palette();
    grey.setColor(QPalette::Window, QColor(231, 231, 231));
    m_rect->setPalette(grey);
    m_rect->hide();
    m_anchors->add(m_rect, {20, 130, 1038, 655}, A::Left | A::Top | A::Right | A::Bottom);
    // The results area's controls are placed in window coordinates by design; inside `rect` they sit relative
    // to its corner.
    m_rectAnchors = new AnchoredGeometry(m_rect, QSize(1038, 655));

    // Its columns follow the portal (the model's, set when the list opens).
    m_lbOffizielle = listView(m_rect, QStringLiteral("lbOffizielle"), kKeepsNoSelection);
    m_rectAnchors->add(m_lbOffizielle, inRect(20, 130, 331, 129), A::Left | A::Top);

    CreateStatistikTable();

    m_pbTextAnalyse = new QPushButton(QStringLiteral("Analyse"), m_rect);
    m_pbTextAnalyse->setObjectName(QStringLiteral("pbTextAnalyse"));
    m_pbTextAnalyse->setAutoDefault(false);
    m_rectAnchors->add(m_pbTextAnalyse, inRect(577, 130, 110, 20), A::Left | A::Top);

    m_pbHeatMap = new QPushButton(QStringLiteral("Heat-Map"), m_rect);
    m_pbHeatMap->setObjectName(QStringLiteral("pbHeatMap"));
    m_pbHeatMap->setAutoDefault(false);
    m_rectAnchors->add(m_pbHeatMap, inRect(455, 130, 110, 20), A::Left | A::Top);

    m_lblStatistik = new QLabel(QStringLiteral("Statistik"), m_rect);
    m_lblStatistik->setObjectName(QStringLiteral("lblStatistik"));
    m_lblStatistik->setWordWrap(true);
    setBlackText(m_lblStatistik);
    m_lblStatistik->hide();
    m_rectAnchors->add(m_lblStatistik, inRect(363, 162, 324, 20), A::Left | A::Top);

    m_cnvSpiele = new WinLossChart(m_rect);
    // A click on a bar opens the report on this team's portal.
    m_cnvSpiele->setTeam(m_team);
    m_rectAnchors->add(m_cnvSpiele, inRect(699, 130, 359, 129), A::Left | A::Top | A::Right);

    // Its columns follow the portal (the model's, set when the list opens).
    m_lbErgebnisse = listView(m_rect, QStringLiteral("lbErgebnisse"));
    m_rectAnchors->add(m_lbErgebnisse, inRect(20, 271, 1038, 514), A::Left | A::Top | A::Right | A::Bottom);
}

void wStart::CreateStatistikTable()
{
    using A = AnchoredGeometry;
    // A view of the model's statistics, which names its rows, columns and widths.
    m_lbStatistik = Lists::tableView(m_rect, QStringLiteral("lbStatistik"), {.framed = false, .scrolls = false});
    m_lbStatistik->setModel(m_results->statisticsTable());
    QFont small = m_lbStatistik->font();
    small.setPixelSize(12);
    m_lbStatistik->setFont(small);
    ListColumns::fitWidths(m_lbStatistik);
    // The heading and the three rows share the table's 63 pixels; with taller default rows "Gesamt" would fall
    // below the visible area, and the table has no scroll bar.
    m_lbStatistik->horizontalHeader()->setFixedHeight(18);
    m_lbStatistik->verticalHeader()->setMinimumSectionSize(1);
    m_lbStatistik->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_lbStatistik->verticalHeader()->setDefaultSectionSize(15);
    m_lbStatistik->hide();
    m_rectAnchors->add(m_lbStatistik, inRect(363, 194, 324, 63), A::Left | A::Top);
}

void wStart::CreateOfflineMark(QWidget* content)
{
    using A = AnchoredGeometry;
    m_lblOffline = new QLabel(QStringLiteral("Offline"), content);
    m_lblOffline->setObjectName(QStringLiteral("lblOffline"));
    m_lblOffline->setAlignment(Qt::AlignCenter);
    QFont ten = m_lblOffline->font();
    ten.setPointSize(10);
    m_lblOffline->setFont(ten);
    QPalette offline = m_lblOffline->palette();
    offline.setColor(QPalette::WindowText, QColor(76, 76, 76));
    m_lblOffline->setPalette(offline);
    m_lblOffline->hide();
    // At the right end of the header, which it keeps its distance to: on a screen narrower than the window's design
    // (a laptop's) the window opens narrower, and a mark placed from the left would be cut off at the right edge.
    m_anchors->add(m_lblOffline, {958, 0, 100, 20}, A::Right | A::Top);
}

void wStart::ClearFields()
{
    // The cached chart picture belongs to the chart; nothing is drawn before a run has ended.
}

void wStart::Event_Open()
{
    if (m_opened)
        return;
    m_opened = true;
    ClearFields();
    m_rect->hide();
    m_import.LinkMannschaftsseite = TeamPageImport::teamPageAddress(*m_team);
    if (m_team->portal() == Portal::None) {
        say(QStringLiteral("Hoppla: Dieses Sportsystem kenne ich nicht!"));
        AppCursor::setStandard();
        return;
    }
    const bool headers = GetHeaders();
    if (m_closeRequested) {
        AppCursor::setStandard();
        close();
        return;
    }
    if (headers) {
        StartAnalyse();
        return;
    }
    AppCursor::setStandard();
    if (!m_unstored.isEmpty())
        closeUnstored();
}

void wStart::closeUnstored()
{
    const QStringList messages = std::exchange(m_unstored, {});
    const QPointer<QWidget> list = m_over;
    // Closed first, so no window with the rows of a team that is not stored stands behind the message; the window
    // is deleted only once its opening has returned.
    close();
    for (const QString& message : messages)
        Dialogs::message(message, list.data());
}

bool wStart::isAnalysing() const
{
    return m_thAnalyse && m_thAnalyse->isRunning();
}

void wStart::StartAnalyse()
{
    if (!m_timerAnalyse) {
        m_timerAnalyse = new QTimer(this);
        m_timerAnalyse->setInterval(1000);
        connect(m_timerAnalyse, &QTimer::timeout, this, &wStart::timerAnalyse_Action);
        m_thAnalyse = new AnalysisRun(this);
        // The finishing step follows the end of the worker at once instead of waiting for the next tick.
        connect(m_thAnalyse, &AnalysisRun::finished, this, &wStart::timerAnalyse_Action);
    }
    if (m_thAnalyse->isRunning())
        return;
    m_timerAnalyse->start();
    m_rect->hide();
    m_results->clear();

    const QString dataFile = m_db.path();
    AnalysisSnapshot snapshot = AnalysisSnapshot::take(*m_team, LinkMannschaftsseite(), dataFile);
    snapshot.teamPage = m_import.teamPage();
    snapshot.readOnly = m_db.isReadOnly();
    // The header import has just asked; the run follows its answer, so both halves agree on where the games come
    // from.
    const bool online = !m_import.offline();
    snapshot.isConnected = [online] { return online; };
    m_thAnalyse->StartAnalyse(std::move(snapshot));
}

void wStart::timerAnalyse_Action()
{
    if (!m_thAnalyse)
        return;
    if (!m_thAnalyse->isDone()) {
        m_pgwheel->show();
        m_lblStatus->show();
        m_lblStatus->setText(QStringLiteral("Spiel ") + QString::number(m_thAnalyse->SpielNr()) +
                             QStringLiteral(" von ") + QString::number(m_thAnalyse->SpielGesamt()));
        return;
    }
    if (!m_timerAnalyse->isActive())
        return; // the finishing step has run already
    m_rect->show();
    m_pgwheel->hide();
    m_lblStatus->hide();
    AppCursor::setStandard();
    setWindowTitle(QStringLiteral("Kaderblick: ") + m_team->MeineMannschaft);
    SpielAufbereitung();
}

void wStart::SpielAufbereitung()
{
    m_timerAnalyse->stop();
    AnalysisResults results = m_thAnalyse->takeResults();
    const ResultTexts texts = ::SpielAufbereitung(results);
    m_results->setResults(std::move(results));
    m_cnvSpiele->setSpiele(m_results->arrSpiele());

    if (!texts.showStatistik) {
        say(texts.errorText);
        return;
    }
    m_results->setStatistik(texts.lblStatistik, texts.statistics);
    m_lblStatistik->setText(m_results->statistik());
    m_lblStatistik->show();
    m_lbStatistik->show();
    if (!texts.notice.isEmpty())
        say(texts.notice);
}

void wStart::say(const QString& text)
{
    // The message is about this team: it belongs to this window, not to the team list the user acted in last, which
    // a window manager would raise together with its message over the team.
    Dialogs::message(text, this);
    // Once it is answered, a window manager gives the keyboard back to the window that had it before; for a message
    // that came up before this new window ever had it, that is the team list, under the team. This window takes it.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void wStart::choosePlayer(qint64 id)
{
    const int row = ListRows::findRowByTag(m_lbErgebnisse, id);
    if (row >= 0)
        ListRows::setSelectedRow(m_lbErgebnisse, row);
}

// ---- lists and buttons --------------------------------------------------------------------------------------------

void wStart::installListBehaviour()
{
    // The team name is a link to the team's page; the header lists and the officials list keep no selection.
    m_lbHeader1->setItemDelegate(new LinkCellDelegate(TeamHeading::Mannschaft, m_lbHeader1));
    connect(m_lbHeader1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& cell) { lbHeader1_CellClick(cell.row(), cell.column()); });
    connect(m_lbHeader1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &wStart::lbHeader1_Change);
    connect(m_lbHeader2->selectionModel(), &QItemSelectionModel::selectionChanged, this, &wStart::lbHeader2_Change);
    lbOffizielle_Open();
    connect(m_lbOffizielle->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &wStart::lbOffizielle_Change);

    ListSorter::keepUnsorted(m_lbStatistik);

    m_lbErgebnisse->setItemDelegate(new PhotoCellDelegate(m_lbErgebnisse));
    lbErgebnisse_Open();
    connect(m_lbErgebnisse->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &wStart::lbErgebnisse_Change);

    connect(m_pbHeatMap, &QPushButton::clicked, this, &wStart::pbHeatMap_Action);
    connect(m_pbTextAnalyse, &QPushButton::clicked, this, &wStart::pbTextAnalyse_Action);
}

bool wStart::lbHeader1_CellClick(int row, int column)
{
    if (row >= 0 && column == TeamHeading::Mannschaft)
        BrowserLinks::openMannschaftsseite(*m_team);
    return false;
}

void wStart::lbHeader1_Change()
{
    ListRows::setSelectedRow(m_lbHeader1, -1);
}

void wStart::lbHeader2_Change()
{
    ListRows::setSelectedRow(m_lbHeader2, -1);
}

void wStart::lbOffizielle_Open()
{
    m_sortOffizielle = new ListSorter(m_lbOffizielle);
    m_sortOffizielle->setSourceModel(m_results->officials());
    m_sortOffizielle->attach(m_lbOffizielle);
    // The names start from A, as every column does; the games start with the most.
    m_sortOffizielle->setDirection(m_results->officials()->columnOf(TeamOfficials::Spiele), Qt::DescendingOrder);
    ListColumns::fitWidths(m_lbOffizielle);
}

void wStart::lbOffizielle_Change()
{
    ListRows::setSelectedRow(m_lbOffizielle, -1);
}

void wStart::lbErgebnisse_Open()
{
    // The rows as the model's sorted proxy has them, so every window that walks them sees the user's order. A
    // heading press clears the selection first, so it never opens the player window.
    m_results->sorted().attach(m_lbErgebnisse, true);
    ListColumns::fitWidths(m_lbErgebnisse);
}

void wStart::lbErgebnisse_Change()
{
    if (ListRows::selectedRow(m_lbErgebnisse) < 0)
        return;
    // Every choice of a row shows that player, also in a window that is open already: a player chosen in the heat
    // map's list reaches the player window this way.
    dlgSpieler* window = dlgSpieler::showFor(*m_results, *m_lbErgebnisse->selectionModel(), *this);
    connect(window, &dlgSpieler::closed, this, &wStart::playerWindowClosed, Qt::UniqueConnection);
}

void wStart::playerWindowClosed()
{
    // The same row can be chosen again.
    ListRows::setSelectedRow(m_lbErgebnisse, -1);
}

void wStart::pbHeatMap_Action()
{
    dlgHeatMap::instance(*this, *m_results, m_db)->Show();
}

void wStart::pbTextAnalyse_Action()
{
    dlgTextanalyse::instance(this, m_results, m_db)->Show();
}

bool wStart::GetHeaders()
{
    m_results->clear();
    m_results->setStatistik(QString(), {});
    m_lblStatistik->clear();
    m_lblStatistik->hide();
    m_importing = true;
    const Result<QStringList> headers = m_import.GetHeaders();
    const bool ok = headers.ok();
    m_importing = false;
    // A registration has stored the team (also when a close came meanwhile): it is a registered team now.
    if (ok && !m_team->lkFull.isEmpty())
        Q_EMIT registered();
    if (m_closeRequested)
        return false;
    // A registration whose teams could not be stored leaves nothing behind, its window neither: the header rows
    // would show a team that is not there. The messages wait until the window has closed.
    if (headers.failedWith(Failure::NotStored)) {
        m_unstored = headers.value;
        m_unstored.append(headers.error);
        return false;
    }
    showHeaders();
    for (const QString& message : headers.value)
        say(message);
    if (!ok)
        say(headers.error);
    return ok;
}

void wStart::showHeaders()
{
    m_results->setHeading(HeaderRows::heading(*m_team, m_import.headerStage()));
    m_results->setTable(HeaderRows::table(*m_team, m_import.headerStage()));
    m_lblOffline->setVisible(m_import.offline());
}

qint64 wStart::chooseClub(const QString& team, const QStringList& rows, const QString& guess)
{
    return dlgAuswahlMannschaftAll::choose(this, team, rows, guess);
}

void wStart::Event_Close()
{
    emit closed();
}

void wStart::closeEvent(QCloseEvent* event)
{
    if (m_importing) {
        m_closeRequested = true;
        m_importCancel->store(true);
        // A club chooser waiting for its answer closes unanswered: the registration that asked is given up before
        // it stores anything, and the import returns at once.
        if (auto* chooser = findChild<dlgAuswahlMannschaftAll*>())
            chooser->giveUp();
        event->ignore();
        return;
    }
    // A run still going on is cancelled: its pending request is aborted and its thread waited for, so it neither
    // writes for a window that is gone nor leaves a half-stored game. The wait pointer of the opening ends too.
    if (isAnalysing()) {
        m_timerAnalyse->stop();
        m_thAnalyse->cancel();
        AppCursor::setStandard();
    }
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The player window floats on its own, without parent; it closes with the team window it shows.
    if (dlgSpieler* player = dlgSpieler::existing())
        player->close();
    Event_Close();
}
