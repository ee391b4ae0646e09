#include "ui/heatmap/dlgHeatMapSpieler.h"

#include "core/MyFunctions.h"
#include "core/Pictures.h"
#include "ui/CloseGlyph.h"
#include "ui/ListRows.h"
#include "ui/Lists.h"
#include "ui/PlainCellDelegate.h"
#include "ui/SingleInstance.h"
#include "ui/WindowContent.h"
#include "ui/heatmap/dlgHeatMap.h"
#include "ui/teamwindow/TeamResults.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTreeWidget>

namespace {

SingleInstance<dlgHeatMapSpieler> g_instance;

constexpr int kRowHeight = 50;

// Draws a row from what the sheet says it shows: the photo in column 0, the two text lines in column 1.
class RowPainter : public PlainCellDelegate
{
public:
    RowPainter(const dlgHeatMapSpieler& sheet, QObject* parent) : PlainCellDelegate(parent), m_sheet(sheet) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        PlainCellDelegate::paint(painter, option, index);
        const QRect cell = option.rect;
        painter->save();
        painter->setClipRect(cell);
        if (index.column() == 0) {
            const QImage photo = m_sheet.Foto(index.row());
            if (!photo.isNull())
                painter->drawImage(QRect(cell.left(), cell.top(), 40, 50), MyFunctions::ImgScale(photo, 40, 50));
        } else {
            const QStringList lines = m_sheet.Zeilen(index.row());
            painter->setFont(option.font);
            painter->setPen(option.palette.color(QPalette::Text));
            if (lines.size() == 2) {
                painter->drawText(QPoint(cell.left() + 5, cell.top() + 20), lines.at(0));
                painter->drawText(QPoint(cell.left() + 5, cell.top() + 40), lines.at(1));
            }
        }
        // Thin dotted lines between the rows.
        painter->setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(PlainCellDelegate::sizeHint(option, index).width(), kRowHeight);
    }

private:
    const dlgHeatMapSpieler& m_sheet;
};

QString personKey(const QString& name)
{
    return QStringLiteral("S|") + name;
}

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
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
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

    m_lbSpieler = Lists::tree(content, QStringLiteral("lbSpieler"), {}, {.framed = false});
    m_lbSpieler->setGeometry(0, 40, 300, 200);
    // Two columns under no heading: the photo, 40 wide, and the two lines of text in the rest.
    m_lbSpieler->setColumnCount(2);
    m_lbSpieler->setHeaderHidden(true);
    m_lbSpieler->header()->setStretchLastSection(true);
    m_lbSpieler->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_lbSpieler->header()->resizeSection(0, 40);
    m_lbSpieler->setItemDelegate(new RowPainter(*this, m_lbSpieler));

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
    m_lblHeadline->setAutoFillBackground(true);

    m_Canvas1 = new CloseGlyph(this, content, 268);
    m_Canvas1->setObjectName(QStringLiteral("Canvas1"));

    connect(m_lbSpieler, &QTreeWidget::itemSelectionChanged, this, &dlgHeatMapSpieler::lbSpieler_Change);
}

void dlgHeatMapSpieler::Show()
{
    show();
    raise();
    activateWindow();
}

void dlgHeatMapSpieler::Event_Open()
{
    setDSpieler(m_owner.tSpieler() ? m_owner.tSpieler() : std::make_shared<HeatMapTable>());
}

void dlgHeatMapSpieler::setDSpieler(std::shared_ptr<HeatMapTable> players)
{
    m_mdSpieler = std::move(players);
    ShowSpieler();
}

void dlgHeatMapSpieler::ShowSpieler()
{
    if (!m_mdSpieler)
        return;
    if (!m_mdSpieler->pos.isEmpty()) {
        m_lblHeadline->setText(QStringLiteral("Spieler an Position ") + m_mdSpieler->pos);
        m_mdSpieler->pos.clear();
    }
    // Every row knows its player's id from the start, so a row chosen by keyboard before it was ever drawn still
    // finds its player.
    const SpielerDict& persons = m_owner.results().dSpieler();
    for (qsizetype i = m_lbSpieler->topLevelItemCount(); i < m_mdSpieler->size(); ++i) {
        auto* row = new QTreeWidgetItem(QStringList{QString(), QString()});
        const SpielerPtr player = persons.value(personKey(m_mdSpieler->keys().at(i)));
        if (player)
            ListRows::setRowTag(row, player->id);
        m_lbSpieler->addTopLevelItem(row);
    }
}

QImage dlgHeatMapSpieler::Foto(int row) const
{
    if (!m_mdSpieler || row < 0 || row >= m_mdSpieler->size())
        return QImage();
    const SpielerPtr player = m_owner.results().dSpieler().value(personKey(m_mdSpieler->keys().at(row)));
    if (!player)
        return QImage();
    // A player without a photo, also one whose picture was not read, shows the placeholder.
    return player->Foto.isNull() ? Pictures::nopic80x100() : player->Foto;
}

QStringList dlgHeatMapSpieler::Zeilen(int row) const
{
    if (!m_mdSpieler || row < 0 || row >= m_mdSpieler->size())
        return {};
    const QString name = m_mdSpieler->keys().at(row);
    const SpielerPtr player = m_owner.results().dSpieler().value(personKey(name));
    if (!player)
        return {};
    // The jersey as the team window's list shows it now, so an edit in the player window shows here too.
    const QString jersey = m_owner.results().playerCell(player->id, TeamResults::Trikot);
    return {QStringLiteral("[") + jersey + QStringLiteral("] ") + name,
            QStringLiteral("Ø ") + QString::number(m_mdSpieler->valueAt(row)) + QStringLiteral(" Tore")};
}

qint64 dlgHeatMapSpieler::rowTag(int row) const
{
    return ListRows::rowTag(m_lbSpieler->topLevelItem(row));
}

void dlgHeatMapSpieler::lbSpieler_Change()
{
    const int selected = ListRows::selectedRow(m_lbSpieler);
    if (selected < 0)
        return;
    const qint64 id = rowTag(selected);
    // The team window selects the player's row, which shows the player window; that window is no child of these
    // sheets and so takes input while they are open.
    m_owner.results().choose(id);
}
