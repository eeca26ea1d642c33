#pragma once

#include "track/TraceIGC.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

// What the flight view shows of a contest score: the panel's labels and pictures, the route
// lines and the report block, worked out from the scorer's JSON text without any widget.

enum class ScorePicture { None, France, Switzerland, XContest, FaiTriangle, FlatTriangle, Distance };

// The score panel as it shows: a member the score lacks keeps what the panel showed before.
struct ScorePanel
{
    QString league;   // dLeague
    ScorePicture leagueFlag = ScorePicture::None;
    QString shape;    // dShape
    ScorePicture shapeIcon = ScorePicture::None;
    QString distance; // dRouteKm
    QString points;   // dRouteScore
    QString speed;    // dMoyenne, empty when no speed can be worked out
};

struct ScoreDecoding
{
    ScorePanel panel;
    // The league code of the score; nothing when the score names none.
    std::optional<QString> league;
    bool triangle = false;
    QString startLine;      // "BD : lat lon"
    QString turnpointLines; // "B1 : lat lon" and a line end, one per turnpoint
    QString endLine;        // "BA : lat lon"
    QString legLines;       // one per leg, each ended by a line end
    QString report;         // the block appended to the view's report
};

// Reads a score text. `tbCalcul` is the point table the scorer worked on (the route's indexes
// point into it); `text` gives a row of the text table in the current language; numbers take
// the locale's decimal mark. Throws ScoreTextError (maps/LeafMap.h) for a text that is not a
// JSON object with "drawScore" as an object and "drawPoints" and "drawTexts" as arrays of
// arrays, so that nothing of a bad text reaches the window.
ScoreDecoding decodeScore(const QString &json, const PointList &tbCalcul, const ScorePanel &shown,
                          const std::function<QString(int)> &text, const QLocale &locale);

// Keeps a new score in the flight's logbook row: the league's row in the league list and the
// scorer's text, both as bound values. The database's own message when it refuses, else empty.
QString storeFlightScore(QSqlDatabase &db, qint64 flightId, int leagueIndex, const QString &json);
