#pragma once

#include <QMainWindow>

class QTreeWidget;

// The team list window, the program's first window. One instance at most: instance() creates it on first use and
// returns the same window until it is closed.
class wMain : public QMainWindow
{
    Q_OBJECT
public:
    static wMain* instance();
    // True while the window exists, without creating it.
    static bool exists();

    // Shows the window and brings it to the front; the first showing runs Event_Open.
    void Show();
    void Event_Open();
    void ShowMannschaften();

    QTreeWidget* lbMannschaften() const { return m_lbMannschaften; }

private:
    wMain();
    void Layout();
    void CreateControls();

    QTreeWidget* m_lbMannschaften = nullptr;
    bool m_opened = false;
};
