#pragma once

#include <QObject>

class QAction;
class QMainWindow;
class QMenuBar;

// The program's one menu bar: "Datei", "Bearbeiten", "Hilfe". Its actions exist once and are shared by every
// window that shows the bar; the editing items act on the text field that has the focus.
class MainMenuBar : public QObject
{
    Q_OBJECT
public:
    static MainMenuBar& instance();

    // Builds the menus on `window`'s own menu bar (each window owns its bar; the actions are the shared ones).
    void attach(QMainWindow* window);

    QAction* action(const QString& name) const;

Q_SIGNALS:
    void quitRequested();
    void guideRequested();
    void aboutRequested();

private:
    MainMenuBar();
    void Untitled0(QMenuBar* bar);
    void Untitled1(QMenuBar* bar);
    void Untitled2(QMenuBar* bar);
    QAction* makeAction(const QString& name, const QString& text, const QKeySequence& shortcut);
    QAction* separator(const QString& name);
    void edit(const char* method);
};
