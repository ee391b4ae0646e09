/*
 * Builds the heat-map sheet and keeps it in step with the team results. The combo box and text
 * field become a HeatMapData::Selection, from which HeatMapData computes the position map into m_t
 * or, for a clicked position, a players map into m_tSpieler. The canvas paints m_t as circles and
 * records each one's click area in m_imgRect. A press on the canvas looks up those areas and opens
 * the players sheet. Signals from the results recompute both maps, but they are repainted or sent
 * to the sheet only when the figures differ. The first showing does the first computation.
 */
#include "ui/heatmap/dlgHeatMap.h"

#include "core/Pictures.h"
#include "ui/CloseGlyph.h"
#include "ui/Dialogs.h"
#include "ui/SingleInstance.h"
#include "ui/WindowContent.h"
#include "ui/heatmap/HeatMapCanvas.h"
#include "ui/heatmap/dlgHeatMapSpieler.h"
#include "ui/teamwindow/TeamResults.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// The single window that instance(), current() and exists() go through.
SingleInstance<dlgHeatMap> g_instance;

// The side of every position box, the diameter of the largest circle.
constexpr int kBox = 80;

// Halves a non-negative value, rounding up, so a circle sits centred in its 80-pixel box:
// ceilHalf(80 - 60) = 10, ceilHalf(80 - 40) = 20, ceilHalf(0) = 0.
int ceilHalf(int value)
{
    return (value + 1) / 2;
}

// Keys compare without case, so "tor" finds the same box as "Tor".
bool isKey(const QString& key, const QString& special)
{
    return key.compare(special, Qt::CaseInsensitive) == 0;
}

// Whether the count under `key` gets a circle on the court: the goals without a position and the 7m figures are
// written as text, and an empty box shows nothing.
bool isCircle(const QString& key, qint64 goals)
{
    return !isKey(key, HeatMapData::kUnbekannt) && !isKey(key, HeatMapData::kM7Gesamt) &&
           !isKey(key, HeatMapData::kM7Verwandelt) && goals > 0;
}

} // namespace

dlgHeatMap* dlgHeatMap::instance(QWidget& over, TeamResults& results, Database& db)
{
    return g_instance.get([&] { return new dlgHeatMap(over, results, db); });
}

dlgHeatMap* dlgHeatMap::current()
{
    // The factory handed to get() returns null, and exists() is checked first, so asking for the
    // current window never builds one.
    return g_instance.exists() ? g_instance.get([]() -> dlgHeatMap* { return nullptr; }) : nullptr;
}

bool dlgHeatMap::exists()
{
    return g_instance.exists();
}

