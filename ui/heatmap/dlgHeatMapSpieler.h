#pragma once

#include "analysis/HeatMapTable.h"

#include <QMainWindow>

#include <memory>

class CloseGlyph;
class HeatMapPlayers;
class QLabel;
class QTreeView;
class dlgHeatMap;

// The sheet "Spieler an Position": the players of one main position (or of none) that a click on the heat map
// computed, each with photo, jersey, name and average goals per game, a view of HeatMapPlayers. Choosing one selects
// that player in the team window's player list, which shows the player window. One instance at most, owned by the
// heat map.
class dlgHeatMapSpieler : public QMainWindow
{
    Q_OBJECT
public:
    // The open sheet, or a new one over `owner` that takes the owner's players map when it opens.
    static dlgHeatMapSpieler* instance(dlgHeatMap& owner);
    static bool exists();
    void Show();

    // The players map the sheet holds: the heat map's very object, its "pos" taken out for the headline.
    std::shared_ptr<HeatMapTable> dSpieler() const { return m_mdSpieler; }
    // Shows `players`, at the opening and whenever the heat map computed them anew.
    void setDSpieler(std::shared_ptr<HeatMapTable> players);

    // The list of the players, over HeatMapPlayers.
    QTreeView* lbSpieler() const { return m_lbSpieler; }

    void lbSpieler_Change();

private:
    explicit dlgHeatMapSpieler(dlgHeatMap& owner);
    void Layout();
    void CreateControls();
    void Event_Open();
    void ShowSpieler();

    dlgHeatMap& m_owner;
    std::shared_ptr<HeatMapTable> m_mdSpieler;
    HeatMapPlayers* m_players = nullptr;
    QTreeView* m_lbSpieler = nullptr;
    QLabel* m_lblHeadline = nullptr;
    CloseGlyph* m_Canvas1 = nullptr;
    bool m_keepingChoice = false; // the chosen player is chosen again in a new map: no choice of the user's
};
