#pragma once

#include "instruments/reversale/ReversaleParams.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// What the settings window's controls hold, as plain values: the selected row of each pop-up
// menu (-1 for none), the text of each field and the rows of the device menu. The window copies
// its controls into it and back; showing a record, taking the values back into the record and
// the readable report are done here.
struct ReversaleParamForm
{
    // GPS
    int gMemo = -1, gGPS = -1, gFormatTrace = -1, gCap = -1, gUTC = -1;
    QString gInterPoints, gInterFinesse;
    // Vario
    int vVolume = -1, vAmortissement = -1, vEvolFrequence = -1, vInterBeep = -1, vAlti = -1;
    QString vAlarmeDesc, vIntegration, vFrequence, vSeuilBeep;
    // Competition
    int cRayonVar = -1, cSignal = -1;
    QString cCodeComp, cRdefaut;
    // Pilot and identification
    int pVol = -1;
    QString pPilote, pVoile;
    QStringList pAppareil;
};

namespace ReversaleParamMenus {
// The rows of the pop-up menus, the same in every language.
QStringList noYes();       // gMemo, cRayonVar, cSignal
QStringList offOn();       // gGPS
QStringList trackFormat(); // gFormatTrace
QStringList orientation(); // gCap
QStringList utcOffsets();  // gUTC: "-12" ... "-1", "0", "+1" ... "+12"
QStringList volume();      // vVolume
QStringList damping();     // vAmortissement
QStringList oneToFive();   // vEvolFrequence, vInterBeep
QStringList altitude();    // vAlti
QStringList flightType();  // pVol
} // namespace ReversaleParamMenus

// The form that shows `record`: choices select their row (none when the value names no row),
// decimals are cut after two places, devices are listed only for a count above 1 (at most 4).
ReversaleParamForm formFromRecord(const Revers_P &record);

// Takes the form's values into `record`: choice rows, texts (the first decimal comma made a
// point), the device list. A menu without a selected row leaves its field as it was.
void recordFromForm(const ReversaleParamForm &form, Revers_P &record);

// The plain-text report of the values the form shows, dated `now` in the short formats of
// `locale`; its labels are fixed and do not follow the interface language.
QString Prepa_Texte(const ReversaleParamForm &form, const QDateTime &now, const QLocale &locale);
