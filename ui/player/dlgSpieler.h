#pragma once

#include <QMainWindow>

// The player window "Spieler-Informationen": one player of the team window's player list. A floating window above
// the team window; one instance at most, reached through instance().
class dlgSpieler : public QMainWindow
{
    Q_OBJECT
public:
    // The open window, or a new one owned by `owner` (the team window), which it stays above and dies with.
    static dlgSpieler* instance(QWidget* owner = nullptr);
    static bool exists();
    // Shows the window and brings it to the front.
    void Show();

Q_SIGNALS:
    // The window is closing; the player list lets go of its selection then, so the same row can be chosen again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit dlgSpieler(QWidget* owner);
    void Layout();
};
