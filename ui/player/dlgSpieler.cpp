#include "ui/player/dlgSpieler.h"

#include "analysis/PlayerGames.h"
#include "core/MyFunctions.h"
#include "core/Pictures.h"
#include "core/SpielerStore.h"
#include "ui/AnchoredGeometry.h"
#include "ui/BrowserLinks.h"
#include "ui/Dialogs.h"
#include "ui/ItemRoles.h"
#include "ui/ListColumns.h"
#include "ui/ListRows.h"
#include "ui/ListSorter.h"
#include "ui/Lists.h"
#include "ui/OpeningClickGuard.h"
#include "ui/SingleInstance.h"
#include "ui/SpellHighlighter.h"
#include "ui/StoreNotice.h"
#include "ui/UnstoredText.h"
#include "ui/WindowContent.h"
#include "ui/WindowPlacement.h"
#include "ui/player/PlayerFigures.h"
#include "ui/player/PlayerGamesModel.h"
#include "ui/teamwindow/TeamResults.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

SingleInstance<dlgSpieler> g_instance;

const QString info = QStringLiteral("\u24d8");

// The photo box: draws the picture stretched to the whole box.
class PhotoCanvas : public QWidget
{
public:
    PhotoCanvas(QWidget* parent, std::function<QImage()> picture, std::function<void()> painted)
        : QWidget(parent), m_picture(std::move(picture)), m_painted(std::move(painted))
    {
        setObjectName(QStringLiteral("cnvFoto"));
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QImage picture = m_picture();
        if (!picture.isNull()) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), picture);
        }
        m_painted();
    }

private:
    std::function<QImage()> m_picture;
    std::function<void()> m_painted;
};

QLabel* label(QWidget* parent, const QString& name, const QString& text, bool bold)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    if (bold) {
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
    }
    QPalette black = l->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(black);
    return l;
}

// The light grey "ⓘ" inside the right end of a field; clicks go through it to the field.
QLabel* infoMark(QWidget* parent, const QString& name)
{
    QLabel* l = label(parent, name, info, false);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette grey = l->palette();
    grey.setColor(QPalette::WindowText, QColor(0xCC, 0xCC, 0xCC));
    l->setPalette(grey);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// The photo button's caption: "+" (add one) while the placeholder itself, or nothing, is shown, "-" (remove it) while
// a photo is; a photo that looks like the placeholder is a photo.
QString photoCaption(const QImage& shown)
{
    return shown.isNull() || shown.cacheKey() == Pictures::nopic80x100().cacheKey() ? QStringLiteral("+")
                                                                                    : QStringLiteral("-");
}

// The codes of the seven positions, in the order of the boxes and of the main position menu.
QStringList positionCodes()
{
    return {QStringLiteral("LA"), QStringLiteral("RL"), QStringLiteral("RM"), QStringLiteral("RR"),
            QStringLiteral("RA"), QStringLiteral("KR"), QStringLiteral("Tor")};
}

} // namespace

dlgSpieler* dlgSpieler::showFor(TeamResults& results, QItemSelectionModel& selection, QWidget& over)
{
    bool made = false;
    dlgSpieler* window = g_instance.get([&] {
        made = true;
        return new dlgSpieler(results, selection, over);
    });
    window->Show();
    // An open window follows the selection by itself.
    if (made)
        window->ShowSpieler();
    return window;
}

dlgSpieler* dlgSpieler::existing()
{
    return g_instance.exists() ? g_instance.get([] { return nullptr; }) : nullptr;
}

bool dlgSpieler::exists()
{
    return g_instance.exists();
}

