/*
 * Drives the parameter block's settings window through its fields and actions, with one temporary
 * folder playing the card and another the work folder. Each test builds a Fixture, which reads the
 * block into a shared record, then opens the single window on it. Edits stay in the widgets until
 * a validation moves them to the record, saves the former block as PARAM.BAK and leaves the
 * writing of PARAM.VGP to a background job. Messages about that write are therefore awaited,
 * whereas the backup, the refusals and the mail copy are checked as soon as the action returns.
 */
#include "app/OwnTexts.h"
#include "instruments/ReversaleParamBlock.h"
#include "instruments/reversale/ReversaleCardMail.h"
#include "instruments/reversale/W_ReverParam.h"
#include "jobs/JobRunner.h"
#include "mail/W_Mail.h"
#include "support/TestApp.h"

#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using Field = ReversaleFieldChecks::Field;
// Field values travel through the test data table as variants, so QFETCH needs the type known to
// the meta-type system. The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(Field)

namespace {

// A card with the test block as PARAM.VGP (and a backup when given), read as the card reading
// does, and the settings window opened on it with its beeps counted.
struct Fixture
{
    // The default backup is a 1300-byte block, so a test that says nothing about it starts with a
    // card that can be restored. An empty array stands for a card without a backup.
    explicit Fixture(const QByteArray &bak = paramBlock(false, 1300))
    {
        t.app.Ini_Langues();
        // Language 2 is French, as the pop-up words in opensOnTheCardsRecord show. A test that
        // wants another language must set it before open(), because the captions are checked right
        // after the window is made.
        t.app.Lang = 2;
        t.app.Wpath = work.path();
        file = readParamCard(card.path(), paramBlock(), bak);
        // This is a static member, so the zero holds for the rest of the process and not just for
        // this fixture.
        W_ReverParam::writePauseMs = 0;
        registerReverParam();
    }
    ~Fixture()
    {
        // The order matters: a job may still be writing to the card folder, so it gets up to five
        // seconds to end before the windows go. The temporary folders are members and disappear
        // only after this body has run.
        JobRunner::waitForJobs(5000);
        delete W_ReverParam::ifOpen();
        delete W_Mail::ifOpen();
        // One test installs a provider with no volumes. Resetting it here keeps that from leaking
        // into the next fixture.
        setVolumeProvider(nullptr);
    }
    W_ReverParam *open()
    {
        W_ReverParam *w = W_ReverParam::instance();
        // The window calls back into this fixture, so it must not outlive it; the destructor
        // deletes the window for that reason. Beeps are counted only from this assignment on.
        w->beep = [this] { ++beeps; };
        return w;
    }
    QString vgp() const { return card.filePath(QStringLiteral("PARAM.VGP")); }
    QString bak() const { return card.filePath(QStringLiteral("PARAM.BAK")); }

    TestApp t;
    QTemporaryDir card, work;
    // This is the same record the window edits. Tests change it or compare its bytes directly to
    // see what an action did in memory, apart from what reached the card.
    std::shared_ptr<Rever_Acces> file;
    int beeps = 0;
};

void leave(QWidget *field)
{
    // The event is sent by hand and no focus really moves, so the range test can run on a window
    // that was not shown or activated. Tests of real focus changes show the window instead.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
    QCoreApplication::processEvents(); // a refused value takes the focus back
}

void enter(QWidget *field)
{
    // Only the field's own handler runs, which is enough to swap its caption for the hint.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &in);
}

QRgb colourOf(const QLabel *label)
{
    // QColor::rgb() fills the top byte with an opaque alpha, so plain black comes back as
    // 0xFF000000. The mask brings it to 0, which lets callers compare with bare RRGGBB values.
    return label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
}

} // namespace

