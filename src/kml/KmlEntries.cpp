/*
 * Connects the KML generation step to two windows through callbacks: one fills and shows the
 * shared mail window, the other closes the options window if it is open.
 */
#include "kml/KmlEntries.h"

#include "export/W_Kml.h"
#include "jobs/KmlGen.h"
#include "mail/W_Mail.h"

#include <QPlainTextEdit>

void registerKml()
{
    registerKmlGenStep([](const QString &file, const QString &body) {
        W_Mail *window = W_Mail::instance();
        window->Fichier = file;
        // An empty body leaves the window's present text untouched.
        if (!body.isEmpty())
            window->tx_Body()->setPlainText(body);
        window->Traduction();
        window->show();
        window->raise();
    },
    [] {
        if (W_Kml *options = W_Kml::ifOpen())
            options->close();
    });
}
