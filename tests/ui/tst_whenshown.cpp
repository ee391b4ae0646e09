// The window tests answer the program's dialogs through whenShown (support/WhenShown), the way the user does: only
// once the dialog is on the screen and a click on its buttons takes. Under load a dialog the toolkit called visible
// was seen laid out without room for a button (0 pixels high); the click made then was lost, and the dialog stayed
// up unanswered until a watch closed it.
#include "support/WhenShown.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

class TestWhenShown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersOnceTheButtonsHaveRoom();
};

void TestWhenShown::answersOnceTheButtonsHaveRoom()
{
    // A dialog whose button gets its room only a moment after the dialog shows, as a late layout leaves it.
    QDialog dialog;
    auto* ok = new QPushButton("OK", &dialog);
    (new QVBoxLayout(&dialog))->addWidget(ok);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    ok->setFixedHeight(0);
    QTimer late;
    late.setSingleShot(true);
    connect(&late, &QTimer::timeout, ok, [ok] { ok->setMinimumHeight(ok->sizeHint().height()); });
    late.start(200);
    // A dialog left up is closed after a while, so the test ends by its own limit.
    DialogWatch watch(5000);

    int heightClicked = -1;
    whenShown([&](QDialog* shown) {
        heightClicked = ok->height();
        QTest::mouseClick(shown->findChild<QPushButton*>(), Qt::LeftButton);
    });
    const int result = dialog.exec();
    QCOMPARE(watch.closed(), QStringList());
    QVERIFY2(heightClicked > 0, qPrintable(QString("clicked a button %1 pixels high").arg(heightClicked)));
    QCOMPARE(result, int(QDialog::Accepted));
}

QTEST_MAIN(TestWhenShown)
#include "tst_whenshown.moc"
