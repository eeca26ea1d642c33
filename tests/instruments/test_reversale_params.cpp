/*
 * Checks how a parameter block travels between a card file, a Revers_P record and the settings
 * form, and how the card is backed up and archived. ReversaleParams::decode fills a record from
 * the block's 50-byte slots, and encode writes the record over an existing block, so bytes it does
 * not own survive. formFromRecord and recordFromForm sit on top of that record, and Prepa_Texte
 * prints the form. The tests share no record; expected values come from paramBlock and
 * paramRecord, which must describe the same settings. The card tests work in temporary folders.
 */
#include "instruments/ReversaleParamBlock.h"
#include "instruments/reversale/ReverAcces.h"
#include "instruments/reversale/ReversaleFieldChecks.h"
#include "instruments/reversale/ReversaleParamCopies.h"
#include "instruments/reversale/ReversaleParamForm.h"
#include "instruments/reversale/ReversaleParams.h"
#include "support/TestApp.h"

#include <QtTest>

#include <QTemporaryDir>

#include <unzip.h>

namespace {

// A record whose every field differs from the test block's, to see which fields a decoding set.
Revers_P sentinel()
{
    Revers_P p;
    // The test block holds 2 for Volume and NbAppareils, so a 9 left after decoding shows that the
    // slot was not reached.
    p.Volume = p.Param100 = p.AmortissementVario = p.NbAppareils = 9;
    p.AlarmeDescente = QStringLiteral("old");
    p.Appareils = QStringLiteral("old list");
    return p;
}

// One archive entry as read back: name, unpacked bytes and the ZIP compression method number.
struct Entry
{
    QString name;
    QByteArray bytes;
    int method;
};

// Every entry of a ZIP archive in order, read back with minizip.
QList<Entry> entries(const QString &archive)
{
    QList<Entry> found;
    // minizip takes a byte path, hence encodeName. If the archive cannot be opened the list stays
    // empty, which the caller notices when it compares the names.
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip)
        return found;
    // The loop ends on any result other than UNZ_OK, which covers both the end of the list and an
    // error.
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        char name[512];
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        // Sized from the entry's header, so a single read takes the whole content; the info call
        // has to come first.
        QByteArray bytes(qsizetype(info.uncompressed_size), '\0');
        unzOpenCurrentFile(zip);
        unzReadCurrentFile(zip, bytes.data(), unsigned(bytes.size()));
        unzCloseCurrentFile(zip);
        found.append({QString::fromUtf8(name), bytes, int(info.compression_method)});
    }
    unzClose(zip);
    return found;
}

} // namespace

