#include "app/App.h"
#include "app/Outils_Prefs.h"
#include "common/Outils_Hex.h"
#include "support/TestApp.h"

#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {
// The App values the table cases look at, as text.
QString valueOf(const App &a, const QString &name)
{
    // The functions take the App as an argument, so one table serves the App of each row. Booleans
    // go through QString::number() and come out as "1" or "0"; "size" and "recent" join two fields
    // so that one row can check both.
    static const QHash<QString, std::function<QString(const App &)>> read = {
        {"Wpath", [](const App &a) { return a.Wpath; }},
        {"db_Name", [](const App &a) { return a.db_Name; }},
        {"FinderLat", [](const App &a) { return a.FinderLat; }},
        {"Wimport", [](const App &a) { return a.Wimport; }},
        {"Lang", [](const App &a) { return QString::number(a.Lang); }},
        {"Def_Pilote", [](const App &a) { return a.Def_Pilote; }},
        {"GMT_Plus", [](const App &a) { return QString::number(a.GMT_Plus); }},
        {"GMT_CEST", [](const App &a) { return QString::number(a.GMT_CEST); }},
        {"size", [](const App &a) { return QStringLiteral("%1x%2").arg(a.Main_Width).arg(a.Main_Height); }},
        {"WpathDb", [](const App &a) { return a.WpathDb; }},
        {"ServerURL", [](const App &a) { return a.ServerURL; }},
        {"VisuURL", [](const App &a) { return a.VisuURL; }},
        {"LastNotif", [](const App &a) { return a.LastNotif; }},
        {"NumLeague", [](const App &a) { return QString::number(a.NumLeague); }},
        {"MonGPS", [](const App &a) { return QString::number(a.MonGPS); }},
        {"Seuil_Aberrants", [](const App &a) { return QString::number(a.Seuil_Aberrants); }},
        {"WOpenAir", [](const App &a) { return a.WOpenAir; }},
        {"Contest_URL", [](const App &a) { return a.Contest_URL; }},
        {"Contest_Path", [](const App &a) { return a.Contest_Path; }},
        {"Integration", [](const App &a) { return QString::number(a.Integration); }},
        {"Default_Map", [](const App &a) { return QString::number(a.Default_Map); }},
        {"recent", [](const App &a) { return a.LastTrace + u'|' + a.recentTrack; }},
        {"MailRelayHost", [](const App &a) { return a.MailRelayHost; }},
        {"MailRelayPort", [](const App &a) { return QString::number(a.MailRelayPort); }},
        {"MailRelaySecure", [](const App &a) { return QString::number(a.MailRelaySecure); }},
        {"SupportPageUrl", [](const App &a) { return a.SupportPageUrl; }},
    };
    // A name that is not in the table gives an empty std::function, and calling that throws, so a
    // row with a new property needs an entry above.
    return read.value(name)(a);
}

// A file of `count` empty lines with some lines set (numbered from 1).
QString fileOf(int count, const QMap<int, QString> &set)
{
    QStringList lines;
    // The loop stops at `count`, so an entry with a higher number is dropped. The count matters
    // because a missing line and an empty one can give different values.
    for (int n = 1; n <= count; ++n)
        lines << set.value(n);
    // fileOf(3, {{2, "x"}}) gives "\nx\n\n". A count of 0 gives a file with no content at all, not
    // one empty line.
    return count == 0 ? QString() : lines.join(u'\n') + u'\n';
}