dlgHeatMap::dlgHeatMap(QWidget& over, TeamResults& results, Database& db)
    : QMainWindow(&over, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_results(results), m_data(db, results.team()->idMeineMannschaft)
{
    setObjectName(QStringLiteral("dlgHeatMap"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A sheet holds its window until it is closed.
    setWindowModality(Qt::WindowModal);
    Layout();
    CreateControls();
    // A view of the results: an edit stored there (dataChanged) or new results (a reset) are shown at once.
    connect(&m_results, &QAbstractItemModel::dataChanged, this, &dlgHeatMap::resultsChanged);
    connect(&m_results, &QAbstractItemModel::modelReset, this, &dlgHeatMap::resultsChanged);
}

void dlgHeatMap::Layout()
{
    setWindowTitle(QStringLiteral("Heat-Map der Tore"));
    WindowContent::fixed(this, {500, 386});
}

void dlgHeatMap::CreateControls()
{
    QWidget* content = centralWidget();

    // The canvas fills the area below the selection row. It is created hidden, PrintHeatMap shows
    // it, and its paint handler draws nothing while it is hidden.
    m_cnvHeatMap = new HeatMapCanvas(QStringLiteral("cnvHeatMap"), content);
    m_cnvHeatMap->setGeometry(0, 77, 500, 310);
    m_cnvHeatMap->hide();

    m_Canvas2 = new CloseGlyph(this, content, 468);

    m_lblHeadline = new QLabel(QStringLiteral("Heat-Map: Tore <Mannschaft>"), content);
    m_lblHeadline->setObjectName(QStringLiteral("lblHeadline"));
    // Plain text, so a team name is never read as markup.
    m_lblHeadline->setTextFormat(Qt::PlainText);
    m_lblHeadline->setGeometry(10, 4, 455, 22);
    QFont headline = m_lblHeadline->font();
    headline.setPointSize(14);
    headline.setBold(true);
    m_lblHeadline->setFont(headline);
    QPalette black = m_lblHeadline->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    m_lblHeadline->setPalette(black);

    m_Label1 = new QLabel(QStringLiteral("Spiele:"), content);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setGeometry(10, 44, 53, 20);
    m_Label1->setAutoFillBackground(true);

    m_popSpiele = new QComboBox(content);
    m_popSpiele->setObjectName(QStringLiteral("popSpiele"));
    m_popSpiele->setGeometry(62, 44, 113, 20);
    m_popSpiele->addItems(
        {HeatMapData::kAlleSpiele, HeatMapData::kDieLetzten, HeatMapData::kDieErsten, HeatMapData::kAuswahl});
    // Starts on all games, the one choice that needs no text.
    m_popSpiele->setCurrentIndex(0);

    m_txtEingrenzung = new QLineEdit(content);
    m_txtEingrenzung->setObjectName(QStringLiteral("txtEingrenzung"));
    m_txtEingrenzung->setGeometry(187, 43, 30, 22);
    // The field and the OK button are shown only for a choice that needs a count or a list;
    // popSpiele_Change shows and places them.
    m_txtEingrenzung->hide();

    m_pbAction = new QPushButton(QStringLiteral("OK"), content);
    m_pbAction->setObjectName(QStringLiteral("pbAction"));
    m_pbAction->setGeometry(224, 44, 40, 20);
    m_pbAction->setDefault(true);
    m_pbAction->hide();

    setTabOrder(m_popSpiele, m_txtEingrenzung);
    setTabOrder(m_txtEingrenzung, m_pbAction);

    // Handlers after the design-time settings, so the first item's selection raises no change.
    m_cnvHeatMap->setPaint([this](QPainter& g) { cnvHeatMap_Paint(g); });
    m_cnvHeatMap->setMouseDown([this](int x, int y) { return cnvHeatMap_MouseDown(x, y); });
    connect(m_popSpiele, &QComboBox::currentIndexChanged, this, &dlgHeatMap::popSpiele_Change);
    connect(m_pbAction, &QPushButton::clicked, this, &dlgHeatMap::pbAction_Action);
    // Return in the field presses the default button.
    connect(m_txtEingrenzung, &QLineEdit::returnPressed, m_pbAction, &QPushButton::click);
}

void dlgHeatMap::Show()
{
    show();
    raise();
    activateWindow();
}

void dlgHeatMap::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first showing computes. Later showings keep the figures, and resultsChanged does
    // nothing until this flag is set.
    if (m_opened)
        return;
    m_opened = true;
    popSpiele_Open();
}

void dlgHeatMap::setT(const HeatMapTable& t)
{
    // Only the position map is replaced. m_tSpieler and the remembered messages stay as they were.
    m_t = t;
    PrintHeatMap();
}

// ---- game selection ----------------------------------------------------------------------------------------------

void dlgHeatMap::popSpiele_Open()
{
    // An empty code asks for the position map of the current selection.
    GetPosTore(QString());
    PrintHeatMap();
}

void dlgHeatMap::popSpiele_Change()
{
    // The index is -1 while the combo holds no selection, so there is nothing to react to.
    if (m_popSpiele->currentIndex() < 0)
        return;
    // Every change empties the field, so a count typed for one choice never carries over. Until
    // new text is typed, a choice other than all games paints only the bare court.
    m_txtEingrenzung->clear();
    const QString item = m_popSpiele->currentText();
    if (item == HeatMapData::kAlleSpiele) {
        m_txtEingrenzung->hide();
        m_pbAction->hide();
    } else if (item == HeatMapData::kDieErsten || item == HeatMapData::kDieLetzten) {
        // For a count the field is narrow and the button sits at x 224. For a list the field
        // widens to 260 (ending at x 447), and the button moves to 454 beside it.
        m_txtEingrenzung->resize(30, m_txtEingrenzung->height());
        m_txtEingrenzung->setToolTip(QStringLiteral("Gib die Anzahl der Spiele ein, die Du untersuchen willst."));
        // The list's cue does not fit a count.
        m_txtEingrenzung->setPlaceholderText(QString());
        m_pbAction->move(224, m_pbAction->y());
        m_txtEingrenzung->show();
        m_pbAction->show();
    } else if (item == HeatMapData::kAuswahl) {
        m_txtEingrenzung->resize(260, m_txtEingrenzung->height());
        m_txtEingrenzung->setPlaceholderText(QStringLiteral("Spiele mit Semikolon getrent, z. B. 1;3;5"));
        m_txtEingrenzung->setToolTip(
            QStringLiteral("Gib hier die einzelnen Spiele mit Semikolon getrennt ein. Beispiel: 1;3;5 würde "
                           "bedeuten, dass Du das erste, dritte und fünfte Spiel untersuchen willst."));
        m_pbAction->move(454, m_pbAction->y());
        m_txtEingrenzung->show();
        m_pbAction->show();
    }
    // Recomputed at once. For a choice still waiting for its text, GetPosTore only redraws.
    GetPosTore(QString());
    PrintHeatMap();
}

void dlgHeatMap::pbAction_Action()
{
    // OK, or Return in the field, computes with the typed count or list.
    GetPosTore(QString());
    PrintHeatMap();
}

HeatMapData::Selection dlgHeatMap::selection() const
{
    HeatMapData::Selection selection{m_popSpiele->currentText(), m_txtEingrenzung->text(), {}, {}};
    // One entry per game of the results, in their order, with 0 for a missing game, so the list
    // keeps its length.
    for (const SpielPtr& game : m_results.arrSpiele())
        selection.arrSpiele.append(game ? game->id : 0);
    for (int row = 0; row < m_results.rowCount(); ++row) {
        // Main positions are read from the live records, so a position changed in the player
        // window counts in the next computation.
        if (const SpielerPtr player = m_results.record(row))
            selection.mainPositions.insert(player->id, player->posHaupt);
    }
    return selection;
}

std::optional<HeatMapTable> dlgHeatMap::compute(const QString& code, bool refresh)
{
    const HeatMapData::Map map = m_data.GetPosTore(code, selection());
    // The position map and the players map keep separate lists of what they said, so a refresh of
    // one neither repeats nor silences the other's messages.
    QStringList& said = code.isEmpty() ? m_saidPositions : m_saidPlayers;
    // A user's choice (refresh false) always says the messages. A refresh says the whole list only
    // when it differs from the list said last; the same warning on two refreshes is said once.
    if (!refresh || map.messages != said) {
        for (const QString& message : map.messages)
            Dialogs::message(message);
    }
    // Stored even when no map came out, so the next refresh compares against it.
    said = map.messages;
    return map.table;
}

void dlgHeatMap::GetPosTore(const QString& code)
{
    const std::optional<HeatMapTable> result = compute(code, false);
    if (!result) {
        // A count or list still to be typed: the bare court, the figures as they were.
        PrintHeatMap();
        return;
    }
    // An empty code replaces the position map. A position code builds a new shared players map, so
    // a sheet holding the old pointer keeps its copy until it is handed the new one.
    if (code.isEmpty()) {
        m_t = *result;
    } else {
        m_tSpieler = std::make_shared<HeatMapTable>(*result);
        // Kept so resultsChanged can compute the same position's players again.
        m_spielerCode = code;
    }
}

void dlgHeatMap::resultsChanged()
{
    // Before the first showing there is nothing drawn, and the showing computes.
    if (!m_opened)
        return;
    // Compared by value, so results that leave the figures unchanged cause no repaint.
    if (const std::optional<HeatMapTable> positions = compute(QString(), true); positions && !(*positions == m_t)) {
        m_t = *positions;
        PrintHeatMap();
    }
    // The players map is shown only while its sheet is open; the next click on the map computes it anew.
    if (!m_tSpieler || !dlgHeatMapSpieler::exists())
        return;
    // Computed again for the position of the last click, as a refresh.
    std::optional<HeatMapTable> players = compute(m_spielerCode, true);
    if (!players)
        return;
    // The sheet has taken the position out of the map it shares for its headline.
    const QString pos = players->pos;
    // The held map's position is put in for the compare, and the fresh position is restored before
    // the map is shared.
    players->pos = m_tSpieler->pos;
    if (*players == *m_tSpieler)
        return;
    players->pos = pos;
    // A new shared map rather than an edit in place; the sheet is given it to show.
    m_tSpieler = std::make_shared<HeatMapTable>(std::move(*players));
    dlgHeatMapSpieler::instance(*this)->setDSpieler(m_tSpieler);
}

// ---- drawing and hit testing -------------------------------------------------------------------------------------

void dlgHeatMap::PrintHeatMap()
{
    // update() queues a repaint. show() matters the first time, because the canvas is created
    // hidden and paints nothing while hidden.
    m_cnvHeatMap->update();
    m_cnvHeatMap->show();
}

std::optional<QPoint> dlgHeatMap::GetXY(const QString& code)
{
    // Corners in canvas coordinates. The "Tor" box starts 20 pixels above the canvas, so its top
    // is cut off. A key not listed here gets no box.
    static const QList<std::pair<QString, QPoint>> boxes = {
        {QStringLiteral("LA"), {10, 10}},   {QStringLiteral("RL"), {50, 160}},  {QStringLiteral("RM"), {210, 220}},
        {QStringLiteral("RR"), {360, 160}}, {QStringLiteral("RA"), {420, 10}},  {QStringLiteral("KM"), {220, 110}},
        {QStringLiteral("KL"), {120, 90}},  {QStringLiteral("KR"), {215, 105}}, {QStringLiteral("Tor"), {130, -20}}};
    for (const auto& [name, corner] : boxes) {
        if (isKey(code, name))
            return corner;
    }
    return std::nullopt;
}

QImage dlgHeatMap::MakePicture(int d, bool flag)
{
    QImage picture(kBox, kBox, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // flag true gives the lime green of the map, false gives black.
    QColor colour = flag ? QColor(0x32, 0xCD, 0x32) : QColor(Qt::black);
    // Only diameters 40, 60 and 80 get a transparency; any other is opaque. For d 40 the alpha is
    // (100 - 70) / 100 = 0.3, so the smallest circle is the faintest.
    int transparency = 0;
    if (d == 40)
        transparency = 70;
    else if (d == 60)
        transparency = 60;
    else if (d == 80)
        transparency = 40;
    colour.setAlphaF(float(100 - transparency) / 100.0f);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Centres the circle: d 60 gives an offset of 10, so the circle spans 10 to 70.
    const int o = ceilHalf(kBox - d);
    p.drawEllipse(QRect(o, o, d, d));
    return picture;
}

QString dlgHeatMap::Text7m(const HeatMapTable& t)
{
    // Taken in front of the "/", scored behind it, whichever key comes first.
    QString sevens;
    // For example, taken 5 and scored 3 give "5/3" in either key order, since the taken count is
    // always put in front. With neither key only "7m-Tore: " remains.
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (isKey(t.keys().at(i), HeatMapData::kM7Gesamt))
            sevens = QString::number(t.valueAt(i)) + u'/' + sevens;
        else if (isKey(t.keys().at(i), HeatMapData::kM7Verwandelt))
            sevens += QString::number(t.valueAt(i));
    }
    return QStringLiteral("7m-Tore: ") + sevens;
}

void dlgHeatMap::cnvHeatMap_Paint(QPainter& g)
{
    // A hidden canvas draws nothing and leaves the click areas as they were.
    if (!m_cnvHeatMap->isVisible())
        return;
    // Cleared before the early return below, so a court drawn without figures takes no clicks, and
    // a click only hits what was drawn last.
    m_imgRect.clear();
    g.fillRect(m_cnvHeatMap->rect(), Qt::white);
    g.drawImage(QPoint(0, 0), Pictures::torraum_simple());
    QFont font = g.font();
    font.setPixelSize(20);
    g.setFont(font);
    g.setPen(Qt::black);

    // A choice other than all games with an empty field shows only the court; the headline is left
    // unchanged.
    if (m_popSpiele->currentText() != HeatMapData::kAlleSpiele && m_txtEingrenzung->text().isEmpty())
        return;

    // Pairs of diameter and transparency; only the diameter is read here, and MakePicture keeps
    // its own transparencies.
    m_dMin = {40, 70};
    m_dMid = {60, 60};
    m_dMax = {80, 40};
    const MannschaftPtr team = m_results.team();
    m_lblHeadline->setText(QStringLiteral("Ø Tore pro Spiel: ") + (team ? team->MeineMannschaft : QString()));

    // The range covers circle counts only: the 7m keys, the unknown position and zero counts are
    // left out.
    qint64 max = 0;
    qint64 min = 0;
    bool ranged = false;
    for (qsizetype i = 0; i < m_t.size(); ++i) {
        const QString& key = m_t.keys().at(i);
        const qint64 v = m_t.valueAt(i);
        if (!isCircle(key, v))
            continue;
        max = ranged ? std::max(max, v) : v;
        min = ranged ? std::min(min, v) : v;
        ranged = true;
    }
    // Half the range, rounded up. With min 1 and max 6, step = (6 - 1 + 1) / 2 = 3, so counts 1
    // and 2 get small circles, 3 a middle one, and 4 to 6 large ones. A single circle gives step 0
    // and a middle circle.
    const qint64 step = (max - min + 1) / 2;

    for (qsizetype i = 0; i < m_t.size(); ++i) {
        const QString& key = m_t.keys().at(i);
        const qint64 v = m_t.valueAt(i);
        if (!isCircle(key, v))
            continue;
        const std::optional<QPoint> box = GetXY(key);
        // A key without a box still counts in the range above but is not drawn.
        if (!box)
            continue;
        int d = m_dMid.first;
        if (v < step)
            d = m_dMin.first;
        else if (v > max - step)
            d = m_dMax.first;
        g.drawImage(*box, MakePicture(d, true));
        const int o = ceilHalf(kBox - d);
        // The click area is the circle's bounding square, not the whole box, and it carries the
        // key and the count.
        QXRect area(box->x() + o, box->y() + o, d, d);
        area.Position = key;
        area.Tore = v;
        m_imgRect.append(area);
        // Two-digit counts start 5 pixels further left, so the number stays near the circle's
        // centre.
        g.drawText(QPoint(box->x() + (v >= 10 ? 30 : 35), box->y() + 45), QString::number(v));
    }

    g.drawText(QPoint(200, 20), Text7m(m_t));

    const qint64 unknown = m_t.value(HeatMapData::kUnbekannt);
    // Checked with contains, so a missing key is never taken for a count. The click area covers
    // the text line from y 38 to 62.
    if (m_t.contains(HeatMapData::kUnbekannt) && unknown > 0) {
        g.drawText(QPoint(180, 50), QStringLiteral("Ohne Position: ") + QString::number(unknown));
        QXRect area(180, 38, 140, 24);
        area.Position = HeatMapData::kUnbekannt;
        area.Tore = 0;
        m_imgRect.append(area);
    }
}

bool dlgHeatMap::cnvHeatMap_MouseDown(int x, int y)
{
    m_MousePosition = QPoint(x, y);
    // The first area that holds the point decides: the line of the players without a position lies over the
    // goalkeeper's circle, and one click opens one sheet.
    for (const QXRect& area : std::as_const(m_imgRect)) {
        if (!area.contains(m_MousePosition))
            continue;
        // Only m_tSpieler changes; m_t is left alone, so the positions stay drawn.
        GetPosTore(area.Position);
        dlgHeatMapSpieler::instance(*this)->Show();
        break;
    }
    // The canvas never asks for the rest of the drag.
    return false;
}
