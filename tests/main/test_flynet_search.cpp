/*
 * Checks that findFlynetVario gives the model and root of the first volume whose CONFIG.TXT names
 * a model on its first line, with each data row's volumes built as numbered folders in a temporary
 * directory.
 */
#include "main/FlynetSearch.h"

#include <QtTest>

#include <QTemporaryDir>

class TestFlynetSearch : public QObject
{
    Q_OBJECT

private slots:
    void firstVolumeNamingAModelWins_data()
    {
        QTest::addColumn<QStringList>("configs"); // CONFIG.TXT of each volume; "-" for none
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("volume");

        QTest::newRow("FN before XC") << QStringList{"FirmwareRev = FN3.2\n", "FirmwareRev = XC1.15\n"}
                                      << int(FlynetVario::FN) << 0;
        QTest::newRow("no file, then XC") << QStringList{"-", "FirmwareRev = XC1.15\r\nBeep = 1\n"}
                                          << int(FlynetVario::XC) << 1;
        // The second volume also shows that case is ignored: "firmwarerev = fn2" still gives FN,
        // at index 1.
        QTest::newRow("unnamed first line passed over") << QStringList{"Name = vario\n", "firmwarerev = fn2\n"}
                                                        << int(FlynetVario::FN) << 1;
        QTest::newRow("only the first line counts") << QStringList{"# settings\nFirmwareRev = XC1.15\n"}
                                                    << int(FlynetVario::None) << -1;
        QTest::newRow("nothing mounted") << QStringList{} << int(FlynetVario::None) << -1;
    }

    void firstVolumeNamingAModelWins()
    {
        QFETCH(QStringList, configs);
        QFETCH(int, model);
        QFETCH(int, volume);

        QTemporaryDir dir;
        QStringList roots;
        for (int i = 0; i < configs.size(); ++i) {
            const QString root = dir.filePath(QString::number(i));
            QDir().mkpath(root);
            // Added even when the volume gets no file, so an index in roots matches the one in
            // configs.
            roots << root;
            if (configs.at(i) == u"-")
                continue;
            // Going out of scope closes f, which flushes the text before findFlynetVario runs.
            QFile f(root + "/CONFIG.TXT");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(configs.at(i).toUtf8());
        }
        const FlynetVario found = findFlynetVario(roots);
        QCOMPARE(int(found.model), model);
        // -1 stands for no volume and expects an empty root, as roots.at(-1) would be out of
        // range.
        QCOMPARE(found.root, volume < 0 ? QString() : roots.at(volume));
    }
};

QTEST_GUILESS_MAIN(TestFlynetSearch)
#include "test_flynet_search.moc"
