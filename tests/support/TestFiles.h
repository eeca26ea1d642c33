#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The tests' own fixture files, written and read directly: the program's checked writer is
// often what a test is checking, so it is not used to set the scene.

// Writes `bytes` to `path`, replacing the file and making its folder; a valid `modified` is set
// as its modification time. A fixture that cannot be written stops the test program, as every
// check after it would fail for the wrong reason.
void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified = {});

// The bytes of a file; empty when it cannot be read.
QByteArray readFile(const QString &path);
