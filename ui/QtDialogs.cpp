#include "ui/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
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

// Page, database and version-file texts may hold "<" or whole tags: they show as the characters they are, line
// ends included, and nothing in a dialog is a link the desktop would follow.
QLabel* plainLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(text);
    return label;
}

void showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kaderblick"), text, QMessageBox::Ok, parentWindow());
    box.setTextFormat(Qt::PlainText);
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setOpenExternalLinks(false);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    box.exec();
}

// The message dialog of a question: the caution icon, the message, the explanation below it, the buttons in the
// order given and, when asked for, the toolkit's cancel button. Built here rather than from QMessageBox, which
// gives its explanation live links and breaks a long line anywhere, also inside an address.
class QuestionDialog : public QDialog
{
public:
    QuestionDialog(const QString& text, const QString& explanation, const QStringList& buttons, int defaultButton,
                   bool cancelButton, QWidget* parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("question"));
        setWindowTitle(QStringLiteral("Kaderblick"));
        setModal(true);

        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("icon"));
        const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
        icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

        QLabel* message = plainLabel(QStringLiteral("message"), text, this);
        message->setWordWrap(true);
        QLabel* details = plainLabel(QStringLiteral("explanation"), explanation, this);
        details->setWordWrap(true);
        details->setVisible(!explanation.isEmpty());

        m_box = new QDialogButtonBox(this);
        m_box->setObjectName(QStringLiteral("buttons"));
        for (const QString& caption : buttons)
            m_buttons.append(m_box->addButton(caption, QDialogButtonBox::AcceptRole));
        if (cancelButton)
            m_cancel = m_box->addButton(QDialogButtonBox::Cancel);
        for (QPushButton* button : m_buttons)
            button->setAutoDefault(false);
        if (defaultButton >= 0 && defaultButton < m_buttons.size()) {
            m_default = m_buttons.at(defaultButton);
            m_default->setDefault(true);
            m_default->setFocus();
        }
        connect(m_box, &QDialogButtonBox::clicked, this, [this](QAbstractButton* button) {
            m_clicked = button;
            accept();
        });

        auto* layout = new QGridLayout(this);
        layout->setObjectName(QStringLiteral("layout"));
        layout->addWidget(icon, 0, 0, 2, 1);
        layout->addWidget(message, 0, 1);
        layout->addWidget(details, 1, 1);
        layout->addWidget(m_box, 2, 0, 1, 2);
        layout->setColumnStretch(1, 1);
        layout->setVerticalSpacing(10);
        layout->setHorizontalSpacing(16);
        layout->setSizeConstraint(QLayout::SetFixedSize);

        // A line of the explanation is broken only where it is too long for the screen: the help's three address
        // forms stay whole, each on its own line, and wrapping happens between them.
        const QFontMetrics metrics(details->font());
        int widest = metrics.horizontalAdvance(text);
        for (const QString& line : explanation.split(u'\n'))
            widest = qMax(widest, metrics.horizontalAdvance(line));
        const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        const int room = (screen ? screen->availableGeometry().width() : 1024) - iconSize - 120;
        const int width = qBound(300, widest + 2, qMax(300, room));
        message->setFixedWidth(width);
        details->setFixedWidth(width);
    }

    // The index of the pressed button in the caller's list; -1 for cancel. Without a cancel button, Escape and the
    // close button answer the default button, the neutral choice.
    int answer() const
    {
        if (m_clicked && m_clicked != m_cancel)
            return int(m_buttons.indexOf(static_cast<QPushButton*>(m_clicked)));
        if (!m_clicked && !m_cancel && m_default)
            return int(m_buttons.indexOf(m_default));
        return -1;
    }

private:
    QDialogButtonBox* m_box = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_default = nullptr;
    QAbstractButton* m_clicked = nullptr;
};

} // namespace

void QtDialogs::message(const QString& text)
{
    if (onMainThread())
        showMessage(text);
    else
        QMetaObject::invokeMethod(
            qApp, [text] { showMessage(text); }, Qt::QueuedConnection);
}

int QtDialogs::question(const QString& text, const QString& explanation, const QStringList& buttons, int defaultButton,
                        bool cancelButton)
{
    return onMain([&] {
        QuestionDialog dialog(text, explanation, buttons, defaultButton, cancelButton, parentWindow());
        dialog.exec();
        return dialog.answer();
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