// The settings window: opening, captions, key filters and ranges, the device editor, the
// validation that writes the card, the restore of the backup and the copy sent by mail.
class TestReversaleSettings : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheCardsRecord()
    {
        for (int language = 0; language < 3; ++language) {
            // A fresh fixture in each turn deletes the window of the turn before, so instance()
            // builds a new one in the language set on the next line instead of returning the old
            // one.
            Fixture f;
            f.t.app.Lang = language;
            W_ReverParam *w = f.open();
            QVERIFY(!w->lb_Reversale()->isHidden());
            QVERIFY(!w->bt_Recup()->isHidden());
            // The device editor starts hidden, both field and caption; only the add action brings
            // it up.
            QVERIFY(w->pTxAppareil()->isHidden() && w->pLbAppareil1()->isHidden());
            // No caption may still begin with a lower-case z once the window is open. The widget's
            // object name is printed on failure, since the text alone would not tell which one was
            // missed.
            for (QLabel *l : w->findChildren<QLabel *>())
                QVERIFY2(!l->text().startsWith(QLatin1Char('z')), qPrintable(l->objectName()));
            for (QPushButton *b : w->findChildren<QPushButton *>())
                QVERIFY2(!b->text().startsWith(QLatin1Char('z')), qPrintable(b->objectName()));
            QCOMPARE(w->findChild<QLabel *>(QStringLiteral("cLbCodeComp"))->text(), f.t.app.T(318));
            QCOMPARE(w->pLbAppareil1()->text(), f.t.app.T(314));
            QCOMPARE(w->bt_Valid()->text(), f.t.app.T(32));
            // The yes/no pop-ups speak the window's language; their rows stay.
            const char *yes[] = {"Ja", "Yes", "Oui"};
            QCOMPARE(w->findChild<QComboBox *>(QStringLiteral("gMemo"))->itemText(1), QString::fromUtf8(yes[language]));
            const char *free[] = {"Frei", "Free", "Libre"};
            QCOMPARE(w->findChild<QComboBox *>(QStringLiteral("pVol"))->itemText(0), QString::fromUtf8(free[language]));
            QCOMPARE(w->vAlarmeDesc()->text(), QStringLiteral("-2.5"));
            QCOMPARE(w->gUTC()->currentText(), QStringLiteral("+1"));
            QCOMPARE(w->pAppareil()->count(), 2);
            // Names fill ten characters: ABC is followed by seven blanks, and the pop-up shows
            // them untrimmed.
            QCOMPARE(w->pAppareil()->currentText(), QStringLiteral("ABC       "));
            QCOMPARE(w->focusWidget(), w->pPilote());
            // No button may take Return as a default button would, because Return is used to leave
            // a field.
            QVERIFY(!w->bt_Valid()->autoDefault() && !w->bt_Cancel()->isDefault());
        }
        Fixture noBackup{QByteArray()};
        QVERIFY(noBackup.open()->bt_Recup()->isHidden());
    }

    void settingsButtonNeedsTheFileRead()
    {
        Fixture f;
        // The flag is cleared after a good read, so the flag alone, not the state of the card,
        // stops the opening. It is also silent: no message is shown.
        f.file->VGP_Read = false;
        openReverParam();
        QVERIFY(!W_ReverParam::ifOpen());
        QVERIFY(f.t.dialogs->messages().isEmpty());
    }

    void keyFilters_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        // These five keys are refused by every numeric field, decimal or not. With the four rows
        // below, each field gets nine rows.
        const int refusedEverywhere[] = {Qt::Key_A, Qt::Key_Space, Qt::Key_Delete, Qt::Key_Up, Qt::Key_Down};
        for (Field f : ReversaleFieldChecks::AllFields) {
            // Point, comma and minus share the one flag of the field's rule. The expectation is
            // read from the rule table itself, so these rows check that the field obeys its rule,
            // not that the rule is right.
            const bool decimal = ReversaleFieldChecks::rule(f).decimal;
            for (int key : refusedEverywhere)
                QTest::addRow("%d refuses %x", int(f), key) << f << key << QString() << false;
            QTest::addRow("%d takes 7", int(f)) << f << int(Qt::Key_7) << QStringLiteral("7") << true;
            QTest::addRow("%d point", int(f)) << f << int(Qt::Key_Period) << QStringLiteral(".") << decimal;
            QTest::addRow("%d comma", int(f)) << f << int(Qt::Key_Comma) << QStringLiteral(",") << decimal;
            QTest::addRow("%d minus", int(f)) << f << int(Qt::Key_Minus) << QStringLiteral("-") << decimal;
        }
    }
    void keyFilters()
    {
        QFETCH(Field, field);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        Fixture f;
        W_ReverParam *w = f.open();
        QLineEdit *edit = w->numericField(field);
        // The field opens with the card's value; emptying it first makes the text afterwards
        // exactly what the key put in.
        edit->clear();
        QTest::keyClick(edit, Qt::Key(key));
        // A refused key leaves the field empty and gives one beep, while an accepted one is
        // silent.
        QCOMPARE(edit->text(), taken ? typed : QString());
        QCOMPARE(f.beeps, taken ? 0 : 1);
        // Backspace and the side arrows are editing keys.
        QTest::keyClick(edit, Qt::Key_Left);
        // After an accepted 7 the cursor goes before it, then behind it again, so Backspace
        // removes it. After a refused key the field is already empty, and the three editing keys
        // still must not add a beep.
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(f.beeps, taken ? 0 : 1);
    }

    void rangeTestOnLeaving_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // The rows sit on and just beyond the limits: the sink alarm runs from -30 to -0.5, so
        // -0,5 passes and -0.4 fails. Comma and point count alike as the decimal sign.
        QTest::newRow("sink -30") << Field::AlarmeDesc << "-30" << true;
        QTest::newRow("sink -0,5") << Field::AlarmeDesc << "-0,5" << true;
        QTest::newRow("sink -0.4") << Field::AlarmeDesc << "-0.4" << false;
        QTest::newRow("sink -30.5") << Field::AlarmeDesc << "-30.5" << false;
        QTest::newRow("sink empty") << Field::AlarmeDesc << "" << false;
        QTest::newRow("threshold 0.05") << Field::SeuilBeep << "0.05" << true;
        QTest::newRow("threshold 4") << Field::SeuilBeep << "4" << true;
        QTest::newRow("threshold 0,04") << Field::SeuilBeep << "0,04" << false;
        QTest::newRow("threshold 4.1") << Field::SeuilBeep << "4.1" << false;
        QTest::newRow("frequency 400") << Field::Frequence << "400" << true;
        QTest::newRow("frequency 2000") << Field::Frequence << "2000" << true;
        QTest::newRow("frequency 399") << Field::Frequence << "399" << false;
        QTest::newRow("frequency 2001") << Field::Frequence << "2001" << false;
        QTest::newRow("integration 1") << Field::Integration << "1" << true;
        QTest::newRow("integration 50") << Field::Integration << "50" << true;
        QTest::newRow("integration 0") << Field::Integration << "0" << false;
        QTest::newRow("integration 51") << Field::Integration << "51" << false;
        QTest::newRow("points 1") << Field::InterPoints << "1" << true;
        QTest::newRow("points 240") << Field::InterPoints << "240" << true;
        QTest::newRow("points 241") << Field::InterPoints << "241" << false;
        QTest::newRow("glide 240") << Field::InterFinesse << "240" << true;
        QTest::newRow("glide 0") << Field::InterFinesse << "0" << false;
        // The radius is the one field in this table that may be left empty; an empty sink alarm is
        // refused above, and validationRefusesBadValues does the same with an empty integration.
        QTest::newRow("radius empty") << Field::Rdefaut << "" << true;
        QTest::newRow("radius 10000") << Field::Rdefaut << "10000" << true;
        QTest::newRow("radius 10001") << Field::Rdefaut << "10001" << false;
    }
    void rangeTestOnLeaving()
    {
        QFETCH(Field, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        Fixture f;
        W_ReverParam *w = f.open();
        QLineEdit *edit = w->numericField(field);
        QLabel *caption = w->numericCaption(field);
        // On entry the caption gives way to the allowed range, in blue. It must happen before the
        // text is set, because the checks below tell acceptance from refusal by whether the
        // caption has come back.
        enter(edit);
        QCOMPARE(caption->text(), QString::fromLatin1(ReversaleFieldChecks::rule(field).hint));
        QCOMPARE(colourOf(caption), QRgb(0x0000FF));
        // setText sends no key events, so the key filter has no part here and only the test on
        // leaving judges the text.
        edit->setText(text);
        leave(edit);
        QCOMPARE(f.beeps, accepted ? 0 : 1);
        QCOMPARE(edit->text(), text); // never corrected
        if (accepted) {
            QCOMPARE(caption->text(), f.t.app.T(ReversaleFieldChecks::rule(field).captionRow));
            QCOMPARE(colourOf(caption), QRgb(0));
        } else {
            QCOMPARE(caption->text(), QString::fromLatin1(ReversaleFieldChecks::rule(field).hint));
            // This asks the window which child holds its focus, and the answer is valid even when
            // the window is not active. QApplication::focusWidget() would be null then.
            QCOMPARE(w->focusWidget(), edit);
        }
    }

    void returnAndTabMoveOn()
    {
        Fixture f;
        W_ReverParam *w = f.open();
        w->show();
        // Real focus changes need an active window, so the test waits for one before moving
        // through the fields.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Return leaves a field; a value out of range brings the focus straight back.
        w->vIntegration()->setFocus();
        w->vIntegration()->setText(QStringLiteral("0"));
        QTest::keyClick(w->vIntegration(), Qt::Key_Return);
        // The focus comes back through the event loop, not within the key press, so the check has
        // to let events run.
        QTRY_COMPARE(QApplication::focusWidget(), w->vIntegration());
        QCOMPARE(f.beeps, 1);
        // The beep count stays at 1 until the end: 20 lies within 1 to 50, so Tab leaves the field
        // silently and the next one keeps the focus.
        w->vIntegration()->setText(QStringLiteral("20"));
        QTest::keyClick(w->vIntegration(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->vFrequence());
        QCOMPARE(w->vIntegration()->text(), QStringLiteral("20"));
        // In the name fields Tab moves on once and types nothing.
        w->pPilote()->setFocus();
        QTest::keyClick(w->pPilote(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->pVoile());
        QCOMPARE(w->pPilote()->text(), QStringLiteral("PILOTX    "));
        QCOMPARE(f.beeps, 1);
    }

    void namesAreUpperCase()
    {
        Fixture f;
        W_ReverParam *w = f.open();
        for (QLineEdit *name : {w->pPilote(), w->pVoile()}) {
            name->clear();
            // Thirteen characters are typed and ten are kept: three letters, a blank, three
            // letters, a blank and GH. The last three are dropped without a beep, unlike a refused
            // key in a numeric field.
            QTest::keyClicks(name, QStringLiteral("abc def ghijk"));
            QCOMPARE(name->text(), QStringLiteral("ABC DEF GH"));
        }
        QCOMPARE(f.beeps, 0);
    }

    void deviceEditor()
    {
        Fixture f;
        W_ReverParam *w = f.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->pAppareil()->count(), 2);
        w->bv_Add_Action();
        // isVisible() is true only when the parents are shown too, which is why this test shows
        // the window. The other tests ask isHidden(), which looks at the widget's own state.
        QVERIFY(w->pTxAppareil()->isVisible() && w->pLbAppareil1()->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->pTxAppareil());
        QTest::keyClicks(w->pTxAppareil(), QStringLiteral("delta6"));
        QTest::keyClick(w->pTxAppareil(), Qt::Key_Return); // moves on: the name is added
        QCOMPARE(w->pAppareil()->count(), 3);
        // The name is raised to upper case, filled with four blanks to ten characters and made the
        // current entry.
        QCOMPARE(w->pAppareil()->currentText(), QStringLiteral("DELTA6    "));
        QVERIFY(w->pTxAppareil()->isHidden() && w->pLbAppareil1()->isHidden());
        QCOMPARE(QApplication::focusWidget(), w->pAppareil());

        w->bv_Add_Action();
        w->pAppareil()->setFocus(); // left without typing: ten blanks
        // Leaving the editor is what adds the entry, whatever was typed. This fourth entry fills
        // the list, so the next add is refused.
        QCOMPARE(w->pAppareil()->count(), 4);
        QCOMPARE(w->pAppareil()->itemText(3), QString(10, QLatin1Char(' ')));
        w->bv_Add_Action(); // a fifth: a beep and nothing shown
        QCOMPARE(f.beeps, 1);
        QVERIFY(w->pTxAppareil()->isHidden());

        w->pAppareil()->setCurrentIndex(1);
        // Removing entry 1 of four leaves three and moves the choice to entry 0, so repeated
        // removal can go on until the list is empty.
        w->bv_Del_Action();
        QCOMPARE(w->pAppareil()->count(), 3);
        QCOMPARE(w->pAppareil()->currentIndex(), 0);
        while (w->pAppareil()->count() > 0)
            w->bv_Del_Action();
        w->bv_Del_Action(); // nothing to remove: no beep
        QCOMPARE(f.beeps, 1);
    }

    void validationWritesTheCard()
    {
        Fixture f;
        W_ReverParam *w = f.open();
        // The bytes are kept before the edit, because validation changes the record in place and
        // the backup must match the former state.
        const QByteArray before = f.file->mbP;
        w->vAlarmeDesc()->setText(QStringLiteral("-1,5"));
        w->pPilote()->setText(QStringLiteral("pilotY"));
        w->bt_Valid_Action();
        QVERIFY(!w->bt_Recup()->isHidden());
        // The backup is complete when the action returns, so it needs no waiting. The write to the
        // card follows in a job and is only over once its message appears.
        QCOMPARE(readBytes(f.bak()), before); // the block as it was before the edit
        QTRY_VERIFY_WITH_TIMEOUT(!f.t.dialogs->messages().isEmpty(), 5000);
        QCOMPARE(f.t.dialogs->messages(), QStringList({f.t.app.T(541)}));
        const QByteArray written = readBytes(f.vgp());
        QCOMPARE(written, f.file->mbP);
        // The typed comma becomes a point, and the ten-byte slot at offset 54 is filled with
        // zeros: four characters and six zeros. The length is passed explicitly because the
        // literal would otherwise end at its first zero.
        QCOMPARE(written.mid(54, 10), QByteArray("-1.5\0\0\0\0\0\0", 10));
        // The name was set in mixed case past the key handling, so this shows that validation
        // raises it to upper case as well. Its slot here is twelve bytes, six letters and six
        // zeros.
        QCOMPARE(written.mid(606, 12), QByteArray("PILOTY\0\0\0\0\0\0", 12));
        // These 43 bytes, offsets 1356 to 1398, must come through a validation unchanged.
        QCOMPARE(written.mid(1356, 43), before.mid(1356, 43));
        QVERIFY(W_ReverParam::ifOpen() == w); // the window stays open

        // A second validation backs up what the first one wrote.
        const QByteArray first = f.file->mbP;
        w->vFrequence()->setText(QStringLiteral("1200"));
        w->bt_Valid_Action();
        QCOMPARE(readBytes(f.bak()), first);
        // Messages add up over the whole test, so each further step waits for the count to grow by
        // one.
        QTRY_COMPARE_WITH_TIMEOUT(f.t.dialogs->messages().size(), 2, 5000);
        QCOMPARE(readBytes(f.vgp()).mid(808, 5), QByteArray("1200\0", 5));

        // A card whose PARAM.VGP has gone is no card: nothing is written and row 292 is shown.
        QVERIFY(QFile::remove(f.vgp()));
        w->bt_Valid_Action();
        QTRY_COMPARE_WITH_TIMEOUT(f.t.dialogs->messages().size(), 3, 5000);
        QCOMPARE(f.t.dialogs->messages().last(), f.t.app.T(292));
        QVERIFY(!QFileInfo::exists(f.vgp()));

        // A card no longer mounted: no backup either.
        putFile(f.card.path(), QStringLiteral("PARAM.VGP"), paramBlock());
        const QByteArray backup = readBytes(f.bak());
        // With an empty volume list nothing counts as mounted, although the folder and its files
        // are still there. The backup is read beforehand to prove that it stays as it was.
        setVolumeProvider(std::make_unique<SizedVolumes>(QList<std::pair<QString, qint64>>()));
        w->vFrequence()->setText(QStringLiteral("1300"));
        w->bt_Valid_Action();
        QTRY_COMPARE_WITH_TIMEOUT(f.t.dialogs->messages().size(), 4, 5000);
        QCOMPARE(f.t.dialogs->messages().last(), f.t.app.T(292));
        QCOMPARE(readBytes(f.bak()), backup);
        QCOMPARE(readBytes(f.vgp()), paramBlock());
        QVERIFY(!w->bt_Recup()->isHidden());
    }

    // Without its backup nothing goes to the card, and the user is told why; a copy for the mail
    // that cannot be written opens no mail.
    void unwrittenCopiesAreTold()
    {
        Fixture f;
        W_ReverParam *w = f.open();
        // The fixture has normally put a backup here; it has to go before a folder can take its
        // name.
        QVERIFY(QFile::remove(f.bak()) || !QFileInfo::exists(f.bak()));
        // The subfolder keeps the blocking folder from being empty, so it cannot simply be removed
        // to make room for the file.
        QVERIFY(QDir().mkpath(f.bak() + QStringLiteral("/taken"))); // a folder holds the name
        w->vFrequence()->setText(QStringLiteral("1200"));
        w->bt_Valid_Action();
        // The message is a fixed text, a line break and the path that failed. It is there on
        // return, because the validation stops before any job is started.
        QCOMPARE(f.t.dialogs->messages(), QStringList({f.t.app.T(OwnText::fileNotWritten) + QLatin1Char('\n') + f.bak()}));
        QVERIFY(!JobRunner::running());
        QCOMPARE(readBytes(f.vgp()), paramBlock());

        const QString copy = QDir(f.work.path()).filePath(QStringLiteral("Reversale/Reversale_Copie.vgp"));
        QVERIFY(QDir().mkpath(copy + QStringLiteral("/taken")));
        w->bt_Envoi_Action();
        QCOMPARE(f.t.dialogs->messages().last(), f.t.app.T(OwnText::fileNotWritten) + QLatin1Char('\n') + copy);
        QVERIFY(!W_Mail::ifOpen());
    }

    void validationRefusesBadValues()
    {
        Fixture f;
        W_ReverParam *w = f.open();
        const QByteArray record = f.file->mbP;
        w->vIntegration()->clear(); // out of range, never left
        // Validation tests the ranges again by itself. A field that was changed but not left has
        // had no check yet, and without this its bad value would reach the card.
        w->bt_Valid_Action();
        QCOMPARE(f.beeps, 1);
        QCOMPARE(w->focusWidget(), w->vIntegration());
        // The backup is either missing or still the fixture's own, so a refused validation has not
        // replaced it.
        QVERIFY(!QFileInfo::exists(f.bak()) || readBytes(f.bak()) == paramBlock(false, 1300));
        QCOMPARE(f.file->mbP, record);
        QVERIFY(!JobRunner::running());

        // A block too short to hold the values is not written.
        w->vIntegration()->setText(QStringLiteral("20"));
        // The short block is put in the record only; the file on the card keeps its full block,
        // which the last check compares.
        f.file->mbP = paramBlock(true, 1250);
        w->bt_Valid_Action();
        QCOMPARE(f.t.dialogs->messages(), QStringList({f.t.app.T(292)}));
        QCOMPARE(f.file->mbP, paramBlock(true, 1250));
        QCOMPARE(readBytes(f.vgp()), paramBlock());
    }

    void restoreFromAnOldBackup()
    {
        QByteArray old = paramBlock(false, 1300);
        // Ten bytes replace ten, so the block keeps its 1300 bytes and the offsets behind the name
        // do not shift.
        old.replace(606, 10, "OLDPILOT  ");
        Fixture f(old);
        W_ReverParam *w = f.open();
        w->vFrequence()->setText(QStringLiteral("999"));
        w->bt_Recup_Action();
        QCOMPARE(w->pPilote()->text(), QStringLiteral("OLDPILOT  "));
        // The unsaved 999 is lost: a restore overwrites every field checked here with the backup's
        // value, and the device list is emptied since this block has no entries.
        QCOMPARE(w->vFrequence()->text(), QStringLiteral("700"));
        QCOMPARE(w->vAlarmeDesc()->text(), QStringLiteral("-2.12"));
        QCOMPARE(w->pAppareil()->count(), 0);
        QVERIFY(w->bt_Recup()->isHidden());
        QCOMPARE(w->focusWidget(), w->pPilote());
        // The restore works on the record and the screen. Both files stay untouched until a
        // validation follows.
        QCOMPARE(f.file->mbP, old);
        QCOMPARE(readBytes(f.vgp()), paramBlock());
        QCOMPARE(readBytes(f.bak()), old);

        // Validated, the old block goes to the card widened to 1400 bytes.
        w->bt_Valid_Action();
        QTRY_VERIFY_WITH_TIMEOUT(!f.t.dialogs->messages().isEmpty(), 5000);
        const QByteArray written = readBytes(f.vgp());
        QCOMPARE(written.size(), 1400);
        // The 100 added bytes start right behind the old block's end, at offset 1300, with the
        // text AERO:1.
        QCOMPARE(written.mid(1300, 6), QByteArray("AERO:1"));
        // The backup equals the old block because that was the record's content when the
        // validation began.
        QCOMPARE(readBytes(f.bak()), old);

        // A backup that has gone changes nothing on screen.
        QVERIFY(QFile::remove(f.bak()));
        // The button is shown by hand so that the check below proves a failed restore leaves it
        // visible, unlike a successful one, which hides it.
        w->bt_Recup()->show();
        w->pPilote()->setText(QStringLiteral("TYPED"));
        w->bt_Recup_Action();
        QCOMPARE(w->pPilote()->text(), QStringLiteral("TYPED"));
        QVERIFY(!w->bt_Recup()->isHidden());
        // The failed read clears the flag, and settingsButtonNeedsTheFileRead shows that the
        // window then no longer opens.
        QVERIFY(!f.file->VGP_Read);
    }

    void mailsTheCardArchive()
    {
        Fixture f;
        f.file->fRepVols = f.card.filePath(QStringLiteral("VOLS"));
        Mail_Zip_VGP();
        QTRY_VERIFY_WITH_TIMEOUT(W_Mail::ifOpen(), 5000);
        // The archive takes the pilot's name from the card without its filling blanks: PILOTX and
        // four blanks become VGP_PILOTX.zip.
        const QString archive = QDir(f.work.path()).filePath(QStringLiteral("Reversale/VGP_PILOTX.zip"));
        QCOMPARE(W_Mail::ifOpen()->Fichier, archive);
        QCOMPARE(W_Mail::ifOpen()->Type_Envoi, QStringLiteral("REV_ZIP"));
        QVERIFY(QFileInfo(archive).isFile());
        QVERIFY(f.t.dialogs->messages().isEmpty());
        // The mail window must be gone before the second attempt, or the last check would find
        // this one.
        delete W_Mail::ifOpen();

        // No work folder: the failure is told and nothing is attached.
        f.t.app.Wpath.clear();
        Mail_Zip_VGP();
        QTRY_COMPARE_WITH_TIMEOUT(f.t.dialogs->messages(), QStringList({f.t.app.T(292)}), 5000);
        QVERIFY(!W_Mail::ifOpen());
    }

    void sendsACopyWithTheReport()
    {
        Fixture f;
        W_ReverParam *w = f.open();
        w->vSeuilBeep()->setText(QStringLiteral("1,5")); // shown in the mail, not validated
        w->bt_Envoi_Action();
        const QString copy = QDir(f.work.path()).filePath(QStringLiteral("Reversale/Reversale_Copie.vgp"));
        // The copy holds the card's block as it was read, while the mail text below shows the
        // field just as typed, comma included.
        QCOMPARE(readBytes(copy), paramBlock());
        W_Mail *mail = W_Mail::ifOpen();
        QVERIFY(mail);
        QCOMPARE(mail->Fichier, copy);
        QVERIFY(mail->tx_Body()->toPlainText().contains(QStringLiteral("  - SeuilBeep = 1,5\n")));
        // The window may have been deleted or only hidden, so it is asked for again instead of
        // going through w, which could dangle.
        QVERIFY(!W_ReverParam::ifOpen() || !W_ReverParam::ifOpen()->isVisible());
    }
};

// Widgets need a full QApplication, which this macro creates. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestReversaleSettings)
#include "test_reversale_settings.moc"
