/*
 * Checks the text that lists the years with flights: each year once, newest first, followed by a
 * semicolon.
 */
#include "LogbookFixture.h"

#include "logbook/YearList.h"

#include <QtTest>

class TestLogbookYears : public QObject
{
    Q_OBJECT

private slots:
    void yearList_data()
    {
        QTest::addColumn<QVariantList>("dates");
        QTest::addColumn<QString>("years");
        QTest::newRow("no flight") << QVariantList{} << "";
        QTest::newRow("each year once, newest first")
            << QVariantList{"2014-03-01 10:00:00", "2015-07-14 13:05:22", "2012-01-01 00:00:00", "2015-01-02 08:00:00",
                            "2014-12-31 23:59:59"}
            << "2015;2014;2012;";
        // The empty string and the NULL date share one empty entry, which adds a single semicolon
        // after "2015;".
        QTest::newRow("flights without a date come last")
            << QVariantList{"2015-07-14 13:05:22", "", QVariant()} << "2015;;";
        // When that empty entry would be the only one, the list is empty rather than ";".
        QTest::newRow("only flights without a date") << QVariantList{"", QVariant()} << "";
    }
    void yearList()
    {
        QFETCH(QVariantList, dates);
        LogbookFixture f;
        for (const QVariant &d : dates)
            f.exec(QStringLiteral("INSERT INTO Vol (V_Date) VALUES (?)"), {d});
        QTEST(Liste_Annees(), "years");
    }

    void failingQueryGivesNoYear()
    {
        LogbookFixture f;
        // Without the table the query fails, and the answer is the same as for a logbook without
        // flights.
        f.exec(QStringLiteral("DROP TABLE Vol"));
        QCOMPARE(Liste_Annees(), QString());
    }
};

QTEST_GUILESS_MAIN(TestLogbookYears)
#include "test_logbook_years.moc"
