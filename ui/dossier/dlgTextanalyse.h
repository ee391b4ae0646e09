#pragma once

#include "analysis/DossierText.h"
#include "core/MannschaftObj.h"

#include <QMainWindow>
#include <QPointer>

class Database;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTextEdit;
class StoreNotice;
class TeamResults;

// The team dossier "Textanalyse": a sheet over the team window with the team note, which is stored at every change
// and not left behind without a word when it could not be (mayLeave), the player summaries of the team's player rows
// and the export as a text file. The texts come from DossierText; the
// window hands it each row's record and cells, taken from the team's results, and shows or saves what it builds. One
// instance at most, reached through instance().
class dlgTextanalyse : public QMainWindow
{
    Q_OBJECT
public:
    // The open window, or a new sheet over `over` (the team window, which it dies with) for the team of `results`,
    // whose rows and figures it reads and whose note it stores on `db`.
    static dlgTextanalyse* instance(QWidget* over, TeamResults* results, Database& db);
    static bool exists();
    // The open window, or nullptr.
    static dlgTextanalyse* existing();
    // Shows the window and brings it to the front.
    void Show();

    // Controls, named as the window's design names them.
    QLabel* lblHeadline() const { return m_lblHeadline; }
    QTextEdit* taMannschaft() const { return m_taMannschaft; }
    QTextEdit* taSpieler() const { return m_taSpieler; }
    QPushButton* PushButton1() const { return m_PushButton1; }

    void taMannschaft_TextChange();
    void sc_Action(int index);
    void PushButton1_Action();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    dlgTextanalyse(QWidget* over, TeamResults* results, Database& db);
    void Layout();
    void CreateControls();
    void Event_Open();
    void GetSpielerMain(qint64 mode);
    QList<DossierText::PlayerRow> playerRows() const;
    DossierText::Figures figures() const;
    // Stores the note the area holds now; whether it went through.
    bool storeNote();
    // Whether the window may go (closed, or with the team window, or the program quitting): a note that could not be
    // stored is stored once more, and when it still cannot be, the user is asked whether to stay with it (the
    // window and the text stay) or to drop it, as the player window asks for a player's text. False when he stays.
    bool mayLeave();

    QPointer<TeamResults> m_results;
    MannschaftPtr m_team;
    Database& m_db;

    QLabel* m_lblHeadline = nullptr;
    QTextEdit* m_taMannschaft = nullptr;
    QTextEdit* m_taSpieler = nullptr;
    QButtonGroup* m_sc = nullptr;
    QPushButton* m_PushButton1 = nullptr;

    // The note text last handed to the database, or as the window opened with it: the spell checker's repainting
    // also reports a change of the area, which must not become a write.
    QString m_noteHandled;
    // A note that cannot be stored (the team row has gone, the database fails) is said under the note while the
    // failure lasts: a message box would take the keys typed on meanwhile. The next change stores again, and one
    // that goes through ends the failure.
    StoreNotice* m_notice = nullptr;
    bool m_noteUnstored = false; // the area holds a note the file did not take
};
