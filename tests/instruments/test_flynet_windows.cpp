// The Flynet settings windows on a vario volume laid out in a temporary folder, and the
// firmware update against a local HTTP server with a fake unmount program.
#include "app/Openers.h"
#include "instruments/InstrumentWindows.h"
#include "instruments/VolumeInstruments.h"
#include "instruments/W_ComGPS.h"
#include "instruments/flynet/FlynetConfig.h"
#include "instruments/flynet/FlynetFirmware.h"
#include "instruments/flynet/W_Flynet.h"
#include "instruments/flynet/W_FlynetFN.h"
#include "instruments/flynet/W_Flynetfw.h"
#include "main/W_Main.h"
#include "support/FakeHttpServer.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <zip.h>

namespace {

// An archive of the given entries, as bytes.
QByteArray zipOf(const QList<QPair<QByteArray, QByteArray>> &entries)
{
    // The archive is built on disk and read back as bytes. The folder and its file disappear when
    // the function returns, so the caller has nothing to clean up.
    QTemporaryDir folder;
    const QString path = folder.filePath("made.zip");
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    for (const auto &[name, content] : entries) {
        zip_fileinfo info{};
        zipOpenNewFileInZip(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
        zipWriteInFileInZip(zip, content.constData(), unsigned(content.size()));
        zipCloseFileInZip(zip);
    }
    // The archive's directory is written on closing, so the file must not be read before this
    // call.
    zipClose(zip, nullptr);
    return readFile(path);
}

// The layout is the writer's own, so a test can compare the file on the volume with this constant
// to show that an update left the settings alone.
const QByteArray XcConfig = "FirmwareRev = XC1.15\r\nVarioName = VARIO\r\nPilotName =ANNE\r\nGliderType = \r\n"
                            "SoundVolume = 3\r\nSoundEnableConnected = 1\r\nSoundEnableCharging = 0\r\n"
                            "GpsRate = 2\r\nTakeOffSpeed = 12\r\nSendGPSInfo = 1\r\nSendPressureInfo = 0\r\n";

struct Rig
{
    Rig()
    {
        t.app.Ini_Langues();
        // The texts expected in the tests are those of language 1.
        t.app.Lang = 1;
        registerInstruments();
        // Paths put there by an earlier test would otherwise still count as a detected vario.
        GPS_Usb::folders() = {};
        // The hook notes which revision was asked about and answers with `firmware`. Left empty,
        // it means there is nothing newer; a test that wants an offer sets an address before
        // opening the window.
        GPS_Usb::setFirmwareCheck([this](const QString &revision) {
            checked << revision;
            return firmware;
        });
        // The fake unmount: it notes its argument and ends with the code of a file beside it.
        const QString code = dir.filePath("code");
        writeFile(code, "0");
        script = dir.filePath("unmount.sh");
        // The script appends its arguments, so a second unmount would add a line and break a
        // comparison with the root alone. It reads its exit code from the file at each run, so a
        // test can change the outcome after the script is written.
        writeFile(script, QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1/unmounted'\nexit $(cat '%2')\n")
                              .arg(dir.path(), code)
                              .toUtf8());
        // The script is started as a program, so it needs the execute permission, which writing a
        // file does not give.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);
        setUnmountCommandMaker([this](const QString &root) { return UnmountCommand{script, {root}}; });
    }
    ~Rig()
    {
        // Windows still open are deleted here, while the application and the temporary folder
        // exist, since members are destroyed after this body. A window that is not open gives a
        // null pointer, and deleting that does nothing.
        for (QWidget *w : {static_cast<QWidget *>(W_Flynet::ifOpen()), static_cast<QWidget *>(W_FlynetFN::ifOpen()),
                           static_cast<QWidget *>(W_Flynetfw::ifOpen()), static_cast<QWidget *>(W_ComGPS::ifOpen())})
            delete w;
        // Both hooks captured `this`, so they must be cleared before the Rig goes, or a later call
        // would use a destroyed object.
        GPS_Usb::setFirmwareCheck(nullptr);
        setUnmountCommandMaker(nullptr);
        Openers::remove(MainOpeners::Flynet);
        Openers::remove(MainOpeners::FlynetFN);
        Openers::remove(MainOpeners::ComGPS);
        Openers::remove(MainOpeners::Syride);
    }
    // The root is the same at each call, so a second call on one Rig replaces the configuration
    // and does not add a volume.
    QString vario(const QByteArray &config)
    {
        const QString root = dir.filePath("VARIO");
        writeFile(root + "/CONFIG.TXT", config);
        return root;
    }
    // Gives the root passed to the script, without the line end added by echo. "(missing)" means
    // the script has not run at all, which the failure tests rely on.
    QString unmounted() const
    {
        const QString path = dir.filePath("unmounted");
        return QFile::exists(path) ? QString::fromUtf8(readFile(path)).trimmed() : QStringLiteral("(missing)");
    }
    void unmountEndsWith(int code) { writeFile(dir.filePath("code"), QByteArray::number(code)); }

    // Members are destroyed in reverse order, so the application declared first goes last.
    TestApp t;
    QTemporaryDir dir;
    QString script;
    QString firmware;
    QStringList checked;
};

// Runs an update of `archive` (served at `path`) onto the vario and waits for its end.
W_Flynetfw *runUpdate(const QUrl &archive, const QString &root, const QString &origin = QStringLiteral("W_Flynet"))
{
    W_Flynetfw *w = W_Flynetfw::instance();
    w->urlFw = archive.toString();
    w->fFlynetCible = root;
    w->FenOrigine = origin;
    w->show();
    w->Traduction();
    if (!QTest::qWaitFor([w] { return w->ended(); }, 10000))
        qWarning("the update did not end");
    return w;
}

} // namespace

class TestFlynetWindows : public QObject
{
    Q_OBJECT

private slots:
    // The main window's entry: the XC window filled from the file, the firmware question
    // answered No, the fields edited with their filters, and OK writing the file.
    void xcWindowEditsAndWritesTheFile()
    {
        Rig r;
        r.firmware = "http://127.0.0.1:1/fw/xc.zip";
        const QString root = r.vario(XcConfig);
        QVERIFY(Openers::open(MainOpeners::Flynet, root));
        W_Flynet *w = W_Flynet::ifOpen();
        QVERIFY(w);
        // No answer was prepared, and the question counts as refused. Having been asked, it must
        // not be offered again, so the update button stays hidden.
        QCOMPARE(r.t.dialogs->messages(), QStringList{"Update device software ?"});
        QCOMPARE(r.checked, QStringList{"XC1.15"});
        QVERIFY(w->bt_Update()->isHidden());
        QCOMPARE(w->LbFirmware()->text(), QStringLiteral("Firmware XC1.15"));
        QCOMPARE(w->txPilote()->text(), QStringLiteral("ANNE"));
        QCOMPARE(w->pmVolume()->currentIndex(), 3);
        QCOMPARE(w->txSeuil()->text(), QStringLiteral("12"));

        w->txVoile()->setFocus();
        // Typing goes through the field's key handling, which turns the letters into capitals.
        QTest::keyClicks(w->txVoile(), "ozone rush");
        QCOMPARE(w->txVoile()->text(), QStringLiteral("OZONE RUSH"));
        w->txInterPoints()->clear();
        // Only digits pass: of "1.-,5" the 1 and the 5 remain, and the file gets GpsRate = 15.
        QTest::keyClicks(w->txInterPoints(), "1.-,5");
        QCOMPARE(w->txInterPoints()->text(), QStringLiteral("15"));
        w->txBluetooth()->setText("ABCDEFGHIJKLMNOPQRSTUV"); // 22 characters, 20 kept
        w->pmSonCharge()->setCurrentIndex(1);
        w->bt_Valid()->click();
        // The window is not gone at once after the click, so the test waits until ifOpen() gives
        // null.
        QVERIFY(QTest::qWaitFor([] { return !W_Flynet::ifOpen(); }, 2000));
        QCOMPARE(readFile(root + "/CONFIG.TXT"),
                 QByteArray("FirmwareRev = XC1.15\r\nVarioName = ABCDEFGHIJKLMNOPQRST\r\nPilotName =ANNE\r\n"
                            "GliderType =OZONE RUSH\r\nSoundVolume = 3\r\nSoundEnableConnected = 1\r\n"
                            "SoundEnableCharging = 1\r\nGpsRate = 15\r\nTakeOffSpeed = 12\r\nSendGPSInfo = 1\r\n"
                            "SendPressureInfo = 0\r\n"));
    }

