#include "ui/teamlist/wMain.h"

#include "core/Database.h"
#include "core/Hosts.h"
#include "core/Http.h"
#include "core/MyFunctions.h"
#include "core/OnlineAnswer.h"
#include "core/Pictures.h"
#include "core/TeamStore.h"
#include "core/Version.h"
#include "import/RuleSetDownload.h"
#include "import/TeamAddress.h"
#include "import/VersionCheck.h"
#include "ui/AnchoredGeometry.h"
#include "ui/AppCursor.h"
#include "ui/Dialogs.h"
#include "ui/ListColumns.h"
#include "ui/ListRows.h"
#include "ui/ListSorter.h"
#include "ui/Lists.h"
#include "ui/OpeningClickGuard.h"
#include "ui/SingleInstance.h"
#include "ui/WindowContent.h"
#include "ui/WindowPlacement.h"
#include "ui/teamlist/RegisteredTeams.h"
#include "ui/teamlist/TeamWindowLink.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <utility>

namespace {

SingleInstance<wMain> g_instance;

// The logo: drawn by the window's paint handler, opens the maker's home page when clicked (when there is one).
class LogoCanvas : public QWidget
{
public:
    LogoCanvas(wMain* window, QWidget* parent) : QWidget(parent), m_window(window)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TranslucentBackground);
        if (Hosts::makerServiceSet())
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_window->Canvas1_Paint(painter, size());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_window->Canvas1_MouseDown();
        event->accept();
    }

private:
    wMain* m_window;
};

int linkWidth(const QLabel* label)
{
    return qMax(76, label->fontMetrics().horizontalAdvance(label->text()) + 4);
}

QLineEdit* textField(QWidget* parent, const QString& name, const QString& cue)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(cue);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
    return field;
}

} // namespace

wMain* wMain::open(Database& db)
{
    return g_instance.get([&db] { return new wMain(db); });
}

wMain* wMain::instance()
{
    return g_instance.current();
}

bool wMain::exists()
{
    return g_instance.exists();
}

QString wMain::maker()
{
    return Hosts::makerService();
}

