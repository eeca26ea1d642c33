#pragma once

#include <QString>

#include <memory>

class Kml;
class TraceIGC;

// What the KML options window holds when the user validates: its ticks, its altitude choice,
// the five camera texts as typed and the chosen file.
struct KmlChoices
{
    bool altGps = true;
    bool reduc = true;
    bool simple = true; // shown, but the plain track is always written
    bool cfd = false;
    bool thermique = true;
    bool replay = true;
    bool degAlti = true;
    bool degSpeed = true;
    bool degVario = true;
    bool save = false;
    bool mail = false;
    bool runGE = true;
    QString camStep = QStringLiteral("120");
    QString camDessus = QStringLiteral("50");
    QString camTimer = QStringLiteral("5");
    QString camRecul = QStringLiteral("100");
    QString camIncli = QStringLiteral("70");
    QString path; // the chosen file, used when save is ticked
};

// A new writer for `track` holding the choices: every option the window does not govern keeps
// the value of a new writer; the camera values are the numbers the texts begin with, fraction
// dropped (0 for a text that begins with no number); the document also goes to the clipboard.
std::shared_ptr<Kml> kmlFromChoices(const KmlChoices &choices, std::shared_ptr<TraceIGC> track);

// The value of a camera text: "7.9" gives 7, "-2.5" gives -2, "" and "abc" give 0.
int cameraValue(const QString &text);

// The file name the save dialog suggests: the pilot's name trimmed with every character but
// letters, digits, "-" and "_" turned into "_", then "_", then the date text with everything but
// its letters and digits turned into "_".
QString suggestedKmlName(const QString &pilot, const QString &dateSql);

// The path to write for a chosen file: one ending ".kml" or ".kmz" (in any letter case) taken
// off, then ".kmz" appended (the document travels with its pictures); the folders stay as chosen.
QString kmlPathForChoice(const QString &chosen);

// Whether the flight must be scored before its document: the contest section asked for and
// no scorer answer kept yet.
bool kmlNeedsScoring(bool cfd, const QString &scoreJson);

// Makes a kept scorer answer ready for the contest section: the scorer's track points rebuilt
// when the flight has none (a score read back from the logbook), then the answer decoded into
// the flight's score fields. False when the answer is no score; the flight's score fields are
// then empty.
bool prepareKmlScore(TraceIGC &track);
