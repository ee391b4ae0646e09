/*
 * Builds the club chooser at a fixed size: a bold prompt, the team name, one list item per row and
 * an OK button. The constructor fills it through Event_Open, so the guess is selected before it
 * shows. choose runs it with exec and returns m_chosen, which only pbOK_Action sets to a row and
 * giveUp sets back to -1. Escape reaches the empty reject, and closeEvent refuses while m_chosen
 * is negative, so the dialog ends only through accept or giveUp.
 */
#include "ui/teamwindow/dlgAuswahlMannschaftAll.h"

#include "ui/AppCursor.h"
#include "ui/Dialogs.h"
#include "ui/Lists.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

dlgAuswahlMannschaftAll::dlgAuswahlMannschaftAll(QWidget* parent, const QString& team, const QStringList& rows,
                                                 const QString& guess)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("dlgAuswahlMannschaftAll"));
    setWindowTitle(QStringLiteral("Bitte Verein auswählen"));
    // Without a parent there is no window to block, so the whole application is blocked instead.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setFixedSize(325, 394);

    m_Label1 = new QLabel(QStringLiteral("Bitte Verein auswählen für:"), this);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_Label1->font();
    bold.setBold(true);
    m_Label1->setFont(bold);
    m_Label1->setGeometry(20, 20, 285, 20);

    m_lblMannschaft = new QLabel(QStringLiteral("Mannschaft"), this);
    m_lblMannschaft->setObjectName(QStringLiteral("lblMannschaft"));
    m_lblMannschaft->setGeometry(20, 42, 285, 20);

    m_lbVerein = Lists::list(this, QStringLiteral("lbVerein"), {.tinted = true});
    m_lbVerein->setGeometry(20, 74, 285, 276);

    m_pbOK = new QPushButton(QStringLiteral("OK"), this);
    m_pbOK->setObjectName(QStringLiteral("pbOK"));
    m_pbOK->setDefault(true);
    m_pbOK->setGeometry(225, 362, 80, 20);

    setTabOrder(m_lbVerein, m_pbOK);
    connect(m_pbOK, &QPushButton::clicked, this, [this] { pbOK_Action(); });

    Event_Open(team, rows, guess);
}

void dlgAuswahlMannschaftAll::Event_Open(const QString& team, const QStringList& rows, const QString& guess)
{
    AppCursor::setStandard();
    m_lblMannschaft->setText(team);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        m_lbVerein->addItem(rows.at(i));
        // No stop at a match: of several equal rows the last stays selected. No proposal selects nothing, not even
        // a row without a name.
        if (!guess.isEmpty() && rows.at(i).compare(guess, Qt::CaseInsensitive) == 0)
            m_lbVerein->setCurrentRow(int(i));
    }
}

qint64 dlgAuswahlMannschaftAll::choose(QWidget* parent, const QString& team, const QStringList& rows,
                                       const QString& guess)
{
    dlgAuswahlMannschaftAll dialog(parent, team, rows, guess);
    // The result code of exec is not read; the index alone tells a choice (0 or more) from giving
    // up (-1).
    dialog.exec();
    return dialog.chosenIndex();
}

void dlgAuswahlMannschaftAll::pbOK_Action()
{
    const QList<QListWidgetItem*> selected = m_lbVerein->selectedItems();
    if (selected.isEmpty()) {
        Dialogs::message(QStringLiteral("Bitte einen Verein auswählen!"));
        return;
    }
    // Items were added one per row in order, so the item's row is the index into `rows`: the third
    // row gives 2.
    m_chosen = m_lbVerein->row(selected.first());
    // Set before accept, so the wait cursor stays once the dialog has closed.
    AppCursor::setWait();
    accept();
}

void dlgAuswahlMannschaftAll::giveUp()
{
    m_chosen = -1;
    // Calls QDialog::done directly, past the empty reject override.
    QDialog::done(QDialog::Rejected);
}

void dlgAuswahlMannschaftAll::reject()
{
    // Escape: the chooser has no cancel; only a chosen row closes it.
}

void dlgAuswahlMannschaftAll::closeEvent(QCloseEvent* event)
{
    if (m_chosen < 0)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
