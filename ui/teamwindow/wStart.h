#pragma once

#include "core/MannschaftObj.h"
#include "import/PageReader.h"
#include "import/TeamPageImport.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class AnalysisRun;
class Database;
class AnchoredGeometry;
class QFrame;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;
class QTimer;
class QTreeView;
class ListSorter;
class ProgressWheel;
class TeamResults;
class WinLossChart;

// The team window: one team's header lists and, after the analysis run, its results area. One instance at most,
// made for the team and the connection it is handed (make/open); instance() returns it until it is closed. Its
// closing is announced with `closed`, which the team list listens to. The import logic lives in TeamPageImport, which
// the window owns.
class wStart : public QMainWindow
{
    Q_OBJECT
public:
    // The window for `team` on `db`, made now unless one exists (then that one, with its own team). A new window is
    // centred over `over` (the team list it was opened from) and not shown yet: the caller connects to it first, then
    // calls Show().
    static wStart* make(MannschaftPtr team, Database& db, QWidget* over = nullptr);
    // make, then Show.
    static wStart* open(MannschaftPtr team, Database& db, QWidget* over = nullptr);
    // The window while it exists, else nullptr.
    static wStart* instance();
    static bool exists();

    // Shows the window; the first showing runs its opening sequence (the team-page import, then the analysis run).
    void Show();

    // Controls, named as the window's design names them.
    QTreeView* lbHeader1() const { return m_lbHeader1; }
    QTreeView* lbHeader2() const { return m_lbHeader2; }
    QTreeView* lbOffizielle() const { return m_lbOffizielle; }
    QTableView* lbStatistik() const { return m_lbStatistik; }
    QPushButton* pbTextAnalyse() const { return m_pbTextAnalyse; }
    QPushButton* pbHeatMap() const { return m_pbHeatMap; }
    QLabel* lblStatistik() const { return m_lblStatistik; }
    QTreeView* lbErgebnisse() const { return m_lbErgebnisse; }

    // The team this window shows, and the main thread's connection it works on; the windows it opens get both.
    MannschaftPtr team() const { return m_team; }
    Database& db() const { return m_db; }

    // Import state, public as other windows read it.
    QString MeineMannschaft() const { return m_import.MeineMannschaft; }
    QStringList arrVereine() const { return m_import.arrVereine; }
    qint64 idxVereinAbk() const { return m_import.idxVereinAbk; }

    // What the window shows, as the model its lists are drawn from and the windows it opens are handed.
    TeamResults& results() const { return *m_results; }
    // The run is going on (its worker thread has not ended).
    bool isAnalysing() const;
    // A close came during the opening's import (by the team list, while the club chooser waited): the window gives
    // the opening up and closes once the import has returned, with nothing of the opening stored.
    bool isClosing() const { return m_closeRequested; }

    // List and button events.
    bool lbHeader1_CellClick(int row, int column);
    void lbHeader1_Change();
    void lbHeader2_Change();
    void lbOffizielle_Open();
    void lbOffizielle_Change();
    void pbTextAnalyse_Action();
    void pbHeatMap_Action();
    void lbErgebnisse_Open();
    void lbErgebnisse_Change();

    void Event_Open();
    void Event_Close();

Q_SIGNALS:
    // The window has closed; the team list shows the teams anew.
    void closed();
    // The team registered from its address is stored: the team list shows it from now on.
    void registered();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The analysis run starts here once the header import has succeeded.
    virtual void StartAnalyse();

    QString LinkMannschaftsseite() const { return m_import.LinkMannschaftsseite; }
    bool isFinished() const { return m_import.isFinished; }

private:
    wStart(MannschaftPtr team, Database& db, QWidget* over);
    void Layout(const QWidget* over);
    void CreateControls();
    void CreateHeaderLists(QWidget* content);
    void CreateProgress(QWidget* content);
    void CreateResultsArea(QWidget* content);
    void CreateStatistikTable();
    void CreateOfflineMark(QWidget* content);
    void ClearFields();
    bool GetHeaders();
    // A registration whose league could not be stored: the window closes, then says why over the team list.
    void closeUnstored();
    void showHeaders();
    qint64 chooseClub(const QString& team, const QStringList& rows, const QString& guess);
    void timerAnalyse_Action();
    void SpielAufbereitung();
    // A message about this team, over this window, which has the keyboard again once it is answered.
    void say(const QString& text);
    void installListBehaviour();
    void playerWindowClosed();
    void choosePlayer(qint64 id);

    MannschaftPtr m_team;
    Database& m_db;
    // The team list the window was opened from, where a registration that could not be stored is reported.
    QPointer<QWidget> m_over;
    // The messages of a registration that could not be stored, said once the window has closed.
    QStringList m_unstored;
    PageReader m_reader;
    TeamPageImport m_import;
    AnchoredGeometry* m_anchors = nullptr;
    AnchoredGeometry* m_rectAnchors = nullptr;

    QTreeView* m_lbHeader1 = nullptr;
    QTreeView* m_lbHeader2 = nullptr;
    ProgressWheel* m_pgwheel = nullptr;
    QLabel* m_lblStatus = nullptr;
    QFrame* m_rect = nullptr;
    QTreeView* m_lbOffizielle = nullptr;
    QTableView* m_lbStatistik = nullptr;
    QPushButton* m_pbTextAnalyse = nullptr;
    QPushButton* m_pbHeatMap = nullptr;
    QLabel* m_lblStatistik = nullptr;
    WinLossChart* m_cnvSpiele = nullptr;
    QTreeView* m_lbErgebnisse = nullptr;
    QLabel* m_lblOffline = nullptr;
    bool m_opened = false;
    // The header import waits for its pages in a nested event loop; a close that arrives then is held back until the
    // import has returned, since deleting the window would pull the import out from under itself.
    bool m_importing = false;
    bool m_closeRequested = false;
    // Set by a close during the header import: the pending page request is aborted and the import ends early.
    Http::CancelFlag m_importCancel = std::make_shared<std::atomic_bool>(false);
    ListSorter* m_sortOffizielle = nullptr;

    QTimer* m_timerAnalyse = nullptr;
    AnalysisRun* m_thAnalyse = nullptr;
    TeamResults* m_results = nullptr;
};
