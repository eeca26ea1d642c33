/*
 * Runs Alerte_Dossier_Travail against a real message box once for each answer and checks the
 * returned flag and what the box showed. The call blocks until the box closes, so the answer is
 * prepared before it: a timer callback, run by the box's own event loop, notes the texts and then
 * presses a key or button.
 */
#include "app/App.h"
#include "app/Outils_Prefs.h"
#include "shell/QtDialogs.h"
#include "support/TestApp.h"

#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

// The work-folder alert as the user sees it: the real box, answered by key or click.
class TestWorkFolderAlert : public QObject
{
    Q_OBJECT

private slots:
    void alertAsksAndOnlyNoQuits_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("quits");
        // "No" asks the application to quit, which ends every event loop started after it in
        // this process, so it comes last.
        QTest::newRow("Yes") << "Ja" << false;
        // An empty answer stands for the Escape key, which must count as staying, like "Ja".
        QTest::newRow("Escape") << "" << false;
        QTest::newRow("No") << "Nein" << true;
    }
    void alertAsksAndOnlyNoQuits()
    {
        QFETCH(QString, answer);
        QFETCH(bool, quits);
        TestApp t;
        // Puts the dialogs that open a real QMessageBox in place of those TestApp came with.
        t.app.dialogs = std::make_shared<QtDialogs>();
        t.app.Lang = 0;
        t.app.LangRef(40, 0) = QStringLiteral("Arbeitsordner fehlt");
        t.app.LangRef(43, 0) = QStringLiteral("Ordner erstellen oder wählen");
        t.app.LangRef(239, 0) = QStringLiteral("Ja");
        t.app.LangRef(240, 0) = QStringLiteral("Nein");

        QString title, text;
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Copied now because the answer below closes the box before the comparisons run.
            title = box->windowTitle();
            text = box->text();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            if (answer.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton *b : box->buttons())
                if (b->text() == answer)
                    b->click();
        });
        QCOMPARE(Alerte_Dossier_Travail(), quits);
        QCOMPARE(title, QStringLiteral("Arbeitsordner fehlt"));
        QCOMPARE(text, QStringLiteral("Ordner erstellen oder wählen"));
        // Sorted, so the check does not depend on the order in which the box lists its buttons.
        buttons.sort();
        QCOMPARE(buttons, QStringList({"Ja", "Nein"}));
    }
};

QTEST_MAIN(TestWorkFolderAlert)
#include "test_work_folder_alert.moc"
