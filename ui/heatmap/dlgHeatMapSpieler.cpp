/*
 * A window-modal sheet over the heat map dialog lists players in a two-column tree view backed by
 * HeatMapPlayers. RowPainter draws each 50-pixel row as a 40×50 photo plus two text lines.
 * instance() goes through g_instance with a factory for a new sheet and a callback that runs
 * Event_Open, which loads the owner's tSpieler table. setDSpieler swaps in a new table, refills
 * the model through ShowSpieler, and reselects the previously chosen player by row tag while
 * m_keepingChoice holds off lbSpieler_Change. A selection made by the user is passed on to the
 * owner's results through choose() with that row's tag.
 */
#include "ui/heatmap/dlgHeatMapSpieler.h"

#include "core/MyFunctions.h"
#include "ui/CloseGlyph.h"
#include "ui/ListRows.h"
#include "ui/Lists.h"
#include "ui/PlainCellDelegate.h"
#include "ui/SingleInstance.h"
#include "ui/WindowContent.h"
#include "ui/heatmap/HeatMapPlayers.h"
#include "ui/heatmap/dlgHeatMap.h"
#include "ui/teamwindow/TeamResults.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QTreeView>

namespace {

// Holds the one sheet that instance() and exists() report on.
SingleInstance<dlgHeatMapSpieler> g_instance;

// Returned as every row's height by sizeHint; it equals the photo's height and leaves room for
// text baselines at 20 and 40.
constexpr int kRowHeight = 50;

// Draws a row from its model: the photo in the photo column, the two text lines in the other.
class RowPainter : public PlainCellDelegate
{
public:
    using PlainCellDelegate::PlainCellDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base draws background and selection only, because initStyleOption has removed text
        // and icon, so nothing below is drawn twice.
        PlainCellDelegate::paint(painter, option, index);
        const QRect cell = option.rect;
        painter->save();
        // The clip keeps a photo or a long line inside this cell; save and restore keep pen, font
        // and clip from reaching later cells.
        painter->setClipRect(cell);
        if (index.column() == HeatMapPlayers::Foto) {
            // A null image, whether there is no photo or the data is no QImage, draws nothing.
            const QImage photo = index.data(Qt::DecorationRole).value<QImage>();
            if (!photo.isNull())
                painter->drawImage(QRect(cell.left(), cell.top(), 40, 50), MyFunctions::ImgScale(photo, 40, 50));
        } else {
            // Only text of exactly two lines is drawn: "7\nName" puts "7" at top+20 and "Name" at
            // top+40, while one line or three lines draw nothing.
            const QStringList lines = index.data().toString().split(u'\n');
            painter->setFont(option.font);
            painter->setPen(option.palette.color(QPalette::Text));
            if (lines.size() == 2) {
                painter->drawText(QPoint(cell.left() + 5, cell.top() + 20), lines.at(0));
                painter->drawText(QPoint(cell.left() + 5, cell.top() + 40), lines.at(1));
            }
        }
        // Thin dotted lines between the rows.
        painter->setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
        // Drawn in every cell of both columns, so the dotted segments join into one line across
        // the row.
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base's width is kept, and the height is always kRowHeight.
        return QSize(PlainCellDelegate::sizeHint(option, index).width(), kRowHeight);
    }

protected:
    // The toolkit draws the cell's background and selection only; photo and lines are drawn above.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        PlainCellDelegate::initStyleOption(option, index);
        option->text.clear();
        option->features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
        option->icon = QIcon();
        option->decorationSize = QSize();
    }
};

} // namespace

dlgHeatMapSpieler* dlgHeatMapSpieler::instance(dlgHeatMap& owner)
{
    return g_instance.get([&owner] { return new dlgHeatMapSpieler(owner); },
                          [](dlgHeatMapSpieler* sheet) { sheet->Event_Open(); });
}

bool dlgHeatMapSpieler::exists()
{
    return g_instance.exists();
}

