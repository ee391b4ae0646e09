#include "ui/dossier/dlgTextanalyse.h"

#include "core/Database.h"
#include "core/TeamNote.h"
#include "ui/CloseGlyph.h"
#include "ui/FileExport.h"
#include "ui/SingleInstance.h"
#include "ui/SpellHighlighter.h"
#include "ui/StoreNotice.h"
#include "ui/UnstoredText.h"
#include "ui/WindowContent.h"
#include "ui/teamwindow/TeamResults.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QToolButton>

namespace {

SingleInstance<dlgTextanalyse> g_instance;

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& geometry, int pointSize)
{
    auto* result = new QLabel(text, parent);
    result->setObjectName(name);
    result->setGeometry(geometry);
    QFont font = result->font();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(true);
    result->setFont(font);
    return result;
}

QTextEdit* textArea(QWidget* parent, const QString& name, const QRect& geometry, const QString& helpTag)
{
    auto* area = new QTextEdit(parent);
    area->setObjectName(name);
    area->setGeometry(geometry);
    area->setAcceptRichText(false);
    area->setLineWrapMode(QTextEdit::WidgetWidth);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setToolTip(helpTag);
    return area;
}

} // namespace

dlgTextanalyse* dlgTextanalyse::instance(QWidget* over, TeamResults* results, Database& db)
{
    return g_instance.get([&] { return new dlgTextanalyse(over, results, db); },
                          [](dlgTextanalyse* window) { window->Event_Open(); });
}

bool dlgTextanalyse::exists()
{
    return g_instance.exists();
}

dlgTextanalyse* dlgTextanalyse::existing()
{
    return g_instance.current();
}