    // Out-of-range numbers keep the focus; a vario unplugged before OK keeps the window and
    // its entries; the download window's button shows New instead of asking.
    void xcWindowRangesUnpluggingAndTheNewButton()
    {
        Rig r;
        r.firmware = "http://127.0.0.1:1/fw/xc.zip";
        const QString root = r.vario(XcConfig);
        // The download window's button takes the folder from this shared record, whereas the
        // opener in the previous test was given it as an argument.
        GPS_Usb::folders().fFlynet = root;
        auto *download = W_ComGPS::instance();
        download->bvConfig_Action();
        W_Flynet *w = W_Flynet::ifOpen();
        QVERIFY(w);
        QVERIFY(r.t.dialogs->messages().isEmpty());
        QVERIFY(!w->bt_Update()->isHidden());
        QVERIFY(w->bt_Update()->isEnabled());

        w->activateWindow();
        // A field can hold the keyboard focus only in an active window, so the focus checks below
        // have to wait for this.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The rows try both sides of each limit: 99 is accepted and 100 is not for the interval,
        // 15 is accepted and 16 is not for the threshold. An empty interval and a threshold of 0
        // are refused too. `kept` tells whether Tab must leave the focus in the field.
        const struct { QLineEdit *field; const char *text; bool kept; } cases[] = {
            {w->txInterPoints(), "", true},   {w->txInterPoints(), "100", true}, {w->txInterPoints(), "99", false},
            {w->txSeuil(), "0", true},        {w->txSeuil(), "16", true},        {w->txSeuil(), "15", false},
        };
        for (const auto &c : cases) {
            c.field->setFocus();
            QTRY_VERIFY(c.field->hasFocus());
            c.field->setText(QString::fromLatin1(c.text));
            QTest::keyClick(w, Qt::Key_Tab);
            // Gives the event loop time to bring the focus back if the window does so after the
            // key has been handled.
            QTest::qWait(20);
            QVERIFY2(c.field->hasFocus() == c.kept, c.text);
        }

        // Removing the file stands for unplugging: the writer needs an existing file, so OK fails
        // and must not create one.
        QFile::remove(root + "/CONFIG.TXT");
        w->txPilote()->setText("BOB");
        w->bt_Valid()->click();
        QCOMPARE(r.t.dialogs->messages(), QStringList{"Unable to write configuration"});
        QVERIFY(W_Flynet::ifOpen());
        QCOMPARE(w->txPilote()->text(), QStringLiteral("BOB"));
        QVERIFY(!QFile::exists(root + "/CONFIG.TXT"));

        // Without a readable file the button says so and opens nothing.
        w->close();
        // The old window must be gone first, or the last check could not tell it from a newly
        // opened one.
        QVERIFY(QTest::qWaitFor([] { return !W_Flynet::ifOpen(); }, 2000));
        download->bvConfig_Action();
        QCOMPARE(r.t.dialogs->messages().last(), QStringLiteral("Unable to read configuration"));
        QVERIFY(!W_Flynet::ifOpen());
    }

