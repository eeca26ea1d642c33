/*
 * Turns the bytes of an import file into text, and that text into lines and numbers the importers
 * can use. The text is decoded in one go, then cut into lines; the importers split the lines into
 * fields themselves. Nothing is shared between calls, and an unreadable file or number comes back
 * as nullopt.
 */
#include "imports/ImportText.h"

#include "common/Cp1252.h"

#include <QFile>
#include <QStringDecoder>

std::optional<QString> readImportText(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // A byte-order mark says how the file is written (a spreadsheet's "Unicode text" is UTF-16).
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    // A UTF-8 mark takes the common path below. So does marked text that fails to decode, which
    // then gets the same two tries as unmarked text.
    if (marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked);
        QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            return text;
    }
    // UTF-8 is tried first because its errors are telling: "é" in Windows-1252 is the lone byte
    // E9, which is invalid UTF-8 before a plain letter.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return decodeCp1252(bytes);
    return text;
}

QStringList importLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts once: in "a\r\nb" the CR at 1 ends "a", the LF at 2 is passed over and the
        // next line starts at 3.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

std::optional<int> wholeNumber(const QString &field)
{
    bool ok = false;
    // toInt also refuses an empty field, "12.5" and a number too large for int.
    const int value = field.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString boundText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
