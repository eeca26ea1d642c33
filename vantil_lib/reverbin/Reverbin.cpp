// Reverbin <OpenAir file> <folder>: writes FRDATA.bin and FRIDX.bin, the Reversale card's
// airspace, into the folder. Exit codes: 0 done, 1 wrong arguments, 2 the OpenAir file cannot
// be read, 3 it holds no zone that can be drawn (nothing is written: two empty files would
// replace the card's airspace with nothing), 4 a card file cannot be written.
#include "ReverbinFiles.h"

#include "airspace/OpenAirParser.h"
#include "common/FileWriting.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Through the program's one checked writer: a file that cannot be written whole (a full disk)
// keeps the earlier one.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    try {
        writeWholeFile(path, bytes);
        return true;
    } catch (const FileWriteError &) {
        return false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: Reverbin <OpenAir file> <folder>\n");
        return 1;
    }
    const QString input = QFile::decodeName(argv[1]);
    const QDir folder(QFile::decodeName(argv[2]));
    QFile f(input);
    if (!folder.exists() || !f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Reverbin: cannot read %s\n", argv[1]);
        return 2;
    }
    const OpenAirReading reading = readOpenAir(openAirText(f.readAll()));
    if (reading.zones.isEmpty()) {
        std::fprintf(stderr, "Reverbin: no airspace in %s\n", argv[1]);
        return 3;
    }
    const ReverbinFiles files = reverbinFiles(reading.zones);
    if (files.count == 0) {
        std::fprintf(stderr, "Reverbin: no zone of %s can be drawn\n", argv[1]);
        return 3;
    }
    if (!writeFile(folder.filePath(QStringLiteral("FRDATA.bin")), files.data)
        || !writeFile(folder.filePath(QStringLiteral("FRIDX.bin")), files.index)) {
        std::fprintf(stderr, "Reverbin: cannot write the card files\n");
        return 4;
    }
    return 0;
}
