// The main window's language-dependent captions.
#include "main/W_Main.h"

#include "app/App.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {
// The internet box says whether the program is online.
enum : int { TextConnected = 444, TextDisconnected = 445 };
} // namespace

void W_Main::Traduction()
{
    const App &a = app();
    const auto T = [&a](int row) { return a.T(row); };
    c.bv_GPS->setToolTip(T(167));
    c.Bv_Import->setToolTip(T(171));
    c.Bv_Manuel->setToolTip(T(172));
    c.bv_Ordi->setToolTip(T(168));
    c.Bv_Stat->setToolTip(T(169));
    c.Bv_Sites->setToolTip(T(170));
    c.Bv_GMF->setToolTip(T(173));
    c.Bv_Wayp->setToolTip(T(327));
    c.rdMensuel->setText(T(552));
    c.rdAnnuel->setText(T(553));
    c.Bv_Cal->setToolTip(T(482));
    c.Bv_Img_Find->setToolTip(T(564));
    c.Bv_Img_Del->setToolTip(T(556));
    c.Bv_Photo->setToolTip(T(457));
    c.Chkb_Internet->setText(T(c.Chkb_Internet->isChecked() ? TextConnected : TextDisconnected));
    c.lb_No_IGC->setText(T(163));
    c.lb_No_Web->setText(T(382));
    c.wPanel->setTabText(0, T(510));
    c.wPanel->setTabText(1, T(665));
    c.wPanel->setTabText(2, T(549));
    c.wPanel->setTabText(4, T(58));
    c.lb_Edit_Site->setText(T(60));
    c.lb_Edit_Engin->setText(T(9));
    c.lb_Comment->setText(T(74));
    c.Bt_Edit_Cancel->setText(T(31));
    c.Bt_Edit_OK->setText(T(32));
    c.lb_Mail_From->setText(T(268));
    c.lb_Mail_To->setText(T(269));
    c.lb_Mail_Cc->setText(T(270));
    c.lb_Mail_Subject->setText(T(271));
    c.lb_Mail_Body->setText(T(272));
    c.bt_Mail_Send->setText(T(273));
    c.bt_Mail_Cancel->setText(T(31));
    c.bt_Support->setText(T(565));
    c.ch_Mail_Trace->setText(T(554));
    c.ch_Mail_Photo->setText(T(555));
}