// A failing QVERIFY leaves only this function: the failure is recorded, but the caller goes on.
// The file is closed when `f` goes out of scope, so the content can be read back once this
// returns.
void writeRaw(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// The file is opened without the text flag, so a carriage return would stay visible to the tests.
// A file that cannot be opened gives the same empty result as an empty one.
QByteArray readRaw(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A password store that refuses every write.
class RefusingStore : public CredentialStore
{
public:
    Result read(const QString &) override { return {}; }
    // With each write refused, a password found in the file cannot be moved, which is the case
    // where its line has to be kept.
    Status write(const QString &, const QString &) override { return Status::Unavailable; }
    Status remove(const QString &) override { return Status::Unavailable; }
};

// Fills the text rows the save path shows.
void fillSaveTexts(App &a)
{
    // The rows are filled in column 1, so Lang has to be 1 for them to be the ones shown. Rows 40
    // and 43 are the title and message of the question about the work folder, 239 and 240 its
    // buttons, and 321 begins the message about a failed write.
    a.Lang = 1;
    a.LangRef(40, 1) = QStringLiteral("Work Vantil folder doesn't exist...");
    a.LangRef(43, 1) = QStringLiteral("Specified folder doesn't exist, create or select a new one");
    a.LangRef(239, 1) = QStringLiteral("Yes");
    a.LangRef(240, 1) = QStringLiteral("No");
    a.LangRef(321, 1) = QStringLiteral("Acess file problem");
}
} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void leadingNumberTakesTheNumberALineStartsWith_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("whole");
        // The whole number is the value cut towards zero: 45.863 gives 45, and 0.5 below gives 0.
        QTest::newRow("plain") << "45.863" << 45.863 << 45;
        QTest::newRow("trailing text") << "12abc" << 12.0 << 12;
        QTest::newRow("leading blanks, sign") << "  -7 h" << -7.0 << -7;
        QTest::newRow("plus sign") << "+4" << 4.0 << 4;
        // The number runs as far as it makes sense: -3.5 times 10 to the power 2 is -350, and the
        // "x" ends it.
        QTest::newRow("exponent") << "-3.5e2x" << -350.0 << -350;
        // An exponent mark without digits is not part of the number, so the 1 before it still
        // counts.
        QTest::newRow("bare exponent mark") << "1e" << 1.0 << 1;
        QTest::newRow("fraction only") << ".5" << 0.5 << 0;
        QTest::newRow("word") << "abc" << 0.0 << 0;
        QTest::newRow("empty") << "" << 0.0 << 0;
        QTest::newRow("lone point") << "." << 0.0 << 0;
        QTest::newRow("lone sign") << "-" << 0.0 << 0;
        QTest::newRow("comma is not a decimal mark") << "3,7" << 3.0 << 3;
        // Beyond the int range the whole number stops at the nearest limit instead of wrapping
        // round: 99999999999 becomes 2147483647.
        QTest::newRow("too large for int") << "99999999999" << 99999999999.0 << INT_MAX;
        QTest::newRow("too small for int") << "-1e300" << -1e300 << INT_MIN;
        // A value too large even for a double counts as no number, so the whole number is 0 here
        // and not INT_MAX.
        QTest::newRow("overflowing double") << "1e999" << 0.0 << 0;
    }
    void leadingNumberTakesTheNumberALineStartsWith()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(int, whole);
        QCOMPARE(leadingNumber(text), number);
        QCOMPARE(leadingInt(text), whole);
    }

    void linesEndWithLfCrlfOrCr_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList();
        // One line end makes one empty line, while no content makes no line.
        QTest::newRow("one empty line") << QByteArray("\n") << QStringList{""};
        QTest::newRow("LF") << QByteArray("a\n\nb\n") << QStringList{"a", "", "b"};
        // A carriage return followed by a line feed is one line end; taken as two it would double
        // the empty line in the middle.
        QTest::newRow("CRLF") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
        QTest::newRow("CR") << QByteArray("a\r\rb\r") << QStringList{"a", "", "b"};
        // The last line counts without a line end, and in the rows above a final line end adds no
        // empty line after it.
        QTest::newRow("no final line end") << QByteArray("a\nb") << QStringList{"a", "b"};
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFJos\xC3\xA9\n") << QStringList{"José"};
    }
    void linesEndWithLfCrlfOrCr()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        QCOMPARE(settingsFileLines(content), lines);
    }

    void eachLineIsReadByItsRule_data()
    {
        QTest::addColumn<QString>("content"); // {work}: an existing folder; {gone}: a deleted one
        QTest::addColumn<QString>("langageOS");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("expected");

        const QString fr = QStringLiteral("Français");
        const QString en = QStringLiteral("Anglais");
        auto row = [](const char *name, const QString &content, const QString &os, const char *property,
                      const QString &expected) {
            QTest::newRow(name) << content << os << QString::fromLatin1(property) << expected;
        };
        // An empty file: line 1 is empty, every other line takes its missing-line value.
        row("empty: no work folder", "", fr, "Wpath", "");
        row("empty: German", "", fr, "Lang", "0");
        row("empty: default size", "", en, "size", "900x681");
        row("empty: no logbook folder", "", en, "WpathDb", "");
        row("empty: no notification seen", "", en, "LastNotif", "9999");
        row("empty: integration 15", "", en, "Integration", "15");
        row("empty: no map layer", "", en, "Default_Map", "-1");
        row("empty: viewer default", "", en, "VisuURL", PrefsDefaults::VisuURL);
        row("empty: contest default", "", en, "Contest_URL", PrefsDefaults::Contest_URL);
        row("empty: contest folder is the desktop", "", en, "Contest_Path", "{desktop}");
        // For the lines called unchanged, the expected text is what the App held before reading.
        row("empty: GMT unchanged", "", en, "GMT_Plus", "1");
        row("empty: summer time unchanged", "", en, "GMT_CEST", "1");
        row("empty: threshold unchanged", "", en, "Seuil_Aberrants", "30");
        row("empty: latitude default", "", en, "FinderLat", "45.863");

        // The first-run file.
        const QString six = fileOf(6, {{1, "{work}"}, {2, "Vantil.db"}, {3, "45.863"}, {4, "6.1725"},
                                       {5, "{work}/Import"}, {6, "1"}});
        row("six lines: work folder", six, fr, "Wpath", "{work}");
        row("six lines: logbook folder is the work folder", six, fr, "WpathDb", "{work}");
        row("six lines: import folder", six, fr, "Wimport", "{work}/Import");
        row("six lines: language", six, fr, "Lang", "1");
        row("six lines: db name", six, fr, "db_Name", "Vantil.db");

        row("deleted work folder", fileOf(1, {{1, "{gone}"}}), en, "Wpath", "");
        row("no import folder without a work folder", fileOf(5, {{1, "{gone}"}, {5, "{work}"}}), en, "Wimport",
            "");
        // "." exists in whatever folder the test runs, so it is refused for being relative and not
        // for being missing.
        row("relative work folder", fileOf(1, {{1, "."}}), en, "Wpath", "");
        // Unlike the work folder, the logbook folder is kept even when it does not exist.
        row("logbook folder line names another", fileOf(14, {{1, "{work}"}, {14, "{gone}"}}), en, "WpathDb",
            "{gone}");
        row("empty logbook folder line", fileOf(14, {{1, "{work}"}}), en, "WpathDb", "");

        row("language 2", fileOf(6, {{6, "2"}}), en, "Lang", "2");
        row("empty language line", fileOf(6, {}), fr, "Lang", "0");
        // Known languages are 0, 1 and 2. For another number the system decides: "Français" gives
        // 2, anything else tried here gives 1. The empty line above reads as 0, a known language,
        // so a French system does not change it.
        row("unknown language, French system", fileOf(6, {{6, "7"}}), fr, "Lang", "2");
        row("unknown language, other system", fileOf(6, {{6, "-1"}}), en, "Lang", "1");

        row("pilot keeps its blanks", fileOf(7, {{7, "  Jean Dupont "}}), en, "Def_Pilote", "  Jean Dupont ");
        // The range is applied on writing, not here:
        // coordinatesOutOfRangeAreWrittenAsTheHomePosition shows 95 being replaced when the lines
        // are made.
        row("latitude out of range kept on reading", fileOf(3, {{3, "95"}}), en, "FinderLat", "95");
        row("blank latitude", fileOf(3, {{3, "  "}}), en, "FinderLat", "45.863");

        // A number other than 0 is true, be it 2 or -1; an empty line or a word reads as 0 and is
        // false.
        row("boolean 2", fileOf(10, {{10, "2"}}), en, "GMT_CEST", "1");
        row("boolean -1", fileOf(10, {{10, "-1"}}), en, "GMT_CEST", "1");
        row("boolean empty", fileOf(10, {}), en, "GMT_CEST", "0");
        row("boolean word", fileOf(10, {{10, "yes"}}), en, "GMT_CEST", "0");

        row("size W*H", fileOf(12, {{12, "1024*768"}}), en, "size", "1024x768");
        // A missing part of the size counts as 0 and does not bring back the default of 900x681,
        // which is for a missing line only.
        row("size without height", fileOf(12, {{12, "1024"}}), en, "size", "1024x0");
        row("size with a third number", fileOf(12, {{12, "1024*768*5"}}), en, "size", "1024x768");
        row("size line empty", fileOf(12, {}), en, "size", "0x0");

        row("Reversale line", fileOf(13, {{11, "1"}}), en, "MonGPS", "5");
        row("Skytraxx line after it", fileOf(13, {{11, "1"}, {13, "1"}}), en, "MonGPS", "6");
        row("instrument line wins", fileOf(22, {{11, "1"}, {13, "1"}, {22, "2"}}), en, "MonGPS", "2");
        row("empty instrument line", fileOf(22, {{11, "1"}}), en, "MonGPS", "0");

        // The blanks round the address must not keep it from being recognised and replaced.
        row("retired upload address", fileOf(15, {{15, " " + PrefsDefaults::RetiredServerURL + " "}}), en,
            "ServerURL", PrefsDefaults::ServerURL);
        row("other upload address", fileOf(15, {{15, "http://example.org/up/"}}), en, "ServerURL",
            "http://example.org/up/");
        row("blank viewer address", fileOf(16, {{16, "\t"}}), en, "VisuURL", PrefsDefaults::VisuURL);

        // Compared as text, "0003" comes before "0008" and is raised to it, while "5" comes after
        // it and stays, though as a number it is smaller.
        row("notification below 0008", fileOf(20, {{20, "0003"}}), en, "LastNotif", "0008");
        row("notification 0012", fileOf(20, {{20, "0012"}}), en, "LastNotif", "0012");
        row("notification 5", fileOf(20, {{20, "5"}}), en, "LastNotif", "5");
        // A line that amounts to zero, be it "0000", a word or a blank, takes the same 9999 as a
        // missing line.
        row("notification 0000", fileOf(20, {{20, "0000"}}), en, "LastNotif", "9999");
        row("notification word", fileOf(20, {{20, "news"}}), en, "LastNotif", "9999");
        row("notification blank", fileOf(20, {{20, " "}}), en, "LastNotif", "9999");

        row("league", fileOf(21, {{21, "14"}}), en, "NumLeague", "14");
        row("threshold", fileOf(23, {{23, "45"}}), en, "Seuil_Aberrants", "45");
        row("airspace folder empty", fileOf(24, {}), en, "WOpenAir", "");
        row("airspace folder", fileOf(24, {{24, "{work}"}}), en, "WOpenAir", "{work}");
        row("contest folder empty", fileOf(26, {}), en, "Contest_Path", "{desktop}");
        row("integration empty", fileOf(27, {}), en, "Integration", "0");

        row("map layer 3", fileOf(31, {{31, "3"}}), en, "Default_Map", "3");
        // 3 is the highest layer tried that is kept; 4 falls back to -1, no layer. An empty line
        // reads as 0, which is a layer, whereas a missing line gives -1.
        row("map layer 4", fileOf(31, {{31, "4"}}), en, "Default_Map", "-1");
        row("map layer -1", fileOf(31, {{31, "-1"}}), en, "Default_Map", "-1");
        row("map layer empty", fileOf(31, {}), en, "Default_Map", "0");


        // Extreme numbers: INT_MIN, a small negative, INT_MAX and one beyond 32 bits, each kept
        // within what the program can use.
        const QStringList extremes{"-2147483648", "-5", "2147483647", "99999999999"};
        const struct
        {
            int line;
            const char *property;
            QStringList expected; // one per extreme
        } numeric[] = {
            {6, "Lang", {"1", "1", "1", "1"}},
            {9, "GMT_Plus", {"-12", "-5", "14", "14"}},
            {21, "NumLeague", {"0", "0", "0", "0"}},
            {22, "MonGPS", {"0", "0", "0", "0"}},
            {23, "Seuil_Aberrants", {"-2147483648", "-5", "2147483647", "2147483647"}}, // only compared
            {27, "Integration", {"0", "0", "99", "99"}},
            {31, "Default_Map", {"-1", "-1", "-1", "-1"}},
        };
        for (const auto &n : numeric)
            for (int i = 0; i < extremes.size(); ++i)
                QTest::newRow(qPrintable(QStringLiteral("line %1: %2").arg(n.line).arg(extremes[i])))
                    << fileOf(n.line, {{n.line, extremes[i]}}) << en << QString::fromLatin1(n.property)
                    << n.expected[i];
        // Width and height are each held between 0 and 32767, so "-5*-5" gives 0x0.
        const QStringList sizes{"0x0", "0x0", "32767x32767", "32767x32767"};
        for (int i = 0; i < extremes.size(); ++i)
            QTest::newRow(qPrintable(QStringLiteral("line 12: %1").arg(extremes[i])))
                << fileOf(12, {{12, extremes[i] + u'*' + extremes[i]}}) << en << QStringLiteral("size") << sizes[i];

        row("recent track", fileOf(34, {{34, "/data/a.igc"}}), en, "recent", "/data/a.igc|/data/a.igc");
        // The blank text stays in LastTrace as it was read, before the bar, but does not become a
        // recent track, so nothing follows the bar.
        row("blank recent track", fileOf(34, {{34, "  "}}), en, "recent", "  |");

        // The relay and support lines: an older file without them leaves the defaults.
        row("36 lines: no relay", fileOf(36, {}), en, "MailRelayHost", "");
        row("36 lines: relay port 26", fileOf(36, {}), en, "MailRelayPort", "26");
        row("36 lines: relay not secure", fileOf(36, {}), en, "MailRelaySecure", "0");
        row("36 lines: no support page", fileOf(36, {}), en, "SupportPageUrl", "");
        row("relay host", fileOf(37, {{37, "smtp.club.test"}}), en, "MailRelayHost", "smtp.club.test");
        row("relay port 587", fileOf(38, {{38, "587"}}), en, "MailRelayPort", "587");
        row("relay port with blanks", fileOf(38, {{38, " 465 "}}), en, "MailRelayPort", "465");
        row("relay port 65535", fileOf(38, {{38, "65535"}}), en, "MailRelayPort", "65535");
        // A port must lie between 1 and 65535; anything else takes the default of 26.
        row("relay port 0", fileOf(38, {{38, "0"}}), en, "MailRelayPort", "26");
        row("relay port 65536", fileOf(38, {{38, "65536"}}), en, "MailRelayPort", "26");
        row("relay port -25", fileOf(38, {{38, "-25"}}), en, "MailRelayPort", "26");
        row("relay port word", fileOf(38, {{38, "smtp"}}), en, "MailRelayPort", "26");
        // The port has to be the whole line apart from blanks round it, so "25x" is refused, where
        // leadingInt() would take the 25.
        row("relay port with text after it", fileOf(38, {{38, "25x"}}), en, "MailRelayPort", "26");
        row("relay port empty", fileOf(38, {}), en, "MailRelayPort", "26");
        row("relay secure", fileOf(39, {{39, "1"}}), en, "MailRelaySecure", "1");
        row("relay secure empty", fileOf(39, {}), en, "MailRelaySecure", "0");
        row("support page", fileOf(43, {{43, "https://s.test/vantil_contact/support.php"}}), en, "SupportPageUrl",
            "https://s.test/vantil_contact/support.php");
    }
    void eachLineIsReadByItsRule()
    {
        QFETCH(QString, content);
        QFETCH(QString, langageOS);
        QFETCH(QString, property);
        QFETCH(QString, expected);

        TestApp t;
        const QString work = t.home.path("Documents/Vantil");
        QVERIFY(QDir().mkpath(work));
        // The rows are built before the test's home folder exists, so they hold placeholders.
        // Content and expected value both go through here, which keeps their paths equal; `s` is a
        // copy because replace() changes the string in place.
        auto place = [&](QString s) {
            return s.replace("{work}", work)
                .replace("{gone}", t.home.path("deleted"))
                .replace("{desktop}", QDir(t.app.paths.desktop).absolutePath());
        };
        t.app.LangageOS = langageOS;
        const QString path = t.app.paths.settingsFile();
        writeRaw(path, place(content).toUtf8());

        // The empty third argument means that no function is given for moving an old relay
        // password line.
        QCOMPARE(readSettingsFile(path, t.app, {}), SettingsRead::Read);
        QCOMPARE(valueOf(t.app, property), place(expected));
    }

    void missingOrUnreadableFileChangesNothing()
    {
        TestApp t;
        const QString path = t.app.paths.settingsFile();
        QCOMPARE(readSettingsFile(path, t.app, {}), SettingsRead::NotFound);
        // A folder at the path of the file is there but cannot be read as a file, which must be
        // told apart from nothing being there.
        QVERIFY(QDir().mkpath(path));
        QString error;
        QCOMPARE(readSettingsFile(path, t.app, {}, &error), SettingsRead::Unreadable);
        QVERIFY(!error.isEmpty());
        // An empty file would have set 15 here and "9999" below, so these two values show that no
        // missing-line rule was applied.
        QCOMPARE(t.app.Integration, 20);
        QVERIFY(t.app.LastNotif.isEmpty());
    }

    void passwordLinesGoToTheStoreAndAreWrittenEmpty()
    {
        TestApp t;
        const QString work = t.home.path("Documents/Vantil");
        QVERIFY(QDir().mkpath(work));
        const QString path = t.app.paths.settingsFile();
        writeRaw(path, fileOf(35, {{1, work}, {19, "6a1f03"}, {33, "contest pass"}}).toUtf8());

        QStringList migrated;
        const auto migrate = [&](const QString &line) {
            migrated << line;
            // Writes to the store and not to the App, so MailPass can hold this text afterwards
            // only if the store is read after the function has run.
            t.credentials->write(CredentialEntry::RelayPassword, QStringLiteral("plain relay"));
        };
        QCOMPARE(readSettingsFile(path, t.app, migrate), SettingsRead::Read);
        QCOMPARE(migrated, QStringList{"6a1f03"});
        QCOMPARE(t.app.MailPass, QStringLiteral("plain relay"));
        QCOMPARE(t.app.Id_Pass, QStringLiteral("contest pass"));

        // Both values differ from those in the old file, so the store checks below cannot pass on
        // what the reading left there.
        t.app.MailPass = QStringLiteral("new relay");
        t.app.Id_Pass = QStringLiteral("new contest");
        QCOMPARE(Ecrit_Prefs(), SettingsSave::Saved);
        const QStringList lines = settingsFileLines(readRaw(path));
        QCOMPARE(lines.size(), SettingsLineCount);
        QCOMPARE(lines.at(18), QString());
        QCOMPARE(lines.at(32), QString());
        // Looks at the whole file, so a password that landed on some other line would be found
        // too.
        QVERIFY(!readRaw(path).contains("new relay") && !readRaw(path).contains("new contest"));
        QCOMPARE(t.credentials->read(CredentialEntry::RelayPassword).value, QStringLiteral("new relay"));
        QCOMPARE(t.credentials->read(CredentialEntry::ContestPassword).value, QStringLiteral("new contest"));

        // A blank line 19 leaves the stored password alone.
        migrated.clear();
        QCOMPARE(readSettingsFile(path, t.app, migrate), SettingsRead::Read);
        QVERIFY(migrated.isEmpty());
        QCOMPARE(t.app.MailPass, QStringLiteral("new relay"));
        QCOMPARE(t.app.Id_Pass, QStringLiteral("new contest"));
    }

    void oldRelayLineIsMovedOnceOrKeptAsItStands_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("storeRefuses");
        QTest::addColumn<QString>("lineWritten");
        QTest::addColumn<QString>("stored");

        // Made with the program's own mask and the key "k3y", so the first row can only succeed
        // when the reader is given the same key.
        const QString masked = Hex_Encode(legacyRelayMask("relay secret", "k3y"), false);
        QTest::newRow("moved to the store") << masked << "k3y" << false << "" << "relay secret";
        // Without the key the password cannot be recovered. The line is then the only copy left,
        // so it must be written back exactly as read; the same goes for the two rows below.
        QTest::newRow("no key") << masked << "" << false << masked << "";
        QTest::newRow("not hexadecimal") << "not hex!" << "k3y" << false << "not hex!" << "";
        QTest::newRow("store refuses") << masked << "k3y" << true << masked << "";
    }

    void oldRelayLineIsMovedOnceOrKeptAsItStands()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(bool, storeRefuses);
        QFETCH(QString, lineWritten);
        QFETCH(QString, stored);

        TestApp t;
        // Takes the place of the store that TestApp installed, and must do so before the reading,
        // which is when the password is moved.
        if (storeRefuses)
            t.app.credentials = std::make_shared<RefusingStore>();
        t.app.MailKey = key;
        const QString work = t.home.path("Documents/Vantil");
        QVERIFY(QDir().mkpath(work));
        const QString path = t.app.paths.settingsFile();
        writeRaw(path, fileOf(35, {{1, work}, {19, line}}).toUtf8());

        QCOMPARE(readSettingsFile(path, t.app, relayLineMigration(t.app)), SettingsRead::Read);
        QCOMPARE(t.app.MailPass, stored);
        // In the rows where nothing was moved, MailPass is empty and the save still has to carry
        // the old line along. It counts as saved even with the store that refuses writes.
        QCOMPARE(Ecrit_Prefs(), SettingsSave::Saved);
        QCOMPARE(settingsFileLines(readRaw(path)).value(18), lineWritten);
        // t.credentials is the store TestApp began with; in the refusing row the App no longer
        // uses it, so it has nothing to show.
        if (!storeRefuses)
            QCOMPARE(t.credentials->read(CredentialEntry::RelayPassword).value, stored);
    }

    void writtenFileReadsBackToTheSameSettings()
    {
        // The home folder and the store are made outside both Apps, because the second one must
        // find the files and passwords the first one left.
        TempHome home;
        auto store = std::make_shared<MemoryCredentialStore>();
        const QString work = home.path("Documents/Vantil");
        const QString base = home.path("Logbooks");
        // The folders have to exist: a missing work folder stops the save, and a missing import or
        // contest folder would not be written as it is set.
        for (const QString &d : {work, work + "/Import", base, home.path("Air"), home.path("Contest")})
            QVERIFY(QDir().mkpath(d));
        {
            // The block ends this App before the second one is made, so what the second one holds
            // cannot come from the first directly.
            App a;
            installTestSeams(a, home);
            a.credentials = store;
            a.Wpath = work;
            a.db_Name = QStringLiteral("club 2014.db");
            a.FinderLat = QStringLiteral("-12.5");
            a.FinderLong = QStringLiteral("179.99");
            a.Wimport = work + "/Import";
            a.Lang = 2;
            // The blanks and the accented letter must come back unchanged, so trimming or a wrong
            // encoding would show.
            a.Def_Pilote = QStringLiteral(" Zoé ");
            a.Def_Voile = QStringLiteral("Rush 4");
            // Not the value a new App has, which is 1, so a line that is not read back shows up.
            // Integration and the relay port below also differ from their defaults.
            a.GMT_Plus = -3;
            a.GMT_CEST = false;
            a.Rev_Exclu = true;
            a.Main_Width = 1280;
            a.Main_Height = 800;
            a.Sky_Exclu = false;
            a.WpathDb = base;
            a.ServerURL = QStringLiteral("https://upload.test/Visu/");
            a.VisuURL = QStringLiteral("https://viewer.test/v.html?track=");
            a.urlSite = QStringLiteral("https://site.test");
            a.urlIcones = QStringLiteral("https://site.test/icons/");
            a.MailPass = QStringLiteral("relay");
            a.LastNotif = QStringLiteral("0042");
            a.NumLeague = 14;
            a.MonGPS = 11;
            a.Seuil_Aberrants = 55;
            a.WOpenAir = home.path("Air");
            a.Contest_URL = QStringLiteral("https://contest.test/decl");
            a.Contest_Path = home.path("Contest");
            a.Integration = 25;
            a.VisuGPSNav = true;
            a.MailPilote = QStringLiteral("pilot@example.org");
            a.SerialCom = QStringLiteral("ttyUSB0");
            a.Default_Map = 2;
            a.Id_Pilote = QStringLiteral("4711");
            a.Id_Pass = QStringLiteral("contest");
            a.LastTrace = QStringLiteral("/tracks/a b.igc");
            a.LastOpenAir = QStringLiteral("/air/fr.txt");
            a.installerKeyring = home.path("keys/vantil.gpg");
            a.MailRelayHost = QStringLiteral("smtp.club.test");
            a.MailRelayPort = 587;
            a.MailRelaySecure = true;
            a.MailRelayAccount = QStringLiteral("relay@club.test");
            a.SupportMailbox = QStringLiteral("support@vantil.test");
            a.ContactAddress = QStringLiteral("contact@vantil.test");
            a.SupportPageUrl = QStringLiteral("https://vantil.test/vantil_contact/support.php");
            QCOMPARE(Ecrit_Prefs(), SettingsSave::Saved);
        }
        const QByteArray raw = readRaw(home.paths().settingsFile());
        // Fixes the order of the last nine lines, 35 to 43, from the recent airspace file to the
        // support page. Reading back alone would not notice two lines changing places in both the
        // writing and the reading.
        QVERIFY(raw.endsWith("/air/fr.txt\n" + home.path("keys/vantil.gpg").toUtf8()
                             + "\nsmtp.club.test\n587\n1\nrelay@club.test\nsupport@vantil.test\ncontact@vantil.test\n"
                               "https://vantil.test/vantil_contact/support.php\n"));
        QVERIFY(!raw.contains('\r'));

        App b;
        installTestSeams(b, home);
        // The passwords are not in the file, so they come back only through the store that both
        // Apps share.
        b.credentials = store;
        QCOMPARE(readSettingsFile(b.paths.settingsFile(), b, {}), SettingsRead::Read);
        QCOMPARE(b.Wpath, work);
        QCOMPARE(b.db_Name, QStringLiteral("club 2014.db"));
        QCOMPARE(b.FinderLat, QStringLiteral("-12.5"));
        QCOMPARE(b.FinderLong, QStringLiteral("179.99"));
        QCOMPARE(b.Wimport, work + "/Import");
        QCOMPARE(b.Lang, 2);
        QCOMPARE(b.Def_Pilote, QStringLiteral(" Zoé "));
        QCOMPARE(b.Def_Voile, QStringLiteral("Rush 4"));
        QCOMPARE(b.GMT_Plus, -3);
        QCOMPARE(b.GMT_CEST, false);
        QCOMPARE(b.Rev_Exclu, true);
        QCOMPARE(b.Main_Width, 1280);
        QCOMPARE(b.Main_Height, 800);
        QCOMPARE(b.Sky_Exclu, false);
        QCOMPARE(b.WpathDb, base);
        QCOMPARE(b.ServerURL, QStringLiteral("https://upload.test/Visu/"));
        QCOMPARE(b.VisuURL, QStringLiteral("https://viewer.test/v.html?track="));
        QCOMPARE(b.urlSite, QStringLiteral("https://site.test"));
        QCOMPARE(b.urlIcones, QStringLiteral("https://site.test/icons/"));
        QCOMPARE(b.MailPass, QStringLiteral("relay"));
        QCOMPARE(b.LastNotif, QStringLiteral("0042"));
        QCOMPARE(b.NumLeague, 14);
        QCOMPARE(b.MonGPS, 11);
        QCOMPARE(b.Seuil_Aberrants, 55);
        QCOMPARE(b.WOpenAir, home.path("Air"));
        QCOMPARE(b.Contest_URL, QStringLiteral("https://contest.test/decl"));
        QCOMPARE(b.Contest_Path, home.path("Contest"));
        QCOMPARE(b.Integration, 25);
        QCOMPARE(b.VisuGPSNav, true);
        QCOMPARE(b.MailPilote, QStringLiteral("pilot@example.org"));
        QCOMPARE(b.installerKeyring, home.path("keys/vantil.gpg"));
        QCOMPARE(b.SerialCom, QStringLiteral("ttyUSB0"));
        QCOMPARE(b.Default_Map, 2);
        QCOMPARE(b.Id_Pilote, QStringLiteral("4711"));
        QCOMPARE(b.Id_Pass, QStringLiteral("contest"));
        QCOMPARE(b.LastTrace, QStringLiteral("/tracks/a b.igc"));
        // The first App never set recentTrack; the reading fills it from the same line as
        // LastTrace. The recent airspace file below works the same way.
        QCOMPARE(b.recentTrack, QStringLiteral("/tracks/a b.igc"));
        QCOMPARE(b.LastOpenAir, QStringLiteral("/air/fr.txt"));
        QCOMPARE(b.recentOpenAir, QStringLiteral("/air/fr.txt"));
        QCOMPARE(b.MailRelayHost, QStringLiteral("smtp.club.test"));
        QCOMPARE(b.MailRelayPort, 587);
        QCOMPARE(b.MailRelaySecure, true);
        QCOMPARE(b.MailRelayAccount, QStringLiteral("relay@club.test"));
        QCOMPARE(b.SupportMailbox, QStringLiteral("support@vantil.test"));
        QCOMPARE(b.ContactAddress, QStringLiteral("contact@vantil.test"));
        QCOMPARE(b.SupportPageUrl, QStringLiteral("https://vantil.test/vantil_contact/support.php"));
    }

    void lineBreakInAValueDoesNotShiftTheLines()
    {
        TestApp t;
        // An existing folder, so that the save is not stopped by the question about the work
        // folder.
        t.app.Wpath = t.home.path("Documents");
        t.app.Def_Pilote = QStringLiteral("Jean\nDupont");
        t.app.SerialCom = QStringLiteral("tty\r\nUSB0");
        QCOMPARE(Ecrit_Prefs(), SettingsSave::Saved);
        const QStringList lines = settingsFileLines(readRaw(t.app.paths.settingsFile()));
        // Two of the values hold line breaks, yet the count is unchanged; written as they are,
        // each would push the values after it onto wrong lines.
        QCOMPARE(lines.size(), SettingsLineCount);
        QCOMPARE(lines.at(6), QStringLiteral("Jean Dupont"));
        // Each line break character becomes one blank, so "\r\n" leaves two where the "\n" in the
        // pilot's name leaves one.
        QCOMPARE(lines.at(29), QStringLiteral("tty  USB0"));
    }

    void coordinatesOutOfRangeAreWrittenAsTheHomePosition_data()
    {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("line3");
        QTest::addColumn<QString>("line4");
        QTest::newRow("just beyond the limits") << "90.005" << "-180.005" << "45.863" << "6.1725";
        // The limits themselves are allowed: only a value beyond 90 or 180 either way is replaced.
        QTest::newRow("the limits") << "90" << "180" << "90" << "180";
        // Each coordinate is judged by itself, so the longitude stays although the latitude is
        // replaced.
        QTest::newRow("beyond the south pole") << "-90.001" << "179.99" << "45.863" << "179.99";
        QTest::newRow("negative limits") << "-90" << "-180" << "-90" << "-180";
        QTest::newRow("read out of range") << "95" << "200" << "45.863" << "6.1725";
        // The number 0 is within the range, so the line keeps the word itself; the check does not
        // turn the text into a number.
        QTest::newRow("a word reads as 0") << "north" << "east" << "north" << "east";
    }
    void coordinatesOutOfRangeAreWrittenAsTheHomePosition()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(QString, line3);
        QFETCH(QString, line4);
        TestApp t;
        t.app.FinderLat = latitude;
        t.app.FinderLong = longitude;
        const QStringList lines = settingsLinesToWrite(t.app);
        QCOMPARE(lines.at(2), line3);
        QCOMPARE(lines.at(3), line4);
    }

    void missingFoldersAndBlankAddressesAreWrittenByTheirRule()
    {
        TestApp t;
        t.app.Wimport = t.home.path("deleted/Import");
        t.app.WOpenAir.clear();
        t.app.Contest_Path = t.home.path("deleted");
        t.app.Contest_URL = QStringLiteral("  ");
        t.app.ServerURL.clear();
        t.app.Default_Map = -1;
        t.app.Lang = 2;
        t.app.MonGPS = 10;
        const QStringList lines = settingsLinesToWrite(t.app);
        QCOMPARE(lines.size(), SettingsLineCount);
        QCOMPARE(lines.at(4), QString());
        QCOMPARE(lines.at(5), QStringLiteral("2"));
        QCOMPARE(lines.at(14), QString());
        QCOMPARE(lines.at(21), QStringLiteral("10"));
        QCOMPARE(lines.at(23), QDir(t.app.paths.documents).absolutePath());
        QCOMPARE(lines.at(24), PrefsDefaults::Contest_URL);
        QCOMPARE(lines.at(25), QDir(t.app.paths.desktop).absolutePath());
        QCOMPARE(lines.at(30), QStringLiteral("-1"));
    }

    void saveWithoutWorkFolderAsksAndKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("outcome");
        // The outcome travels as an int because a data column needs a type known to Qt's metatype
        // system. Both answers leave the file alone; they differ only in what the caller is told.
        QTest::newRow("Yes goes on") << true << int(SettingsSave::NoWorkFolder);
        QTest::newRow("No quits") << false << int(SettingsSave::QuitRequested);
    }
    void saveWithoutWorkFolderAsksAndKeepsTheOldFile()
    {
        QFETCH(bool, yes);
        QFETCH(int, outcome);
        TestApp t;
        fillSaveTexts(t.app);
        const QString path = t.app.paths.settingsFile();
        writeRaw(path, "old settings\n");
        t.app.Wpath = t.home.path("deleted");
        t.app.MailPass = QStringLiteral("not saved");
        // The answer the recording dialogs give when the save asks its question.
        t.dialogs->yesNoAnswers = {yes};

        QCOMPARE(int(Ecrit_Prefs()), outcome);
        QCOMPARE(readRaw(path), QByteArray("old settings\n"));
        // The question comes before any password is stored: a save that stops must not leave a new
        // password next to old settings.
        QCOMPARE(t.credentials->read(CredentialEntry::RelayPassword).status, CredentialStore::Status::NotFound);
        QCOMPARE(t.dialogs->calls.size(), 1);
        const RecordingDialogs::Call &box = t.dialogs->calls.first();
        QCOMPARE(box.kind, RecordingDialogs::Kind::Note);
        QCOMPARE(box.title, QStringLiteral("Work Vantil folder doesn't exist..."));
        QCOMPARE(box.message, QStringLiteral("Specified folder doesn't exist, create or select a new one"));
        QCOMPARE(box.buttons, QStringList({"Yes", "No"}));
    }

    void failedWriteKeepsTheOldFile()
    {
        TestApp t;
        fillSaveTexts(t.app);
        t.app.Wpath = t.home.path("Documents");
        const QString path = t.app.paths.settingsFile();
        const QByteArray old = fileOf(35, {{1, "/old/work"}}).toUtf8();
        writeRaw(path, old);

        // A full disk: no file may grow past a few bytes while the save runs.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default this signal ends the process when a write passes the limit. It has to be
        // ignored before the limit is lowered, so that the write fails with an error instead.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved;
        // Only the soft limit changes, so it can be raised again without special rights. With 43
        // lines the new file has at least 43 bytes and cannot fit in 16.
        tiny.rlim_cur = 16;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        // The outcome is kept and checked only after the limit and the handler are back: a failing
        // QCOMPARE returns at once and would leave both in force for the rest of the program.
        const SettingsSave outcome = Ecrit_Prefs();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(outcome, SettingsSave::Failed);
        QCOMPARE(readRaw(path), old);
        // The old file is the only one in the folder, so the failed save has left no half-written
        // file behind.
        QCOMPARE(QDir(t.app.paths.preferences).entryList(QDir::Files), QStringList{"Vantil.prf"});
        QCOMPARE(t.dialogs->calls.size(), 1);
        // The cause of the failure follows the text of row 321 and depends on the system, so only
        // the beginning is compared.
        QVERIFY(t.dialogs->calls.first().message.startsWith(QStringLiteral("Acess file problem : ")));
    }

    void directoryInPlaceOfTheFileIsReported()
    {
        TestApp t;
        fillSaveTexts(t.app);
        t.app.Wpath = t.home.path("Documents");
        const QString path = t.app.paths.settingsFile();
        // Makes the settings path itself a folder with something in it, so the save cannot put a
        // file there, and the check on "inside" shows that the folder was not cleared away to make
        // room.
        QVERIFY(QDir().mkpath(path + "/inside"));
        QCOMPARE(Ecrit_Prefs(), SettingsSave::Failed);
        QVERIFY(QFileInfo(path + "/inside").isDir());
        QCOMPARE(t.dialogs->calls.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
