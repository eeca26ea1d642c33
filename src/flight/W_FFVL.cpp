/*
 * Shows the answer to a declaration in a fixed layout of captions and values, and leads on to a
 * web page. The constructor builds the widgets with sample values, Traduction writes the captions
 * in the current language, and Decodage replaces the samples with what it reads from ffvlJson.
 * ffvlJson must therefore be set before Decodage is called. Decodage also stores the address in
 * Cfd_Url, which the button's action uses later.
 */
#include "flight/W_FFVL.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/TextRows.h"
#include "app/seams/UrlOpener.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {
QFrame *box(QWidget *parent, const QRect &r)
{
    auto *f = new QFrame(parent);
    f->setGeometry(r);
    f->setFrameShape(QFrame::Box);
    f->setStyleSheet(QStringLiteral("QFrame { background: #E6E6E6; border: 1px solid black; }"));
    return f;
}

QLabel *valueLabel(QWidget *parent, const char *name, const QString &sample, const QRect &r)
{
    QLabel *l = Placer().label(parent, name, r, sample);
    // The values come from the service's answer, so any markup characters in them are shown as
    // they are.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: #4C4C4C; background: transparent; border: none;"));
    return l;
}
} // namespace

W_FFVL::W_FFVL()
{
    Placer placer;
    setObjectName(QStringLiteral("W_FFVL"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Retour FFVL"));
    setMinimumSize(64, 64);
    // The menu comes first because the resize at the end dereferences menuWidget().
    MenuBar1::instance().installOn(this);
    auto *panel = new QWidget(this);
    setCentralWidget(panel);

    // The opaque boxes are made before the labels: siblings stack in order of creation, and a box
    // made later would cover the text.
    box(panel, {20, 20, 450, 52});
    box(panel, {20, 84, 450, 83});
    box(panel, {20, 179, 450, 109});
    // Each caption is made without text and stored with its text row, for example lbNom with row
    // 65. Traduction can then run again after a change of language without knowing the single
    // labels.
    const auto caption = [this, panel](const char *name, int row, const QRect &r, bool bold = false) {
        QLabel *l = Placer().label(panel, name, r, {}, Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: black; background: transparent; border: none;"));
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        captions.append({l, row});
    };
    caption("lbNom", 65, {43, 24, 112, 20});
    caption("lbPrenom", 674, {42, 42, 113, 20});
    caption("lbTrace", 261, {29, 84, 93, 20}, true);
    caption("lbNbPoints", 391, {43, 101, 112, 20});
    caption("lbFicIGC", 136, {42, 121, 113, 20});
    caption("lbSignature", 550, {66, 140, 89, 20});
    caption("lbScore", 184, {29, 179, 93, 20}, true);
    caption("lbDistance", 182, {43, 194, 112, 20});
    caption("lbCoeff", 183, {42, 213, 113, 20});
    caption("lbPoints", 204, {66, 234, 89, 20});
    caption("lbtype", 313, {42, 254, 113, 20});
    caption("LbInfo", 676, {20, 298, 179, 20});
    nom = valueLabel(panel, "dNom", QStringLiteral("DUPONT"), {170, 24, 197, 20});
    prenom = valueLabel(panel, "dPrenom", QStringLiteral("Jean"), {170, 42, 279, 20});
    nbPoints = valueLabel(panel, "dNbPoints", QStringLiteral("1495"), {170, 101, 120, 20});
    fileName = valueLabel(panel, "dFicIGC", QStringLiteral("trace.igc"), {170, 121, 279, 20});
    signature = valueLabel(panel, "dSignature", QStringLiteral("OK"), {170, 140, 120, 20});
    distance = valueLabel(panel, "dDistance", QStringLiteral("25.1852134733"), {170, 194, 129, 20});
    coeff = valueLabel(panel, "dCoeff", QStringLiteral("1.4"), {170, 214, 120, 20});
    points = valueLabel(panel, "dPoints", QStringLiteral("35.2592988626"), {170, 234, 141, 20});
    type = valueLabel(panel, "dType", QStringLiteral("FAI Triangle"), {170, 255, 168, 20});
    // The number, signature and coefficient fields are wider than their sample values need, so
    // that a long track's count or the words of every language fit.
    errors = placer.make<QTextEdit>(panel, "tx_Erreurs", {20, 327, 450, 69});
    errors->setAcceptRichText(false);
    finalButton = placer.button(panel, "bt_Final", {111, 411, 269, 20});
    // It stays hidden until Decodage has completed step 2 and found the track accepted.
    finalButton->hide();
    connect(finalButton, &QPushButton::clicked, this, &W_FFVL::bt_Final_Action);
    resize(490, 451 + menuWidget()->sizeHint().height());
    show();
}

void W_FFVL::Traduction()
{
    const App &a = app();
    for (const auto &[label, row] : std::as_const(captions))
        label->setText(a.T(row));
    finalButton->setText(a.T(TextCompleteClaim));
}

void W_FFVL::Decodage()
{
    const App &a = app();
    // The count is cleared first so that steps completed by an earlier answer do not count for
    // this one.
    fields.stepsDone = 0;
    fields = readCfdAnswer(ffvlJson, fields);
    const int done = fields.stepsDone;
    // Each group of labels waits for its own step. With 4 steps done, the name, the track's
    // details and the signature are filled, while Cfd_Url, the score labels and the messages keep
    // what they held.
    if (done >= 1) {
        nom->setText(fields.nom);
        prenom->setText(fields.prenom);
    }
    if (done >= 2 && fields.trackAccepted)
        finalButton->show();
    if (done >= 3) {
        nbPoints->setText(fields.nbPoints);
        fileName->setText(fields.fileName);
    }
    if (done >= 4)
        signature->setText(a.T(fields.signatureValid ? TextYes : TextNo));
    if (done >= 5)
        Cfd_Url = fields.url;
    if (done >= 6) {
        distance->setText(fields.distance);
        coeff->setText(fields.multiplier);
        points->setText(fields.score);
        type->setText(fields.flightType);
    }
    if (done >= 7)
        errors->setPlainText(fields.errors);
}

void W_FFVL::bt_Final_Action()
{
    App &a = app();
    // The address is checked before anything is opened; an empty Cfd_Url, as when step 5 was not
    // reached, is expected to end in the message.
    if (isWebAddress(Cfd_Url)) {
        if (a.urlOpener)
            a.urlOpener->openUrl(QUrl(Cfd_Url.trimmed()));
    } else {
        Message_OK(a.T(TextServerDecodingProblem));
    }
    // The window closes on both paths, and WA_DeleteOnClose then deletes it, so nothing should use
    // it afterwards.
    close();
}
