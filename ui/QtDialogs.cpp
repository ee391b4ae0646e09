#include "ui/QtDialogs.h"

#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtMath>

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

// The window the user's last click or key went to. A click in a menu or another pop-up leaves it as it is: the
// pop-up opened from that window.
QPointer<QWidget> g_actedIn;

class ActedInTracker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            const Qt::WindowType kind = window->windowType();
            if (kind != Qt::Popup && kind != Qt::ToolTip)
                g_actedIn = window;
        }
        return false;
    }
};

QWidget* visibleWindow(QWidget* window)
{
    // A dialog the user answered is gone by the time its consequence is shown: the window it belonged to takes over.
    while (window && !window->isVisible())
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

// The room a dialog may take on the screen of its window.
QRect screenRoom(const QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Page, database and version-file texts may hold "<" or whole tags: they show as the characters they are, line
// ends included, and nothing in a dialog is a link the desktop would follow. A line is broken between words where it
// is too long for `width`, and a word longer than that (an address) inside itself, so no text makes a dialog wider
// than the screen. The text can be selected and copied as it is.
QTextEdit* plainText(const QString& name, const QString& text, int width, QWidget* parent)
{
    auto* view = new QTextEdit(parent);
    view->setObjectName(name);
    view->setAcceptRichText(false);
    view->setReadOnly(true);
    view->setPlainText(text);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse);
    view->setFocusPolicy(Qt::NoFocus);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    view->viewport()->setAutoFillBackground(false);
    view->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    view->document()->setDocumentMargin(0);
    view->document()->setTextWidth(width);
    view->setFixedSize(width, qCeil(view->document()->size().height()));
    return view;
}

// The widest line of the texts, as wide as the room allows.
int textWidth(const QStringList& texts, const QFont& font, int room)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& text : texts)
        for (const QString& line : text.split(u'\n'))
            widest = qMax(widest, metrics.horizontalAdvance(line) + 2);
    return qBound(qMin(300, room), widest, room);
}

// The program's one message dialog: the caution icon for a question, the message, the explanation below it, and the
// buttons in the order given with, when asked for, the toolkit's cancel button. Built here rather than from
// QMessageBox, which gives its explanation live links, breaks a line anywhere (also inside an address that would
// fit) or not at all (an address wider than the screen), and places itself before its size is final.
class MessageDialog : public QDialog
{
public:
    MessageDialog(const QString& text, const QString& explanation, bool caution, const QStringList& buttons,
                  int defaultButton, bool cancelButton, QWidget* owner)
        : QDialog(owner)
    {
        setObjectName(caution ? QStringLiteral("question") : QStringLiteral("messageBox"));
        setWindowTitle(QStringLiteral("Kaderblick"));
        setModal(true);
        // Above every window of the program: a floating window without parent is stacked above the program's
        // other windows, and would cover a dialog that only stands above its own window.
        setWindowFlag(Qt::WindowStaysOnTopHint);

        const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("icon"));
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
        icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        icon->setVisible(caution);

        const int room = screenRoom(owner).width() - (caution ? iconSize : 0) - 120;
        const int width = textWidth({text, explanation}, font(), room);
        QTextEdit* message = plainText(QStringLiteral("message"), text, width, this);
        QTextEdit* details = plainText(QStringLiteral("explanation"), explanation, width, this);
        details->setVisible(!explanation.isEmpty());

        m_box = new QDialogButtonBox(this);
        m_box->setObjectName(QStringLiteral("buttons"));
        for (const QString& caption : buttons)
            m_buttons.append(m_box->addButton(caption, QDialogButtonBox::AcceptRole));
        if (cancelButton)
            m_cancel = m_box->addButton(QDialogButtonBox::Cancel);
        // One look for all buttons: the toolkit gives its own buttons ("OK", "Abbrechen") an icon on some desktops,
        // the program's own captions ("Löschen") have none.
        for (QAbstractButton* button : m_box->buttons())
            button->setIcon(QIcon());
        for (QPushButton* button : std::as_const(m_buttons))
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
        if (caution)
            layout->addWidget(icon, 0, 0, 2, 1);
        layout->addWidget(message, 0, 1);
        layout->addWidget(details, 1, 1);
        layout->addWidget(m_box, 2, 0, 1, 2);
        layout->setColumnStretch(1, 1);
        layout->setVerticalSpacing(10);
        layout->setHorizontalSpacing(16);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        m_owner = owner;
        layout->activate();
        adjustSize();
        placeOver();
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

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        // Once shown, the window frame the desktop adds is known too: placed again with it, so the frame stays on
        // the screen as well.
        QTimer::singleShot(0, this, [this] { placeOver(); });
    }

    // A window manager puts its frame around the dialog after it is shown, and its size is known from the move
    // that the frame causes or, at the latest, from the activation that follows: placed again then, when the frame
    // is other than the one it was placed with.
    void moveEvent(QMoveEvent* event) override
    {
        QDialog::moveEvent(event);
        placeOverFramed();
    }

    bool event(QEvent* event) override
    {
        const bool handled = QDialog::event(event);
        if (event->type() == QEvent::WindowActivate)
            placeOverFramed();
        return handled;
    }

