#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, the code page of the files that Windows tools and spreadsheets exchange with
// us. Qt 6.4 has no converter for it.

// Each character becomes its one byte; a character the code page lacks becomes "?".
QByteArray encodeCp1252(QStringView text);

// Each byte becomes its character. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same value, as Windows reads them.
QString decodeCp1252(QByteArrayView bytes);
