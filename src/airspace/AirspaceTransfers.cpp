/*
 * Copies the zones shown to two kinds of instrument, with the work folder's airspace folder as
 * staging. Rever_Copie writes OpenAir text, has the converter turn it into two binary files and
 * hands these to replaceCardPair, which swaps them in and undoes the swap on failure. Sky_Copy
 * needs no converter and writes the same OpenAir text to staging and to the instrument. Both take
 * the zones from the shared openAirLib(), and a failed step ends the copy.
 */
#include "airspace/AirspaceTransfers.h"

#include "airspace/AirspaceFiles.h"
#include "airspace/OpenAirLib.h"
#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "app/TextRows.h"
#include "app/Texts.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "instruments/VolumeInstruments.h"
#include "instruments/reversale/ReverAcces.h"
#include "instruments/skytraxx/Sky_Acces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString skytraxxFileName(const QString &typed)
{
    QString name = typed.trimmed();
    // A separator left in the name would point into another folder: "FR/est" becomes "FR_est".
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    return name.isEmpty() ? QString() : name + QStringLiteral(".txt");
}

void Rever_Copie(bool selection, const QString &floorLimit)
{
    Rever_Acces card;
    // Detection has to run before No_Volume is read, where a negative value stands for no card
    // found.
    const QString cardFolder = card.Detecte_Airsp();
    if (card.No_Volume < 0) {
        Message_OK(T(TextNotConnected));
        return;
    }
    if (!QFileInfo(cardFolder).isDir()) {
        Message_OK(T(TextNoAirspaceFolder));
        return;
    }
    OpenAirLib &lib = openAirLib();
    if (!lib.Cherche_Reverbin()) {
        Message_OK(T(TextNoConverter));
        return;
    }
    const QString staging = airspaceFolder();
    if (staging.isEmpty())
        return;
    const QDir dir(staging);
    const QString input = dir.filePath(QStringLiteral("Reverbin.txt"));
    const QString data = dir.filePath(QStringLiteral("FRDATA.bin"));
    const QString index = dir.filePath(QStringLiteral("FRIDX.bin"));
    // Files of an earlier run must never reach the card in place of the converter's answer.
    QFile::remove(input);
    QFile::remove(data);
    QFile::remove(index);
    if (!lib.Ecrit_OpenAir(input, selection, floorLimit, QString())) {
        Message_OK(T(TextAccessProblem));
        return;
    }
    if (!lib.Conversion_Reverbin(input))
        return;
    // The files themselves are looked for as well, which is a test of this run only because
    // earlier ones were removed above.
    if (!QFileInfo(data).isFile() || !QFileInfo(index).isFile())
        return;
    QString why;
    if (!replaceCardPair(data, index, cardFolder, &why)) {
        Message_OK(T(OwnText::reversaleCardUnchanged).arg(why));
        return;
    }
    Message_OK(T(TextTransferMade));
}

bool replaceCardPair(const QString &data, const QString &index, const QString &cardFolder, QString *why)
{
    // The card reads its data through its index: one new file beside the other's old one would
    // show zones where the index says they are not. Both are copied under temporary names first;
    // only when both are whole on the card do they take the places of the earlier pair, which is
    // put back if a rename fails.
    const QDir card(cardFolder);
    const QString names[2] = {QStringLiteral("FRDATA.bin"), QStringLiteral("FRIDX.bin")};
    const QString sources[2] = {data, index};
    QString fresh[2];
    QString final[2];
    QString old[2];
    for (int k = 0; k < 2; ++k) {
        // The stem of "FRDATA.bin" is "FRDATA", which gives "FRDATA.NEW" and "FRDATA.OLD" in the
        // card's own folder, so the later steps are plain renames.
        const QString stem = names[k].section(u'.', 0, 0);
        final[k] = card.filePath(names[k]);
        fresh[k] = card.filePath(stem + QStringLiteral(".NEW"));
        old[k] = card.filePath(stem + QStringLiteral(".OLD"));
        QFile::remove(fresh[k]);
        // QFile::rename does not overwrite, so a leftover ".OLD" file would make the move aside
        // fail.
        QFile::remove(old[k]);
    }
    const auto removeFresh = [&] {
        for (const QString &f : fresh)
            QFile::remove(f);
    };
    // The long writes happen while the earlier pair is still untouched, so a full card costs only
    // the temporaries.
    try {
        for (int k = 0; k < 2; ++k)
            copyWholeFile(sources[k], fresh[k]);
    } catch (const FileWriteError &e) {
        removeFresh();
        if (why)
            *why = unwrittenFileMessage(e);
        return false;
    }
    // These record which renames succeeded, so that the undo touches only those files. A card
    // without an earlier pair leaves kept false and is no failure.
    bool kept[2] = {false, false};
    bool placed[2] = {false, false};
    bool ok = true;
    for (int k = 0; k < 2 && ok; ++k) {
        if (QFileInfo::exists(final[k])) {
            kept[k] = QFile::rename(final[k], old[k]);
            ok = kept[k];
        }
    }
    for (int k = 0; k < 2 && ok; ++k) {
        placed[k] = QFile::rename(fresh[k], final[k]);
        ok = placed[k];
    }
    if (!ok) {
        // The new file must go before the old one can have its name back. If placing FRIDX.bin
        // fails, placed is {true, false}: the new FRDATA.bin is deleted, both ".OLD" files are
        // renamed back, and removeFresh clears FRIDX.NEW.
        for (int k = 0; k < 2; ++k) {
            if (placed[k])
                QFile::remove(final[k]);
            if (kept[k])
                QFile::rename(old[k], final[k]);
        }
        removeFresh();
        if (why)
            *why = QFileInfo(cardFolder).absoluteFilePath();
        return false;
    }
    // The earlier pair is dropped only when both new files are in place; failing to delete it does
    // not change the result.
    for (const QString &f : old)
        QFile::remove(f);
    return true;
}

void Sky_Copy(const QString &fileName, bool selection, const QString &floorLimit)
{
    Sky_Acces instrument;
    const QString staging = airspaceFolder();
    if (staging.isEmpty() || fileName.isEmpty())
        return;
    OpenAirLib &lib = openAirLib();
    // Staging is written before the instrument is looked for, so this file remains even when none
    // is connected.
    if (!lib.Ecrit_OpenAir(QDir(staging).filePath(fileName), selection, floorLimit, QString())) {
        Message_OK(T(TextAccessProblem));
        return;
    }
    const QString folder = instrument.Detecte_Airsp();
    if (instrument.No_Volume < 0) {
        Message_OK(T(TextNotConnected));
        return;
    }
    if (lib.Ecrit_OpenAir(QDir(folder).filePath(fileName), selection, floorLimit, QString()))
        Message_OK(T(TextTransferMade));
    else
        Message_OK(T(TextAccessProblem));
}