private:
    void placeOverFramed()
    {
        if (isVisible() && WindowPlacement::frameMargins(this) != m_placedWith)
            placeOver();
    }

    // Centred on the owner with the size the dialog has, frame included, kept inside the owner's screen. Until the
    // desktop has framed the dialog, the owner's frame, made by the same desktop, is the measure of its frame.
    void placeOver()
    {
        const QWidget* owner = m_owner;
        const QRect room = screenRoom(owner);
        m_placedWith = WindowPlacement::frameMargins(this);
        const QMargins margins = m_placedWith.isNull() && owner ? WindowPlacement::frameMargins(owner) : m_placedWith;
        // A window is moved by its frame's corner.
        move(WindowPlacement::over(owner ? owner->frameGeometry() : room, size().grownBy(margins), room).topLeft());
    }

    QPointer<QWidget> m_owner;
    QMargins m_placedWith; // the dialog's own frame when it was placed last
    QDialogButtonBox* m_box = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_default = nullptr;
    QAbstractButton* m_clicked = nullptr;
};

// Takes the icons off the buttons of every dialog shown while it is installed: the file dialog and the overwrite
// question it asks itself are the toolkit's, and it gives their buttons ("Speichern", "Ja") an icon on some desktops.
class PlainButtons : public QObject
{
public:
    PlainButtons() { qApp->installEventFilter(this); }
    ~PlainButtons() override { qApp->removeEventFilter(this); }
    PlainButtons(const PlainButtons&) = delete;
    PlainButtons& operator=(const PlainButtons&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            for (QDialogButtonBox* box : watched->findChildren<QDialogButtonBox*>())
                for (QAbstractButton* button : box->buttons())
                    button->setIcon(QIcon());
        }
        return false;
    }
};

// Where the user chose his last file, whichever dialog it was in: a coach keeps a team's photos and its dossier in
// one place. The home folder before the first choice, or when that folder is gone.
QString startFolder()
{
    const QString remembered = Dialogs::lastFolder();
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : QDir::homePath();
}

// The toolkit's own file dialog rather than the desktop's, so it looks like the program's other dialogs. It belongs
// to the window the user acted in, and so does whatever its outcome brings: once it and its overwrite question are
// gone, that window is again the one acted in.
QString chooseFile(QFileDialog::AcceptMode mode, const QString& proposedName, const QString& filter)
{
    const QPointer<QWidget> owner = QtDialogs::ownerWindow();
    QString chosen;
    {
        QFileDialog dialog(owner, QString(), startFolder(), filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!proposedName.isEmpty())
            dialog.selectFile(proposedName);
        const PlainButtons plain;
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
    }
    g_actedIn = owner;
    return chosen;
}

void showMessage(const QString& text, QWidget* about)
{
    QWidget* owner = about && about->isVisible() ? about : QtDialogs::ownerWindow();
    MessageDialog dialog(text, QString(), false, {QStringLiteral("OK")}, 0, false, owner);
    dialog.exec();
}

} // namespace

QtDialogs::QtDialogs() : m_actedIn(std::make_unique<ActedInTracker>())
{
    if (qApp)
        qApp->installEventFilter(m_actedIn.get());
}

QtDialogs::~QtDialogs() = default;

QWidget* QtDialogs::ownerWindow()
{
    if (QWidget* window = visibleWindow(g_actedIn))
        return window;
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && active->windowType() != Qt::Popup)
        return active;
    return nullptr;
}

void QtDialogs::message(const QString& text, QWidget* owner)
{
    if (onMainThread()) {
        showMessage(text, owner);
        return;
    }
    // The owner may be gone by the time the main thread gets to the message.
    QMetaObject::invokeMethod(
        qApp, [text, owner = QPointer<QWidget>(owner)] { showMessage(text, owner); }, Qt::QueuedConnection);
}

int QtDialogs::question(const QString& text, const QString& explanation, const QStringList& buttons, int defaultButton,
                        bool cancelButton)
{
    return onMain([&] {
        MessageDialog dialog(text, explanation, true, buttons, defaultButton, cancelButton, ownerWindow());
        dialog.exec();
        return dialog.answer();
    });
}

QString QtDialogs::saveFileName(const QString& proposedName, const QString& fileType)
{
    return onMain([&] {
        const QString filter = fileType == QLatin1String("text/plain") ? QStringLiteral("Text (*.txt)") : QString();
        return chooseFile(QFileDialog::AcceptSave, proposedName, filter);
    });
}

QString QtDialogs::openFileName(const QString& fileTypes)
{
    return onMain([&] { return chooseFile(QFileDialog::AcceptOpen, QString(), fileTypes); });
}

bool QtDialogs::openUrl(const QString& address)
{
    const QUrl url(address);
    return onMain([&] { return QDesktopServices::openUrl(url); });
}
