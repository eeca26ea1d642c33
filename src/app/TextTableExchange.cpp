#include "app/TextTableExchange.h"

#include "app/App.h"
#include "common/Cp1252.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {
constexpr int lastExportedRow = 650;

QString exportFolder(const QString &workFolder)
{
    return QDir(workFolder).filePath(QStringLiteral("Export"));
}

// Creates the folder when missing; false when it still does not exist.
bool ensureFolder(const QString &folder)
{
    QDir().mkpath(folder);
    return QFileInfo(folder).isDir();
}

// The writer replaces an earlier file only once the new one is whole; anything else in the
// file's place (a link, a folder) goes first, and when it cannot, the user is told with the
// file's error code.
bool clearPlace(const QString &path, const App &a)
{
    const QFileInfo info(path);
    if ((!info.exists() && !info.isSymLink()) || (info.isFile() && !info.isSymLink()))
        return true;
    QFile file(path);
    if (file.remove())
        return true;
    Message_OK(a.T(644) + QStringLiteral(" [Error : ") + QString::number(int(file.error())) + QLatin1Char(']'));
    return false;
}

// Writes the file whole and says so; a failure keeps the earlier file and names the file.
void writeAndReport(const QString &path, const QByteArray &bytes, const App &a)
{
    try {
        writeWholeFile(path, bytes);
    } catch (const FileWriteError &e) {
        Message_OK(unwrittenFileMessage(e));
        return;
    }
    Message_OK(a.T(347));
}

// Lines end at CR LF, LF or CR, as in files from any system.
QList<QByteArrayView> splitLines(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        lines.append(bytes.sliced(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // An empty file still gives one empty line; a final line end gives no extra one.
    if (start < bytes.size() || lines.isEmpty())
        lines.append(bytes.sliced(start));
    return lines;
}
} // namespace

QByteArray languesCsv(const TextGrid<701, 4> &table)
{
    QString text = QStringLiteral("English;Français\r\n");
    for (int row = 0; row <= lastExportedRow; ++row)
        text += table(row, 1) + QLatin1Char(';') + table(row, 2) + QStringLiteral("\r\n");
    return encodeCp1252(text);
}

TextTableUpdate languesUpdate(QByteArrayView translationFile)
{
    TextTableUpdate update;
    for (QByteArrayView line : splitLines(translationFile)) {
        const QStringList fields = decodeCp1252(line).split(QLatin1Char(';'));
        if (fields.size() < 2)
            continue;
        if (fields.size() == 2) {
            ++update.badLines;
            continue;
        }
        const QString head = QStringLiteral("LangRef(") + QString::number(update.groups) + QLatin1Char(',');
        // German, English, French: fields 3, 1 and 2.
        const QString texts[3] = {fields[2], fields[0], fields[1]};
        for (int column = 0; column < 3; ++column)
            update.lines += head + QString::number(column) + QStringLiteral(") = \"") + texts[column]
                          + QStringLiteral("\"\n");
        ++update.groups;
    }
    return update;
}

void App::Export_Langues()
{
    if (Wpath.isEmpty()) {
        Message_OK(T(321));
        return;
    }
    const QString folder = exportFolder(Wpath);
    if (!ensureFolder(folder))
        return;
    const QString path = QDir(folder).filePath(QStringLiteral("Langues.csv"));
    if (!clearPlace(path, *this))
        return;
    writeAndReport(path, languesCsv(LangRef), *this);
}

void App::Import_Langues(const QString &translationFile)
{
    if (translationFile.isEmpty()) // the choice was cancelled
        return;
    if (Wpath.isEmpty()) {
        Message_OK(T(321));
        return;
    }
    const QString folder = exportFolder(Wpath);
    if (!ensureFolder(folder))
        return;
    QFile input(translationFile);
    if (!input.open(QIODevice::ReadOnly)) {
        Message_OK(textTableDecodingMessage);
        return;
    }
    const QByteArray content = input.readAll();
    input.close();

    const QString path = QDir(folder).filePath(QStringLiteral("Langues_Maj.txt"));
    if (!clearPlace(path, *this))
        return;
    const TextTableUpdate update = languesUpdate(content);
    for (int i = 0; i < update.badLines; ++i)
        Message_OK(textTableDecodingMessage);
    Compteur = update.groups;

    writeAndReport(path, update.lines.toUtf8(), *this);
}
