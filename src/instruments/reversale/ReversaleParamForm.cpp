/*
 * Carries the settings between the decoded record and the window's form, and writes the form out
 * as a text report. Choices are held as row numbers of the lists in ReversaleParamMenus, so the
 * order of those rows gives the stored numbers their meaning. formFromRecord turns a value outside
 * its list into -1, and recordFromForm leaves the record alone for a negative row, so a value the
 * lists do not know survives the trip. Texts are not checked for range here.
 */
#include "instruments/reversale/ReversaleParamForm.h"

#include "common/LeadingNumber.h"

namespace ReversaleParamMenus {
QStringList noYes() { return {QStringLiteral("Non"), QStringLiteral("Oui")}; }
QStringList offOn() { return {QStringLiteral("Off"), QStringLiteral("On")}; }
QStringList trackFormat() { return {QStringLiteral("GPX"), QStringLiteral("IGC")}; }
QStringList orientation() { return {QStringLiteral("Litt"), QStringLiteral("Num")}; }
// The row is the offset plus 12: "-12" is row 0, "0" is row 12 and "+2" is row 14. formFromRecord
// counts on this, so the first row and the step of one hour must not change alone.
QStringList utcOffsets()
{
    QStringList rows;
    for (int hours = -12; hours <= 12; ++hours)
        rows.append(hours > 0 ? QStringLiteral("+%1").arg(hours) : QString::number(hours));
    return rows;
}
QStringList volume() { return {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}; }
QStringList damping() { return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}; }
QStringList oneToFive()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
}
QStringList altitude() { return {QStringLiteral("GPS"), QStringLiteral("Baro"), QStringLiteral("B<->GPS")}; }
QStringList flightType() { return {QStringLiteral("Libre"), QStringLiteral("Moteur")}; }
} // namespace ReversaleParamMenus

namespace {

// The volume list has rows 0 to 3, so a stored 4 gives -1, no selection.
int row(int value, const QStringList &rows)
{
    return value >= 0 && value < rows.size() ? value : -1;
}

// Only a negative row is held back. The upper end is not tested, so the form must hold rows of the
// matching list.
void takeRow(int selected, int &field)
{
    if (selected >= 0)
        field = selected;
}

// At most two digits after the point.
QString cutDecimals(const QString &value)
{
    const qsizetype point = value.indexOf(QLatin1Char('.'));
    // Keeps the point and two more characters: "-1.256" becomes "-1.25", cut and not rounded. A
    // shorter text comes back unchanged, as left() stops at its end.
    return point < 0 ? value : value.left(point + 3);
}

QString firstCommaToPoint(QString value)
{
    // The record keeps decimals with a point, which is also what cutDecimals looks for when the
    // form is filled again.
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    if (comma >= 0)
        value[comma] = QLatin1Char('.');
    return value;
}

} // namespace

ReversaleParamForm formFromRecord(const Revers_P &p)
{
    using namespace ReversaleParamMenus;
    ReversaleParamForm f;
    f.gMemo = row(p.LogOnOff, noYes());
    f.gGPS = row(p.GPSOnOff, offOn());
    f.gFormatTrace = row(p.FormatTrace, trackFormat());
    f.gInterPoints = p.IntervalleLogGPS;
    f.gCap = row(p.TypeOrientation, orientation());
    f.gInterFinesse = p.IntervalleFinesse;
    // The record holds the offset as text: "-3" gives row 9. An offset beyond 12 hours either way
    // falls outside the list and gives -1.
    f.gUTC = row(leadingInt(p.DecalageHoraire) + 12, utcOffsets());
    f.vVolume = row(p.Volume, volume());
    f.vAlarmeDesc = cutDecimals(p.AlarmeDescente);
    f.vAmortissement = row(p.AmortissementVario, damping());
    f.vIntegration = QString::number(p.IntegrationVz);
    f.vFrequence = p.FrequenceVario;
    f.vEvolFrequence = row(p.EvoFreq, oneToFive());
    f.vInterBeep = row(p.EvoInter, oneToFive());
    f.vSeuilBeep = cutDecimals(p.SeuilBeep);
    f.vAlti = row(p.TypeAltitude, altitude());
    f.cCodeComp = p.CodeCompetition;
    f.cRayonVar = row(p.AvecRayonVariable, noYes());
    f.cRdefaut = p.RayonPardefaut;
    f.cSignal = row(p.SignalApprocheBalise, noYes());
    f.pPilote = p.NomDuPilote;
    f.pVoile = p.NomDeVoile;
    f.pVol = row(p.VolLibreOuMoteur, flightType());
    // The device list is filled only from two devices on, and an empty list later tells
    // recordFromForm that there was no choice. The count decides the number of rows, at most four:
    // a count of 3 with the text "A,B" gives "A", "B" and an empty name.
    if (p.NbAppareils > 1) {
        const QStringList names = p.Appareils.split(QLatin1Char(','));
        for (int i = 0; i < std::min(p.NbAppareils, 4); ++i)
            f.pAppareil.append(i < names.size() ? names[i] : QString());
    }
    return f;
}

