#pragma once

#include "common/SingleWindow.h"
#include "flight/ContestDeclaration.h"

#include <QJsonObject>
#include <QMainWindow>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

// The federation's answer to a contest declaration: the pilot as the federation knows him, the
// service's checks of the track, the optimised score and the service's messages; its button
// opens the page where the declaration is completed.
class W_FFVL : public QMainWindow, public SingleWindow<W_FFVL>
{
    Q_OBJECT

public:
    QJsonObject ffvlJson;
    QString Cfd_Url;

    void Traduction();
    // Fills the window from ffvlJson; a member missing stops the filling there.
    void Decodage();
    // Opens Cfd_Url when it is a web page (else says the answer could not be read), then closes.
    void bt_Final_Action();

    QLabel *dNom() const { return nom; }
    QLabel *dPrenom() const { return prenom; }
    QLabel *dNbPoints() const { return nbPoints; }
    QLabel *dFicIGC() const { return fileName; }
    QLabel *dSignature() const { return signature; }
    QLabel *dDistance() const { return distance; }
    QLabel *dCoeff() const { return coeff; }
    QLabel *dPoints() const { return points; }
    QLabel *dType() const { return type; }
    QTextEdit *tx_Erreurs() const { return errors; }
    QPushButton *bt_Final() const { return finalButton; }
    // How many of the seven filling steps the last Decodage completed.
    int stepsDone() const { return fields.stepsDone; }

private:
    friend class SingleWindow<W_FFVL>;
    W_FFVL();

    CfdAnswerFields fields;
    QList<QPair<QLabel *, int>> captions;
    QLabel *nom, *prenom, *nbPoints, *fileName, *signature, *distance, *coeff, *points, *type;
    QTextEdit *errors;
    QPushButton *finalButton;
};
