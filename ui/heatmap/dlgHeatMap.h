#pragma once

#include "analysis/HeatMapData.h"
#include "analysis/HeatMapTable.h"
#include "core/QXRect.h"

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class Database;
class CloseGlyph;
class HeatMapCanvas;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class TeamResults;

// The heat map "Heat-Map der Tore": a sheet over the team window with the team's average goals per game for each
// main position, drawn as circles on the court, for a chosen selection of games. One instance at most. The figures
// come from HeatMapData; the window reads the selection from its controls and draws. It is a view of the team's
// results like the team window's lists: each player counts at the main position his season record holds, and an
// edit of the results (a main position changed in the player window) redraws the map and its players sheet at once.
class dlgHeatMap : public QMainWindow
{
    Q_OBJECT
public:
    // The open window, or a new sheet over `over`, the team window, which it dies with; it shows the team and the
    // games of `results`.
    static dlgHeatMap* instance(QWidget& over, TeamResults& results, Database& db);
    // The open window, or none.
    static dlgHeatMap* current();
    static bool exists();
    // Shows the window and brings it to the front; the first showing computes and draws all games.
    void Show();

    // The team's results the map is drawn from.
    TeamResults& results() const { return m_results; }

    // The position map drawn and hit-tested: the figures of the current game selection.
    const HeatMapTable& t() const { return m_t; }
    // Draws a position map made elsewhere, as a computation would.
    void setT(const HeatMapTable& t);
    // The players of the position clicked last, which the players sheet holds and shares. Kept apart from t(), so
    // the map still shows the positions after a click.
    std::shared_ptr<HeatMapTable> tSpieler() const { return m_tSpieler; }

    // The click areas of the latest drawing, in drawing order, and the last press on the map.
    const QList<QXRect>& imgRect() const { return m_imgRect; }
    QPoint MousePosition() const { return m_MousePosition; }

    // The 7-metre figures of a position map as the line "7m-Tore: " shows them: taken, "/", scored.
    static QString Text7m(const HeatMapTable& t);
    // One circle of diameter d on an 80 x 80 picture, lime green and as translucent as its size.
    static QImage MakePicture(int d, bool flag);
    // The top-left corner of a position's 80 x 80 box on the court, or none for a code the court does not place.
    static std::optional<QPoint> GetXY(const QString& code);

    // Event handlers, named after the controls.
    void cnvHeatMap_Paint(QPainter& g);
    bool cnvHeatMap_MouseDown(int x, int y);
    void popSpiele_Open();
    void popSpiele_Change();
    void pbAction_Action();

protected:
    void showEvent(QShowEvent* event) override;

private:
    dlgHeatMap(QWidget& over, TeamResults& results, Database& db);
    void Layout();
    void CreateControls();
    void GetPosTore(const QString& code);
    void PrintHeatMap();
    // The selection the controls show, over the results' games and the main positions their records hold.
    HeatMapData::Selection selection() const;
    // The map of `code` (empty: the position map, else the players map of that position) for the selection, none
    // while the selection waits for its text. Its messages are said, but on a `refresh` only those the last
    // computation of that map did not say: the user has heard them, and an edit elsewhere is no new choice of his.
    std::optional<HeatMapTable> compute(const QString& code, bool refresh);
    // The results changed: the maps shown are computed again, and each drawn again where its figures changed.
    void resultsChanged();

    TeamResults& m_results;
    HeatMapData m_data;
    bool m_opened = false;

    std::pair<int, int> m_dMin{0, 0};
    std::pair<int, int> m_dMid{0, 0};
    std::pair<int, int> m_dMax{0, 0};
    HeatMapTable m_t;
    std::shared_ptr<HeatMapTable> m_tSpieler;
    QString m_spielerCode;       // the position m_tSpieler holds the players of
    QStringList m_saidPositions; // the messages the last computation of the position map gave
    QStringList m_saidPlayers;   // and those of the players map
    QPoint m_MousePosition;
    QList<QXRect> m_imgRect;

    HeatMapCanvas* m_cnvHeatMap = nullptr;
    CloseGlyph* m_Canvas2 = nullptr;
    QLabel* m_lblHeadline = nullptr;
    QLabel* m_Label1 = nullptr;
    QComboBox* m_popSpiele = nullptr;
    QLineEdit* m_txtEingrenzung = nullptr;
    QPushButton* m_pbAction = nullptr;
};
