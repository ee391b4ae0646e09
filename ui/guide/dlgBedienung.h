#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QTabWidget;
class QTextEdit;
class cnvBedienung;

// The built-in user guide "Bedienung": one page per main window of the program, each a screenshot of the window
// with numbered explanations below it; the first page links a sample team page of each portal. Keeps no data and
// reads nothing of the program. One instance at most, reached through instance().
class dlgBedienung : public QWidget
{
    Q_OBJECT
public:
    static dlgBedienung* instance();
    static bool exists();
    // Shows the guide in front; a guide not open yet opens over the window the user acted in last.
    void Show();

    // Controls, named as the window's design names them.
    QTabWidget* tpMain() const { return m_tpMain; }
    QTabWidget* tpSub() const { return m_tpSub; }
    QTabWidget* tpSub2() const { return m_tpSub2; }
    cnvBedienung* cnvBedienungAt(int index) const { return m_cnvBedienung.value(index); }
    QTextEdit* taInfo(int index) const { return m_taInfo.value(index); }
    QLabel* Label2() const { return m_Label2; }
    QLabel* Label4() const { return m_Label4; }
    QLabel* Label5() const { return m_Label5; }

    bool Label2_MouseDown();
    bool Label4_MouseDown();
    bool Label5_MouseDown();

    // The text of page `index` (0 the team list, 1 the team window, 2 the player window, 3 the heat map, 4 the team
    // dossier), with a carriage return as line break.
    static QString pageText(int index);
    // The sample team pages behind the three links: SIS-Handball, Handball4All, nuLiga.
    static QString sampleSIS();
    static QString sampleH4All();
    static QString sampleNuliga();

private:
    dlgBedienung();
    void CreateControls();
    QWidget* page(QWidget* tabPage, const QRect& windowGeometry, QWidget* control);

    QTabWidget* m_tpMain = nullptr;
    QTabWidget* m_tpSub = nullptr;
    QTabWidget* m_tpSub2 = nullptr;
    QList<cnvBedienung*> m_cnvBedienung;
    QList<QTextEdit*> m_taInfo;
    QLabel* m_Label2 = nullptr;
    QLabel* m_Label4 = nullptr;
    QLabel* m_Label5 = nullptr;
};
