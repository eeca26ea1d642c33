#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class App;

// The logbook files of a folder and the switch between them, without any window.

// The entries of `folder` whose names do not begin with "." and end with ".db" (any letter
// case; folders so named too), in the order the file system lists them.
QStringList listLogbooks(const QString &folder);
// The position of the last entry equal to `name` without regard to case, or -1.
int logbookEntryOf(const QStringList &entries, const QString &name);

// The file name a typed logbook name gives: trimmed, cut at its first ".", blanks turned into
// "_", then ".db". None when nothing is left, or when the name holds a path separator or a
// NUL, which would put the file elsewhere.
std::optional<QString> newLogbookFileName(const QString &typed);

// Switches the application to the logbook `name` of `folder`: the file is opened on a
// connection of its own first, and only when it opens as a logbook does it replace app().db
// (the old one is committed and closed) and become App::db_Name. On failure nothing changes;
// the opening has reported a file it cannot use (row 37).
bool switchLogbook(App &a, const QString &folder, const QString &name);

enum class LogbookCreation { Created, Exists, Failed };
// Creates the logbook `name` in `folder` with its tables, on a connection of its own that is
// gone afterwards; the open logbook is not touched. An existing entry of that name is never
// opened. Failed after the creation's own message (row 1 or the database's).
LogbookCreation createLogbook(const QString &folder, const QString &name);

// Texts of the logbook line of the preferences window (the path is shown as the system writes
// it). After the check or a move, "[name][n]path"; after choosing the folder, "[name][n] path";
// with no logbook found there, "[n .db] path"; after a switch, "[name] path".
QString logbookLineAfterCheck(const QString &name, int count, const QString &folder);
QString logbookLineAfterFolderChoice(const QString &name, int count, const QString &folder);
QString logbookLineNoLogbook(int count, const QString &folder);
QString logbookLineAfterSwitch(const QString &name, const QString &folder);

// True when both texts name the same existing folder.
bool sameFolder(const QString &a, const QString &b);