    // The FN window: its own keys, the name last in the focus order, and an unreadable file
    // closing it again.
    void fnWindowReadsWritesAndRefuses()
    {
        Rig r;
        // The file has an XC key, GpsRate, and lacks three FN keys. On writing, GpsRate goes and
        // the missing keys appear: two as 0, and SendPressureInfo as the 1 chosen below.
        const QString root = r.vario("FirmwareRev = FN3A5\r\nVarioName = FN ONE\r\nSoundVolume = 1\r\nGpsRate = 4\r\n");
        QVERIFY(Openers::open(MainOpeners::FlynetFN, root));
        W_FlynetFN *w = W_FlynetFN::ifOpen();
        QVERIFY(w);
        QVERIFY(r.t.dialogs->messages().isEmpty()); // no newer firmware
        QCOMPARE(w->txBluetooth()->text(), QStringLiteral("FN ONE"));
        QCOMPARE(w->pmVolume()->currentIndex(), 1);
        QWidget *next = w->bt_Cancel()->nextInFocusChain();
        // The chain also holds widgets that Tab skips, such as labels, so the loop moves on to the
        // next one that accepts it. The chain is a ring: what follows Cancel is where Tab goes
        // from there.
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, w->txBluetooth());
        w->pmBarobluetooth()->setCurrentIndex(1);
        w->bt_Valid()->click();
        QVERIFY(QTest::qWaitFor([] { return !W_FlynetFN::ifOpen(); }, 2000));
        QCOMPARE(readFile(root + "/CONFIG.TXT"),
                 QByteArray("FirmwareRev = FN3A5\r\nVarioName = FN ONE\r\nSoundVolume = 1\r\n"
                            "SoundEnableConnected = 0\r\nSoundEnableCharging = 0\r\nSendPressureInfo = 1\r\n"));

