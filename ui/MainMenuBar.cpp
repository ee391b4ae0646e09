/*
 * Builds one process-wide set of named actions (quit, the editing commands, guide and about) in
 * the constructor, and lays them into the menus of any window passed to attach. The menu builders
 * look the actions up by object name through action(), so the names given in the constructor must
 * match those listed in Untitled0, Untitled1 and Untitled2. Quit, guide and about only emit
 * signals, while edit routes the editing items to whichever text widget has the focus.
 */
#include "ui/MainMenuBar.h"

#include "core/Http.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

MainMenuBar& MainMenuBar::instance()
{
    static MainMenuBar* bar = new MainMenuBar; // lives until the process ends, like the application object
    return *bar;
}

MainMenuBar::MainMenuBar()
{
    setObjectName(QStringLiteral("MainMenuBar"));
    QAction* quit =
        makeAction(QStringLiteral("DateiQuit"), QStringLiteral("Beenden"), QKeySequence(Qt::CTRL | Qt::Key_Q));
#ifdef Q_OS_MACOS
    // There the item moves to the application menu, which the system names in the user's language.
    quit->setMenuRole(QAction::QuitRole);
#else
    quit->setMenuRole(QAction::NoRole);
#endif
    // Ctrl+Q ends the program also while a page is awaited (App::_DateiQuit_Action).
    Http::setClosesDuringWait(quit);
    connect(quit, &QAction::triggered, this, &MainMenuBar::quitRequested);

    connect(makeAction(QStringLiteral("EditUndo"), QStringLiteral("Widerrufen"), QKeySequence(Qt::CTRL | Qt::Key_Z)),
            &QAction::triggered, this, [this] { edit("undo"); });
    // Separators are actions too, and are named so that the menu builders can place them by name
    // like any other item.
    separator(QStringLiteral("EditSeparator1"));
    connect(makeAction(QStringLiteral("EditCut"), QStringLiteral("Ausschneiden"), QKeySequence(Qt::CTRL | Qt::Key_X)),
            &QAction::triggered, this, [this] { edit("cut"); });
    connect(makeAction(QStringLiteral("EditCopy"), QStringLiteral("Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C)),
            &QAction::triggered, this, [this] { edit("copy"); });
    connect(makeAction(QStringLiteral("EditPaste"), QStringLiteral("Einfügen"), QKeySequence(Qt::CTRL | Qt::Key_V)),
            &QAction::triggered, this, [this] { edit("paste"); });
    // "Löschen" has no shortcut. It removes only the selection, not the whole text, through the
    // "clear-selection" case in edit.
    connect(makeAction(QStringLiteral("EditClear"), QStringLiteral("Löschen"), QKeySequence()), &QAction::triggered,
            this, [this] { edit("clear-selection"); });
    separator(QStringLiteral("EditSeparator2"));
    connect(makeAction(QStringLiteral("EditSelectAll"), QStringLiteral("Alles auswählen"),
                       QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, this, [this] { edit("selectAll"); });

    connect(makeAction(QStringLiteral("HilfeBedienung"), QStringLiteral("Bedienung"), QKeySequence()),
            &QAction::triggered, this, &MainMenuBar::guideRequested);
    separator(QStringLiteral("UntitledSeparator"));
    QAction* about = makeAction(QStringLiteral("HilfeAbout"), QStringLiteral("Über..."), QKeySequence());
    // With AboutRole, macOS moves the item into the application menu. Elsewhere it stays in
    // "Hilfe".
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &MainMenuBar::aboutRequested);
}

QAction* MainMenuBar::makeAction(const QString& name, const QString& text, const QKeySequence& shortcut)
{
    // Parenting each action to this object makes it a direct child, which is how action() and
    // attach find it. No window owns it, so it outlives any one window.
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // Shortcuts work in whichever window carries the bar.
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

QAction* MainMenuBar::separator(const QString& name)
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setSeparator(true);
    return action;
}

QAction* MainMenuBar::action(const QString& name) const
{
    // Searches only direct children, so only the actions made by makeAction and separator are
    // found. A name that matches none yields null.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void MainMenuBar::attach(QMainWindow* window)
{
    QMenuBar* bar = window->menuBar();
    // Clearing first means a second attach to the same window does not add the menus twice. The
    // actions stay alive because this object owns them.
    bar->clear();
    // The order of these calls is the order of the menus in the bar.
    Untitled0(bar);
    Untitled1(bar);
    Untitled2(bar);
    // Window shortcuts only fire for actions the window itself holds.
    for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (!a->isSeparator() && !window->actions().contains(a))
            window->addAction(a);
}

void MainMenuBar::Untitled0(QMenuBar* bar)
{
    QMenu* menu = bar->addMenu(QStringLiteral("Datei"));
    menu->setObjectName(QStringLiteral("DateiMenu"));
    menu->addAction(action(QStringLiteral("DateiQuit")));
}

void MainMenuBar::Untitled1(QMenuBar* bar)
{
    QMenu* menu = bar->addMenu(QStringLiteral("Bearbeiten"));
    menu->setObjectName(QStringLiteral("EditMenu"));
    // This list gives the order of the items in the menu, separators included.
    for (const char* name : {"EditUndo", "EditSeparator1", "EditCut", "EditCopy", "EditPaste", "EditClear",
                             "EditSeparator2", "EditSelectAll"})
        menu->addAction(action(QString::fromLatin1(name)));
}

void MainMenuBar::Untitled2(QMenuBar* bar)
{
    QMenu* menu = bar->addMenu(QStringLiteral("Hilfe"));
    menu->setObjectName(QStringLiteral("HilfeMenu"));
    for (const char* name : {"HilfeBedienung", "UntitledSeparator", "HilfeAbout"})
        menu->addAction(action(QString::fromLatin1(name)));
}

void MainMenuBar::edit(const char* method)
{
    // Acting on the application's focus widget lets one shared action serve whichever window was
    // active when it fired.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    const QByteArray name(method);
    if (name == "clear-selection") {
        // Without a selection, del() would remove the character after the cursor, so the selection
        // is checked first.
        if (auto* line = qobject_cast<QLineEdit*>(focus)) {
            if (line->hasSelectedText())
                line->del();
        } else if (auto* text = qobject_cast<QTextEdit*>(focus))
            text->textCursor().removeSelectedText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
            plain->textCursor().removeSelectedText();
        return;
    }
    // The other commands are invoked by name as slots that all three widget types have. Any other
    // focused widget, such as a spin box, is left untouched.
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
        QMetaObject::invokeMethod(focus, method);
}
