#include "airspace/AirspaceTransfers.h"

#include "airspace/AirspaceFiles.h"
#include "airspace/OpenAirLib.h"
#include "app/App.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "instruments/VolumeInstruments.h"
#include "instruments/reversale/ReverAcces.h"
#include "instruments/skytraxx/Sky_Acces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

enum : int {
    TextFileProblem = 321,
    TextTransferMade = 521,
    TextNotConnected = 522,
    TextNoConverter = 523,
    TextNoAirspaceFolder = 524,
};

} // namespace

QString skytraxxFileName(const QString &typed)
{
    QString name = typed.trimmed();
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    return name.isEmpty() ? QString() : name + QStringLiteral(".txt");
}

void Rever_Copie(bool selection, const QString &floorLimit)
{
    Rever_Acces card;
    const QString cardFolder = card.Detecte_Airsp();
    if (card.No_Volume < 0) {
        Message_OK(app().T(TextNotConnected));
        return;
    }
    if (!QFileInfo(cardFolder).isDir()) {
        Message_OK(app().T(TextNoAirspaceFolder));
        return;
    }
    OpenAirLib &lib = openAirLib();
    if (!lib.Cherche_Reverbin()) {
        Message_OK(app().T(TextNoConverter));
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
        Message_OK(app().T(TextFileProblem));
        return;
    }
    if (!lib.Conversion_Reverbin(input))
        return;
    if (!QFileInfo(data).isFile() || !QFileInfo(index).isFile())
        return;
    // Each file replaces the card's only once copied whole.
    try {
        copyWholeFile(data, QDir(cardFolder).filePath(QStringLiteral("FRDATA.bin")));
        copyWholeFile(index, QDir(cardFolder).filePath(QStringLiteral("FRIDX.bin")));
    } catch (const FileWriteError &) {
        Message_OK(app().T(TextFileProblem));
        return;
    }
    Message_OK(app().T(TextTransferMade));
}

void Sky_Copy(const QString &fileName, bool selection, const QString &floorLimit)
{
    Sky_Acces instrument;
    const QString staging = airspaceFolder();
    if (staging.isEmpty() || fileName.isEmpty())
        return;
    OpenAirLib &lib = openAirLib();
    if (!lib.Ecrit_OpenAir(QDir(staging).filePath(fileName), selection, floorLimit, QString())) {
        Message_OK(app().T(TextFileProblem));
        return;
    }
    const QString folder = instrument.Detecte_Airsp();
    if (instrument.No_Volume < 0) {
        Message_OK(app().T(TextNotConnected));
        return;
    }
    if (lib.Ecrit_OpenAir(QDir(folder).filePath(fileName), selection, floorLimit, QString()))
        Message_OK(app().T(TextTransferMade));
    else
        Message_OK(app().T(TextFileProblem));
}
