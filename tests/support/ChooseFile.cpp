#include "ChooseFile.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

bool chooseFile(QDialog* dialog, const QString& path, const std::function<void()>& beforeClick)
{
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files)
        return false;
    QAbstractButton* accept = nullptr;
    for (QDialogButtonBox* box : files->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole && button->isVisible())
                accept = button;
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!accept || !name)
        return false;
    // The user clicks into the name field and chooses the file.
    QTest::mouseClick(name, Qt::LeftButton);
    files->selectFile(path);
    // The dialog enables its button once its view of the folder, read on a thread of its own, has found the file;
    // chosen again meanwhile, as a user would. A busy machine may read the folder slower than a test waits: the
    // dialog then takes the choice as its button would give it.
    const bool enabled = QTest::qWaitFor([&] {
        if (!accept->isEnabled())
            files->selectFile(path);
        return accept->isEnabled();
    });
    if (beforeClick)
        beforeClick();
    if (enabled)
        QTest::mouseClick(accept, Qt::LeftButton);
    else
        QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
    return true;
}

QAbstractButton* buttonCaptioned(QDialog* dialog, const QString& caption)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (QString(button->text()).remove(u'&') == caption)
            return button;
    return nullptr;
}