dlgTextanalyse::dlgTextanalyse(QWidget* over, TeamResults* results, Database& db)
    : QMainWindow(over, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_results(results), m_team(results ? results->team() : std::make_shared<MannschaftObj>()), m_db(db)
{
    setObjectName(QStringLiteral("dlgTextanalyse"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A sheet holds its window until it is closed.
    if (over) {
        setWindowModality(Qt::WindowModal);
        // The team window closing takes the dossier with it: a note not stored is asked for first.
        over->installEventFilter(this);
    }
    Layout();
    CreateControls();
    // A file that cannot be written shows the note as stored and takes no change of it, which it could not keep.
    if (m_db.isReadOnly()) {
        setWindowTitle(windowTitle() + QStringLiteral(" (nur lesen)"));
        m_taMannschaft->setReadOnly(true);
        m_taMannschaft->setToolTip(QStringLiteral("Kaderblick kann seine Datendatei nicht ändern: Die Infos zur "
                                                  "Mannschaft werden gezeigt, wie sie gespeichert sind."));
    }
}

void dlgTextanalyse::Layout()
{
    setWindowTitle(QStringLiteral("Textanalyse"));
    WindowContent::fixed(this, {600, 600}, WindowContent::Background::White);
}

void dlgTextanalyse::CreateControls()
{
    QWidget* content = centralWidget();
    m_lblHeadline = label(content, QStringLiteral("lblHeadline"), QStringLiteral("Mannschaft, Saison, Liga"),
                          {20, 20, 560, 20}, 14);
    label(content, QStringLiteral("Label1"), QStringLiteral("Allgemeine Infos zur Mannschaft"), {20, 52, 340, 20}, 0);
    label(content, QStringLiteral("Label2"), QStringLiteral("Infos zu den Spielern"), {20, 224, 340, 20}, 0);

    m_taMannschaft = textArea(content, QStringLiteral("taMannschaft"), {20, 79, 560, 133},
                              QStringLiteral("Erfasse hier allgemeine Infos zur Mannschaft. Z. B. Auslösehandlungen, "
                                             "Informationen zur Spielweise und zum Umschaltverhalten. Deine Eingaben "
                                             "werden automatisch gespeichert."));
    SpellHighlighter::attach(m_taMannschaft);
    // Over the players' heading and the segments below the note.
    m_notice = new StoreNotice(m_taMannschaft, 34);

    m_taSpieler = textArea(content, QStringLiteral("taSpieler"), {20, 251, 560, 298},
                           QStringLiteral("Die Informationen, die Du zu den einzelnen Spielern eingegeben hast, werden "
                                          "hier zusammengefasst angezeigt. Um die Texte zu ändern, klicke auf die "
                                          "einzelnen Spielernamen."));
    m_taSpieler->setReadOnly(true);

    // The segmented control: two exclusive segments, "Alle" selected at start.
    auto* sc = new QWidget(content);
    sc->setObjectName(QStringLiteral("sc"));
    sc->setGeometry(347, 224, 233, 24);
    auto* segments = new QHBoxLayout(sc);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_sc = new QButtonGroup(sc);
    m_sc->setExclusive(true);
    const QStringList captions = {QStringLiteral("Alle"), QStringLiteral("Mit Bemerkung")};
    for (int index = 0; index < captions.size(); ++index) {
        auto* segment = new QToolButton(sc);
        segment->setObjectName(QStringLiteral("sc%1").arg(index));
        segment->setText(captions.at(index));
        segment->setCheckable(true);
        segment->setChecked(index == 0);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        segment->setFocusPolicy(Qt::TabFocus);
        m_sc->addButton(segment, index);
        segments->addWidget(segment);
    }

    m_PushButton1 = new QPushButton(QStringLiteral("Exportieren!"), content);
    m_PushButton1->setObjectName(QStringLiteral("PushButton1"));
    m_PushButton1->setGeometry(451, 561, 129, 24);
    m_PushButton1->setAutoDefault(false);
    m_PushButton1->setDefault(false);

    new CloseGlyph(this, content, 568);

    setTabOrder(m_taMannschaft, m_taSpieler);
    setTabOrder(m_taSpieler, m_sc->button(0));
    setTabOrder(m_sc->button(0), m_sc->button(1));
    setTabOrder(m_sc->button(1), m_PushButton1);

    // Handlers last, so the design settings above raise no change events.
    connect(m_taMannschaft, &QTextEdit::textChanged, this, &dlgTextanalyse::taMannschaft_TextChange);
    connect(m_sc, &QButtonGroup::idClicked, this, &dlgTextanalyse::sc_Action);
    connect(m_PushButton1, &QPushButton::clicked, this, &dlgTextanalyse::PushButton1_Action);
}

void dlgTextanalyse::Event_Open()
{
    m_lblHeadline->setText(m_team->MeineMannschaft + QStringLiteral(", ") + m_team->Saison + QStringLiteral(", ") +
                           m_team->Liga);
    // The note as the team's row holds it. Filling the area is no change of the user's and writes nothing: on a full
    // disk it would report a failure of a change nobody made. Only a text that differs from the one shown now is
    // stored.
    {
        const QSignalBlocker quiet(m_taMannschaft);
        m_taMannschaft->setPlainText(m_team->Bemerkung);
    }
    m_noteHandled = m_taMannschaft->toPlainText();
    GetSpielerMain(0);
}

void dlgTextanalyse::taMannschaft_TextChange()
{
    if (m_taMannschaft->toPlainText() == m_noteHandled)
        return;
    storeNote();
}

bool dlgTextanalyse::storeNote()
{
    const QString note = m_taMannschaft->toPlainText();
    m_noteHandled = note;
    const Result<void> stored = TeamNote::store(m_db, m_team->idMeineMannschaft, note);
    const QString source = QStringLiteral("Bemerkung");
    m_noteUnstored = !stored.ok();
    if (m_noteUnstored) {
        m_notice->failed(source, stored.error);
        return false;
    }
    m_team->Bemerkung = note;
    m_notice->stored(source);
    return true;
}

bool dlgTextanalyse::mayLeave()
{
    // There may be room again: the note is stored once more first.
    if (!m_noteUnstored || storeNote())
        return true;
    if (!UnstoredText::drop(*this, UnstoredText::Subject::Team, m_team->MeineMannschaft, m_notice->text()))
        return false;
    // Dropped on purpose: the team keeps the note last stored.
    m_noteUnstored = false;
    m_notice->stored(QStringLiteral("Bemerkung"));
    return true;
}

void dlgTextanalyse::closeEvent(QCloseEvent* event)
{
    if (!mayLeave()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool dlgTextanalyse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Close && !mayLeave()) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void dlgTextanalyse::sc_Action(int index)
{
    GetSpielerMain(index);
}

void dlgTextanalyse::GetSpielerMain(qint64 mode)
{
    m_taSpieler->setPlainText(
        DossierText::GetSpielerMain(playerRows(), mode, DossierText::penaltiesOf(m_team->portal())));
}

QList<DossierText::PlayerRow> dlgTextanalyse::playerRows() const
{
    QList<DossierText::PlayerRow> rows;
    if (!m_results)
        return rows;
    // In the order the team window's list shows them, each with the record of its row.
    const ListSorter& shown = m_results->sorted();
    for (int position = 0; position < shown.rowCount(); ++position) {
        const int row = shown.mapToSource(shown.index(position, 0)).row();
        rows.append({m_results->record(row), m_results->cell(row, TeamResults::Trikot),
                     m_results->cell(row, TeamResults::Positionen), m_results->cell(row, TeamResults::ToreSchnitt)});
    }
    return rows;
}

DossierText::Figures dlgTextanalyse::figures() const
{
    DossierText::Figures result;
    if (!m_results)
        return result;
    // The table figures as shown; before the standing is read they are empty in the export.
    result.table = m_results->table();
    result.statistik = m_results->statistik();
    result.statistics = m_results->statistics();
    return result;
}

void dlgTextanalyse::PushButton1_Action()
{
    // The summary is taken as shown; the figures as the team window shows them now.
    const QString headline = m_lblHeadline->text();
    const QString text = DossierText::Export(headline, figures(), m_taMannschaft->toPlainText(),
                                             m_taSpieler->toPlainText(), m_sc->checkedId() == 0);
    FileExport::ExportCSV(text, DossierText::exportName(headline));
}

void dlgTextanalyse::Show()
{
    show();
    raise();
    activateWindow();
}
