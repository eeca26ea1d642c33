#pragma once

#include "track/CivilTime.h"
#include "track/PointIGC.h"
#include "track/Thermique.h"
#include "track/TrackEnv.h"

#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

struct ScorerPlaces;

using PointList = std::vector<std::shared_ptr<PointIGC>>;

// One recorded flight: its text, header values, every fix and the good ones, take-off and
// landing, extremes, climbs and glides, time zone and score. A passive record: callers write
// its fields and call its operations. The good points and the extremes are the very point
// objects of Tb_Tot_Points. Take-off and landing times are copies of their points' times;
// nothing changes a point's time once decoding is over.
class TraceIGC
{
public:
    int Alt_Attero_Baro = 0;
    int Alt_Attero_GPS = 0;
    int Alt_Deco_Baro = 0;
    int Alt_Deco_GPS = 0;
    std::shared_ptr<PointIGC> Alt_Maxi_Baro;
    std::shared_ptr<PointIGC> Alt_Maxi_GPS;
    std::shared_ptr<PointIGC> Alt_Mini_Baro;
    std::shared_ptr<PointIGC> Alt_Mini_GPS;
    int BestGain = 0;
    int BestGainIndice1 = 0;
    int BestGainIndice2 = 0;
    double BestTransDist = 0; // metres
    int BestTransIndice1 = 0;
    int BestTransIndice2 = 0;
    bool Calcul_CFD = false;
    bool Calcul_Maxxc = false;
    std::optional<CivilTime> Date_Vol; // local take-off date and time once decoded
    QString Date_Vol_SQL;              // "yyyy-MM-dd HH:mm:ss", local take-off
    bool Decodage = false;
    bool Decodage_En_Tete = false;
    std::optional<CivilTime> DT_Attero;
    std::optional<CivilTime> DT_Deco;
    int Duree_Vol = 0; // seconds
    QString ficGPX;
    QString ficIGC;
    QString Firmware;
    double LatDeco = 0;
    double LongDeco = 0;
    int NbPoints = 0;
    int NbPointsAberr = 0;
    int GMTOffset = 0; // minutes, local time minus UTC
    QString sDate_Vol;
    QString sDuree_Vol; // "2h5mn"
    QString sEngin;
    QString sPilote;
    QString sSite;
    QString sVoile;
    PointList Tb_Calcul;
    PointList Tb_Good_Points;
    std::vector<Thermique> Tb_Thermique;
    PointList Tb_Tot_Points;
    int Th_DeltaAltMax = 0;
    int Th_DeltaAltMini = 0;
    std::shared_ptr<PointIGC> Vario_Max;
    std::shared_ptr<PointIGC> Vario_Mini;
    std::shared_ptr<PointIGC> Vit_Max;
    std::shared_ptr<PointIGC> Vit_Mini;
    double TrackLen = 0; // km
    QString Signature;
    QString Path_Points;
    QString ScoreJSON;
    QString Score_Type;
    double TopChrono = 0;
    QString Score_Shape;
    double Score_Route_Km = 0;
    double Score_Route_Pts = 0;
    double Score_Moyenne = 0;
    QString Score_League;
    std::array<int, 8> Score_Tb_Balises{};
    int Score_Nb_Balises = 0; // entries of Score_Tb_Balises the scorer filled; index 0 is a real fix
    bool Score_Triangle = false;
    QString fOrigine; // path of the file the track was read from; empty for none
    QString db_Id_Vol;
    int Score_Idx_League = -1;
    QString GMTName;
    QString GMTZone;

    // The program around the track; the running program's unless a caller sets another.
    std::shared_ptr<TrackEnv> env;

    // Metres between two good points; throws std::out_of_range for a bad index.
    double Calc_Dist(int a, int b) const;
    void Calc_Thermiques();
    void Decode_IGC(bool full);
    // Reads ficGPX; the flag is taken for symmetry with Decode_IGC and ignored: the whole
    // document is always read. A text that is not XML gives Decodage false.
    void Decode_GPX(bool full);
    // Rebuilds ficIGC from the good points, fix times in UTC. Throws MissingObject without a
    // flight date or with a point that has no time; ficIGC is then unchanged.
    void Encode_IGC();
    // Writes the good points as a GPX 1.1 file, times in UTC; elevations barometric or GPS.
    // Throws MissingObject as Encode_IGC does, FileWriteError when the file cannot be written.
    void Export_GPX(const QString &path, bool baro) const;
    // The copies of the track in the run's private temporary folder: "trace.igc" (ficIGC as it
    // stands), "trace.gpx", and the upload copy named from the date, the time and a random
    // number. Each replaces an earlier file of its name and returns its path.
    QString Export_Temp() const;
    QString Export_Temp_GPX(bool baro) const;
    QString Export_Visu() const;
    // The file the user chose in the save dialog: ficIGC when the name ends in "igc", GPX when
    // it ends in "gpx", whatever the letter case. A name without extension gets the one of the
    // chosen type ("IGC" or "GPX"); any other name writes nothing. Returns the path written, or
    // an empty text.
    QString saveTrackFile(const QString &path, const QString &chosenType, bool baro) const;
    // "2015-07-14T12:03:45"; throws MissingObject without a time.
    static QString mDateTime(const std::optional<CivilTime> &d);
    void Moyenne_Vitesse();
    QString SuggNomTrace() const;
    void Verif_Tb_Tot_Points(bool Sans_Heure, bool Avec_Aberrants);
    void UTC_Calc(const PointIGC &point);
    void UTC_Decalage();

    // Contest scoring by the outside scorer `points`. Score_Calc leaves the scorer's answer, or
    // a text beginning with "Error : ", in ScoreJSON and then sets the end flag, whatever
    // happened; the forms without arguments use the running program's folders and flag.
    bool Score_Check(const ScorerPlaces &places);
    // Rebuilds Tb_Calcul and writes it as tpoints.igc in the folder; the file, or empty with no
    // folder. Throws FileWriteError when the file cannot be written whole (the earlier one stays).
    QString Score_CreaIGC(const QString &workFolder);
    void Score_Calc(const ScorerPlaces &places, std::atomic<bool> &endFlag);
    void Score_Calc();
    // Reads ScoreJSON into the score fields, after clearing them all; throws
    // std::runtime_error for a text that is no score.
    void Score_Decode();
    // Tb_Calcul as the scorer run builds it, for a score read back from the logbook.
    void Score_Tb_Calcul();

    TrackEnv &context();
    TrackEnv &context() const;
};
