#pragma once

#include <QMainWindow>

// The heat map "Heat-Map der Tore": a sheet over the team window. One instance at most, reached through instance().
class dlgHeatMap : public QMainWindow
{
    Q_OBJECT
public:
    // The open window, or a new sheet over `owner` (the team window), which it dies with.
    static dlgHeatMap* instance(QWidget* owner = nullptr);
    static bool exists();
    // Shows the window and brings it to the front.
    void Show();

private:
    explicit dlgHeatMap(QWidget* owner);
    void Layout();
};