// Edits p in place, so p must already hold the loaded record: choices without a selection, and
// members not written here, keep what they had.
void recordFromForm(const ReversaleParamForm &f, Revers_P &p)
{
    takeRow(f.gMemo, p.LogOnOff);
    takeRow(f.gGPS, p.GPSOnOff);
    takeRow(f.gFormatTrace, p.FormatTrace);
    p.IntervalleLogGPS = f.gInterPoints;
    takeRow(f.gCap, p.TypeOrientation);
    p.IntervalleFinesse = f.gInterFinesse;
    const QStringList offsets = ReversaleParamMenus::utcOffsets();
    // Unlike the other choices this one is stored as the row's text, so the row must be checked at
    // both ends before it indexes the list.
    if (f.gUTC >= 0 && f.gUTC < offsets.size())
        p.DecalageHoraire = offsets[f.gUTC];
    takeRow(f.vVolume, p.Volume);
    p.AlarmeDescente = firstCommaToPoint(f.vAlarmeDesc);
    takeRow(f.vAmortissement, p.AmortissementVario);
    // The field is free text in the form but a whole number in the record; only its leading number
    // is kept.
    p.IntegrationVz = leadingInt(f.vIntegration);
    p.FrequenceVario = f.vFrequence;
    takeRow(f.vEvolFrequence, p.EvoFreq);
    takeRow(f.vInterBeep, p.EvoInter);
    p.SeuilBeep = firstCommaToPoint(f.vSeuilBeep);
    takeRow(f.vAlti, p.TypeAltitude);
    p.CodeCompetition = f.cCodeComp;
    takeRow(f.cRayonVar, p.AvecRayonVariable);
    p.RayonPardefaut = f.cRdefaut;
    takeRow(f.cSignal, p.SignalApprocheBalise);
    p.NomDuPilote = f.pPilote;
    p.NomDeVoile = f.pVoile;
    takeRow(f.pVol, p.VolLibreOuMoteur);

    // With no device list only the count is set; the names in Appareils stay as they were.
    if (f.pAppareil.isEmpty()) {
        p.NbAppareils = 1;
        return;
    }
    // The text always has four places, the unused ones filled with NoDevice: devices "A" and "B"
    // give a count of 2 and the text "A,B" followed by two fillers. Names are split at commas on
    // the next loading, so a name must not contain one.
    QStringList places;
    for (int i = 0; i < 4; ++i)
        places.append(i < f.pAppareil.size() ? f.pAppareil[i] : QString::fromLatin1(ReversaleParams::NoDevice));
    p.NbAppareils = int(std::min<qsizetype>(f.pAppareil.size(), 4));
    p.Appareils = places.join(QLatin1Char(','));
}

// Built from the form and not from the record, so it shows entries not yet taken over, with
// decimals as typed, comma included.
QString Prepa_Texte(const ReversaleParamForm &f, const QDateTime &now, const QLocale &locale)
{
    using namespace ReversaleParamMenus;
    // A choice without a selection is printed as an empty value; indexing the list with -1 would
    // be out of bounds.
    const auto shown = [](int selected, const QStringList &rows) {
        return selected >= 0 && selected < rows.size() ? rows[selected] : QString();
    };
    const QString rule(49, QLatin1Char('-'));
    const QStringList lines = {
        QString(),
        rule,
        QStringLiteral("Fichier VGP le ") + locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" à ")
            + locale.toString(now.time(), QLocale::ShortFormat),
        rule,
        QStringLiteral("Paramètres GPS"),
        QStringLiteral("  - LogOnOff = ") + shown(f.gMemo, noYes()),
        QStringLiteral("  - GPSOnOff = ") + shown(f.gGPS, offOn()),
        QStringLiteral("  - FormatTrace = ") + shown(f.gFormatTrace, trackFormat()),
        QStringLiteral("  - IntervalleLogGPS = ") + f.gInterPoints,
        QStringLiteral("  - TypeOrientation =") + shown(f.gCap, orientation()),
        QStringLiteral("  - IntervalleFinesse = ") + f.gInterFinesse,
        QStringLiteral("  - DecalageHoraire = ") + shown(f.gUTC, utcOffsets()),
        QStringLiteral("Paramètres Vario"),
        QStringLiteral("  - Volume = ") + shown(f.vVolume, volume()),
        QStringLiteral("  - AlarmeDescente = ") + f.vAlarmeDesc,
        QStringLiteral("  - AmortissementVario = ") + shown(f.vAmortissement, damping()),
        QStringLiteral("  - IntegrationVz = ") + f.vIntegration,
        QStringLiteral("  - FrequenceVario = ") + f.vFrequence,
        QStringLiteral("  - EvoFreq = ") + shown(f.vEvolFrequence, oneToFive()),
        QStringLiteral("  - EvoInter = ") + shown(f.vInterBeep, oneToFive()),
        QStringLiteral("  - SeuilBeep = ") + f.vSeuilBeep,
        QStringLiteral("  - TypeAltitude = ") + shown(f.vAlti, altitude()),
        QStringLiteral("Paramètres Compétition"),
        QStringLiteral("  - Code competition = ") + f.cCodeComp,
        QStringLiteral("  - AvecRayonVariable = ") + shown(f.cRayonVar, noYes()),
        QStringLiteral("  - RayonPardefaut = ") + f.cRdefaut,
        QStringLiteral("  - SignalApprocheBalise = ") + shown(f.cSignal, noYes()),
        QStringLiteral("Paramètres identification"),
        QStringLiteral("  - NomDuPilote = ") + f.pPilote,
        QStringLiteral("  - NomDeVoile = ") + f.pVoile,
        QStringLiteral("  - VolLibreOuMoteur = ") + shown(f.pVol, flightType()),
        rule,
    };
    // Each line, the last one included, ends with a line feed, and the empty first entry makes the
    // report begin with a blank line.
    QString report;
    for (const QString &line : lines)
        report += line + QLatin1Char('\n');
    return report;
}
