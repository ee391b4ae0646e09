/*
 * Builds the user guide: a fixed 800 x 640 window with a title, two levels of nested tab panels
 * and, on each of the five inner pages, a screenshot canvas whose index matches the page, with a
 * read-only text area below it. The first page also holds three link labels that open sample team
 * pages. Controls are given in window coordinates, and page() converts them into the coordinates
 * of the tab page that takes them. A panel must therefore be placed on its page before anything is
 * put onto its own pages. instance() hands out the window, and Show() places it over the calling
 * window only while it is not yet visible.
 */
#include "ui/guide/dlgBedienung.h"

#include "core/Hosts.h"
#include "ui/CloseGlyph.h"
#include "ui/Dialogs.h"
#include "ui/QtDialogs.h"
#include "ui/SingleInstance.h"
#include "ui/WindowPlacement.h"
#include "ui/guide/cnvBedienung.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <functional>

namespace {

SingleInstance<dlgBedienung> g_instance;

// A link label: a press runs its handler; the pointer turns into a hand over it, as over the team list's links.
class LinkLabel : public QLabel
{
public:
    LinkLabel(const QString& name, const QString& text, QWidget* parent, std::function<bool()> pressed)
        : QLabel(text, parent), m_pressed(std::move(pressed))
    {
        setObjectName(name);
        QFont font = this->font();
        font.setPointSize(11);
        font.setUnderline(true);
        setFont(font);
        QPalette palette = this->palette();
        // QLabel draws its text in the WindowText colour, so setting it here colours the link.
        palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFE));
        setPalette(palette);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepted so that the press stops at the link and does not also reach the tab page
        // beneath it.
        event->accept();
        m_pressed();
    }

private:
    std::function<bool()> m_pressed;
};

// The page texts separate paragraphs with two carriage returns, so {"a", "b"} gives "a\r\rb".
QString paragraphs(const QStringList& list)
{
    return list.join(QStringLiteral("\r\r"));
}

// Each caption gets an empty page with no layout, named after the panel and the caption (for
// example "tpSub2_Heat-Map"), to take absolutely placed controls. The first tab is selected.
QTabWidget* tabPanel(QWidget* parent, const QString& name, const QStringList& tabs)
{
    auto* panel = new QTabWidget(parent);
    panel->setObjectName(name);
    panel->setDocumentMode(false);
    for (const QString& tab : tabs) {
        auto* page = new QWidget(panel);
        page->setObjectName(name + QStringLiteral("_") + tab);
        panel->addTab(page, tab);
    }
    panel->setCurrentIndex(0);
    return panel;
}

} // namespace

dlgBedienung* dlgBedienung::instance()
{
    return g_instance.get([] { return new dlgBedienung; });
}

bool dlgBedienung::exists()
{
    return g_instance.exists();
}

dlgBedienung::dlgBedienung() : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("dlgBedienung"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Bedienung"));
    // The size matches the design coordinates: tpMain fills the window from y 60 down to 640,
    // below the title.
    setFixedSize(800, 640);
    CreateControls();
}

// Walks from the page up to this window, adding for each tab panel on the way its position within
// its parent and the height of its tab bar. With tpMain at (0, 60) and a tab bar h high, m_tpSub
// designed at (20, 98) lands at (20, 38 - h) on its page. A canvas designed at (40, 136) then sums
// an origin of (20, 98 + h) and lands at (20, 38 - h) on tpSub's page. The walk stops at a widget
// with no parent, so a panel not yet placed adds nothing above itself.
QWidget* dlgBedienung::page(QWidget* tabPage, const QRect& windowGeometry, QWidget* control)
{
    // The design places every control in window coordinates; inside a tab it stands relative to the tab's page,
    // whose corner lies below the tab bar of each panel that holds it.
    QPoint origin;
    for (QWidget* w = tabPage; w && w != this; w = w->parentWidget()) {
        if (auto* panel = qobject_cast<QTabWidget*>(w))
            origin += panel->pos() + QPoint(0, panel->tabBar()->sizeHint().height());
    }
    // The parent is set before the geometry, because the geometry is taken relative to the new
    // parent.
    control->setParent(tabPage);
    control->setGeometry(QRect(windowGeometry.topLeft() - origin, windowGeometry.size()));
    return control;
}

