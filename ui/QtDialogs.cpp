#include "ui/QtDialogs.h"

#include "core/Pictures.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QUrl>

namespace {

bool onMainThread()
{
    return QThread::currentThread() == qApp->thread();
}

template <typename F> auto onMain(F&& f)
{
    using R = decltype(f());
    if (onMainThread())
        return f();
    R result{};
    QMetaObject::invokeMethod(
        qApp, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

QWidget* parentWindow()
{
    return QApplication::activeWindow();
}

void showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kaderblick"), text, QMessageBox::Ok, parentWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void QtDialogs::message(const QString& text)
{
    if (onMainThread())
        showMessage(text);
    else
        QMetaObject::invokeMethod(
            qApp, [text] { showMessage(text); }, Qt::QueuedConnection);
}

int QtDialogs::question(const QString& text, const QString& explanation, const QStringList& buttons, int defaultButton)
{
    return onMain([&] {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kaderblick"), text, QMessageBox::NoButton, parentWindow());
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(explanation);
        QList<QPushButton*> pushButtons;
        for (const QString& caption : buttons)
            pushButtons.append(box.addButton(caption, QMessageBox::AcceptRole));
        if (defaultButton >= 0 && defaultButton < pushButtons.size())
            box.setDefaultButton(pushButtons.at(defaultButton));
        box.exec();
        return int(pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    });
}

QString QtDialogs::saveFileName(const QString& proposedName, const QString& fileType)
{
    return onMain([&] {
        const QString filter = fileType == QLatin1String("text/plain") ? QStringLiteral("Text (*.txt)") : QString();
        return QFileDialog::getSaveFileName(parentWindow(), QString(), QDir::home().filePath(proposedName), filter);
    });
}

QString QtDialogs::openFileName(const QString& fileTypes)
{
    return onMain([&] { return QFileDialog::getOpenFileName(parentWindow(), QString(), QString(), fileTypes); });
}

void QtDialogs::openUrl(const QString& address)
{
    const QUrl url(address);
    QMetaObject::invokeMethod(
        qApp, [url] { QDesktopServices::openUrl(url); }, Qt::AutoConnection);
}
