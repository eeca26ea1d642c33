// The main window's mail page as the pilot uses it: the selected real flight mailed through a
// real relay with its track and photo, the checks and their signs, the support request, and the
// logbook and support commands of the menus.
#include "app/StartupWindows.h"

#include "shell/CompletionRegistration.h"
#include "app/MenuBar1.h"
#include "common/ErrorProvider.h"
#include "common/RunTempFolder.h"
#include "mail/FlightMail.h"
#include "mail/MainMailTab.h"
#include "mail/SmtpSender.h"
#include "mail/W_Mail.h"
#include "main/FlightListWidget.h"
#include "support/ProgramHome.h"
#include "support/SmtpRelayProcess.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QtTest>

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>

namespace {
// Index of the mail page in wPanel; it has to follow if pages are added or moved before it.
constexpr int MailTab = 5;

// The buffer writes straight into the local array. JPEG loses detail, so tests can compare the
// size of the picture but not its bytes.
QByteArray jpegOf(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return bytes;
}

// The program on a logbook of two real flights, the newest of which has a photo.
struct Program : StartupWindows
{
    // The order matters: menu and completion steps are set up first, then the logbook is prepared,
    // and the main window is opened last so that it loads the flight with its photo already in
    // place.
    Program()
    {
        MenuBar1::instance();
        registerCompletionSteps();
        // The address given here is the one the support button must enter as recipient later on.
        const QString work = setUpProgramHome(t, {QStringLiteral("fai.igc"), QStringLiteral("flat-ffvl-26.37.igc")},
                                              {{42, QStringLiteral("contact@vantil.example.org")}});
        {
            // A named connection keeps this edit apart from the program's own database access. The
            // enclosing block destroys the query and the handle before removeDatabase is called;
            // Qt warns about a connection still in use otherwise.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("photo"));
            db.setDatabaseName(work + QStringLiteral("/Vantil.db"));
            QVERIFY(db.open());
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QSqlQuery q(db);
            // The highest V_ID is the newest flight. The photo is stored as base64 text in the
            // row, not as raw bytes.
            q.prepare(QStringLiteral("UPDATE Vol SET V_Photos = ? WHERE V_ID = (SELECT max(V_ID) FROM Vol)"));
            q.addBindValue(QString::fromLatin1(jpegOf(picture).toBase64()));
            QVERIFY(q.exec());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("photo"));
        main = open();
        tab = MainMailTab::of(main);
    }
    // Runs before the members of the base are destroyed, so an open mail window never outlives the
    // application state it works on.
    ~Program() { delete W_Mail::ifOpen(); }

    // Selects the flight at `row` of the list and chooses the mail page.
    void choose(int row)
    {
        // The tab widget reports a change only when the index really differs. Going to page 0
        // first makes the return to the mail page a true change, even when that page was already
        // showing, so its fields are set up for the new flight.
        main->wPanel()->setCurrentIndex(0);
        main->Lst_Vol()->selectOnly(row);
        main->wPanel()->setCurrentIndex(MailTab);
    }
    // The photo mark is a tag on the cell in column 5. The result is -1 when no row has one, so a
    // caller can tell that apart from row 0.
    int rowWithPhoto() const
    {
        for (int r = 0; r < main->Lst_Vol()->rowCount(); ++r)
            if (main->Lst_Vol()->cellTag(r, 5).toString() == QLatin1String("Photo"))
                return r;
        return -1;
    }
    void fill(const QString &from, const QString &to, const QString &body)
    {
        main->tx_Mail_From()->setText(from);
        main->tx_Mail_To()->setPlainText(to);
        main->tx_Mail_Body()->setPlainText(body);
    }
    void relayAt(int port)
    {
        t.app.MailRelayHost = QStringLiteral("127.0.0.1");
        t.app.MailRelayPort = port;
    }
    // Keeps the order in which the files were attached, which the tests compare too.
    QStringList attachmentNames(const QJsonObject &mail)
    {
        QStringList names;
        for (const QJsonValue &a : mail.value("attachments").toArray())
            names << a["name"].toString();
        return names;
    }

    W_Main *main = nullptr;
    MainMailTab *tab = nullptr;
};

QByteArray bytesOf(const QJsonValue &attachment)
{
    return QByteArray::fromBase64(attachment["bytes"].toString().toLatin1());
}
} // namespace

