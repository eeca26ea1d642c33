// The main window's language-dependent captions.
#include "main/W_Main.h"

#include "app/App.h"
#include "app/TextRows.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {
// The internet box says whether the program is online.

} // namespace

// Looks up each caption and tool tip in the app's text table at the moment of the call and keeps
// none of them, so running it again after a language change replaces the whole set. The controls
// must exist already, because buildControls gives them only provisional texts.
void W_Main::Traduction()
{
    const App &a = app();
    const auto T = [&a](int row) { return a.T(row); };
    c.bv_GPS->setToolTip(T(TextDownloadFromGps));
    c.Bv_Import->setToolTip(T(TextImportFlights));
    c.Bv_Manuel->setToolTip(T(TextInsertManualFlight));
    c.bv_Ordi->setToolTip(T(TextShowTrackFile));
    c.Bv_Stat->setToolTip(T(TextFlightStatistics));
    c.Bv_Sites->setToolTip(T(TextSitesFolder));
    c.Bv_GMF->setToolTip(T(TextMapFinder));
    c.Bv_Wayp->setToolTip(T(TextWaypoints));
    c.rdMensuel->setText(T(TextMonthly));
    c.rdAnnuel->setText(T(TextAnnual));
    c.Bv_Cal->setToolTip(T(TextCalendarView));
    c.Bv_Img_Find->setToolTip(T(TextAddPhoto));
    c.Bv_Img_Del->setToolTip(T(TextRemovePhoto));
    c.Bv_Photo->setToolTip(T(TextGeotagImages));
    // The caption follows the box's state at this moment. Nothing here listens to the box, so
    // whoever changes its state later has to set the text as well.
    c.Chkb_Internet->setText(T(c.Chkb_Internet->isChecked() ? TextConnected : TextDisconnected));
    c.lb_No_IGC->setText(T(TextIgcMissing));
    c.lb_No_Web->setText(T(TextNoInternet));
    // These numbers are the tab positions from buildControls. Tabs 3 and 5 are passed over and
    // keep the captions they were created with, "VisuGPS" and "Mail".
    c.wPanel->setTabText(0, T(TextMap));
    c.wPanel->setTabText(1, T(TextDetails));
    c.wPanel->setTabText(2, T(TextPicture));
    c.wPanel->setTabText(4, T(TextEdit));
    c.lb_Edit_Site->setText(T(TextSite));
    c.lb_Edit_Engin->setText(T(TextGlider));
    c.lb_Comment->setText(T(TextComment));
    c.Bt_Edit_Cancel->setText(T(TextCancel));
    c.Bt_Edit_OK->setText(T(TextOk));
    c.lb_Mail_From->setText(T(TextFrom));
    c.lb_Mail_To->setText(T(TextTo));
    c.lb_Mail_Cc->setText(T(TextCc));
    c.lb_Mail_Subject->setText(T(TextSubject));
    c.lb_Mail_Body->setText(T(TextBody));
    c.bt_Mail_Send->setText(T(TextSend));
    c.bt_Mail_Cancel->setText(T(TextCancel));
    c.bt_Support->setText(T(TextSupport));
    c.ch_Mail_Trace->setText(T(TextAttachTrack));
    c.ch_Mail_Photo->setText(T(TextAttachPicture));
}
