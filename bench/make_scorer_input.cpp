#include "BenchTrackEnv.h"
#include "track/TraceIGC.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

// Writes, for each IGC file, the input the logbook hands to the scorer: its good points thinned
// into B records. A header line with the flight's date goes first so that IGC readers that
// need one (igc-parser) read the same file; the scorer reads only the B records.
//
//   make_scorer_input <output folder> <file.igc>...

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make_scorer_input <output folder> <file.igc>...\n");
        return 2;
    }
    const QDir out(args[0]);
    const auto env = std::make_shared<BenchTrackEnv>(0);
    for (const QString &path : args.mid(1)) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return 3;
        TraceIGC t;
        t.env = env;
        t.ficIGC = QString::fromLatin1(in.readAll());
        t.Decode_IGC(true);
        if (!t.Decodage || !t.Date_Vol) {
            std::fprintf(stderr, "%s: not decoded\n", qPrintable(path));
            return 4;
        }
        const QString written = t.Score_CreaIGC(out.path());
        QFile b(written);
        if (written.isEmpty() || !b.open(QIODevice::ReadOnly))
            return 5;
        const QByteArray records = b.readAll();
        b.close();
        QFile target(out.filePath(QFileInfo(path).fileName()));
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 6;
        target.write("AXXX Vantil\r\nHFDTE" + t.Date_Vol->date().toString(QStringLiteral("ddMMyy")).toLatin1() + "\r\n");
        target.write(records);
        QFile::remove(written);
    }
    return 0;
}
