#include "ChooseFile.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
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
    // The user goes to the file's folder, waits until the dialog lists it, and chooses the file: a choice made
    // before the dialog's view of the folder (read on a thread of its own) has found the file leaves the button
    // disabled.
    QTest::mouseClick(name, Qt::LeftButton);
    const QFileInfo file(path);
    files->setDirectory(file.absolutePath());
    if (auto* model = file.exists() ? files->findChild<QFileSystemModel*>() : nullptr)
        (void)QTest::qWaitFor([&] { return model->index(file.absoluteFilePath()).isValid(); });
    // The name goes into the field as typed: selectFile leaves a field that has the keyboard alone, and whether the
    // click above gave it the keyboard depends on when the window system activated the dialog.
    auto typeName = [&] {
        files->selectFile(path);
        if (name->text() != file.fileName())
            name->setText(file.fileName());
    };
    typeName();
    const bool enabled = QTest::qWaitFor([&] {
        if (!accept->isEnabled())
            typeName();
        return accept->isEnabled();
    });
    if (!enabled)
        return false;
    if (beforeClick)
        beforeClick();
    QTest::mouseClick(accept, Qt::LeftButton);
    return true;
}

QAbstractButton* buttonCaptioned(QDialog* dialog, const QString& caption)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (QString(button->text()).remove(u'&') == caption)
            return button;
    return nullptr;
}
