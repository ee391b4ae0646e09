#pragma once

#include "analysis/HeatMapTable.h"

#include <QImage>
#include <QMainWindow>
#include <QStringList>

#include <memory>

class CloseGlyph;
class QLabel;
class QTreeWidget;
class dlgHeatMap;

// The sheet "Spieler an Position": the players of one main position (or of none) that a click on the heat map
// computed, each with photo, jersey, name and average goals per game. Choosing one selects that player in the team
// window's player list, which shows the player window. One instance at most, owned by the heat map.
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
    void setDSpieler(std::shared_ptr<HeatMapTable> players);

    // What row `row` shows: the photo (the placeholder for a player without one; null for a player the team window
    // does not know), and the two text lines.
    QImage Foto(int row) const;
    QStringList Zeilen(int row) const;
    // The tSpieler id of a row's player, 0 for a player the team window does not know.
    qint64 rowTag(int row) const;

    void lbSpieler_Change();

private:
    explicit dlgHeatMapSpieler(dlgHeatMap& owner);
    void Layout();
    void CreateControls();
    void Event_Open();
    void ShowSpieler();

    dlgHeatMap& m_owner;
    std::shared_ptr<HeatMapTable> m_mdSpieler;
    QTreeWidget* m_lbSpieler = nullptr;
    QLabel* m_lblHeadline = nullptr;
    CloseGlyph* m_Canvas1 = nullptr;
};
