#pragma once

#include <QMainWindow>

// The team dossier "Textanalyse": a sheet over the team window. One instance at most, reached through instance().
class dlgTextanalyse : public QMainWindow
{
    Q_OBJECT
public:
    // The open window, or a new sheet over `owner` (the team window), which it dies with.
    static dlgTextanalyse* instance(QWidget* owner = nullptr);
    static bool exists();
    // Shows the window and brings it to the front.
    void Show();

private:
    explicit dlgTextanalyse(QWidget* owner);
    void Layout();
};