wMain::wMain(Database& db) : m_db(db), m_teamWindow(TeamWindowLink::teamWindow(*this, db)), m_link(m_teamWindow.get())
{
    setObjectName(QStringLiteral("wMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A row of the list opens the team window at a press; the guard that keeps the rest of a double-click out of it
    // needs the time of that press.
    OpeningClickGuard::followPresses();
    Layout();
    CreateControls();
}

void wMain::Layout()
{
    setWindowTitle(QStringLiteral("Quillet: Analyse von Mannschaften und Spielen"));
    WindowContent::resizable(this, {1024, 768}, {800, 600}, WindowContent::Background::White);
    // On a small screen the address field and "Los!" at the bottom would stand below its edge.
    WindowPlacement::fitOnScreen(this);
}

void wMain::CreateControls()
{
    QWidget* content = centralWidget();
    m_anchors = new AnchoredGeometry(content, QSize(1024, 768));
    CreateTeamList(content);
    CreateHeadline(content);
    CreateNewTeamRow(content);

    // Tab order is the creation order.
    setTabOrder(m_lbMannschaften, m_tSuche);
    setTabOrder(m_tSuche, m_PushButton1);
    setTabOrder(m_PushButton1, m_txtURL);
    setTabOrder(m_txtURL, m_pbNeu);

    connect(m_lbMannschaften->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { lbMannschaften_Change(); });
    connect(m_tSuche, &QLineEdit::textChanged, this, [this] { tSuche_TextChange(); });
    connect(m_PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(m_pbNeu, &QPushButton::clicked, this, [this] { pbNeu_Action(); });
    m_txtURL->installEventFilter(this);
    m_lbMannschaften->viewport()->installEventFilter(this);
    m_lkQX->installEventFilter(this);

    lbMannschaften_Open();
    lkQX_Open();
}

void wMain::CreateTeamList(QWidget* content)
{
    using A = AnchoredGeometry;
    m_teams = new RegisteredTeams(this);
    m_lbMannschaften = Lists::view(content, QStringLiteral("lbMannschaften"), {.tinted = true});
    // The rows as the model's sorted proxy has them. A heading press clears the selection first, so it never opens
    // a team.
    m_teams->sorted().attach(m_lbMannschaften, true);
    // The name columns keep room for their headings, so every column up to "🗑" stays in view.
    ListColumns::fitAdjustableWidths(m_lbMannschaften, 100);
    m_anchors->add(m_lbMannschaften, {20, 82, 984, 634}, A::Left | A::Top | A::Right | A::Bottom);
}

// The maker's address, the logo, the program's name and the search field above the list.
void wMain::CreateHeadline(QWidget* content)
{
    using A = AnchoredGeometry;
    // Without a service setting the name is the reserved one, which no one holds and nobody can open: the header
    // then shows no address, the program's name below it is enough.
    m_lkQX = new QLabel(Hosts::makerServiceSet() ? maker() : QString(), content);
    m_lkQX->setObjectName(QStringLiteral("lkQX"));
    m_lkQX->setTextInteractionFlags(Qt::NoTextInteraction);
    m_lkQX->setVisible(Hosts::makerServiceSet());
    if (Hosts::makerServiceSet()) {
        QFont linkFont = m_lkQX->font();
        linkFont.setUnderline(true);
        m_lkQX->setFont(linkFont);
        m_lkQX->setCursor(Qt::PointingHandCursor);
    }
    // Designed 76 wide for a narrower system font; the address must stay readable whole.
    m_anchors->add(m_lkQX, {82, 20, linkWidth(m_lkQX), 20}, A::Left | A::Top);

    m_Canvas1 = new LogoCanvas(this, content);
    m_Canvas1->setObjectName(QStringLiteral("Canvas1"));
    m_anchors->add(m_Canvas1, {20, 20, 50, 50}, A::Left | A::Top);

    m_Label1 = new QLabel(QStringLiteral("Kaderblick"), content);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    QFont headline = m_Label1->font();
    headline.setBold(true);
    headline.setPointSize(16);
    m_Label1->setFont(headline);
    m_anchors->add(m_Label1, {82, 49, 338, 18}, A::Left | A::Top);

    m_tSuche = textField(content, QStringLiteral("tSuche"), QStringLiteral("Suchen..."));
    m_anchors->add(m_tSuche, {799, 48, 205, 22}, A::Top | A::Right);
}

// The row below the list where a new team is registered by its address.
void wMain::CreateNewTeamRow(QWidget* content)
{
    using A = AnchoredGeometry;
    m_Label2 = new QLabel(QStringLiteral("Neue Mannschaft"), content);
    m_Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = m_Label2->font();
    bold.setBold(true);
    m_Label2->setFont(bold);
    m_anchors->add(m_Label2, {20, 728, 119, 20}, A::Left | A::Bottom);

    m_PushButton1 = new QPushButton(QStringLiteral("?"), content);
    m_PushButton1->setObjectName(QStringLiteral("PushButton1"));
    m_PushButton1->setAutoDefault(false);
    m_anchors->add(m_PushButton1, {908, 728, 24, 20}, A::Right | A::Bottom);

    m_txtURL = textField(content, QStringLiteral("txtURL"),
                         QStringLiteral("Mannschaftsseite bei SIS-Handball, Handball4All oder Nuliga"));
    m_txtURL->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_anchors->add(m_txtURL, {151, 727, 748, 22}, A::Left | A::Right | A::Bottom);

    // Neither default nor auto-default: a Return anywhere else in the window (the search field) registers nothing.
    // The address field takes its own Return (txtURL_KeyDown).
    m_pbNeu = new QPushButton(QStringLiteral("Los!"), content);
    m_pbNeu->setObjectName(QStringLiteral("pbNeu"));
    m_pbNeu->setAutoDefault(false);
    m_anchors->add(m_pbNeu, {944, 728, 60, 20}, A::Right | A::Bottom);
}

void wMain::Show()
{
    show();
    raise();
    activateWindow();
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void wMain::Event_Open()
{
    // The online test and the two downloads may each wait for the network; the window paints first and the start
    // does not wait for them.
    QTimer::singleShot(0, this, [this] { RunOnlinePart(); });
}

void wMain::RunOnlinePart()
{
    if (m_onlineRunning)
        return;
    m_onlineRunning = true;
    // None of the three requests waits: the list stays usable while they are under way (each may take up to its
    // time-out). The requests belong to the window; closing it ends them.
    Http::headAsync(MyFunctions::onlineTestUrl(), Http::kOnlineTestTimeoutMs, this, [this](bool online) {
        if (!online) {
            finishOnlinePart();
            return;
        }
        Http::getAsync(VersionCheck::versionFileUrl(), this, [this](const Http::Answer& version) {
            const QPointer<wMain> self(this);
            const QString notice = NewVersion(version);
            if (!notice.isEmpty()) {
                QStringList buttons{QStringLiteral("OK")};
                if (VersionCheck::offersProductPage())
                    buttons.append(QStringLiteral("Webseite besuchen"));
                const int answer = Dialogs::question(VersionCheck::noticeMessage(),
                                                     VersionCheck::noticeExplanation(notice), buttons, 0);
                if (answer == 1 && VersionCheck::offersProductPage())
                    Dialogs::openUrl(VersionCheck::downloadPage());
            }
            if (!self)
                return;
            Http::getAsync(RuleSetDownload::fileUrl(), this, [this](const Http::Answer& rules) {
                const QPointer<wMain> self(this);
                GetXML(rules);
                if (self)
                    finishOnlinePart();
            });
        });
    });
}

void wMain::finishOnlinePart()
{
    m_onlineRunning = false;
    Q_EMIT onlinePartFinished();
}

QString wMain::NewVersion(const Http::Answer& answer)
{
    const VersionCheck::Outcome outcome = VersionCheck::evaluate(answer, Version::LongVersion());
    if (!outcome.notice.isEmpty())
        m_VersionAktuell = outcome.firstLine;
    return outcome.notice;
}

void wMain::GetXML(const Http::Answer& answer)
{
    for (const QString& message : RuleSetDownload::applyAnswer(answer))
        Dialogs::message(message);
}

Portal wMain::CheckSportsystem(const QString& address)
{
    return ::CheckSportsystem(address);
}

wMain::~wMain() = default;

void wMain::setTeamWindowLink(TeamWindowLink* link)
{
    m_link = link ? link : m_teamWindow.get();
}

void wMain::openTeamWindow(MannschaftPtr team)
{
    m_link->open(std::move(team));
}

void wMain::teamWindowClosed()
{
    ShowMannschaften();
    if (!isVisible())
        Show();
    // The closing window is still on its way out (its opening returns through this call); the next one opens after.
    if (m_afterTeamWindow)
        QTimer::singleShot(0, this, [this] { replaceTeamWindow(std::exchange(m_afterTeamWindow, {})); });
}

void wMain::teamRegistered(const QString& address)
{
    // Until now the address stayed, so a failed registration could be tried again or mended. Another address typed
    // while the registration went on (its club chooser waiting) is the user's next team and stays.
    if (typedTeamAddress(m_txtURL->text()) == address)
        m_txtURL->clear();
    ShowMannschaften();
}

// ---- the list ----------------------------------------------------------------------------------------------------

void wMain::lbMannschaften_Open()
{
    ShowMannschaften();
}

void wMain::ShowMannschaften()
{
    const Result<QList<TeamStore::Row>> listed = TeamStore(m_db).list(m_tSuche->text());
    if (!listed.ok()) {
        Dialogs::message(listed.error);
        return;
    }
    // A reset: the selection goes without a word, so nothing of the rebuilding opens a team.
    m_teams->setTeams(listed.value);
}

void wMain::tSuche_TextChange()
{
    // A search starts a new look at the list: the address field is emptied, also of an address not yet sent. Only
    // the user's own typing does this; a list read anew after a team window closed keeps the address for another try.
    m_txtURL->clear();
    ShowMannschaften();
}

bool wMain::lbMannschaften_CellClick(int row, int column)
{
    if (column != RegisteredTeams::Loeschen || row < 0 || row >= ListRows::rowCount(m_lbMannschaften))
        return false;
    const qint64 id = ListRows::rowTag(m_lbMannschaften, row);
    if (m_link->isOpen() && m_link->openTeamId() == id) {
        Dialogs::message(QStringLiteral("Diese Mannschaft ist gerade geöffnet. Bitte schließe zuerst ihr Fenster."));
        return false;
    }
    // Asked before the question, which would promise a deletion the file cannot take.
    if (m_db.isReadOnly()) {
        Dialogs::message(QStringLiteral("Die Mannschaft kann nicht gelöscht werden: Kaderblick kann seine Datendatei "
                                        "nicht ändern. ") +
                         m_db.readOnlyReason());
        return false;
    }
    m_ShowMannschaft = false;
    const int answer = Dialogs::question(
        QStringLiteral("Mannschaft ' ") + ListRows::cellText(m_lbMannschaften, row, RegisteredTeams::Mannschaft) +
            QStringLiteral("' löschen?"),
        QStringLiteral("Die Mannschaft, ihre Spieler und Spiele werden gelöscht. Dies kann nicht rückgängig gemacht "
                       "werden!\n\nWirklich löschen?"),
        {QStringLiteral("Löschen")}, 0, true);
    // The click itself never reaches the list's selection (see listEvent), so the guard is done with whatever the
    // answer; leaving it set would swallow the user's next choice.
    m_ShowMannschaft = true;
    if (answer == 0)
        DeleteMannschaft(id);
    return false;
}

void wMain::DeleteMannschaft(qint64 id)
{
    if (m_link->isOpen() && m_link->openTeamId() == id) {
        Dialogs::message(QStringLiteral("Diese Mannschaft ist gerade geöffnet. Bitte schließe zuerst ihr Fenster."));
        return;
    }
    // A team that is gone already changes nothing but the list.
    const Result<bool> deleted = TeamStore(m_db).deleteTeam(id);
    if (!deleted.ok()) {
        Dialogs::message(deleted.error);
        return;
    }
    ShowMannschaften();
}

bool wMain::deferToOpenTeamWindow()
{
    if (!m_link->isOpen())
        return false;
    // The open window's run would otherwise store another team's persons and links under its own.
    AppCursor::setStandard();
    ListRows::setSelectedRow(m_lbMannschaften, -1);
    m_link->bringToFront();
    return true;
}

void wMain::lbMannschaften_Change()
{
    const int row = ListRows::selectedRow(m_lbMannschaften);
    if (row < 0)
        return;
    if (!m_ShowMannschaft) {
        m_ShowMannschaft = true;
        ListRows::setSelectedRow(m_lbMannschaften, -1);
        return;
    }
    const qint64 id = ListRows::rowTag(m_lbMannschaften, row);
    // An open window of this team comes to the front. One that shows another team, or none because its opening
    // failed or is under way, gives way to the team the user clicked.
    if (m_link->isOpen() && m_link->openTeamId() == id) {
        deferToOpenTeamWindow();
        return;
    }
    replaceTeamWindow([this, id] {
        AppCursor::setWait();
        MannschaftPtr team = GetMannschaftObj(id);
        if (!team) {
            AppCursor::setStandard();
            return;
        }
        openTeamWindow(std::move(team));
    });
}

void wMain::replaceTeamWindow(std::function<void()> next)
{
    if (m_link->isOpen() && !m_link->close()) {
        if (m_link->isClosing())
            m_afterTeamWindow = std::move(next);
        else
            deferToOpenTeamWindow();
        return;
    }
    next();
}

MannschaftPtr wMain::GetMannschaftObj(qint64 id)
{
    Result<MannschaftPtr> loaded = TeamStore(m_db).load(id);
    if (loaded.ok())
        return std::move(loaded.value);
    AppCursor::setStandard();
    Dialogs::message(loaded.error);
    // A team deleted meanwhile leaves the list.
    if (loaded.failedWith(Failure::Missing))
        ShowMannschaften();
    return nullptr;
}

bool wMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lkQX && event->type() == QEvent::MouseButtonPress) {
        lkQX_MouseDown();
        return true;
    }
    if (watched == m_lbMannschaften->viewport())
        return listEvent(event);
    if (watched == m_txtURL && event->type() == QEvent::KeyPress)
        return txtURL_KeyDown(*static_cast<QKeyEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool wMain::listEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = m_lbMannschaften->indexAt(mouse->position().toPoint());
    // A press would select the row before the click is seen; in the bin column the row must never be selected,
    // so its presses do not reach the list at all and the delete prompt runs on the release.
    if (!index.isValid() || index.column() != RegisteredTeams::Loeschen) {
        m_binPressRow = -1;
        return false;
    }
    if (type == QEvent::MouseButtonPress)
        m_binPressRow = index.row();
    else if (type == QEvent::MouseButtonRelease) {
        const bool sameCell = m_binPressRow == index.row();
        m_binPressRow = -1;
        if (sameCell && mouse->button() == Qt::LeftButton)
            lbMannschaften_CellClick(index.row(), RegisteredTeams::Loeschen);
    }
    return true;
}

// ---- logo and link ------------------------------------------------------------------------------------------------

void wMain::lkQX_Open()
{
    if (!Hosts::makerServiceSet())
        return;
    QPalette palette = m_lkQX->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_lkQX->setPalette(palette);
}

bool wMain::lkQX_MouseDown()
{
    openHomePage();
    return false;
}

void wMain::openHomePage()
{
    if (Hosts::makerServiceSet())
        Dialogs::openUrl(QStringLiteral("https://") + maker());
}

void wMain::Canvas1_Paint(QPainter& g, const QSize& size)
{
    const QImage logo = MyFunctions::ImgScale(Pictures::QXALogo(), 50, 50);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(QPoint(0, 0), size), logo);
}

bool wMain::Canvas1_MouseDown()
{
    openHomePage();
    return false;
}

// ---- registering a team -------------------------------------------------------------------------------------------

QString wMain::helpText()
{
    const QStringList lines = {
        QStringLiteral("Bitte gib folgende Links ein: "),
        QStringLiteral("[...] durch Parameter Deiner Mannschaft ersetzen"),
        QString(),
        QStringLiteral("SIS-Handball: http://") + Hosts::sisHandball() +
            QStringLiteral("/Default.aspx?view=Mannschaft&Liga=[...]"),
        QString(),
        QStringLiteral("Handball4All: http://") + Hosts::handball4All() +
            QStringLiteral("/Spielbetrieb/?orgGrpID=[...]&score=[...]&teamID=[...]"),
        QString(),
        QStringLiteral("Nuliga: https://[...].") + Hosts::nuLigaDomain() +
            QStringLiteral("/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=[...]&pageState=[...]"
                           "&championship=[...]&group=[...]"),
    };
    return lines.join(u'\n');
}

void wMain::Msg(const QString& message)
{
    Dialogs::question(message, helpText(), {QStringLiteral("OK")}, 0);
}

void wMain::PushButton1_Action()
{
    Msg(QStringLiteral("So erfasst Du neue Mannschaften"));
}

bool wMain::txtURL_KeyDown(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    // A key held down repeats its press; the button registers once per click, and the field once per press.
    if (!key.isAutoRepeat())
        pbNeu_Action();
    return true;
}

void wMain::pbNeu_Action()
{
    const Portal portal = CheckSportsystem(m_txtURL->text());
    // Only a web address is fetched; one without a scheme is read as https, as a browser reads it.
    const QString address = typedTeamAddress(m_txtURL->text());
    if (portal == Portal::None || address.isEmpty()) {
        Msg(QStringLiteral("Das Sportsystem wurde nicht erkannt!"));
        return;
    }
    // Nothing is fetched for a team the file could not keep; the address stays in its field for later.
    if (m_db.isReadOnly()) {
        Dialogs::message(QStringLiteral("Neue Mannschaften können nicht erfasst werden: Kaderblick kann seine "
                                        "Datendatei nicht ändern. ") +
                         m_db.readOnlyReason());
        return;
    }
    if (!MyFunctions::IsConnected()) {
        Dialogs::message(
            QStringLiteral("Du bist gerade offline. Bitte gehe zunächst online, um neue Mannschaften einzulesen."));
        return;
    }
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(portal);
    team->lkFull = address;
    // The new team takes the place of an open team window, also the empty one of a registration that failed or the
    // one whose club chooser waits, as a team chosen in the list does: that window is closed and its run cancelled
    // and waited for, so the run never stores for a team it does not show.
    replaceTeamWindow([this, team] {
        // The team window's import asks whether we are online: the answer this click has just given stands for it.
        const OnlineAnswer online(true);
        openTeamWindow(team);
    });
}