class TestMainMailTab : public QObject
{
    Q_OBJECT

private slots:
    void photoNamesKeepLettersDigitsUnderscoresAndDashes_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "Paul_GOUIRY_2019_07_01_14_35_00" << "Paul_GOUIRY_2019_07_01_14_35_00.JPG";
        QTest::newRow("dash kept") << "Jean-Luc_Dupont-Martin_2022_04_07" << "Jean-Luc_Dupont-Martin_2022_04_07.JPG";
        // Each character outside the allowed set becomes one underscore: the slash, Ñ, colon, é
        // and star between "Ana" and "2" give five. Accented letters are not kept.
        QTest::newRow("others made _") << "Ana/Ñ:é*2" << "Ana_____2.JPG";
        // A flight without a suggested name still needs a file name, so a fixed one is used.
        QTest::newRow("empty") << "" << "photo.JPG";
    }
    void photoNamesKeepLettersDigitsUnderscoresAndDashes()
    {
        QFETCH(QString, suggested);
        // QTEST compares the result with the fileName column of the current row, so that column
        // needs no fetch.
        QTEST(photoFileName(suggested), "fileName");
    }

    void initTestCase()
    {
        // Qt calls this slot first wherever it stands in the class, so a missing relay skips the
        // file name test as well.
        if (!SmtpRelayProcess::available())
            QSKIP("the system's python3-aiosmtpd is not installed");
    }

    void choosingThePageShowsThePhotoBoxAndTheSender()
    {
        Program p;
        const int withPhoto = p.rowWithPhoto();
        QVERIFY(withPhoto >= 0);
        p.t.app.MailPilote = QStringLiteral("pilot@club.fr");
        // The typed address is there to be overwritten: choosing the page puts the remembered
        // sender back in the field.
        p.main->tx_Mail_From()->setText(QStringLiteral("typed@club.fr"));
        p.choose(withPhoto);
        QVERIFY(!p.main->ch_Mail_Photo()->isHidden());
        QCOMPARE(p.main->tx_Mail_From()->text(), QStringLiteral("pilot@club.fr"));
        // There are two flights, so the other one is row 1 when the photo is at row 0, and row 0
        // otherwise.
        p.choose(withPhoto == 0 ? 1 : 0);
        QVERIFY(p.main->ch_Mail_Photo()->isHidden());
        // These are the starting values: the track goes along unless the pilot says no, the photo
        // only when he asks for it.
        QVERIFY(p.main->ch_Mail_Trace()->isChecked());
        QVERIFY(!p.main->ch_Mail_Photo()->isChecked());
    }

    void sendsTheFlightWithItsTrackAndPhoto()
    {
        Program p;
        SmtpRelayProcess::Options plain;
        plain.tls = false;
        SmtpRelayProcess relay(plain);
        QVERIFY(relay.started());
        p.relayAt(relay.port());
        p.choose(p.rowWithPhoto());
        p.main->ch_Mail_Photo()->setChecked(true);
        p.fill(QStringLiteral("pilot@club.fr"), QStringLiteral("friend@club.fr"), QStringLiteral("Look at this one"));
        p.main->tx_Mail_Cc()->setPlainText(QStringLiteral("a@club.fr\nb@club.fr"));
        p.main->tx_Mail_Subject()->setText(QStringLiteral("Planfait"));

        // The window goes on living while the message goes out.
        int ticks = 0;
        // Counts timer events every 5 ms. A sending that blocked the event loop until it was
        // finished would leave the count at zero.
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
        clock.start(5);
        // Set up before the press so that it sees the signal of this sending.
        QSignalSpy sent(p.tab->IPCSocket1(), &SmtpSender::mailSent);
        p.main->bt_Mail_Send()->click();
        // The bar is tested with isHidden because the main window is never shown here, and
        // isVisible would then be false whatever the bar's own state.
        QVERIFY(!p.main->ProgressBar1()->isHidden());
        QVERIFY(sent.wait(15000));
        QVERIFY(ticks > 0);
        QVERIFY(p.main->ProgressBar1()->isHidden());
        QCOMPARE(p.t.dialogs->messages(), QStringList{"Sending is complete"});
        QCOMPARE(p.t.app.MailPilote, QStringLiteral("pilot@club.fr"));

        QCOMPARE(relay.envelope(1), (QStringList{"pilot@club.fr", "friend@club.fr", "a@club.fr", "b@club.fr"}));
        const QJsonObject mail = relay.parsed(1);
        QCOMPARE(mail.value("subject").toString(), QStringLiteral("Planfait"));
        QVERIFY(mail.value("body").toString().startsWith(
            QStringLiteral("MESSAGE SENT FROM *** VANTIL *** BY  pilot@club.fr\n\nLook at this one")));
        const QJsonArray attachments = mail.value("attachments").toArray();
        // The expected name is derived from the flight on display, by the same function the first
        // test checks.
        const QString photo = photoFileName(p.main->CurrTrace->SuggNomTrace());
        QCOMPARE(p.attachmentNames(mail), (QStringList{"trace.igc", "trace.gpx", photo}));
        // The track must arrive byte for byte as the program holds it, encoded in UTF-8.
        QCOMPARE(bytesOf(attachments[0]), p.main->CurrTrace->ficIGC.toUtf8());
        // The GPX file is made from the flight, so it is checked for track points and not against
        // a stored text.
        QVERIFY(bytesOf(attachments[1]).contains("<trkpt"));
        QCOMPARE(QImage::fromData(bytesOf(attachments[2])).size(), QSize(64, 48));

        // The fields stay: a second press sends the same message again.
        QCOMPARE(p.main->tx_Mail_Body()->toPlainText(), QStringLiteral("Look at this one"));
        p.main->bt_Mail_Send()->click();
        // The wait needs a new signal; the one from the first sending does not satisfy it.
        QVERIFY(sent.wait(15000));
        QCOMPARE(relay.messageCount(), 2);
    }

    void boxesChooseTheAttachments_data()
    {
        QTest::addColumn<bool>("track");
        QTest::addColumn<bool>("photo");
        QTest::addColumn<bool>("flightWithPhoto");
        QTest::addColumn<int>("expected"); // 0 none, 1 track, 2 photo
        QTest::newRow("photo only") << false << true << true << 2;
        // With both boxes cleared the mail still goes out, with the text alone.
        QTest::newRow("nothing") << false << false << true << 0;
        // The box is hidden for a flight without photo but keeps its value: the photo of the
        // flight shown before must not go under this flight's name.
        QTest::newRow("hidden box, no photo") << true << true << false << 1;
    }
    void boxesChooseTheAttachments()
    {
        QFETCH(bool, track);
        QFETCH(bool, photo);
        QFETCH(bool, flightWithPhoto);
        QFETCH(int, expected);
        Program p;
        SmtpRelayProcess::Options plain;
        plain.tls = false;
        SmtpRelayProcess relay(plain);
        QVERIFY(relay.started());
        p.relayAt(relay.port());
        const int withPhoto = p.rowWithPhoto();
        // The photo flight is shown first even in the case that sends the other flight. That
        // leaves its picture as the one that could wrongly be carried over.
        p.choose(withPhoto);
        if (!flightWithPhoto)
            p.choose(withPhoto == 0 ? 1 : 0);
        p.main->ch_Mail_Trace()->setChecked(track);
        // Ticking works on a hidden box too, which sets up the case where the box says yes but the
        // flight has no photo.
        p.main->ch_Mail_Photo()->setChecked(photo);
        const QString folder = runTempFolder();
        // A track file left by an earlier sending would make the last check pass by itself, so it
        // is removed first.
        QFile::remove(folder + QStringLiteral("/trace.igc"));
        p.fill(QStringLiteral("pilot@club.fr"), QStringLiteral("friend@club.fr"), QStringLiteral("text"));
        QSignalSpy sent(p.tab->IPCSocket1(), &SmtpSender::mailSent);
        p.main->bt_Mail_Send()->click();
        QVERIFY(sent.wait(15000));
        const QStringList names = p.attachmentNames(relay.parsed(1));
        const QString photoName = photoFileName(p.main->CurrTrace->SuggNomTrace());
        // The position in the list is the expected number of the row: 0 for no file, 1 for the two
        // track files, 2 for the photo.
        const QList<QStringList> byCase = {{}, {"trace.igc", "trace.gpx"}, {photoName}};
        QCOMPARE(names, byCase.at(expected));
        QVERIFY(QFile::exists(folder + QStringLiteral("/trace.igc"))); // written, attached or not
    }

    void checksShowSignsUntilTheAddressesChange()
    {
        Program p;
        p.choose(0);
        // The recipient ends in a line feed, which is not trimmed like a blank and makes the
        // address invalid.
        p.fill(QStringLiteral("pilot@club.fr"), QStringLiteral("friend@club.fr\n"), QStringLiteral("text"));
        ErrorProvider *signs = p.tab->ErrorProvider1();
        p.main->bt_Mail_Send()->click();
        QCOMPARE(signs->GetMessage(p.main->tx_Mail_To()), QStringLiteral("Recipient address is invalid"));
        QVERIFY(p.t.app.MailPilote.isEmpty());
        p.main->tx_Mail_From()->setText(QStringLiteral("pilot"));
        p.main->bt_Mail_Send()->click();
        // The recipient is still wrong here, but the sender is checked first and gets the sign.
        QCOMPARE(signs->GetMessage(p.main->tx_Mail_From()), QStringLiteral("Sender's address is invalid"));
        // One more letter in the recipient's field takes both signs away.
        p.main->tx_Mail_To()->setPlainText(QStringLiteral("friend@club.frx"));
        // The sender still reads "pilot" and is still invalid. Clearing a sign only follows an
        // edit; the address is judged again at the next press.
        QVERIFY(signs->GetMessage(p.main->tx_Mail_From()).isEmpty());

        // A copy with a line break inside is refused before anything goes out.
        p.fill(QStringLiteral("pilot@club.fr"), QStringLiteral("friend@club.fr"), QStringLiteral("text"));
        p.main->tx_Mail_Cc()->setPlainText(QStringLiteral("a@club.fr,b@club.fr\r\nRCPT TO:<x@y.fr>"));
        p.main->bt_Mail_Send()->click();
        QVERIFY(signs->GetMessage(p.main->tx_Mail_Cc()).startsWith(QStringLiteral("This copy address is invalid")));
        QVERIFY(!p.tab->IPCSocket1()->isSending());
        // The sign shows at the first press, and editing the copies takes it away.
        QVERIFY(signs->signFor(p.main->tx_Mail_Cc()) && !signs->signFor(p.main->tx_Mail_Cc())->isHidden());
        p.main->tx_Mail_Cc()->setPlainText(QStringLiteral("a@club.fr"));
        QVERIFY(!signs->signFor(p.main->tx_Mail_Cc()));

        // An empty text: a message, no sign, nothing sent.
        p.main->tx_Mail_Cc()->clear();
        p.main->tx_Mail_Body()->clear();
        p.main->tx_Mail_To()->setPlainText(QStringLiteral("friend@club.fr"));
        p.main->bt_Mail_Send()->click();
        // The page reports an empty text in a dialog, where the separate mail window puts a sign
        // on the field. It is the only dialog so far, since the address checks above used signs
        // alone.
        QCOMPARE(p.t.dialogs->messages(), QStringList{"The message is empty"});
        QVERIFY(signs->GetMessage(p.main->tx_Mail_Body()).isEmpty());
        QVERIFY(!p.tab->IPCSocket1()->isSending());
    }

    void supportAndCancelFillAndEmptyTheFields()
    {
        Program p;
        p.choose(0);
        p.main->tx_Mail_Cc()->setPlainText(QStringLiteral("a@club.fr"));
        p.main->bt_Support()->click();
        QCOMPARE(p.main->tx_Mail_To()->toPlainText(), QStringLiteral("contact@vantil.example.org"));
        QCOMPARE(p.main->tx_Mail_Subject()->text(), QStringLiteral("Support request"));
        // The request opens with a rule of 52 dashes, a line feed and then the program's name.
        QVERIFY(p.main->tx_Mail_Body()->toPlainText().startsWith(QString(52, u'-') + u'\n' + "Vantil "));
        // No sender was remembered or typed, so the support button marks the empty field at once,
        // before any sending.
        QCOMPARE(p.tab->ErrorProvider1()->GetMessage(p.main->tx_Mail_From()), QStringLiteral("Sender's address is invalid"));
        QCOMPARE(p.main->tx_Mail_Cc()->toPlainText(), QStringLiteral("a@club.fr"));

        p.main->bt_Mail_Cancel()->click();
        // Cancel empties all five fields, including the copies that the support request had left
        // alone.
        for (const QString &text : {p.main->tx_Mail_From()->text(), p.main->tx_Mail_To()->toPlainText(),
                                    p.main->tx_Mail_Cc()->toPlainText(), p.main->tx_Mail_Subject()->text(),
                                    p.main->tx_Mail_Body()->toPlainText()})
            QVERIFY(text.isEmpty());
    }

    // Every control of the page is there and usable in each language, offline as the tests run:
    // the no-connection notice belongs to the map page. With VANTIL_SCREENSHOT=<folder> (under
    // xvfb-run with QT_QPA_PLATFORM=xcb) a picture of each language is kept there.
    void pageIsCompleteInEachLanguage()
    {
        Program p;
        p.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.main));
        for (int language = 0; language < 3; ++language) {
            p.t.app.Lang = language;
            p.main->Traduction();
            // The flight with the photo is chosen because the photo box is hidden for the other
            // one, and the loop below expects each named control to be visible.
            p.choose(p.rowWithPhoto());
            p.main->tx_Mail_Body()->setPlainText(QStringLiteral("Planfait, 14 July"));
            QVERIFY(p.main->lb_No_Web()->isHidden());
            // The search goes through all levels of the page. The progress bar is left out since
            // it is hidden between sendings, and so are unnamed widgets and Qt's own inner parts.
            for (QWidget *control : p.main->wPanel()->widget(MailTab)->findChildren<QWidget *>()) {
                if (control == p.main->ProgressBar1() || control->objectName().isEmpty()
                    || control->objectName().startsWith(u"qt_"))
                    continue;
                QVERIFY2(control->isVisible() && control->isEnabled(), qPrintable(control->objectName()));
                if (auto *button = qobject_cast<QAbstractButton *>(control))
                    QVERIFY2(!button->text().startsWith(u'x') && !button->text().startsWith(u'z'), qPrintable(button->text()));
            }
            if (const QString folder = qEnvironmentVariable("VANTIL_SCREENSHOT"); !folder.isEmpty()) {
                QDir().mkpath(folder);
                // The language number goes into the file name, so the three pictures do not
                // overwrite each other: mail-tab-0.png is the German one.
                QVERIFY(p.main->grab().save(QDir(folder).filePath(QStringLiteral("mail-tab-%1.png").arg(language))));
            }
        }
    }

    void logbookMailNeedsTheInternet()
    {
        Program p;
        MenuBar1 &bar = MenuBar1::instance();
        p.main->Chkb_Internet()->setChecked(false);
        // The command counts as handled although it only shows a notice, so dispatch returns true
        // in both cases.
        QVERIFY(bar.dispatch(QStringLiteral("EnvoiCarnet"), p.main));
        QCOMPARE(p.t.dialogs->messages(), QStringList{"No internet connection"});
        QVERIFY(!W_Mail::ifOpen());

        // Online: the mail window comes modally with the logbook attached.
        p.main->Chkb_Internet()->setChecked(true);
        QString kind, file;
        bool modal = false;
        // The dispatch below does not return while the modal window is open. The timer is
        // therefore set beforehand and fires inside the window's own event loop, where it notes
        // the values and closes the window; without that close the test would hang.
        QTimer::singleShot(0, [&] {
            W_Mail *w = W_Mail::ifOpen();
            QVERIFY(w);
            kind = w->Type_Envoi;
            file = w->Fichier;
            modal = w->isModal();
            w->close();
        });
        QVERIFY(bar.dispatch(QStringLiteral("EnvoiCarnet"), p.main));
        // Compared from the copies taken while the window was open, since it may no longer exist
        // once dispatch has returned.
        QCOMPARE(kind, QStringLiteral("LOG"));
        QCOMPARE(file, QDir(p.t.app.WpathDb).absoluteFilePath(QStringLiteral("Vantil.db")));
        QVERIFY(modal);
    }
};

QTEST_MAIN(TestMainMailTab)
#include "test_main_mail_tab.moc"
