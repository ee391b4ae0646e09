#pragma once

#include "core/SpielerObj.h"

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

class AnchoredGeometry;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class PlayerGamesModel;
class PlayerFigures;
class QTextEdit;
class QToolButton;
class StoreNotice;
class QItemSelectionModel;
class TeamResults;

// The player window "Spieler-Informationen": one player of the team window's player list with his season figures,
// his games, and the details the user keeps about him. Every edit is stored at once through the team's results,
// whose views show it once stored; a typed text the file could not take stays in its field and is not left behind
// without a word (mayLeave). A floating tool window without parent, so the team window's sheets (heat map, dossier)
// never block it; it opens beside the window it was called from, clear of the click that chose the player where the
// screen has room and taking nothing of that click where not (OpeningClickGuard), and closes with the results (the
// team window asks it first). One instance at most.
class dlgSpieler : public QMainWindow
{
    Q_OBJECT
public:
    // Shows the window for the team's `results` (making it when none is open, placed beside `over` or the sheet of
    // it the user chose the player in, and loading the player of the selected row). `selection` is the selection of the
    // player list the user chooses in, over the rows as it shows them: the window loads each player chosen there and
    // steps through it with "<" and ">". What it shows of a player is his season record in `results`, the one every
    // window of the team shows, and its edits go through `results` into the file.
    static dlgSpieler* showFor(TeamResults& results, QItemSelectionModel& selection, QWidget& over);
    // The open window, or nullptr.
    static dlgSpieler* existing();
    static bool exists();
    // Shows the window and brings it to the front without taking the keyboard from the window the user works in;
    // the first time it is placed beside that window (WindowPlacement::placeBeside).
    void Show();

    // Loads the player of the row selected in the player list.
    void ShowSpieler();
    // The navigation: 0 "<", 1 ">".
    void SegmentedControl1_Action(int index);

    // Controls, named as the window's design names them.
    QTableView* lb() const { return m_lb; }
    QTableView* lbSp() const { return m_lbSp; }
    QCheckBox* cbPos(int index) const { return m_cbPos.value(index); }
    QCheckBox* cbLinkshaender() const { return m_cbLinkshaender; }
    QTextEdit* taBemerkung() const { return m_taBemerkung; }
    QComboBox* popHaupt() const { return m_popHaupt; }
    QWidget* cnvFoto() const { return m_cnvFoto; }
    QPushButton* pbFoto() const { return m_pbFoto; }
    QLineEdit* tTrikot() const { return m_tTrikot; }
    QLineEdit* txtHeadline() const { return m_txtHeadline; }
    QToolButton* segment(int index) const { return m_segments.value(index); }

    // The shown player's tSpieler id; the picture shown.
    qint64 idSpieler() const { return m_idSpieler; }
    QImage img() const { return m_img; }
    bool isLoading() const { return m_startup; }

Q_SIGNALS:
    // The window is closing; the player list lets go of its selection then, so the same row can be chosen again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    dlgSpieler(TeamResults& results, QItemSelectionModel& selection, QWidget& over);
    void Layout();
    void CreateControls();
    void CreateGamesList(QWidget* content);
    void CreateFigures(QWidget* content);
    void CreatePositions(QWidget* content);
    void CreateRemark(QWidget* content);
    void CreateNavigation(QWidget* content);
    void CreateMainPosition(QWidget* content);
    void CreatePhoto(QWidget* content);
    void CreateHeadline(QWidget* content);
    void ConnectEvents();
    // The window of a data file that cannot be written: every control shows, none takes a change.
    void keepReadOnly();

    // The team's results, or nullptr once they are gone with the team window.
    TeamResults* results() const;
    // The selection of the player list, or nullptr once it is gone.
    QItemSelectionModel* selection() const;
    // The selected row of the player list as shown, -1 for none.
    int selectedRow() const;
    // The shown player's row in the player list, found by its tag (a heading sort moves the rows); -1 for none.
    int shownRow() const;
    // A row chosen in the player list is loaded; a cleared selection keeps the shown player.
    void selectionChanged();
    // His season record, or none.
    SpielerPtr shownRecord() const;

    void loadRow(int row);
    // The details the user keeps about the player, from his record: positions, left hand, remark, main position.
    void showDetails(const SpielerObj& person);
    void fillGames(const SpielerObj& person);
    void setImg(const QImage& picture);

    // The team's results while the user edits: none while a player is being loaded (setting the controls stores
    // nothing) or once the results are gone.
    TeamResults* editing() const;
    // The fields typed in. Each is stored at every change; one whose text could not be stored says so in the window,
    // under the remark (a message box would take the keys typed on while it is up), keeps the text, and the next
    // change stores it whole.
    enum class Typed
    {
        Remark,
        Jersey,
        Name,
    };
    static QString typedName(Typed field);
    // Stores what `field` holds now for the shown player.
    void storeTyped(Typed field);
    // Says that a click on a control (a position box, the left hand, the main position, the photo) was not stored:
    // once per click, over this window. By then the control shows what the file holds, as the team window's list
    // does, so the window never offers a detail the file lacks.
    void sayNotStored(const QString& message);
    // Sets `box` back to what the file holds, without storing it again.
    static void setCheckedQuietly(QCheckBox* box, bool checked);
    // Whether the window may leave the shown player (for another player, or closing): a typed text that could not
    // be stored is stored once more, and when it still cannot be, the user is asked whether to stay with the player
    // (the text stays) or to drop it. False when he stays.
    bool mayLeave();
    // The shown player's row chosen again in the player list, after the user stayed with him.
    void chooseShownAgain();

    // The item of the main position menu after box `index` was ticked (`checked`) or unticked, as the boxes now
    // stand: the first position ticked becomes the main position, and one whose box is unticked is none (item 0).
    int mainAfterTick(int index, bool checked) const;

    void lb_Change();
    // A position box ticked or unticked: stored with the main position it sets, as one change.
    void cbPos_Action(int index);
    void cbLinkshaender_Action();
    void taBemerkung_TextChange();
    void popHaupt_Change();
    void pbFoto_Action();
    void tTrikot_TextChange();
    void txtHeadline_TextChange();

    QPointer<TeamResults> m_results;
    QPointer<QItemSelectionModel> m_selection;
    QPointer<QWidget> m_over;
    bool m_resultsGone = false;
    bool m_readOnly = false; // the data file cannot be written: nothing here takes a change

    qint64 m_idSpieler = 0;
    bool m_startup = true;
    QString m_name; // the shown row's "Spieler" at the load: the name as read from the portal
    QImage m_img;
    bool m_placed = false;
    bool m_raiseWhenMapped = false; // opened just now: raised once more when the window manager has mapped it
    int m_mainShown = -1;           // the main position's item as the file holds it
    QSet<Typed> m_unstored;         // the typed fields whose text is not stored
    bool m_choosingAgain = false;   // the shown player's row is being chosen again
    StoreNotice* m_notice = nullptr;

    AnchoredGeometry* m_anchors = nullptr;
    QTableView* m_lb = nullptr;
    PlayerGamesModel* m_games = nullptr;
    QTableView* m_lbSp = nullptr;
    PlayerFigures* m_figures = nullptr;
    QList<QCheckBox*> m_cbPos;
    QCheckBox* m_cbLinkshaender = nullptr;
    QTextEdit* m_taBemerkung = nullptr;
    QList<QToolButton*> m_segments;
    QComboBox* m_popHaupt = nullptr;
    QWidget* m_cnvFoto = nullptr;
    QPushButton* m_pbFoto = nullptr;
    QLineEdit* m_tTrikot = nullptr;
    QLineEdit* m_txtHeadline = nullptr;
};
