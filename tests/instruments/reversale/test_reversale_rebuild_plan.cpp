// The rebuild's grouping of the card's tracks by year and month, and its writing.
#include "instruments/reversale/RebuildPlan.h"
#include "instruments/reversale/ReverAcces.h"
#include "support/TestApp.h"
#include "ReversaleCard.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Only the duration and the file name vary. The line and the take-off date stay at 12 July 2014,
// so a flight counted in another month or year can only have got there by its file name.
RebuildRow row(const QString &file, const QString &duration)
{
    return {QStringLiteral(" 12/07 ; 14:05 ; ") + duration
                + QStringLiteral(" ; 2345 ; 1020 ; 0495 ; +2.5 ; -1.0 ; +20 ; +45.8630 ; N ; +6.1725 ; E ;"),
            QStringLiteral("2014-07-12 14:05:00"), file};
}

} // namespace

// Comptage turns the listed tracks into a plan without touching the card. Ann_Txt_Ecriture then
// writes one year of that plan and Del_Trace deletes one file of its purge list, so the grouping
// can be tested with no card at all.
class TestReversaleRebuildPlan : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setVolumeProvider(nullptr); }

    // Tb_Month has the months at 0 to 11 and the year's total at 12. July is 50 + 45 = 95 minutes,
    // or 1 h 35; with August's 2 h 10 the year has 225 minutes, or 3 h 45. Minutes are carried
    // into hours in both places.
    void totalsCarriedByMonthAndYear()
    {
        // The flags go with the rows by position. The last flight is unchecked, so its 9 hours
        // appear nowhere, and with the purge off it is not listed for deletion either.
        const RebuildPlan plan = Comptage({row("LOG/14071201.IGC", "00:50"), row("LOG/14071202.IGC", "00:45"),
                                           row("COMPET/14080101.IGC", "02:10"), row("LOG/14080102.IGC", "09:00")},
                                          {true, true, true, false}, false);
        QCOMPARE(plan.years.size(), 1);
        const RebuildYear &y = plan.years[0];
        QCOMPARE(y.yy, QStringLiteral("14"));
        QCOMPARE(y.Tb_Month[6].Nb_Vols, 2);
        QCOMPARE(y.Tb_Month[6].Heures, 1);
        QCOMPARE(y.Tb_Month[6].Minutes, 35);
        QCOMPARE(y.Tb_Month[7].Nb_Vols, 1);
        QCOMPARE(y.Tb_Month[12].Nb_Vols, 3);
        QCOMPARE(y.Tb_Month[12].Heures, 3);
        QCOMPARE(y.Tb_Month[12].Minutes, 45);
        QCOMPARE(y.lines.size(), 3);
        QVERIFY(plan.purge.isEmpty());
    }

    // Years are taken from the first two digits of the name and months from the next two, which
    // must be 01 to 12: months 13 and 00 are refused like the name X14.
    void yearsWrittenOnceAndNamesThatGiveNoYear()
    {
        // A name whose year disagrees with its place in the take-off order does not split its
        // year; names without a year and month are never written, and are purged like the others.
        const RebuildPlan plan = Comptage({row("LOG/13120101.IGC", "01:00"), row("LOG/14010101.IGC", "01:00"),
                                           row("LOG/13120201.IGC", "01:00"), row("LOG/X14.IGC", "01:00"),
                                           row("LOG/14130101.IGC", "01:00"), row("LOG/14000101.IGC", "01:00"),
                                           row("COMPET/15010101.IGC", "01:00")},
                                          {true, true, true, false, true, true, false}, true);
        QCOMPARE(plan.years.size(), 3);
        QCOMPARE(plan.years[0].yy, QStringLiteral("13"));
        // Both December flights are here although a flight of 2014 stands between them in the
        // list.
        QCOMPARE(plan.years[0].Tb_Month[11].Nb_Vols, 2);
        QCOMPARE(plan.years[1].Tb_Month[12].Nb_Vols, 1);
        // An all-unchecked year is still written, empty.
        QCOMPARE(plan.years[2].yy, QStringLiteral("15"));
        QCOMPARE(plan.years[2].Tb_Month[12].Nb_Vols, 0);
        QVERIFY(plan.years[2].lines.isEmpty());
        // Checked or not makes no difference here: X14 is unchecked and the other two are checked.
        QCOMPARE(plan.unnamed, (QStringList{"LOG/X14.IGC", "LOG/14130101.IGC", "LOG/14000101.IGC"}));
        // The purge takes the unchecked tracks only, so a checked track whose name gives no year
        // is neither written nor deleted.
        QCOMPARE(plan.purge, (QStringList{"LOG/X14.IGC", "COMPET/15010101.IGC"}));
        QVERIFY(Comptage({}, {}, true).years.isEmpty());
    }

    void writingAndPurging()
    {
        TestApp t;
        t.app.Ini_Langues();
        QTemporaryDir dir;
        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        const QString old = putFile(card, QStringLiteral("VOLS/ANN2012.TXT"), "untouched");
        putFile(card, QStringLiteral("LOG/14071201.IGC"));
        // The folder is in lower case on the card while the plan says COMPET, so the deletion has
        // to find it whatever its case.
        putFile(card, QStringLiteral("compet/14071202.IGC"));
        mountVolumes({{card, CardKB}});
        Rever_Acces r;
        r.Detecte_SD();
        r.Lit_SD();
        const RebuildPlan plan = Comptage({row("LOG/14071201.IGC", "00:50"), row("COMPET/14071202.IGC", "00:45")},
                                          {true, false}, true);
        QVERIFY(Ann_Txt_Ecriture(r, plan.years[0]));
        const QByteArray written = readBytes(QDir(card).filePath(QStringLiteral("VOLS/ANN2014.TXT")));
        // Thirteen header records and the one checked flight, at 100 bytes each.
        QCOMPARE(written.size(), 1400);
        QVERIFY(written.startsWith("CARNET DE VOL DE L'ANNEE 2014 =0001-0000:50"));
        QCOMPARE(readBytes(old), QByteArray("untouched"));

        for (const QString &path : plan.purge)
            Del_Trace(r, path);
        // Neither this path nor the next may be deleted: Del_Trace must refuse a file of VOLS, and
        // a path that starts in LOG but climbs out of it.
        Del_Trace(r, QStringLiteral("VOLS/ANN2012.TXT"));
        Del_Trace(r, QStringLiteral("LOG/../PARAM.VGP"));
        QVERIFY(QFileInfo::exists(QDir(card).filePath(QStringLiteral("LOG/14071201.IGC"))));
        QVERIFY(!QFileInfo::exists(QDir(card).filePath(QStringLiteral("compet/14071202.IGC"))));
        QVERIFY(QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(QDir(card).filePath(QStringLiteral("PARAM.VGP"))));

        Rever_Acces unbound;
        QVERIFY(!Ann_Txt_Ecriture(unbound, plan.years[0]));
        // The only message of the whole test, so the writing, the deletions and the two refused
        // paths above were all silent.
        QCOMPARE(t.dialogs->messages(), QStringList{t.app.T(287)});
    }

    // The logbook line has only the day and month; the 14 of 12/07/14 comes from the file name.
    void rowText()
    {
        QCOMPARE(LigneLsb(row("LOG/14071201.IGC", "01:29").LigCarnet, QStringLiteral("LOG/14071201.IGC"), "Duration"),
                 QStringLiteral("12/07/14  14:05  Duration : 01:29"));
    }
};

QTEST_GUILESS_MAIN(TestReversaleRebuildPlan)
#include "test_reversale_rebuild_plan.moc"
