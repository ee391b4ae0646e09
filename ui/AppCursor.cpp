/*
 * Pushes a wait cursor only when none is on top, and `setStandard` pops every override, so a
 * single reset clears repeated waits.
 */
#include "ui/AppCursor.h"

#include <QApplication>
#include <QCursor>

namespace AppCursor {

void setWait()
{
    if (!isWait())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void setStandard()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool isWait()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

} // namespace AppCursor
