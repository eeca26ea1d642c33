// Qt's own texts follow the program's language: the standard buttons and the file chooser come
// from Debian's Qt translations, and a change of language replaces them.
#include "app/QtTranslations.h"

#include <QtTest>

class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void qtTextsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("cancel");  // a standard button
        QTest::addColumn<QString>("lookIn");  // the file chooser's folder label
        QTest::newRow("German") << 0 << QStringLiteral("Abbrechen") << QStringLiteral("Suchen in:");
        QTest::newRow("English") << 1 << QStringLiteral("Cancel") << QStringLiteral("Look in:");
        QTest::newRow("French") << 2 << QStringLiteral("Annuler") << QStringLiteral("Voir dans :");
    }
    void qtTextsFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, cancel);
        QFETCH(QString, lookIn);
        // Start from another language each time: the earlier texts must go.
        QVERIFY(useQtTranslations(language == 0 ? 2 : 0));
        QVERIFY(useQtTranslations(language));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
    }
};

QTEST_GUILESS_MAIN(TestQtTranslations)
#include "test_qt_translations.moc"
