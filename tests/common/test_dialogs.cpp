/*
 * Opens real message boxes through the dialog functions and checks both what the user sees and
 * which answer comes back. A dialog call returns only after the box is closed, so each test first
 * starts a timer whose callback runs while the box is open, records its contents in a Seen and
 * then answers it. The checks follow once the call has returned. One TestApp, holding the caption
 * texts for three languages, serves all the tests.
 */
#include "shell/QtDialogs.h"
#include "common/Outils_Dialog.h"
#include "support/TestApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace {
// Selects the dialog function to call; the table stores it as an int, which needs no registered
// meta type.
enum class Ask { Message, YesNo, Three };
constexpr int ClickAlternate = 0; // in place of a key: click the leftmost, alternate button

// What the user saw in the box.
struct Seen
{
    QString text;
    QString informative;
    QStringList captions;
    QString defaultCaption;
    QString escapeCaption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
};

// Waits for the modal box, notes what it shows, then answers it with `key`.
void answerWhenShown(int key, Seen &seen)
{
    // Must be called before the dialog opens, since the dialog call blocks. The callback keeps a
    // reference to `seen`, which therefore has to outlive the box.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, key, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The timer is stopped before the box is answered, so a further timeout cannot append the
        // captions twice. Deletion is deferred because this callback still belongs to the timer.
        poll->deleteLater();
        poll->stop();
        seen.text = box->text();
        seen.informative = box->informativeText();
        for (QAbstractButton *b : box->buttons())
            seen.captions << b->text();
        // The order of the buttons depends on the platform's style. Sorting makes the list
        // comparable, so the rows of the table must give their captions in alphabetical order.
        seen.captions.sort();
        seen.defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.escapeCaption = box->escapeButton() ? box->escapeButton()->text() : QString();
        seen.icon = box->icon();
        seen.modality = box->windowModality();
        // No key leads to the alternate button, so it is found by its role: the one that neither
        // accepts nor rejects.
        if (key == ClickAlternate) {
            for (QAbstractButton *b : box->buttons())
                if (box->buttonRole(b) != QMessageBox::AcceptRole && box->buttonRole(b) != QMessageBox::RejectRole)
                    QTest::mouseClick(b, Qt::LeftButton);
        } else {
            QTest::keyClick(box, Qt::Key(key));
        }
    });
    poll->start();
}
} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

private slots:
    void initTestCase()
    {
        t = std::make_unique<TestApp>();
        // Installs the dialogs that show real widgets, which the free functions called in the
        // tests then reach.
        t->app.dialogs = std::make_shared<QtDialogs>();
        // Each list is in language order: 0 German, 1 English, 2 French. Texts 239, 240 and 31 are
        // the captions for yes, no and cancel.
        const QStringList yes{"Ja", "Yes", "Oui"}, no{"Nein", "No", "Non"}, cancel{"Abbrechen", "Cancel", "Annuler"};
        for (int lang = 0; lang < 3; ++lang) {
            t->app.LangRef(239, lang) = yes[lang];
            t->app.LangRef(240, lang) = no[lang];
            t->app.LangRef(31, lang) = cancel[lang];
        }
    }

    void cleanupTestCase() { t.reset(); }

    void answers_data()
    {
        QTest::addColumn<int>("ask");
        QTest::addColumn<int>("lang");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("defaultCaption");
        QTest::addColumn<QString>("escapeCaption");
        const int esc = Qt::Key_Escape, ret = Qt::Key_Return;
        // A message has no answer to compare, so -1 is only a filler here. Its single button
        // serves both Return and Escape.
        QTest::newRow("message, German") << int(Ask::Message) << 0 << ret << -1 << QStringList{"OK"} << "OK" << "OK";
        QTest::newRow("message, French") << int(Ask::Message) << 2 << esc << -1 << QStringList{"OK"} << "OK" << "OK";
        QTest::newRow("yes/no Escape") << int(Ask::YesNo) << 0 << esc << 0 << QStringList{"Ja", "Nein"} << "Ja" << "Nein";
        QTest::newRow("yes/no Return") << int(Ask::YesNo) << 1 << ret << 1 << QStringList{"No", "Yes"} << "Yes" << "No";
        // With three buttons the results are 2 for yes, 1 for no and 0 for cancel. Escape means
        // no, so cancel is reached in this table only by a click.
        QTest::newRow("three Escape is No") << int(Ask::Three) << 0 << esc << 1 << QStringList{"Abbrechen", "Ja", "Nein"} << "Ja" << "Nein";
        QTest::newRow("three Return is Yes") << int(Ask::Three) << 2 << ret << 2 << QStringList{"Annuler", "Non", "Oui"} << "Oui" << "Non";
        QTest::newRow("three Cancel") << int(Ask::Three) << 1 << ClickAlternate << 0 << QStringList{"Cancel", "No", "Yes"} << "Yes" << "No";
    }

    void answers()
    {
        QFETCH(int, ask);
        QFETCH(int, lang);
        QFETCH(int, key);
        QFETCH(int, result);
        QFETCH(QStringList, captions);
        QFETCH(QString, defaultCaption);
        QFETCH(QString, escapeCaption);
        t->app.Lang = lang; // the captions are read when the box opens
        const QString message = QStringLiteral("Supprimer le site « Planfait » ?");
        Seen seen;
        // Armed before the switch, because nothing after the dialog call runs until the box has
        // been answered.
        answerWhenShown(key, seen);
        switch (Ask(ask)) {
        case Ask::Message:
            Message_OK(message);
            break;
        case Ask::YesNo:
            QCOMPARE(int(Question_OK_Annuler(message)), result);
            break;
        case Ask::Three:
            QCOMPARE(Question_Trois(message), result);
            break;
        }
        QCOMPARE(seen.text, message);
        QCOMPARE(seen.informative, QString());
        QCOMPARE(seen.captions, captions);
        QCOMPARE(seen.defaultCaption, defaultCaption);
        QCOMPARE(seen.escapeCaption, escapeCaption);
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.modality, Qt::ApplicationModal);
    }

    void messageFromAJobThreadOpensNoBox()
    {
        // Widgets may be used only in the GUI thread, so from a worker the text has to end up in
        // the log as a warning.
        QThread *worker = QThread::create([] { Message_OK(QStringLiteral("refused on the job's connection")); });
        // Announced before the thread starts. The test also fails if this warning never comes.
        QTest::ignoreMessage(QtWarningMsg, "refused on the job's connection");
        worker->start();
        // This thread runs no event loop while it waits, so a message handed over to it for
        // display would block the worker until the 5 seconds are up.
        QVERIFY(worker->wait(5000));
        delete worker;
        QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
    }
};

// The boxes need a full QApplication, hence not the guiless variant.
QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