dlgSpieler::dlgSpieler(TeamResults& results, QItemSelectionModel& selection, QWidget& over)
    // Without a parent: a window-modal sheet of the team window blocks every window whose parent chain reaches the
    // team window, and the player window must stay usable beside the heat map and the dossier.
    : QMainWindow(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_results(&results), m_selection(&selection), m_over(&over)
{
    setObjectName(QStringLiteral("dlgSpieler"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closed with the team window, which owns the results and the list; from the moment either goes, nothing here
    // reaches into them any more.
    for (QObject* owned : {static_cast<QObject*>(&results), static_cast<QObject*>(&selection)}) {
        connect(owned, &QObject::destroyed, this, [this] {
            m_resultsGone = true;
            close();
        });
    }
    // The team window asks this window before it closes: it takes the results with it.
    over.window()->installEventFilter(this);
    Layout();
    CreateControls();
    if (results.isReadOnly())
        keepReadOnly();
    connect(&selection, &QItemSelectionModel::selectionChanged, this, &dlgSpieler::selectionChanged);
}

void dlgSpieler::keepReadOnly()
{
    // A file that cannot be written shows the player as stored, and no control takes a change it could not keep: a
    // refused change at every click or key would only tell again what the start has said, and lose what was typed.
    m_readOnly = true;
    setWindowTitle(windowTitle() + QStringLiteral(" (nur lesen)"));
    for (QCheckBox* box : std::as_const(m_cbPos))
        box->setEnabled(false);
    m_cbLinkshaender->setEnabled(false);
    m_popHaupt->setEnabled(false);
    m_pbFoto->setEnabled(false);
    // Still to be read whole, selected and copied.
    m_taBemerkung->setReadOnly(true);
}

TeamResults* dlgSpieler::results() const
{
    return m_resultsGone || !m_selection ? nullptr : m_results.data();
}

QItemSelectionModel* dlgSpieler::selection() const
{
    return m_resultsGone || !m_results ? nullptr : m_selection.data();
}

int dlgSpieler::selectedRow() const
{
    return ListRows::selectedRow(selection());
}

void dlgSpieler::selectionChanged()
{
    QItemSelectionModel* chosen = selection();
    const int row = selectedRow();
    if (row < 0 || m_choosingAgain || !chosen)
        return;
    const qint64 id = chosen->model()->index(row, 0).data(ItemRoles::IdRole).toLongLong();
    if (id != m_idSpieler && !mayLeave()) {
        chooseShownAgain();
        return;
    }
    loadRow(row);
}

void dlgSpieler::chooseShownAgain()
{
    QItemSelectionModel* chosen = selection();
    if (!chosen)
        return;
    m_choosingAgain = true;
    ListRows::setSelectedRow(chosen, shownRow());
    m_choosingAgain = false;
}

void dlgSpieler::Layout()
{
    setWindowTitle(QStringLiteral("Spieler-Informationen"));
    WindowContent::resizable(this, {601, 598}, {64, 64});
}

void dlgSpieler::CreateControls()
{
    QWidget* content = centralWidget();
    m_anchors = new AnchoredGeometry(content, QSize(601, 598));
    CreateGamesList(content);
    CreateFigures(content);
    CreatePositions(content);
    CreateRemark(content);
    CreateNavigation(content);
    CreateMainPosition(content);
    CreatePhoto(content);
    CreateHeadline(content);

    // Tab order of the design: the remark first, then the list and the rest.
    setTabOrder(m_taBemerkung, m_lb);
    QWidget* previous = m_lb;
    for (QCheckBox* box : std::as_const(m_cbPos)) {
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, m_cbLinkshaender);
    setTabOrder(m_cbLinkshaender, m_segments.at(0));
    setTabOrder(m_segments.at(0), m_segments.at(1));
    setTabOrder(m_segments.at(1), m_popHaupt);
    setTabOrder(m_popHaupt, m_pbFoto);

    ConnectEvents();
}

// The player's games, each row opening its report.
void dlgSpieler::CreateGamesList(QWidget* content)
{
    using A = AnchoredGeometry;
    m_lb = Lists::tableView(content, QStringLiteral("lb"));
    m_lb->setWordWrap(false);
    // The games in game order: the proxy gives typed sorting should the list ever sort, the headings do not.
    m_games = new PlayerGamesModel(m_lb);
    auto* order = new ListSorter(m_lb);
    order->setSourceModel(m_games);
    m_lb->setModel(order);
    ListSorter::keepUnsorted(m_lb);
    {
        ListColumns::fitWidths(m_lb);
        m_lb->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_lb->verticalHeader()->setDefaultSectionSize(20);
        // Each row opens its match report: the pointing hand over the list says so.
        m_lb->viewport()->setCursor(Qt::PointingHandCursor);
    }
    m_anchors->add(m_lb, {21, 327, 559, 260}, A::Left | A::Top | A::Right | A::Bottom);

    m_anchors->add(label(content, QStringLiteral("Label1"), QStringLiteral("Beteiligung und Tore"), true),
                   {21, 300, 364, 20}, A::Left | A::Top);
}

// The season figures: one row of sums, nothing to select in it.
void dlgSpieler::CreateFigures(QWidget* content)
{
    using A = AnchoredGeometry;
    m_lbSp = Lists::tableView(content, QStringLiteral("lbSp"), {.takesFocus = false, .scrolls = false});
    m_lbSp->setWordWrap(false);
    // The shown player's row of the results, in the figure columns of his portal's set.
    m_figures = new PlayerFigures(m_lbSp);
    m_figures->setResults(results());
    m_lbSp->setModel(m_figures);
    m_lbSp->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Heading and row share the 37 pixels of the design.
    m_lbSp->horizontalHeader()->setFixedHeight(18);
    m_lbSp->verticalHeader()->setMinimumSectionSize(1);
    m_lbSp->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_lbSp->verticalHeader()->setDefaultSectionSize(17);
    m_lbSp->setSelectionMode(QAbstractItemView::NoSelection);
    m_anchors->add(m_lbSp, {20, 50, 560, 37}, A::Left | A::Top | A::Right);
}

// The seven position boxes and the left hand.
void dlgSpieler::CreatePositions(QWidget* content)
{
    using A = AnchoredGeometry;
    m_anchors->add(label(content, QStringLiteral("Label2"), QStringLiteral("Positionen"), true), {20, 94, 143, 20},
                   A::Left | A::Top);

    const QStringList codes = positionCodes();
    for (int index = 0; index < 7; ++index) {
        auto* box = new QCheckBox(codes.at(index), content);
        box->setObjectName(QStringLiteral("cbPos"));
        box->setProperty("index", index);
        m_cbPos.append(box);
        m_anchors->add(box, {20 + 52 * index, 121, 50, 20}, A::Left | A::Top);
    }

    m_cbLinkshaender = new QCheckBox(QStringLiteral("Linkshänder"), content);
    m_cbLinkshaender->setObjectName(QStringLiteral("cbLinkshaender"));
    m_anchors->add(m_cbLinkshaender, {20, 148, 100, 20}, A::Left | A::Top);
}

void dlgSpieler::CreateRemark(QWidget* content)
{
    using A = AnchoredGeometry;
    m_taBemerkung = new QTextEdit(content);
    m_taBemerkung->setObjectName(QStringLiteral("taBemerkung"));
    m_taBemerkung->setAcceptRichText(false);
    m_taBemerkung->setTabChangesFocus(true);
    m_taBemerkung->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_taBemerkung->setToolTip(
        QStringLiteral("Wenn Bemerkungen angegeben, wird in der Liste beim Spieler ein ⓘ angezeigt."));
    SpellHighlighter::attach(m_taBemerkung);
    m_anchors->add(m_taBemerkung, {21, 235, 560, 53}, A::Left | A::Top | A::Right);
    // Inside the area's top right corner; it belongs to the area.
    m_anchors->add(infoMark(content, QStringLiteral("Label8")), {554, 236, 19, 20}, A::Top | A::Right);
    // Over the games list's heading line below the remark.
    m_notice = new StoreNotice(m_taBemerkung, 30);

    m_anchors->add(label(content, QStringLiteral("Label3"),
                         QStringLiteral("Bemerkungen: Wurfbilder, Kooperationen, Bewegungabläufe, ..."), true),
                   {21, 208, 560, 20}, A::Left | A::Top);
}

// "<" and ">": the previous and the next player of the list.
void dlgSpieler::CreateNavigation(QWidget* content)
{
    using A = AnchoredGeometry;
    auto* segments = new QWidget(content);
    segments->setObjectName(QStringLiteral("SegmentedControl1"));
    for (int index = 0; index < 2; ++index) {
        auto* segment = new QToolButton(segments);
        segment->setObjectName(index == 0 ? QStringLiteral("segPrevious") : QStringLiteral("segNext"));
        segment->setText(index == 0 ? QStringLiteral("<") : QStringLiteral(">"));
        segment->setGeometry(index * 21, 0, 21 + index, 20);
        segment->setFocusPolicy(Qt::TabFocus);
        connect(segment, &QToolButton::clicked, this, [this, index] { SegmentedControl1_Action(index); });
        m_segments.append(segment);
    }
    m_anchors->add(segments, {20, 18, 43, 20}, A::Left | A::Top);
}

void dlgSpieler::CreateMainPosition(QWidget* content)
{
    using A = AnchoredGeometry;
    m_popHaupt = new QComboBox(content);
    m_popHaupt->setObjectName(QStringLiteral("popHaupt"));
    m_popHaupt->addItem(QStringLiteral("- Wählen -"));
    m_popHaupt->addItems(positionCodes());
    m_popHaupt->setCurrentIndex(-1);
    m_anchors->add(m_popHaupt, {263, 175, 106, 20}, A::Left | A::Top);

    m_anchors->add(
        label(content, QStringLiteral("Label6"), QStringLiteral("Hauptsächliche Position für Heat-Map"), false),
        {21, 176, 239, 20}, A::Left | A::Top);
}

void dlgSpieler::CreatePhoto(QWidget* content)
{
    using A = AnchoredGeometry;
    m_cnvFoto = new PhotoCanvas(
        content, [this] { return m_img; }, [this] { m_pbFoto->setText(photoCaption(m_img)); });
    m_anchors->add(m_cnvFoto, {501, 99, 80, 100}, A::Top | A::Right);

    m_pbFoto = new QPushButton(QStringLiteral("+"), content);
    m_pbFoto->setObjectName(QStringLiteral("pbFoto"));
    m_pbFoto->setAutoDefault(false);
    {
        QFont ten = m_pbFoto->font();
        ten.setPointSize(10);
        m_pbFoto->setFont(ten);
        m_pbFoto->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    }
    m_anchors->add(m_pbFoto, {554, 203, 26, 14}, A::Top | A::Right);
}

// The jersey and the name, locked until clicked.
void dlgSpieler::CreateHeadline(QWidget* content)
{
    using A = AnchoredGeometry;
    auto headlineField = [content](const QString& name, const QString& tip) {
        auto* field = new QLineEdit(content);
        field->setObjectName(name);
        QFont font = field->font();
        font.setBold(true);
        font.setPointSize(14);
        field->setFont(font);
        field->setToolTip(tip);
        // Locked until clicked, but the player's name and number stay as readable as any heading.
        QPalette readable = field->palette();
        readable.setColor(QPalette::Disabled, QPalette::Text, readable.color(QPalette::Active, QPalette::Text));
        field->setPalette(readable);
        field->setEnabled(false);
        return field;
    };
    m_tTrikot = headlineField(QStringLiteral("tTrikot"),
                              QStringLiteral("Häufigste Trikotnummer des Spielers. Kann überschrieben werden."));
    m_anchors->add(m_tTrikot, {87, 18, 30, 24}, A::Left | A::Top);
    m_txtHeadline = headlineField(
        QStringLiteral("txtHeadline"),
        QStringLiteral("Alternativer Name. Z. B. Spitzname oder vollständiger Name, falls abgekürzt eingelesen. Wenn "
                       "angegeben, wird in der Liste beim Spieler ein ⓘ angezeigt."));
    m_anchors->add(m_txtHeadline, {124, 18, 456, 24}, A::Left | A::Top | A::Right);
    m_anchors->add(infoMark(content, QStringLiteral("Label7")), {554, 18, 19, 20}, A::Top | A::Right);
}

void dlgSpieler::ConnectEvents()
{
    // Events are bound after the design values are set, so the design raises none of them.
    connect(m_lb->selectionModel(), &QItemSelectionModel::selectionChanged, this, &dlgSpieler::lb_Change);
    for (int index = 0; index < 7; ++index)
        connect(m_cbPos.at(index), &QCheckBox::toggled, this, [this, index] { cbPos_Action(index); });
    connect(m_cbLinkshaender, &QCheckBox::toggled, this, &dlgSpieler::cbLinkshaender_Action);
    connect(m_taBemerkung, &QTextEdit::textChanged, this, &dlgSpieler::taBemerkung_TextChange);
    connect(m_popHaupt, &QComboBox::currentIndexChanged, this, &dlgSpieler::popHaupt_Change);
    connect(m_pbFoto, &QPushButton::clicked, this, &dlgSpieler::pbFoto_Action);
    connect(m_tTrikot, &QLineEdit::textChanged, this, &dlgSpieler::tTrikot_TextChange);
    connect(m_txtHeadline, &QLineEdit::textChanged, this, &dlgSpieler::txtHeadline_TextChange);
    // A click makes the jersey and the name editable; leaving them locks them again.
    m_tTrikot->installEventFilter(this);
    m_txtHeadline->installEventFilter(this);
}

bool dlgSpieler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && m_raiseWhenMapped &&
        windowHandle()->isExposed()) {
        // A raise asked for while the window manager has not taken the window over yet is lost: it stacks a new
        // transient right over its parent, under the parent's other windows (the heat map, the dossier). Once the
        // window is mapped, the raise puts it in front of them.
        m_raiseWhenMapped = false;
        raise();
    }
    if (m_over && watched == m_over->window() && event->type() == QEvent::Close && !m_resultsGone && !mayLeave()) {
        event->ignore();
        return true;
    }
    if (watched == m_tTrikot || watched == m_txtHeadline) {
        auto* field = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::MouseButtonPress && !field->isEnabled() && !m_readOnly) {
            field->setEnabled(true);
            field->setFocus(Qt::MouseFocusReason);
        } else if (event->type() == QEvent::FocusOut) {
            field->setEnabled(false);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void dlgSpieler::Show()
{
    if (!m_placed && m_over && selection()) {
        // Beside the window it was called from, the team window or one of its sheets (the heat map's players), clear
        // of the row the user chose the player in (or at least of the pointer, where the screen leaves no room beside
        // the row: a double-click's second click goes there), and of that window's buttons: the user goes on working
        // there.
        WindowPlacement::placeBeside(this, WindowPlacement::callingWindow(m_over->window()));
        m_placed = true;
    }
    // Shown beside the window the user works in, never in its place: the loads come from the team window's player
    // list, and a window that took the keyboard there would write the list's type-ahead and arrow keys into the
    // shown player's remark. The user goes to this window to edit; only then does its remark take the keys.
    QWidget* working = QApplication::activeWindow();
    const bool opening = !isVisible();
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (opening && m_over && selection()) {
        // A window that opens without the keyboard lands under the active window with a window manager that
        // guards the keyboard, and a click on the team window would bury it again. Mapped as the team window's
        // transient, the window manager keeps it in front of that window for as long as it is open. The link is
        // for the window manager only: left in Qt, its modality would count this window as part of the team
        // window, and the team window's sheets would block it.
        create();
        QWindow* window = windowHandle();
        window->installEventFilter(this);
        m_raiseWhenMapped = true;
        // Opened by a click on a player's row, it may stand under the pointer where the screen leaves no room beside
        // the row: the second click of a double-click, and the keys after it, must not reach the remark.
        OpeningClickGuard::guard(this, working);
        window->setTransientParent(m_over->window()->windowHandle());
        show();
        window->setTransientParent(nullptr);
    } else {
        show();
    }
    raise();
    // A window system that activates every new window anyway is asked to give the keyboard back.
    if (opening && working && working != this)
        working->activateWindow();
}

void dlgSpieler::closeEvent(QCloseEvent* event)
{
    if (!m_resultsGone && !mayLeave()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // A team window that is being destroyed has no list left to hear of it.
    if (event->isAccepted() && selection())
        Q_EMIT closed();
}

// ---- showing a player ------------------------------------------------------------------------------------------

int dlgSpieler::shownRow() const
{
    const QItemSelectionModel* chosen = selection();
    return ListRows::findRowByTag(chosen ? chosen->model() : nullptr, m_idSpieler);
}

SpielerPtr dlgSpieler::shownRecord() const
{
    if (!results())
        return {};
    return results()->recordOf(m_idSpieler);
}

void dlgSpieler::ShowSpieler()
{
    if (!selection())
        return;
    const int row = selectedRow();
    if (row < 0) {
        // The shown player stays: his id and row keep addressing every further edit.
        Dialogs::message(QStringLiteral("FEHLER: Bitte zunächst Spieler auswählen!"));
        return;
    }
    loadRow(row);
}

void dlgSpieler::loadRow(int r)
{
    if (!results() || !selection())
        return;
    const QModelIndex row = selection()->model()->index(r, 0);
    if (!row.isValid())
        return;
    const TeamResults& shown = *results();
    const qint64 id = row.data(ItemRoles::IdRole).toLongLong();
    const SpielerPtr person = shown.recordOf(id);
    if (!person)
        return;
    // The shown player chosen again keeps what was typed for him and could not be stored.
    if (id == m_idSpieler && !m_unstored.isEmpty())
        return;
    const QString name = shown.playerCell(id, TeamResults::Spieler);

    m_startup = true;
    m_idSpieler = id;
    m_name = name;

    m_txtHeadline->setText(person->NameAlternativ.isEmpty() ? name : person->NameAlternativ);
    m_txtHeadline->setCursorPosition(0);
    m_tTrikot->setText(shown.playerCell(id, TeamResults::Trikot));
    m_tTrikot->setAlignment(Qt::AlignCenter);

    m_figures->setPlayer(id);
    // His record holds what the file holds of him, read by the run and kept by every stored edit since: the window
    // shows what the team window's list and the dossier show.
    showDetails(*person);
    setImg(shown.photo(id));

    fillGames(*person);
    m_taBemerkung->setFocus();
    m_startup = false;
}

void dlgSpieler::showDetails(const SpielerObj& person)
{
    // Every control is set, so none keeps the previous player's value for the next keystroke to store for this one.
    for (int k = 0; k < m_cbPos.size(); ++k)
        m_cbPos.at(k)->setChecked(k < person.Position.size() && person.Position.at(k) == u'1');
    m_cbLinkshaender->setChecked(person.Linkshaender);
    m_taBemerkung->setPlainText(person.Bemerkung);
    m_popHaupt->setCurrentIndex(-1);
    // Its item by the code, letter case ignored, as a tick finds it (mainAfterTick).
    if (!person.posHaupt.isEmpty())
        m_popHaupt->setCurrentIndex(m_popHaupt->findText(person.posHaupt, Qt::MatchFixedString));
}

void dlgSpieler::setImg(const QImage& picture)
{
    m_img = picture;
    m_pbFoto->setText(photoCaption(m_img));
    m_cnvFoto->update();
}

void dlgSpieler::fillGames(const SpielerObj& person)
{
    m_lb->clearSelection();
    m_games->setRows(PlayerGames(results()->arrSpiele(), person.SpielBeteiligungTore));
}

void dlgSpieler::lb_Change()
{
    if (m_startup)
        return;
    const QModelIndexList selected = m_lb->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // The report lies on the portal of the team whose window the player was chosen in.
    const MannschaftPtr team = results() ? results()->team() : MannschaftPtr();
    BrowserLinks::openSpielbericht(team ? *team : MannschaftObj(),
                                   selected.first().data(ItemRoles::LinkRole).toString());
}

void dlgSpieler::SegmentedControl1_Action(int index)
{
    QItemSelectionModel* chosen = selection();
    if (!chosen)
        return;
    const int r = selectedRow();
    int next = -1;
    if (index == 0) {
        if (r <= 0) {
            Dialogs::message(QStringLiteral("Du bist am Anfang der Liste."));
            return;
        }
        next = r - 1;
    } else if (index == 1) {
        if (r >= chosen->model()->rowCount() - 1) {
            Dialogs::message(QStringLiteral("Du bist am Ende der Liste."));
            return;
        }
        next = r + 1;
    } else {
        return;
    }
    // Settled before the selection moves, so the team list stays on the shown player while the user is asked.
    if (!mayLeave())
        return;
    // The shared selection moves; the list shows it (and scrolls to it), and the window loads the row from there.
    ListRows::setSelectedRow(chosen, next);
}

// ---- storing edits ---------------------------------------------------------------------------------------------

TeamResults* dlgSpieler::editing() const
{
    return m_startup ? nullptr : results();
}

void dlgSpieler::sayNotStored(const QString& message)
{
    // Over this window, where the click was: the team window is no part of it.
    Dialogs::message(message, this);
}

void dlgSpieler::setCheckedQuietly(QCheckBox* box, bool checked)
{
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

QString dlgSpieler::typedName(Typed field)
{
    switch (field) {
    case Typed::Remark:
        return QStringLiteral("Bemerkung");
    case Typed::Jersey:
        return QStringLiteral("Trikot");
    case Typed::Name:
        return QStringLiteral("Name");
    }
    return {};
}

void dlgSpieler::storeTyped(Typed field)
{
    TeamResults* shown = editing();
    if (!shown)
        return;
    Result<void> stored;
    switch (field) {
    case Typed::Remark:
        // Stored with its line breaks: the remark is its own field of the record, and a re-analysis keeps them.
        stored = shown->storeRemark(m_idSpieler, m_taBemerkung->toPlainText());
        break;
    case Typed::Jersey:
        stored = shown->storeJersey(m_idSpieler, SpielerStore::jerseyNumber(m_tTrikot->text()));
        break;
    case Typed::Name: {
        QString text = m_txtHeadline->text();
        // One line: a pasted line break would end up inside the name.
        text.remove(u'\r');
        text.replace(u'\n', u' ');
        stored =
            shown->storeAlternativeName(m_idSpieler, text.compare(m_name, Qt::CaseInsensitive) == 0 ? QString() : text);
        break;
    }
    }
    if (stored.ok()) {
        m_unstored.remove(field);
        m_notice->stored(typedName(field));
    } else {
        m_unstored.insert(field);
        m_notice->failed(typedName(field), stored.error);
    }
}

bool dlgSpieler::mayLeave()
{
    if (m_unstored.isEmpty())
        return true;
    // There may be room again: what the fields hold is stored once more first.
    for (const Typed field : QList<Typed>(m_unstored.cbegin(), m_unstored.cend()))
        storeTyped(field);
    if (m_unstored.isEmpty())
        return true;
    if (!UnstoredText::drop(*this, UnstoredText::Subject::Player, m_name, m_notice->text()))
        return false;
    // Dropped on purpose: the next player's load fills the fields anew.
    for (const Typed field : std::as_const(m_unstored))
        m_notice->stored(typedName(field));
    m_unstored.clear();
    return true;
}

int dlgSpieler::mainAfterTick(int index, bool checked) const
{
    const auto ticked = [this](const QString& code) {
        for (const QCheckBox* box : std::as_const(m_cbPos)) {
            if (box->isChecked() && box->text().compare(code, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    int main = m_popHaupt->currentIndex();
    // The first position of a player becomes his main position.
    const bool first = checked && std::count_if(m_cbPos.cbegin(), m_cbPos.cend(),
                                                [](const QCheckBox* box) { return box->isChecked(); }) == 1;
    if (first)
        main = m_popHaupt->findText(m_cbPos.at(index)->text(), Qt::MatchFixedString);
    // A main position whose box is not ticked is no main position any more.
    if (main > 0 && !ticked(m_popHaupt->itemText(main)))
        main = 0;
    return main;
}

void dlgSpieler::cbPos_Action(int index)
{
    // While a player is loaded the boxes and the main position come from the file, each as it stands there.
    TeamResults* shown = editing();
    if (!shown)
        return;
    QCheckBox* box = m_cbPos.at(index);
    const bool checked = box->isChecked();
    const int main = mainAfterTick(index, checked);
    const bool mainChanges = main != m_popHaupt->currentIndex();
    std::optional<QString> mainCode;
    if (mainChanges)
        mainCode = main > 0 ? m_popHaupt->itemText(main) : QString();
    // The tick and the main position it sets are one change: a file that takes neither leaves the box and the main
    // position as they were, and the failure is said once.
    if (const Result<void> stored = shown->storePosition(m_idSpieler, index, checked, mainCode); !stored.ok()) {
        setCheckedQuietly(box, !checked);
        sayNotStored(stored.error);
        return;
    }
    if (mainChanges) {
        const QSignalBlocker quiet(m_popHaupt);
        m_popHaupt->setCurrentIndex(main);
        m_mainShown = main;
    }
}

void dlgSpieler::popHaupt_Change()
{
    const int index = m_popHaupt->currentIndex();
    TeamResults* shown = editing();
    if (index < 0 || !shown) {
        // Loaded from the file (or cleared with it).
        m_mainShown = index;
        return;
    }
    const Result<void> stored =
        shown->storeMainPosition(m_idSpieler, index == 0 ? QString() : m_popHaupt->itemText(index));
    if (stored.ok()) {
        m_mainShown = index;
        return;
    }
    {
        const QSignalBlocker quiet(m_popHaupt);
        m_popHaupt->setCurrentIndex(m_mainShown);
    }
    sayNotStored(stored.error);
}

void dlgSpieler::cbLinkshaender_Action()
{
    TeamResults* shown = editing();
    if (!shown)
        return;
    const bool left = m_cbLinkshaender->isChecked();
    if (const Result<void> stored = shown->storeLeftHand(m_idSpieler, left); !stored.ok()) {
        setCheckedQuietly(m_cbLinkshaender, !left);
        sayNotStored(stored.error);
    }
}

void dlgSpieler::taBemerkung_TextChange()
{
    storeTyped(Typed::Remark);
}

void dlgSpieler::pbFoto_Action()
{
    TeamResults* shown = editing();
    if (!shown)
        return;
    QImage picture;
    if (m_pbFoto->text() == QStringLiteral("+")) {
        const QString path = Dialogs::openFileName(ImageTypes::dialogFilter());
        if (path.isEmpty())
            return;
        picture = QImage(path);
        if (picture.isNull()) {
            Dialogs::message(QStringLiteral("Fehler: Kann Bild nicht lesen!"));
            return;
        }
        picture = MyFunctions::ImgScale(picture, 80, 100);
    }
    // Stored for the shown player, whom the team window's selection may have left meanwhile; a null picture
    // removes his photo.
    const Result<void> stored = shown->storeFoto(m_idSpieler, picture);
    // What the file holds now: the new photo, or the one before when it could not be stored.
    setImg(shown->photo(m_idSpieler));
    if (!stored.ok())
        sayNotStored(stored.error);
}

void dlgSpieler::tTrikot_TextChange()
{
    storeTyped(Typed::Jersey);
}

void dlgSpieler::txtHeadline_TextChange()
{
    storeTyped(Typed::Name);
}
