/*
 * Table-driven checks of three plain mail functions, with no window or network involved: the rule
 * for a single address, the splitting of the copy field, and the search for the first bad address
 * in a finished message. The first two read their rows from a paired data slot, which Qt Test runs
 * before the test of the same name. The last slot pins the exact wording and blanks of the text
 * put at the head of a mail.
 */
#include "mail/MailAddress.h"
#include "mail/MailMessage.h"

#include <QtTest>

// The address rule of the mail windows, the copy field's entries and the message body.
class TestMailAddress : public QObject
{
    Q_OBJECT

private slots:
    void addressRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "pilot@club.fr" << true;
        QTest::newRow("dot in the local part") << "jean.dupont@club.fr" << true;
        QTest::newRow("dash before first dot") << "jean-marc.dupont@club.fr" << true;
        QTest::newRow("dash after a dot") << "jean-luc.dupont-martin@example.fr" << true;
        QTest::newRow("apostrophe") << "o'neil@example.ie" << true;
        QTest::newRow("six-letter last label") << "anne@mail.online" << true;
        QTest::newRow("five-letter last label") << "bob@club.swiss" << true;
        QTest::newRow("leading plus") << "+pilot@club.fr" << true;
        QTest::newRow("capitals") << "PILOT@CLUB.FR" << true;
        QTest::newRow("sub-domains") << "a_b@mail.club-vol.example.com" << true;
        // A pasted address brings blanks with it; the address is what lies between them.
        QTest::newRow("leading blank") << " pilot@club.fr" << true;
        QTest::newRow("trailing blank") << "pilot@club.fr " << true;
        QTest::newRow("tabs and no-break spaces") << "\t\u00a0anne@mail.online\u00a0 " << true;
        QTest::newRow("no dot after @") << "pilot@localhost" << false;
        QTest::newRow("one-letter last label") << "pilot@club.f" << false;
        QTest::newRow("digits in the last label") << "pilot@club.f1" << false;
        QTest::newRow("two dots") << "jean..dupont@club.fr" << false;
        QTest::newRow("leading dot") << ".jean@club.fr" << false;
        QTest::newRow("dot just before @") << "jean.@club.fr" << false;
        QTest::newRow("underscore after @") << "pilot@my_club.fr" << false;
        // Only plain Latin letters pass: the ü in the domain is enough to refuse an otherwise
        // well-formed address.
        QTest::newRow("letter outside A-Z") << "pilote@clüb.fr" << false;
        QTest::newRow("two addresses") << "a@club.fr b@club.fr" << false;
        QTest::newRow("two @") << "a@b@club.fr" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "  " << false;
        // "$" alone would let a final line break through, and with it a header of the sender's
        // choice; trimming takes blanks only, never a line break.
        QTest::newRow("final line feed") << "pilot@club.fr\n" << false;
        QTest::newRow("leading line feed") << "\npilot@club.fr" << false;
        // Trimming removes the final blank and stops at the carriage return, which then stays in
        // the text and makes it invalid.
        QTest::newRow("final carriage return and blank") << "pilot@club.fr\r " << false;
        QTest::newRow("header injection") << "pilot@club.fr\r\nBcc: all@example.com" << false;
        QTest::newRow("line break inside") << "pilot\n@club.fr" << false;
    }
    void addressRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isMailAddress(text), valid);
    }

    void copyFieldEntries_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("comma and blank") << "a@club.fr, b@club.fr" << QStringList{"a@club.fr", "b@club.fr"};
        QTest::newRow("two lines") << "a@club.fr\r\nb@club.fr" << QStringList{"a@club.fr", "b@club.fr"};
        // Commas and line breaks both separate, each entry is trimmed, and the empty pieces
        // between ",\n" and after the last comma are dropped, leaving two entries.
        QTest::newRow("line feeds and commas") << " a@club.fr ,\nb@club.fr,\n" << QStringList{"a@club.fr", "b@club.fr"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("separators only") << ", ,\r\n" << QStringList{};
    }
    void copyFieldEntries()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, entries);
        QCOMPARE(copyAddresses(field), entries);
    }

    void badAddressesOfAMessage()
    {
        MailMessage m{"pilot@club.fr", {"a@club.fr", "b@club.fr"}, "s", "b", {}};
        // An empty result means that nothing is wrong; a bad address comes back as the text
        // itself.
        QVERIFY(!firstBadAddress(m));
        m.recipients << "c@club.fr\nBcc: x@y.fr";
        QCOMPARE(*firstBadAddress(m), QStringLiteral("c@club.fr\nBcc: x@y.fr"));
        m.recipients.clear();
        // A message without recipients is bad as well. The result then holds an empty string,
        // which is not the same as holding nothing.
        QCOMPARE(*firstBadAddress(m), QString());
        m.from = "nobody";
        // The sender is looked at before the recipients: the list is still empty here, yet
        // "nobody" is what comes back.
        QCOMPARE(*firstBadAddress(m), QStringLiteral("nobody"));
    }

    void bodyStartsWithTheNotice()
    {
        // Three blanks follow BY: one ends the notice, one is added by mailBody, and one leads the
        // sender, which is not trimmed here.
        QCOMPARE(mailBody("MESSAGE SENT FROM *** VANTIL *** BY ", " pilot@club.fr", "Hello"),
                 QStringLiteral("MESSAGE SENT FROM *** VANTIL *** BY   pilot@club.fr\n\nHello"));
    }
};

// A core application is enough because nothing here creates a widget, so the test runs without a
// display.
QTEST_GUILESS_MAIN(TestMailAddress)
#include "test_mail_address.moc"
