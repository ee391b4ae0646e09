/*
 * Tests the single-instance window dlgTextanalyse. instance() creates or returns one shared
 * window, and exists() reports whether it is alive. The window ends with close() once deferred
 * deletions are delivered, or with the deletion of the widget it was created for. The checks also
 * cover its title, the size of its central widget, its menu bar and whether its size is fixed.
 */
#include "support/TempDataHome.h"
#include "ui/dossier/dlgTextanalyse.h"

#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

class TestTeamDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void singleInstance();
    void titlesSizesAndMenuBar();
    void sheetsLieOverTheirWindow();

private:
    TempDataHome m_home;
};

namespace {

template <typename Window> void checkSingle()
{
    QVERIFY(!Window::exists());
    Window* first = Window::instance();
    QVERIFY(Window::exists());
    first->Show();
    QCOMPARE(Window::instance(), first);
    first->Show();
    QCOMPARE(Window::instance(), first);
    first->close();
    // Deferred deletions are delivered here, so any deleteLater from close() has run before
    // exists() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Window::exists());
}

template <typename Window> void checkLook(const QString& title, const QSize& content, bool fixed)
{
    Window* window = Window::instance();
    window->Show();
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->centralWidget()->size(), content);
    QVERIFY(window->menuBar()->actions().size() >= 3);
    // A fixed size means the minimum size equals the maximum size.
    QCOMPARE(window->minimumSize() == window->maximumSize(), fixed);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void TestTeamDialogs::singleInstance()
{
    checkSingle<dlgTextanalyse>();
}

void TestTeamDialogs::titlesSizesAndMenuBar()
{
    checkLook<dlgTextanalyse>("Textanalyse", {600, 600}, true);
}

void TestTeamDialogs::sheetsLieOverTheirWindow()
{
    auto* owner = new QWidget;
    owner->resize(1078, 800);
    owner->show();
    dlgTextanalyse::instance(owner)->Show();
    // They end with the window they belong to.
    delete owner;
    // Deleting the owner must also end the window that was created for it.
    QVERIFY(!dlgTextanalyse::exists());
}

QTEST_MAIN(TestTeamDialogs)
#include "tst_teamdialogs.moc"
