#pragma once

#include "core/MannschaftObj.h"

#include "core/Http.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class AnchoredGeometry;
class Database;
class RegisteredTeams;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTreeView;
class QWidget;
class TeamWindowLink;

// The team list window, the program's first window: the registered teams with search, sorting and deleting, the
// row that registers a new team from its address, and, once it has painted, the online part of its opening (version
// notice and rule-set download). One instance at most, made by open() for the connection it is handed; instance()
// returns it until it is closed. The list opens the team window for the team it loads and hands it the connection.
class wMain : public QMainWindow
{
    Q_OBJECT
public:
    // The window on `db`, made now unless it exists (then that one).
    static wMain* open(Database& db);
    // The window while it exists, else nullptr.
    static wMain* instance();
    static bool exists();
    ~wMain() override;

    Database& db() const { return m_db; }
    // The team window the list opens; nullptr gives back the real one. For tests, which hand in a stand-in.
    void setTeamWindowLink(TeamWindowLink* link);
    // Opens the team window for `team`.
    void openTeamWindow(MannschaftPtr team);
    // The team window has closed: the list shows the teams anew, and itself when it was hidden; a team asked for
    // while the window gave up its opening opens now.
    void teamWindowClosed();
    // The team registered from `address` is stored: the list shows it, and the address leaves the field unless the
    // user has typed another one meanwhile.
    void teamRegistered(const QString& address);

    // Controls, named as the window's design names them.
    QTreeView* lbMannschaften() const { return m_lbMannschaften; }
    QLabel* lkQX() const { return m_lkQX; }
    QWidget* Canvas1() const { return m_Canvas1; }
    QLabel* Label1() const { return m_Label1; }
    QLineEdit* tSuche() const { return m_tSuche; }
    QLineEdit* txtURL() const { return m_txtURL; }
    QPushButton* pbNeu() const { return m_pbNeu; }

    // List events. A press on a heading sorts the list (its sorted rows, RegisteredTeams::sorted()).
    void lbMannschaften_Change();
    void lbMannschaften_Open();
    bool lbMannschaften_CellClick(int row, int column);
    // Link label and logo.
    void lkQX_Open();
    bool lkQX_MouseDown();
    void Canvas1_Paint(QPainter& g, const QSize& size);
    bool Canvas1_MouseDown();
    void tSuche_TextChange();
    void PushButton1_Action();
    void pbNeu_Action();
    // Return or Enter in the address field: "Los!", once per press of the key. Whether the key was taken.
    bool txtURL_KeyDown(const QKeyEvent& key);

    // Shows the window and brings it to the front; the first showing runs the opening sequence.
    void Show();
    // Fills nothing itself (the list's own opening did); starts the online part once the window has painted.
    void Event_Open();
    // Rebuilds the list from the database and the search text; the address field keeps what it holds.
    void ShowMannschaften();

    // The accepted address forms, shown by the help dialog.
    static QString helpText();
    static QString maker();

    QString versionAktuell() const { return m_VersionAktuell; }
    bool onlinePartRunning() const { return m_onlineRunning; }

Q_SIGNALS:
    // The online part of the opening has ended (offline, or after the version check and the rule-set download).
    void onlinePartFinished();

protected:
    // The version notice's text from the version file's answer, empty when there is nothing to announce.
    QString NewVersion(const Http::Answer& answer);
    // Puts the published rule sets of the answer in force and shows the download's messages.
    void GetXML(const Http::Answer& answer);
    void Msg(const QString& message);
    void DeleteMannschaft(qint64 id);

private:
    explicit wMain(Database& db);
    void Layout();
    void CreateControls();
    void CreateTeamList(QWidget* content);
    void CreateHeadline(QWidget* content);
    void CreateNewTeamRow(QWidget* content);
    void RunOnlinePart();
    void finishOnlinePart();
    // The maker's home page in the browser; nothing when no service is set.
    void openHomePage();
    // The stored team `id`; none after a message that says why.
    MannschaftPtr GetMannschaftObj(qint64 id);
    static Portal CheckSportsystem(const QString& address);
    // The team window is open: bring it to the front instead of replacing its team.
    bool deferToOpenTeamWindow();
    // The open team window, if any, gives way to the team `next` opens: it is closed, a run of its own cancelled and
    // waited for, and `next` runs. One in its opening, its club chooser waiting, gives the opening up and goes once
    // the opening has returned; `next` runs when it has gone. One that stays open comes to the front instead.
    void replaceTeamWindow(std::function<void()> next);
    // A mouse event on the list's rows: the bin column's clicks.
    bool listEvent(QEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Database& m_db;
    std::unique_ptr<TeamWindowLink> m_teamWindow; // the real team window
    TeamWindowLink* m_link = nullptr;             // the one in use: the real one or a test's stand-in
    RegisteredTeams* m_teams = nullptr;
    QTreeView* m_lbMannschaften = nullptr;
    QLabel* m_lkQX = nullptr;
    QWidget* m_Canvas1 = nullptr;
    QLabel* m_Label1 = nullptr;
    QLineEdit* m_tSuche = nullptr;
    QLabel* m_Label2 = nullptr;
    QPushButton* m_PushButton1 = nullptr;
    QLineEdit* m_txtURL = nullptr;
    QPushButton* m_pbNeu = nullptr;
    AnchoredGeometry* m_anchors = nullptr;

    QString m_VersionAktuell = QStringLiteral("28.12.2018");
    // Guard of the bin column: False while its delete prompt is up, so no selection can open a team meanwhile.
    bool m_ShowMannschaft = true;
    bool m_opened = false;
    bool m_onlineRunning = false;
    // The bin cell the mouse went down on, so only a full click there asks to delete.
    int m_binPressRow = -1;
    // Opens the team asked for while the team window was giving up its opening; runs once that window has gone.
    std::function<void()> m_afterTeamWindow;
};
