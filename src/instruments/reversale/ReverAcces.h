#pragma once

#include "instruments/reversale/AnnTxt.h"
#include "instruments/reversale/Revers_P.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// The Reversale's memory card, mounted as a volume. A card is a volume of more than 1,900,000
// and less than 8,000,000 KB whose root holds PARAM.VGP and VOLS. The object finds it, binds its
// folders, lists the years that have a yearly logbook file and the track files, and keeps what
// was read (one year's logbook, the parameter file) for the windows and jobs that show or
// change it. Names on the card are matched without regard to letter case, as the card's file
// system does. Folders and files are absolute paths; the empty text is "not bound".
class Rever_Acces
{
public:
    virtual ~Rever_Acces() = default;

    int CurrYear = -1;   // index in Tb_Year of the loaded year; -1 when none is loaded
    QString fRepCompet;  // COMPET
    QString fRepGoogle;  // GOOGLE
    QString fRepLog;     // LOG
    QString fRepVols;    // VOLS
    QString fRepWpts;    // WPTS
    QString fZip;        // the archive of the card's files
    QByteArray mbP;      // the bytes of PARAM.VGP
    int NbCompetYear = 0;
    int NbLogYear = 0;
    int No_Volume = 0;   // index among the provider's volumes; -1 when the last detection found none
    QString RootPath;    // the root of the card found by the last detection
    Revers_P Param;
    QStringList Revers_Ligne;                // the loaded year's flight lines, the file's last first
    std::array<Month_Total, 13> Revers_Mois{}; // months 0 to 11; 12 spare
    Month_Total Revers_Year;
    QStringList Tb_Compet; // names of the files in COMPET
    QStringList Tb_Log;    // names of the files in LOG
    QStringList Tb_Temp;   // the flight lines in file order, while a year is read
    QStringList Tb_Year;   // years with a yearly file, newest first
    bool VGP_Bak = false;
    bool VGP_Read = false;
    bool VGP_Write = false;
    bool Zip_OK = false;

    // Nothing calls it; kept for the object's contract.
    virtual void Build_Liste_Vols(const QString &text);
    // NbLogYear and NbCompetYear: the files of LOG and COMPET whose names begin with `yy`.
    virtual void Comptage_Traces(const QString &yy);
    virtual QString Comp_Lig_Ann_Txt(const QString &line) const;
    // Replaces mbP by `bytes` and decodes the parameters into Param; true when the decoding ran
    // to its end.
    virtual bool Decodage_VGP(const QByteArray &bytes);
    // The first card volume from the last index down (size and PARAM.VGP only): its AIRSP
    // folder, or the empty text when it has none or no volume passed. Sets No_Volume.
    virtual QString Detecte_Airsp();
    // The card with the highest index that passes the size, PARAM.VGP and VOLS tests; sets
    // No_Volume (-1 when none) and RootPath. Binds nothing.
    virtual void Detecte_SD();
    // Rewrites the existing file of `year` from Revers_Year, Revers_Mois and Revers_Ligne,
    // leaving out the line at index `row` (none for an index outside the list). Never creates
    // the file; a failed write keeps the old file and tells the user.
    virtual void Ecrit_Ann_Txt(int row, const QString &year);
    // Replaces PARAM.VGP with mbP when the file exists; sets VGP_Write.
    virtual void Ecrit_VGP();
    // Loads the file of `year` (four digits): Revers_Year, Revers_Mois, Revers_Ligne, then the
    // track counts. A missing file changes nothing; a failed read sets CurrYear to -1.
    virtual void Lit_Ann_Txt(const QString &year);
    // Binds the card's folders, lists the years from today's down to 2010 and the track files,
    // and loads the newest year (CurrYear 0). A card that has gone lists nothing.
    virtual void Lit_SD();
    // VGP_Bak from PARAM.BAK; VGP_Read from reading and decoding PARAM.VGP.
    virtual void Lit_VGP();
    // Empties Param, then reads and decodes PARAM.BAK into it; sets VGP_Read.
    virtual void Lit_VGP_Bak();
    // Empties Param and leaves one byte in mbP.
    virtual void Vide_Param();
    // Writes the archive of the card's parameter files and folders at `archive`; sets Zip_OK.
    virtual void Zip_Creation(const QString &archive);

    // The root of the card found by the last detection while it is still mounted, else the
    // empty text.
    QString cardRoot() const;
};

// The entry `name` of `folder`, found without regard to letter case; folder/name as written
// when there is no such entry.
QString childCI(const QString &folder, const QString &name);
