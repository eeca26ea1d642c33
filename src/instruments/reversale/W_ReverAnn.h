#pragma once

#include "common/SingleWindow.h"
#include "instruments/reversale/RebuildPlan.h"

#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QPushButton;
class QTableWidget;
class Rever_Acces;
class TrackEnv;

// Rebuilds the card's yearly logbook files from its track files. "Read" lists the flight of
// every readable track of LOG and COMPET, oldest first, all checked; "Write" writes each year's
// file from its checked flights, deletes the unchecked tracks when asked, has the Reversale
// flight window read its year again and closes. Shown modally; a scan finds the card anew.
class W_ReverAnn : public QDialog, public SingleWindow<W_ReverAnn>
{
    Q_OBJECT

public:
    QTableWidget *Lsb_Traces() const { return list; }
    QPushButton *pb_Decoche() const { return unselect; }
    QPushButton *pb_Write() const { return write; }
    QPushButton *pb_Lire() const { return read; }
    QCheckBox *Ch_Purge() const { return purge; }

    // The rows of the list, parallel to them (the logbook line, the take-off, the file).
    QList<RebuildRow> rows;
    std::shared_ptr<Rever_Acces> Rev;
    // The tracks' context; the program's when empty (tests give a fixed one).
    std::shared_ptr<TrackEnv> trackEnv;

    void Traduction();
    void pb_Lire_Action();
    void pb_Decoche_Action();
    void pb_Write_Action();
    void Lit_Dossiers();
    // Writes every year met in the list and purges; the wait cursor meanwhile.
    void Comptage();

private:
    friend class SingleWindow<W_ReverAnn>;
    W_ReverAnn();
    void addRow(const RebuildRow &row, bool checkable);
    QList<bool> checkMarks() const;

    QTableWidget *list;
    QPushButton *read;
    QPushButton *unselect;
    QPushButton *write;
    QCheckBox *purge;
};
