#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TraceIGC;

// One flight line of the card's yearly logbook with its track file. The track is looked for in
// LOG and COMPET under the name yy mm dd nn (.GPX before .IGC in LOG, .IGC before .GPX in
// COMPET), from the flight's number within its day down to 1, then among the listed names with
// a higher number; a candidate is taken when its take-off is the line's (same place and minute,
// or a duration less than a minute apart) or lies at most 1000 m from it. The card object of
// App::Thread_Rever gives the listed names and the aircraft names. A card that has gone makes
// the search fail; nothing is thrown.
class Rever_Trace
{
public:
    Rever_Trace(int Idx_Tb, int Idx_Day, const QString &sYear, const QString &LigCarnet, int No_Volume);
    virtual ~Rever_Trace() = default;

    QString CurrEngin;
    QString fRepCompet;
    QString fRepLog;
    QString fTrace; // the accepted track file; empty until one is accepted
    int Idx_Day = 0;
    int Idx_Tb = 0;
    QString LigCarnet;
    int No_Volume = -1;
    bool ResDecodage = false;
    QString sYear;
    QStringList Tb_Compet;
    QStringList Tb_Log;
    std::shared_ptr<TraceIGC> Trace;

    // The aircraft of a device digit: entry k of the instrument's list when 1 <= k <= 4 and it
    // uses more than one aircraft, otherwise its glider name.
    virtual QString Cherche_Engin(const QString &device);
    // Decodes `file` into Trace and tells whether it is the line's flight (sets Trace->sEngin).
    virtual bool Trace_Check(const QString &file);
    // Decodes an IGC or GPX file into Trace; a GPX track also gets its IGC text.
    virtual bool Trace_Load(const QString &file);
    // Finds, checks and decodes the line's track file.
    virtual bool Trace_Locate();

private:
    bool tryCandidate(const QString &file);
    void searchListed(const QStringList &names, const QString &folder, const QString &dateStem, bool &found);
};
