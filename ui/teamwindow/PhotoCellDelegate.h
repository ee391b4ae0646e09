#pragma once

#include "ui/PlainCellDelegate.h"
#include <QImage>
#include <QList>

#include <functional>

// The "Info" cell of the player list: each photo of the row's player (looked up by the row tag, the player's
// tSpieler id) fitted into 20 x 20 pixels and drawn stretched into the box at x 20 of the cell, then the cell's text
// over it as usual. A person without a photo shows the placeholder; a row whose id matches no person shows only its
// text. Looked up on every paint: a photo changed in the player window shows at the next paint.
class PhotoCellDelegate : public PlainCellDelegate
{
    Q_OBJECT
public:
    // The photos of every person with the id, in the order of the person records; a null image stands for a person
    // without photo.
    using PhotoLookup = std::function<QList<QImage>(qint64 id)>;

    PhotoCellDelegate(int column, PhotoLookup lookup, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The box of the photo inside a cell.
    static QRect photoBox(const QRect& cell);

private:
    int m_column;
    PhotoLookup m_lookup;
};
