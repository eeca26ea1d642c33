#include "instruments/FlightListParts.h"

#include "app/App.h"
#include "app/Openers.h"
#include "common/Outils_Dialog.h"
#include "instruments/W_ComGPS.h"
#include "main/W_Main.h"
#include "track/TraceIGC.h"

#include <QTableWidgetItem>

namespace {
enum : int {
    TextOutliers = 392,
    TextIncludeInDisplay = 607,
};
} // namespace

QTableWidgetItem *readOnlyCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

void previewInstrumentTrack(const std::shared_ptr<TraceIGC> &track)
{
    App &a = app();
    a.Thread_Trace = track;
    if (track->NbPointsAberr > a.Seuil_Aberrants) {
        const QString question = QString::number(track->NbPointsAberr) + u' ' + a.T(TextOutliers) + u'\n'
                                 + a.T(TextIncludeInDisplay);
        if (Question_OK_Annuler(question))
            track->Verif_Tb_Tot_Points(false, true);
    }
    if (Openers::has(TrackPreviewOpener))
        Openers::open(TrackPreviewOpener);
    else
        Openers::open(MainOpeners::FlightView);
}