dlgHeatMapSpieler::dlgHeatMapSpieler(dlgHeatMap& owner)
    : QMainWindow(&owner, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_owner(owner)
{
    setObjectName(QStringLiteral("dlgHeatMapSpieler"));
    // The sheet is destroyed when closed, and instance() then makes a new one; it is parented to
    // the owner and blocks only the heat map while open.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    // Layout runs before CreateControls, which places every control in centralWidget().
    Layout();
    CreateControls();
}

void dlgHeatMapSpieler::Layout()
{
    setWindowTitle(QStringLiteral("Spieler an Position"));
    WindowContent::fixed(this, {300, 240});
}

void dlgHeatMapSpieler::CreateControls()
{
    QWidget* content = centralWidget();

    m_players = new HeatMapPlayers(m_owner.results(), this);
    m_lbSpieler = Lists::view(content, QStringLiteral("lbSpieler"), {.framed = false});
    m_lbSpieler->setModel(m_players);
    // The list fills the 200 pixels under the 40-pixel headline strip of the 300×240 window.
    m_lbSpieler->setGeometry(0, 40, 300, 200);
    // Two columns under no heading: the photo, 40 wide, and the two lines of text in the rest.
    m_lbSpieler->setHeaderHidden(true);
    m_lbSpieler->header()->setStretchLastSection(true);
    // The fixed 40-pixel photo column matches the width RowPainter scales photos to; the stretched
    // last section takes the text.
    m_lbSpieler->header()->setSectionResizeMode(HeatMapPlayers::Foto, QHeaderView::Fixed);
    m_lbSpieler->header()->resizeSection(HeatMapPlayers::Foto, 40);
    m_lbSpieler->setItemDelegate(new RowPainter(m_lbSpieler));

    m_lblHeadline = new QLabel(QStringLiteral("Spieler an Position"), content);
    m_lblHeadline->setObjectName(QStringLiteral("lblHeadline"));
    m_lblHeadline->setTextFormat(Qt::PlainText);
    m_lblHeadline->setGeometry(7, 8, 232, 20);
    QFont bold = m_lblHeadline->font();
    bold.setBold(true);
    m_lblHeadline->setFont(bold);
    QPalette black = m_lblHeadline->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    m_lblHeadline->setPalette(black);
    // Without auto-fill the label would not paint its palette's background behind the headline.
    m_lblHeadline->setAutoFillBackground(true);

    m_Canvas1 = new CloseGlyph(this, content, 268);
    m_Canvas1->setObjectName(QStringLiteral("Canvas1"));

    // The view creates its selection model in setModel, so this connection must follow the
    // setModel call above.
    connect(m_lbSpieler->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &dlgHeatMapSpieler::lbSpieler_Change);
}

void dlgHeatMapSpieler::Show()
{
    // Raise and activate bring an already open sheet to the front as well.
    show();
    raise();
    activateWindow();
}

void dlgHeatMapSpieler::Event_Open()
{
    // A null tSpieler becomes a new empty HeatMapTable, so m_mdSpieler is set after opening and
    // ShowSpieler does not return early.
    setDSpieler(m_owner.tSpieler() ? m_owner.tSpieler() : std::make_shared<HeatMapTable>());
}

void dlgHeatMapSpieler::setDSpieler(std::shared_ptr<HeatMapTable> players)
{
    // The player chosen in the list stays chosen where the new map still holds him, without being chosen again.
    const int selected = ListRows::selectedRow(m_lbSpieler);
    // Tag 0 stands for "nothing chosen": for example, a selected row tagged 17 gives chosen 17,
    // and no selection gives 0.
    const qint64 chosen = selected >= 0 ? ListRows::rowTag(m_lbSpieler, selected) : 0;
    m_mdSpieler = std::move(players);
    // The model is refilled here, so the chosen player is looked up again by tag rather than by
    // his old row index.
    ShowSpieler();
    if (chosen == 0)
        return;
    if (const int row = ListRows::findRowByTag(m_lbSpieler, chosen); row >= 0) {
        // setSelectedRow raises selectionChanged and so reaches lbSpieler_Change, which returns
        // while this flag is set.
        m_keepingChoice = true;
        ListRows::setSelectedRow(m_lbSpieler, row);
        m_keepingChoice = false;
    }
}

void dlgHeatMapSpieler::ShowSpieler()
{
    if (!m_mdSpieler)
        return;
    if (!m_mdSpieler->pos.isEmpty()) {
        m_lblHeadline->setText(QStringLiteral("Spieler an Position ") + m_mdSpieler->pos);
        // Clearing pos changes the shared table itself, so a later call with the same table leaves
        // the headline as it stands.
        m_mdSpieler->pos.clear();
    }
    m_players->setPlayers(m_mdSpieler);
}

void dlgHeatMapSpieler::lbSpieler_Change()
{
    const int selected = ListRows::selectedRow(m_lbSpieler);
    // Nothing happens when no row is selected or when the selection is being restored by
    // setDSpieler.
    if (selected < 0 || m_keepingChoice)
        return;
    // The team window selects the player's row, which shows the player window; that window is no child of these
    // sheets and so takes input while they are open.
    m_owner.results().choose(ListRows::rowTag(m_lbSpieler, selected));
}
