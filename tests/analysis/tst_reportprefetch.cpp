// The report fetches ahead of the run: a fetch that throws (poppler out of memory, a failed allocation anywhere on
// the way) must not leave its thread, which would end the program; it is the report that cannot be read, and the
// other fetches come as usual.
#include "analysis/ReportPrefetch.h"

#include <QtTest>

#include <new>
#include <stdexcept>

class TestReportPrefetch : public QObject
{
    Q_OBJECT

private slots:
    void throwingFetchIsUnreadable_data();
    void throwingFetchIsUnreadable();
};

void TestReportPrefetch::throwingFetchIsUnreadable_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("out of memory") << 0;
    QTest::newRow("any other exception") << 1;
    QTest::newRow("not even an exception class") << 2;
}

void TestReportPrefetch::throwingFetchIsUnreadable()
{
    QFETCH(int, kind);
    const Http::CancelFlag cancel = std::make_shared<std::atomic_bool>(false);
    ReportPrefetch prefetch(
        2,
        [kind](const ReportRequest& request, const Http::CancelFlag&) -> Result<ReportPage> {
            const QString& address = request.address;
            if (address.endsWith("2")) {
                if (kind == 0)
                    throw std::bad_alloc();
                if (kind == 1)
                    throw std::runtime_error("broken");
                throw 42;
            }
            Result<ReportPage> page;
            page.value.page = "Bericht " + address;
            return page;
        },
        cancel);
    for (int game = 0; game < 4; ++game)
        prefetch.start(
            game, {"http://spo.handball4all.de/misc/sboPublicReports.php?sGID=330000" + QString::number(game), true});

    const Result<ReportPage> broken = prefetch.take(2);
    QCOMPARE(broken.value.page, QString());
    QVERIFY(broken.failedWith(Failure::Unreadable));
    QCOMPARE(broken.error,
             "Hoppla: Fehler beim Parsen von http://spo.handball4all.de/misc/sboPublicReports.php?sGID=3300002");
    for (int game : {0, 1, 3}) {
        const Result<ReportPage> page = prefetch.take(game);
        QCOMPARE(page.value.page,
                 "Bericht http://spo.handball4all.de/misc/sboPublicReports.php?sGID=330000" + QString::number(game));
        QVERIFY(page.ok());
    }
}

QTEST_GUILESS_MAIN(TestReportPrefetch)
#include "tst_reportprefetch.moc"
