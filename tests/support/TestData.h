#pragma once

#include <QString>

// Files under tests/data, whatever folder the test runs from.
inline QString testDataPath(const QString &name)
{
    return QStringLiteral(VANTIL_TEST_DATA_DIR "/") + name;
}
