#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// The club chooser: the user names the own club among the league table's rows when none carries the team's name.
// Window-modal over the team window, and it offers no way out but a chosen row: no close button, Escape and the
// window manager's close do nothing.
class dlgAuswahlMannschaftAll : public QDialog
{
    Q_OBJECT
public:
    // `team` is shown as the name to choose for; the row equal to `guess` (the last one, without regard to letter
    // case) is preselected, none for an empty guess.
    dlgAuswahlMannschaftAll(QWidget* parent, const QString& team, const QStringList& rows, const QString& guess);

    // Shows the chooser modally and returns the chosen row's index.
    static qint64 choose(QWidget* parent, const QString& team, const QStringList& rows, const QString& guess);

    QLabel* lblMannschaft() const { return m_lblMannschaft; }
    QListWidget* lbVerein() const { return m_lbVerein; }
    QPushButton* pbOK() const { return m_pbOK; }
    // The index of the confirmed row; -1 until a row is confirmed.
    qint64 chosenIndex() const { return m_chosen; }

    void pbOK_Action();
    // Closes the chooser without a choice, for a team window that gives up its opening: the user has asked for
    // another team meanwhile. The only way out besides a chosen row, and not the user's.
    void giveUp();

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_Open(const QString& team, const QStringList& rows, const QString& guess);

    QLabel* m_Label1 = nullptr;
    QLabel* m_lblMannschaft = nullptr;
    QListWidget* m_lbVerein = nullptr;
    QPushButton* m_pbOK = nullptr;
    qint64 m_chosen = -1;
};
