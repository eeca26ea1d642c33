/*
 * Carries out the card work as jobs that share the object in App::Thread_Rever. The reading job
 * puts a new object there, and the writing and zipping jobs return without doing anything when
 * there is none. Results stay in that object's fields.
 */
#include "instruments/reversale/ReversJobs.h"

#include "app/App.h"
#include "instruments/reversale/ReverAcces.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

void Revers_Carnet::Event_Run()
{
    auto card = std::make_shared<Rever_Acces>();
    // Stored before the detection, so a failed one leaves a fresh object with CurrYear -1 and not
    // an earlier card's data.
    app().Thread_Rever = card;
    card->Detecte_SD();
    if (card->No_Volume < 0)
        return;
    card->Lit_VGP();
    card->Lit_SD();
}

void Revers_EcritVGP::Event_Run()
{
    // This copy of the pointer keeps the object alive through the pause, even if Thread_Rever is
    // replaced meanwhile.
    const std::shared_ptr<Rever_Acces> card = app().Thread_Rever;
    if (!card)
        return;
    if (pauseMs > 0)
        QThread::msleep(ulong(pauseMs));
    // Run after the pause, since the card may have gone or changed index by then.
    card->Detecte_SD();
    if (card->No_Volume >= 0)
        card->Ecrit_VGP();
    else
        card->VGP_Write = false;
}

void Revers_Zip::Event_Run()
{
    App &a = app();
    const std::shared_ptr<Rever_Acces> card = a.Thread_Rever;
    if (!card)
        return;
    const QString folder = QDir(a.Wpath).filePath(QStringLiteral("Reversale"));
    if (a.Wpath.isEmpty() || !QDir().mkpath(folder)) {
        card->Zip_OK = false;
        return;
    }
    card->fZip = QDir(folder).filePath(reversZipName(card->Param.NomDuPilote));
    card->Zip_Creation(card->fZip);
}

QString reversZipName(const QString &pilot)
{
    // "A.B C" becomes "VGP_A_B_C.zip", and an empty name "VGP_.zip".
    QString name = pilot.trimmed();
    for (QChar &c : name) {
        const bool plain = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
                           || c == u'_' || c == u'-';
        if (!plain)
            c = u'_';
    }
    return QStringLiteral("VGP_") + name + QStringLiteral(".zip");
}