void dlgBedienung::CreateControls()
{
    auto* title = new QLabel(QStringLiteral("Kaderblick: Bedienung des Programms"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(20, 20, 736, 28);
    QFont font = title->font();
    font.setPointSize(18);
    font.setBold(true);
    title->setFont(font);
    // This black palette is used again for the examples label further down.
    QPalette black = title->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    title->setPalette(black);

    new CloseGlyph(this, this, 768);

    m_tpMain =
        tabPanel(this, QStringLiteral("tpMain"), {QStringLiteral("Startbildschirm"), QStringLiteral("Kaderblick")});
    m_tpMain->setGeometry(0, 60, 800, 580);
    QWidget* start = m_tpMain->widget(0);
    QWidget* kaderblick = m_tpMain->widget(1);

    // Created without a parent; the call to page() below places it on the first page of tpMain.
    m_tpSub = tabPanel(nullptr, QStringLiteral("tpSub"), {QStringLiteral("Übersicht")});
    page(start, {20, 98, 760, 522}, m_tpSub);
    m_tpSub2 = tabPanel(nullptr, QStringLiteral("tpSub2"),
                        {QStringLiteral("Übersicht"), QStringLiteral("Spieler-Infos"), QStringLiteral("Heat-Map"),
                         QStringLiteral("Analyse")});
    page(kaderblick, {20, 98, 760, 522}, m_tpSub2);

    // The list order gives each page its canvas index: 0 is the start screen's single page, and 1
    // to 4 are tpSub2's four pages in tab order, matching the pictures cnvBedienung draws for
    // those indexes.
    const QList<QWidget*> pages = {m_tpSub->widget(0), m_tpSub2->widget(0), m_tpSub2->widget(1), m_tpSub2->widget(2),
                                   m_tpSub2->widget(3)};
    for (int index = 0; index < pages.size(); ++index) {
        auto* canvas = new cnvBedienung(index);
        // On the first page the canvas stands at x 40, which leaves room to its right for the
        // example links at x 502. On the other pages it stands at x 175, centred in the window's
        // width: 175 + 450 + 175 = 800.
        page(pages.at(index), {index == 0 ? 40 : 175, 136, 450, 350}, canvas);
        m_cnvBedienung.append(canvas);

        auto* info = new QTextEdit;
        info->setObjectName(QStringLiteral("taInfo%1").arg(index));
        info->setReadOnly(true);
        info->setFrameShape(QFrame::NoFrame);
        info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        info->setFocusPolicy(Qt::NoFocus);
        info->setAttribute(Qt::WA_MacShowFocusRect, false);
        QPalette palette = info->palette();
        palette.setColor(QPalette::Base, index == 0 ? QColor(0xD0, 0xD1, 0xD3) : QColor(0xD1, 0xD1, 0xD1));
        palette.setColor(QPalette::Text, Qt::black);
        info->setPalette(palette);
        info->setPlainText(pageText(index));
        // The text area starts 12 pixels below the canvas (136 + 350 = 486) and ends at 613,
        // inside the 522-high panel that starts at 98.
        page(pages.at(index), {40, 498, 720, 115}, info);
        m_taInfo.append(info);
    }

    // Like the canvases and text areas, these labels are created without a parent and get their
    // page through page().
    auto* examples = new QLabel(QStringLiteral("Beispiele für Mannschaftsseiten bei den Sportsystemen:"));
    examples->setObjectName(QStringLiteral("Label3"));
    examples->setWordWrap(true);
    examples->setPalette(black);
    page(pages.at(0), {502, 136, 258, 43}, examples);
    // The handlers capture this window. Each label ends up as a child of one of its pages, so it
    // is deleted with the window.
    m_Label2 = new LinkLabel(QStringLiteral("Label2"), QStringLiteral("SIS-Handball"), nullptr,
                             [this] { return Label2_MouseDown(); });
    page(pages.at(0), {502, 191, 98, 20}, m_Label2);
    m_Label4 = new LinkLabel(QStringLiteral("Label4"), QStringLiteral("Handball4All"), nullptr,
                             [this] { return Label4_MouseDown(); });
    page(pages.at(0), {502, 223, 98, 20}, m_Label4);
    m_Label5 = new LinkLabel(QStringLiteral("Label5"), QStringLiteral("Nuliga"), nullptr,
                             [this] { return Label5_MouseDown(); });
    page(pages.at(0), {502, 255, 98, 20}, m_Label5);
}

// Each link opens its sample team page through Dialogs::openUrl.
bool dlgBedienung::Label2_MouseDown()
{
    Dialogs::openUrl(sampleSIS());
    return false;
}

bool dlgBedienung::Label4_MouseDown()
{
    Dialogs::openUrl(sampleH4All());
    return false;
}

bool dlgBedienung::Label5_MouseDown()
{
    Dialogs::openUrl(sampleNuliga());
    return false;
}

// The demo teams of the README, which the portal stand-in also serves.
QString dlgBedienung::sampleSIS()
{
    // The host comes from Hosts; the path and query of the sample team are fixed here.
    return QStringLiteral("https://") + Hosts::sisHandball() +
           QStringLiteral("/Default.aspx?view=Mannschaft&Liga=001519505501509501000000000000000003100");
}

QString dlgBedienung::sampleH4All()
{
    return QStringLiteral("https://") + Hosts::handball4All() +
           QStringLiteral("/Spielbetrieb/index.php?orgGrpID=56&score=104321&teamID=581000");
}

QString dlgBedienung::sampleNuliga()
{
    // Here only the domain comes from Hosts, with a fixed subdomain in front of it and a fixed
    // path and query after it.
    return QStringLiteral("https://hnr-handball.") + Hosts::nuLigaDomain() +
           QStringLiteral("/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/"
                          "teamPortrait?teamtable=1700000&pageState=vorrunde&championship=HNR2425&group=301234");
}

// The index is the page's and canvas's index; any other index gives an empty text.
QString dlgBedienung::pageText(int index)
{
    switch (index) {
    case 0:
        return paragraphs(
            {QStringLiteral("1. Neue Mannschaft erfassen. Unterstützt werden SIS-Handball,  Handball4All und Nuliga. "
                            "Suche die Mannschaftsseite in dem Online-Sportsystem, kopiere den Link in das "
                            "Eingabefeld und klicke 'Los!'. Die Mannschaftsseite ist die Seite, die sämtliche Spiele "
                            "der zu analysierenden Mannschaft enthält. Es muss mindestens ein Spiel gespielt sein."),
             QStringLiteral("2. Die eingelesenen Mannschaften. Durch Klick auf eine Mannschaft kommst Du zur Analyse."),
             QStringLiteral("3. Du kannst nach bestimmten Mannschaften suchen, z. B. nach Namen oder Saison."),
             QStringLiteral("4. Einzelne Mannschaften kannst Du löschen. Klicke hierzu auf \"...\" in der "
                            "entsprechenden Reihe. Du wirst gefragt, ob Du wirklich löschen willst - sei hier "
                            "vorsichtig: Alle zusätzlichen Eingaben zu Mannschafts- und Spielerbeobachtungen von Dir "
                            "zur Mannschaft werden ebenfalls gelöscht.")});
    case 1:
        return paragraphs(
            {QStringLiteral("\"Heat-Map\" und \"Analyse\": Siehe eigene Bedienungs-Infos."),
             QStringLiteral("1. Allgemeine Mannschaftsinfos, gesammelt aus der Tabelle des Online-Sportsystems."),
             QStringLiteral("2. Eingetragene Offizielle aus den eingelesenen Spielberichten."),
             QStringLiteral("3. Statistiken zu den Spielen und Spielbeteiligungen."),
             QStringLiteral("4. Gesammelte und aufbereitete Spieler-Infos aus den Spielberichten, sortierbar durch "
                            "Klick auf Tabellenüberschrift."),
             QStringLiteral("5. Grafik zu den Spielen. Verweile mit der Maus über einem Balken, um Infos zum Spiel "
                            "angezeigt zu bekommen. Ein Klick auf den Balken leitet Dich zum Spielbericht weiter.")});
    case 2:
        return paragraphs(
            {QStringLiteral("1. Trikot-Nummer des Spielers. Wird aus den Spielberichten ermittelt, kann hier manuell "
                            "überschrieben werden."),
             QStringLiteral("2. Statistiken zum Spieler aus den Spielberichten."),
             QStringLiteral("3. Beobachtete Positionen, auf denen der Spieler spielt, sowie Markiermöglichkeit, wenn "
                            "Linkshänder."),
             QStringLiteral("4. Hauptsächliche Spielposition des Spielers. Wird zur Zuordnung der Tore für die "
                            "Heat-Map benötigt."),
             QStringLiteral("5. Foto des Spielers. Z. B. aus öffentlich zugänglichen Mannschaftsfotos."),
             QStringLiteral("6. Spielbeobachtungen zum Spieler."),
             QStringLiteral("7. Spielbeteiligung und Tore des Spielers. Ein Klick auf ein Spiel leitet zum "
                            "Online-Spielbericht weiter.")});
    case 3:
        return paragraphs(
            {QStringLiteral("Die Heat-Map zeigt für die untersuchte Mannschaft die durchschnittlich im Spiel "
                            "geworfenen Tore auf den zuvor bei den Spieler-Infos erfassten Hauptpositionen."),
             QStringLiteral("1. Auswahl des Zeitraums: Welche Spiele sollen in der Heat-Map untersucht werden?"),
             QStringLiteral("2. Die im gewählten Zeitraum durchschnittlich pro Spiel geworfenen 7m-Tore."),
             QStringLiteral("3. Wie viele Tore wurden auf welchen Positionen geworfen? "),
             QStringLiteral("4. Ein Klick auf einen Kreis zeigt die Torschützen an dieser Position für den "
                            "ausgewählten Zeitraum. Ein Klick auf einen Spieler öffnet die Detail-Infos zum "
                            "ausgewählten Spieler (siehe oben: Spieler-Infos).")});
    // Built by concatenation rather than paragraphs(), because the second separator differs from
    // the first.
    case 4:
        return QStringLiteral("1. Allgemeine Infos zur Mannschaft, die Du z. B. in eigenen Spielbeobachtungen oder aus "
                              "Zeitungsberichten erfahren hast. Z. B. Deckungsformationen, Auslöserhandlungen, "
                              "Spezialistenwechsel, ...") +
               QStringLiteral("\r\r") +
               QStringLiteral("2. Die zusammengefassten Spieler-Infos. Du kannst wählen, ob Du alle Spieler anzeigst "
                              "oder nur diejenigen mit erfassten Bemerkungen.") +
               // Between these two paragraphs the empty line holds a tab.
               QStringLiteral("\r\t\r") +
               QStringLiteral("3. Die gesamte Analyse kannst Du als Textdatei exportieren und bei Bedarf weiter "
                              "aufbereiten.");
    default:
        return {};
    }
}

void dlgBedienung::Show()
{
    // A guide that opens now opens over the window it was called from, where the user looks.
    if (!isVisible())
        WindowPlacement::placeOver(this, QtDialogs::ownerWindow());
    show();
    // Raising and activating also bring a guide that is already open to the front. In that case it
    // keeps the place where it stands.
    raise();
    activateWindow();
}