        // The opener reports failure for a folder without a file, and the window must not stay
        // open empty.
        QVERIFY(!Openers::open(MainOpeners::FlynetFN, r.dir.filePath("nothing")));
        QVERIFY(QTest::qWaitFor([] { return !W_FlynetFN::ifOpen(); }, 2000));
    }

    // The whole update: the firmware replaces update.hex, the volume is unmounted, the notice
    // shown, and Close closes the window that asked for it too.
    void fullUpdate_data()
    {
        QTest::addColumn<int>("unmountCode");
        // The exit code of the unmount program changes only the first text. The update counts as
        // done in both rows, since the firmware has already been copied.
        QTest::addColumn<QString>("unmountText");
        QTest::newRow("unmounted") << 0 << "Ejection done...  Unplug the unit and plug again";
        QTest::newRow("refused") << 1 << "Eject manually the GPS\n Unplug the unit and plug again";
    }
    void fullUpdate()
    {
        QFETCH(int, unmountCode);
        QFETCH(QString, unmountText);
        Rig r;
        r.unmountEndsWith(unmountCode);
        const QString root = r.vario(XcConfig);
        writeFile(root + "/update.hex", "old firmware");
        FakeHttpServer server;
        server.route("/fw/XC1.16.zip",
                     zipOf({{"XC_update.hex", "new firmware"}, {"notes.txt", "What is new"}, {"sub/update.hex", "no"}}));
        GPS_Usb::folders().fFlynet = root;
        QVERIFY(GPS_Usb::Lit_Config_Flynet());
        // The settings window has to be open, because Close must take it down together with the
        // update window.
        W_Flynet::instance()->Traduction();

        W_Flynetfw *w = runUpdate(server.url("/fw/XC1.16.zip"), root);
        QVERIFY(w->MajOK);
        QCOMPARE(w->TextArea1()->toPlainText(), unmountText + "\n" + QString(31, u'-') + "\nWhat is new");
        QCOMPARE(r.unmounted(), root);
        // The old file must go although the new one has another name; otherwise the volume would
        // hold two firmware files.
        QVERIFY(!QFile::exists(root + "/update.hex"));
        QCOMPARE(readFile(root + "/XC_update.hex"), QByteArray("new firmware"));
        QCOMPARE(readFile(root + "/CONFIG.TXT"), XcConfig);
        QVERIFY(w->DownloadProgress()->isHidden());
        QVERIFY(!w->bt_Update()->isEnabled());
        QCOMPARE(w->bt_Cancel()->text(), QStringLiteral("Close"));
        w->bt_Cancel()->click();
        QVERIFY(QTest::qWaitFor([] { return !W_Flynetfw::ifOpen() && !W_Flynet::ifOpen(); }, 2000));
    }

