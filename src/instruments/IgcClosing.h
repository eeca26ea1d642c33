#pragma once

#include <QDateTime>
#include <QString>

// The closing records of an IGC text this program builds from an instrument's download: the
// SHA-1 digest of the text so far (every line up to the CR LF of the last B record, taken as
// Latin-1 bytes), then our logger line, the download line in the short local forms, and the G
// line without a line end.
struct ProgramVersion
{
    int major = 0;
    int minor = 0;
    int release = 0;
};

namespace IgcClosing {
// `text` must end with the CR LF of its last B record.
QString append(const QString &text, const ProgramVersion &version, const QDateTime &now);
} // namespace IgcClosing