// The parameter file's codec, the file on a card, the settings form and report, the field
// checks and the card archive.
class TestReversaleParams : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this after every test function and data row, so a volume provider set in one
    // test does not reach the next.
    void cleanup() { setVolumeProvider(nullptr); }

    void goldenBlockDecodesAndEncodesBack()
    {
        const QByteArray block = paramBlock();
        Revers_P record;
        QVERIFY(ReversaleParams::decode(block, record));
        QVERIFY(fieldsOf(record) == fieldsOf(paramRecord()));
        // encode needs a block to write over, so the round trip starts from a copy of the original
        // bytes.
        QByteArray again = block;
        QVERIFY(ReversaleParams::encode(record, again));
        QCOMPARE(again, block);

        // Through the window's form and back: the same bytes.
        Revers_P edited = record;
        // The target starts as a copy of the record because recordFromForm changes only what the
        // form carries; the other fields must already hold their values.
        recordFromForm(formFromRecord(record), edited);
        QByteArray viaForm = block;
        QVERIFY(ReversaleParams::encode(edited, viaForm));
        QCOMPARE(viaForm, block);

        // The instrument's block, with fillers in the value areas and three decimals.
        Revers_P raw;
        QVERIFY(ReversaleParams::decode(paramBlock(false), raw));
        QVERIFY(fieldsOf(raw) == fieldsOf(paramRecord(false)));
    }

    // decode returns true when the length is a multiple of 50, even 0, and false otherwise, though
    // the slots before the break are already in the record. encode takes 1300 bytes, or 1400 and
    // more.
    void blockLengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("encodable");
        QTest::newRow("empty") << 0 << true << 9 << QStringLiteral("old list") << false;
        // The device count sits in the slot at 1300 and the names in the one at 1350, so a block
        // ending at 1300 sets neither.
        QTest::newRow("old card") << 1300 << true << 9 << QStringLiteral("old list") << true;
        QTest::newRow("1350") << 1350 << true << 2 << QStringLiteral("old list") << false;
        // The last slot runs from 1350 to 1399 and lacks one byte: the names stay old, while the
        // count before it has been read.
        QTest::newRow("1399") << 1399 << false << 2 << QStringLiteral("old list") << false;
        QTest::newRow("full") << 1400 << true << 2 << paramRecord().Appareils << true;
        // All 28 slots are read, yet the single byte left over makes the result false. The return
        // value alone therefore does not tell which fields were set.
        QTest::newRow("1401") << 1401 << false << 2 << paramRecord().Appareils << true;
        QTest::newRow("1450") << 1450 << true << 2 << paramRecord().Appareils << true;
    }
    void blockLengths()
    {
        QFETCH(int, length);
        QFETCH(bool, decoded);
        QFETCH(int, count);
        QFETCH(QString, list);
        QFETCH(bool, encodable);
        const QByteArray block = paramBlock(true, length);
        Revers_P record = sentinel();
        QCOMPARE(ReversaleParams::decode(block, record), decoded);
        QCOMPARE(record.NbAppareils, count);
        QCOMPARE(record.Appareils, list);
        // A slot is decoded only when all its 50 bytes are there: Volume needs 50 bytes and
        // AlarmeDescente, in the next slot, needs 100.
        QCOMPARE(record.Volume, length >= 50 ? 2 : 9);
        QCOMPARE(record.AlarmeDescente, QString::fromLatin1(length >= 100 ? "-2.5" : "old"));

        // Encoding never writes outside the block: a length it cannot hold is refused untouched.
        QByteArray written = block;
        QCOMPARE(ReversaleParams::encode(paramRecord(), written), encodable);
        if (!encodable)
            QCOMPARE(written, block);
        else if (length >= 1400) {
            // Bytes past 1400 pass through unchanged, such as the last 50 of a 1450-byte block.
            // The 1300-byte block gets to neither branch because encoding widens it;
            // oldBlockIsWidened covers that.
            QCOMPARE(written.size(), length);
            QCOMPARE(written.mid(1400), block.mid(1400));
        }
    }

    void decodingEdges()
    {
        // No zero byte after a terminated value: the slots before it are decoded.
        Revers_P record = sentinel();
        // Volume is one digit at a fixed place and needs no zero byte after it. The text value in
        // the next slot does, and among nothing but # characters none is found, so decoding stops
        // there.
        QVERIFY(!ReversaleParams::decode(QByteArray(1400, '#').replace(4, 1, "3"), record));
        QCOMPARE(record.Volume, 3);
        QCOMPARE(record.AlarmeDescente, QStringLiteral("old"));

        // The four changes touch different slots, so a single decode shows each effect, and none
        // of them makes it fail.
        QByteArray block = paramBlock();
        block.replace(204, 1, "x");                                   // a letter: counted digit gives -1
        block.replace(54, 12, QByteArray("-12.3456789") + '\0');      // eleven characters: cut to nine
        // The explicit length keeps the zero byte, which a plain C string would lose.
        block.replace(456, 2, QByteArray("1\0", 2));                                 // an offset without sign stays so
        block.replace(154, 10, "1234567890");                         // no zero byte in its slot: runs on
        QVERIFY(ReversaleParams::decode(block, record));
        QCOMPARE(record.AmortissementVario, -1);
        // A minus sign, two digits, the point and five decimals make the nine characters that are
        // kept; the rest is cut, not rounded.
        QCOMPARE(record.AlarmeDescente, QStringLiteral("-12.34567"));
        QCOMPARE(record.DecalageHoraire, QStringLiteral("1"));
        // The search for a zero byte leaves the value's own area, but only three characters are
        // kept, so nothing of what follows gets in.
        QCOMPARE(record.IntervalleLogGPS, QStringLiteral("123"));

        // A name followed by zero bytes reads without them; spaces are kept.
        block.replace(606, 10, QByteArray("AB\0\0\0\0\0\0\0\0", 10));
        QVERIFY(ReversaleParams::decode(block, record));
        QCOMPARE(record.NomDuPilote, QStringLiteral("AB"));
        // Names fill ten characters, so seven letters come back with three spaces; trimming them
        // would change the bytes written later.
        QCOMPARE(record.NomDeVoile, QStringLiteral("ADVANCE   "));
    }

    // A slot is a label, a value area and a remainder. Only the value area may change, so the test
    // starts from the block with fillers, where a stray write shows.
    void encodingWritesOnlyValueAreas()
    {
        const QByteArray block = paramBlock(false);
        Revers_P record = paramRecord(false);
        record.AlarmeDescente = QStringLiteral("-1.5");
        record.NomDuPilote = QStringLiteral("AB");
        record.CodeCompetition = QStringLiteral("X");
        record.Param100 = 1;   // never written
        record.Param500 = 1;   // never written
        record.TypeAltitude = 0;
        record.NbAppareils = 1;
        record.Appareils = QStringLiteral("NEW");
        QByteArray out = block;
        QVERIFY(ReversaleParams::encode(record, out));
        QCOMPARE(out.size(), 1400);
        QCOMPARE(out.mid(50, 4), block.mid(50, 4));                      // the label stays
        // Four characters are followed by six zero bytes: the whole area is cleared, so no tail of
        // a longer earlier value remains.
        QCOMPARE(out.mid(54, 10), QByteArray("-1.5\0\0\0\0\0\0", 10));
        QCOMPARE(out.mid(64, 36), block.mid(64, 36));
        QCOMPARE(out.mid(100, 50), block.mid(100, 50));                  // slot 100
        // 400 to 455 is the whole slot 400 plus the six label bytes of slot 450; the value area
        // begins at 456.
        QCOMPARE(out.mid(400, 56), block.mid(400, 56));                  // slot 400 and the label of 450
        QCOMPARE(out.mid(466, 84), block.mid(466, 84));                  // slot 500
        QCOMPARE(out.mid(606, 12), QByteArray("AB\0\0\0\0\0\0\0\0\0\0", 12));
        // The digit in the file is not the record's number here: TypeAltitude 0 is stored as 1.
        QCOMPARE(out.at(756), '1');
        QCOMPARE(out.mid(1111, 32), QByteArray("X") + QByteArray(31, '\0'));
        QCOMPARE(out.at(1305), '1');
        // The name NEW is not written, since the list goes into the block only with a count above
        // 1.
        QCOMPARE(out.mid(1356, 43), block.mid(1356, 43));                // count 1 keeps the list

        record.NbAppareils = 3;
        // Four names of ten characters and three commas make 43, exactly the list's area from
        // 1356. The fourth place is filled although the count is 3.
        record.Appareils = QStringLiteral("A         ,B         ,C         ,AAAAAAAAAA");
        QVERIFY(ReversaleParams::encode(record, out));
        QCOMPARE(out.at(1305), '3');
        QCOMPARE(out.mid(1356, 43), record.Appareils.toLatin1());

        // A damaged choice (no digit for it) leaves its byte as read.
        record.AmortissementVario = -1;
        // The area holds one digit, so 12 cannot be written any more than -1 can.
        record.Volume = 12;
        QVERIFY(ReversaleParams::encode(record, out));
        QCOMPARE(out.at(204), block.at(204));
        QCOMPARE(out.at(4), block.at(4));
    }

    // A 1300-byte block has no device slots. Encoding appends two slots of 50 bytes with their
    // labels and leaves the earlier bytes alone, apart from values that changed.
    void oldBlockIsWidened()
    {
        const QByteArray block = paramBlock(true, 1300);
        Revers_P record;
        QVERIFY(ReversaleParams::decode(block, record));
        record.NbAppareils = 1;
        record.IntegrationVz = 0; // an empty field
        QByteArray out = block;
        QVERIFY(ReversaleParams::encode(record, out));
        QCOMPARE(out.size(), 1400);
        // The record came from this very block and, before 856, nothing in it was altered, so
        // everything up to there must be identical.
        QCOMPARE(out.left(856), block.left(856));
        // A zero is stored as the digit 0 with zero bytes after it, not as an empty area.
        QCOMPARE(out.mid(856, 10), QByteArray("0") + QByteArray(9, '\0'));
        // The label takes five bytes, which puts the count digit at 1305, the place where a full
        // block has it.
        QCOMPARE(out.mid(1300, 6), QByteArray("AERO:1"));
        QCOMPARE(out.mid(1306, 44), QByteArray(44, '\0'));
        QCOMPARE(out.mid(1350, 6), QByteArray("NAERO:"));
        // With count 1 no names are written, so the new slot holds its label and 44 zero bytes.
        QCOMPARE(out.mid(1356), QByteArray(44, '\0'));
    }

    void formShowsAndTakesTheRecord()
    {
        const ReversaleParamForm f = formFromRecord(paramRecord(false));
        // The instrument's values have three decimals; the form shows two.
        QCOMPARE(f.vAlarmeDesc, QStringLiteral("-2.12"));
        QCOMPARE(f.vSeuilBeep, QStringLiteral("0.05"));
        // The row is the offset plus 12, so +1 is row 13.
        QCOMPARE(f.gUTC, 13);
        QCOMPARE(f.vAmortissement, 2);
        QCOMPARE(f.vAlti, 1);
        QCOMPARE(f.vIntegration, QStringLiteral("25"));
        QCOMPARE(f.pAppareil, QStringList({QStringLiteral("ABC       "), QStringLiteral("XY        ")}));

        Revers_P p = paramRecord();
        // -12 is row 0 and +3 is row 15; +13 lies past the last row and gives -1, no selection.
        // The first pair names its type so that the braces after it can be converted.
        for (const auto &[offset, row] : {std::pair("-12", 0), {"0", 12}, {"+3", 15}, {"+13", -1}}) {
            p.DecalageHoraire = QString::fromLatin1(offset);
            QCOMPARE(formFromRecord(p).gUTC, row);
        }
        // A count of 1 stands for no list of devices, so the form gets none even though the record
        // still holds names.
        p.NbAppareils = 1;
        QVERIFY(formFromRecord(p).pAppareil.isEmpty());
        // The count is capped at four rows, and places without a name in the text come out empty.
        p.NbAppareils = 6;
        p.Appareils = QStringLiteral("A,B");
        QCOMPARE(formFromRecord(p).pAppareil, QStringList({"A", "B", "", ""}));
        p.TypeAltitude = 7; // names no row
        QCOMPARE(formFromRecord(p).vAlti, -1);

        ReversaleParamForm edit = formFromRecord(paramRecord());
        edit.gUTC = 22;
        // Only the first comma becomes a decimal point, so this text is taken as 1.5,2 and not
        // rejected here; the range check is a separate step.
        edit.vSeuilBeep = QStringLiteral("1,5,2");
        edit.vAlarmeDesc = QStringLiteral("-1,5");
        // An emptied number field is taken as 0.
        edit.vIntegration.clear();
        edit.vAlti = -1; // no row selected: the field keeps its value
        edit.pAppareil = {QStringLiteral("ONE       ")};
        Revers_P taken = paramRecord();
        recordFromForm(edit, taken);
        QCOMPARE(taken.DecalageHoraire, QStringLiteral("+10"));
        QCOMPARE(taken.SeuilBeep, QStringLiteral("1.5,2"));
        QCOMPARE(taken.AlarmeDescente, QStringLiteral("-1.5"));
        QCOMPARE(taken.IntegrationVz, 0);
        QCOMPARE(taken.TypeAltitude, 1);
        QCOMPARE(taken.NbAppareils, 1);
        // The device takes the first place and the other three are filled with ten letters A each,
        // keeping the text at 43 characters.
        QCOMPARE(taken.Appareils, QStringLiteral("ONE       ,AAAAAAAAAA,AAAAAAAAAA,AAAAAAAAAA"));
        // An empty device list leaves the names as the call before wrote them, and the count is
        // still 1.
        edit.pAppareil.clear();
        recordFromForm(edit, taken);
        QCOMPARE(taken.NbAppareils, 1);
        QCOMPARE(taken.Appareils, QStringLiteral("ONE       ,AAAAAAAAAA,AAAAAAAAAA,AAAAAAAAAA"));
    }

    void reportLines()
    {
        ReversaleParamForm f = formFromRecord(paramRecord());
        f.vAlarmeDesc.clear();
        f.vSeuilBeep = QStringLiteral("1,5");
        // Time and locale are passed in, so the expected text does not depend on the machine
        // running the test.
        const QString report = Prepa_Texte(f, QDateTime(QDate(2024, 2, 1), QTime(9, 5)), QLocale(QLocale::French));
        QVERIFY(report.startsWith(QLatin1Char('\n')));
        QVERIFY(report.endsWith(QString(49, QLatin1Char('-')) + QLatin1Char('\n')));
        const QStringList lines = report.split(QLatin1Char('\n'));
        // The text ends with a line feed, so splitting gives one empty piece more than there are
        // lines.
        QCOMPARE(lines.size(), 33); // 32 lines, each ended
        QCOMPARE(lines[2], QStringLiteral("Fichier VGP le 01/02/2024 à 09:05"));
        QCOMPARE(lines[4], QStringLiteral("Paramètres GPS"));
        QCOMPARE(lines[9], QStringLiteral("  - TypeOrientation =Num"));
        QCOMPARE(lines[11], QStringLiteral("  - DecalageHoraire = +1"));
        // A cleared field still prints its label, which keeps every later line at its index.
        QCOMPARE(lines[14], QStringLiteral("  - AlarmeDescente = "));
        // The report prints the form's text as typed: the comma stays, unlike in the record.
        QCOMPARE(lines[20], QStringLiteral("  - SeuilBeep = 1,5"));
        QCOMPARE(lines[21], QStringLiteral("  - TypeAltitude = Baro"));
        QCOMPARE(lines[23], QStringLiteral("  - Code competition = COMP"));
        QCOMPARE(lines[28], QStringLiteral("  - NomDuPilote = PILOTX    "));
        QCOMPARE(lines[30], QStringLiteral("  - VolLibreOuMoteur = Libre"));
        f.vAlti = -1;
        // An invalid time does not shift the lines either, and no selected row prints nothing
        // after the equals sign.
        QCOMPARE(Prepa_Texte(f, QDateTime(), QLocale::c()).split(QLatin1Char('\n'))[21], QStringLiteral("  - TypeAltitude = "));
    }

    void fieldRanges_data()
    {
        using F = ReversaleFieldChecks::Field;
        QTest::addColumn<F>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Each field has four texts to accept and four to refuse; some repeat a limit just to fill
        // the four places. The limits themselves are accepted, a comma counts as the decimal
        // point, and 4,0,9 passes as 4.0. Rdefaut alone accepts an empty text.
        const struct
        {
            F field;
            const char *in[4];
            const char *out[4];
        } table[] = {
            {F::AlarmeDesc, {"-30", "-0.5", "-0,5", "-30,0"}, {"-0.4", "-30.5", "", "-0,4"}},
            {F::SeuilBeep, {"0.05", "4", "0,05", "4,0,9"}, {"0.04", "4.1", "", "4,1"}},
            {F::Frequence, {"400", "2000", "1999", "400"}, {"399", "2001", "", "x"}},
            {F::Integration, {"1", "50", "1.9", "50"}, {"0", "51", "", "0"}},
            {F::InterPoints, {"1", "240", "1", "240"}, {"0", "241", "", "0"}},
            {F::InterFinesse, {"1", "240", "1", "240"}, {"0", "241", "", "0"}},
            {F::Rdefaut, {"0", "10000", "", "0"}, {"10001", "-1", "10001", "10001"}},
        };
        // Seven fields with four texts each way give 56 data rows. Field number and text make up
        // the row name, so a failure can be traced to its entry.
        for (const auto &row : table)
            for (int i = 0; i < 4; ++i) {
                QTest::addRow("%d in %s", int(row.field), row.in[i]) << row.field << QString::fromLatin1(row.in[i]) << true;
                QTest::addRow("%d out %s", int(row.field), row.out[i]) << row.field << QString::fromLatin1(row.out[i]) << false;
            }
    }
    void fieldRanges()
    {
        QFETCH(ReversaleFieldChecks::Field, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(ReversaleFieldChecks::inRange(field, text), accepted);
    }

    void fieldKeySets()
    {
        using namespace ReversaleFieldChecks;
        // The sets differ in size by three, matching the point, comma and minus sign checked
        // below.
        QCOMPARE(CaracNumeriques().size(), 19);
        QCOMPARE(CaracNumEntier().size(), 16);
        for (QChar c : {QChar(127), QChar(30), QChar(31), QChar(' '), QChar('a')})
            QVERIFY(!CaracNumeriques().contains(c));
        for (QChar c : {QChar('.'), QChar(','), QChar('-')})
            QVERIFY(!CaracNumEntier().contains(c) && CaracNumeriques().contains(c));
        // Control codes belong to the set too, among them backspace (8), tab (9) and return (13).
        // A field that filters keys by it would block them if they were missing.
        for (int code : {3, 8, 9, 13, 28, 29})
            QVERIFY(CaracNumEntier().contains(QChar(code)));
    }

    void fileOnTheCard()
    {
        TestApp t;
        QTemporaryDir card;
        const QString vgp = card.filePath(QStringLiteral("PARAM.VGP"));
        const QString bak = card.filePath(QStringLiteral("PARAM.BAK"));
        // The main file is a full block and the backup a 1300-byte one, so the two can be told
        // apart once read.
        const std::shared_ptr<Rever_Acces> c = readParamCard(card.path(), paramBlock(), paramBlock(false, 1300));
        QVERIFY(c->VGP_Read && c->VGP_Bak);
        QVERIFY(fieldsOf(c->Param) == fieldsOf(paramRecord()));
        // The raw bytes are kept beside the decoded record, which encode needs as the block to
        // write over.
        QCOMPARE(c->mbP, paramBlock());

        // The backup is decoded into an emptied record: a 1300-byte one leaves no device.
        c->Lit_VGP_Bak();
        QVERIFY(c->VGP_Read);
        // The main file had set the count to 2. Had the record not been emptied first, that count
        // would survive, because the shorter block has no slot for it.
        QCOMPARE(c->Param.NbAppareils, 0);
        QVERIFY(c->Param.Appareils.isEmpty());
        QCOMPARE(c->mbP.size(), 1300);

        // The backup and the copy are the block byte for byte; no card, no backup.
        QVERIFY(ReversaleParamCopies::writeBackup(paramBlock(), c->cardRoot()));
        // The full block replaces the 1300-byte backup that was on the card.
        QCOMPARE(readBytes(bak), paramBlock());
        QVERIFY(!ReversaleParamCopies::writeBackup(paramBlock(), QString()));
        QVERIFY(!ReversaleParamCopies::writeBackup(QByteArray(), c->cardRoot()));
        const QString copy = ReversaleParamCopies::copyPath(card.filePath(QStringLiteral("work")));
        QCOMPARE(copy, card.filePath(QStringLiteral("work/Reversale/Reversale_Copie.vgp")));
        // The test makes no work/Reversale folder and writeCopy refuses a path whose folders are
        // missing, as checked below, so the folder comes from copyPath, which has to be called
        // first.
        QVERIFY(ReversaleParamCopies::writeCopy(paramBlock(), copy));
        QCOMPARE(readBytes(copy), paramBlock());
        QVERIFY(!ReversaleParamCopies::writeCopy(paramBlock(), card.filePath(QStringLiteral("no/such/folder/copy.vgp"))));
        // The parameter file itself is untouched by the backup and the copies.
        QVERIFY(readBytes(vgp) == paramBlock());
    }

    void archiveOfTheCard()
    {
        TestApp t;
        QTemporaryDir card, work;
        const std::shared_ptr<Rever_Acces> c = readParamCard(card.path(), paramBlock(), paramBlock(false, 1300));
        putFile(card.path(), QStringLiteral("VOLS/ANN2023.TXT"), "CARNET DE VOL DE L'ANNEE 2023");
        putFile(card.path(), QStringLiteral("LOG/23/23071201.IGC"), "AXXX\r\n");
        putFile(card.path(), QStringLiteral("GOOGLE/ROUTE.KML"), "<kml/>");
        c->fRepVols = card.filePath(QStringLiteral("VOLS"));
        c->fRepLog = card.filePath(QStringLiteral("LOG"));
        c->fRepCompet = card.filePath(QStringLiteral("COMPET")); // missing: no entry
        c->fRepWpts = putFolder(card.path(), QStringLiteral("WPTS")); // empty: no entry
        c->fRepGoogle = card.filePath(QStringLiteral("GOOGLE"));
        // The target already exists and is no ZIP archive: creation has to replace it, not append
        // to it.
        const QString archive = putFile(work.path(), QStringLiteral("VGP_PILOTX.zip"), "an older archive");

        c->Zip_Creation(archive);
        QVERIFY(c->Zip_OK);
        QStringList names;
        for (const Entry &e : entries(archive)) {
            names.append(e.name);
            // Entry names are paths relative to the card's root, so the same name finds the source
            // file to compare with.
            QCOMPARE(e.bytes, readBytes(card.filePath(e.name)));
            QCOMPARE(e.method, Z_DEFLATED);
        }
        // The parameter files come first, then the folders in the order flights, log, competition,
        // waypoints, Google. This check also catches an unreadable archive, for which the loop
        // above would run zero times and pass.
        QCOMPARE(names, QStringList({"PARAM.BAK", "PARAM.VGP", "VOLS/ANN2023.TXT", "LOG/23/23071201.IGC", "GOOGLE/ROUTE.KML"}));
    }
};

QTEST_GUILESS_MAIN(TestReversaleParams)
#include "test_reversale_params.moc"