    // Every way the update can fail ends with its reason and a Close that closes this window
    // only; the volume is as it was unless the copy ran.
    void failedUpdates_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The capitals in "readme.TXT" show that the notice is found whatever the case of its
        // extension.
        const QByteArray noticeOnly = zipOf({{"readme.TXT", "Only words"}});
        QTest::newRow("notice only") << "/fw/a.zip" << 200 << noticeOnly
                                     << "Please wait while downloading...\n" + QString(31, u'-') + "\nOnly words";
        QTest::newRow("nothing in it") << "/fw/a.zip" << 200 << zipOf({{"other.bin", "x"}})
                                       << "Please wait while downloading...\nNo informations for this new firmware";
        QTest::newRow("not found") << "/fw/a.zip" << 404 << QByteArray("gone") << "The download failed: HTTP 404";
        QTest::newRow("not a zip") << "/fw/a.zip" << 200 << QByteArray("<p>hello</p>") << "Unable to unzip the file";
        // The last part of the path is "..", which gives no archive name, so the update fails
        // before there is anything to unpack.
        QTest::newRow("no file name") << "/fw/.." << 200 << QByteArray() << "The download failed: ";
        // An entry that climbs out of its folder makes the whole archive fail, and is not merely
        // skipped.
        QTest::newRow("climbing entry") << "/fw/a.zip" << 200 << zipOf({{"../update.hex", "evil"}})
                                        << "Unable to unzip the file";
    }
    void failedUpdates()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        Rig r;
        const QString root = r.vario(XcConfig);
        writeFile(root + "/update.hex", "old firmware");
        W_Flynet::instance();
        FakeHttpServer server;
        server.route(path.toUtf8(), FakeHttpServer::Response{status, body});
        W_Flynetfw *w = runUpdate(server.url(path), root);
        QVERIFY(w->ended());
        QVERIFY(!w->MajOK);
        // Only the beginning is compared, because a row may leave out details that follow the
        // reason. The full text is printed on a mismatch.
        QVERIFY2(w->TextArea1()->toPlainText().startsWith(text), qPrintable(w->TextArea1()->toPlainText()));
        QCOMPARE(readFile(root + "/update.hex"), QByteArray("old firmware"));
        // The full list of files also shows that no archive or unpacked entry was left on the
        // volume.
        QCOMPARE(QDir(root).entryList(QDir::Files), (QStringList{"CONFIG.TXT", "update.hex"}));
        // The folder above the volume is where "../update.hex" would land if it were followed from
        // the root.
        QVERIFY(!QFile::exists(r.dir.filePath("update.hex")));
        QCOMPARE(r.unmounted(), QStringLiteral("(missing)"));
        QCOMPARE(w->bt_Cancel()->text(), QStringLiteral("Close"));
        w->bt_Cancel()->click();
        QVERIFY(QTest::qWaitFor([] { return !W_Flynetfw::ifOpen(); }, 2000));
        QVERIFY(W_Flynet::ifOpen()); // the opener stays
    }

    // A server that refuses the connection, and a volume gone before the copy.
    void refusedConnectionAndVanishedVolume()
    {
        Rig r;
        // Listening once and closing yields a port that was free a moment ago, so the connection
        // is refused at once and no fixed number is needed.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        const QString root = r.vario(XcConfig);
        W_Flynetfw *w = runUpdate(QUrl(QStringLiteral("http://127.0.0.1:%1/fw/a.zip").arg(port)), root);
        QVERIFY(w->TextArea1()->toPlainText().startsWith("The download failed: "));
        QVERIFY(!w->MajOK);
        w->close();
        // The first window must be gone before the next run, so that instance() gives a new one
        // and not the one that has ended.
        QVERIFY(QTest::qWaitFor([] { return !W_Flynetfw::ifOpen(); }, 2000));

        FakeHttpServer server;
        server.route("/fw/a.zip", zipOf({{"update.hex", "new"}}));
        // The folder "GONE" is never created. The download and the unpacking can succeed, so the
        // failure comes from the copy, and its message has to name the target. The unmount must
        // not follow.
        w = runUpdate(server.url("/fw/a.zip"), r.dir.filePath("GONE"));
        QVERIFY(!w->MajOK);
        QVERIFY2(w->TextArea1()->toPlainText().contains("GONE"), qPrintable(w->TextArea1()->toPlainText()));
        QCOMPARE(r.unmounted(), QStringLiteral("(missing)"));
    }

    // The download window offers the update of the Flynet it found and shows its settings
    // button.
    void downloadWindowOffersTheUpdate()
    {
        Rig r;
        const QString root = r.vario(XcConfig);
        setVolumeProvider(nullptr);
        GPS_Usb::folders().fFlynet = root;
        GPS_Usb::folders().urlFwFlynet = QStringLiteral("http://127.0.0.1:1/fw/a.zip");
        // One prepared Yes, so the question leads on to the update window.
        r.t.dialogs->yesNoAnswers = {true};
        W_ComGPS *download = W_ComGPS::instance();
        download->RepGPS(W_ComGPS::FlynetCode, true);
        // value(0) gives an empty string when no message was shown, so the comparison fails
        // cleanly and does not read past the end of the list.
        QCOMPARE(r.t.dialogs->messages().value(0), QStringLiteral("Update device software ?"));
        QVERIFY(!download->bvConfig()->isHidden());
        W_Flynetfw *w = W_Flynetfw::ifOpen();
        QVERIFY(w);
        // The origin names the download window here, not the settings window, as it was the one
        // that asked for the update.
        QCOMPARE(w->FenOrigine, QStringLiteral("W_ComGPS"));
        QCOMPARE(w->fFlynetCible, root);
    }

    void unmountCommandOnlyForAMountedRoot()
    {
        QTemporaryDir dir;
        // A temporary folder is an ordinary directory and not a mount point, so no command is made
        // for it.
        QVERIFY(unmountCommand(dir.path()).program.isEmpty());
        const UnmountCommand root = unmountCommand(QStringLiteral("/"));
        // The root is mounted, but on some systems, such as containers, no block device stands
        // behind it, so an empty command is accepted too. The device itself differs between
        // machines, so only the first three arguments are compared.
        if (!root.program.isEmpty()) {
            QCOMPARE(root.program, QStringLiteral("udisksctl"));
            QCOMPARE(root.arguments.mid(0, 3), (QStringList{"unmount", "--no-user-interaction", "--block-device"}));
        }
        QCOMPARE(firmwareArchiveName(QUrl("https://x.org/fw/XC1.16.zip?x=1")), QStringLiteral("XC1.16.zip"));
        QCOMPARE(firmwareArchiveName(QUrl("https://x.org/fw/")), QString());
        QCOMPARE(firmwareArchiveName(QUrl("https://x.org/fw/..")), QString());
        // "%2E%2E" decodes to "..", so the name has to be judged after decoding. Like the path
        // ending in a slash, it gives an empty name.
        QCOMPARE(firmwareArchiveName(QUrl("https://x.org/fw/%2E%2E")), QString());
    }
};

// These tests open widgets, so they need the main that creates a full application, unlike the
// tests without a GUI.
QTEST_MAIN(TestFlynetWindows)
#include "test_flynet_windows.moc"
