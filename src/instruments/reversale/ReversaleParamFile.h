#pragma once

#include "instruments/reversale/ReversaleParams.h"

#include <QByteArray>
#include <QString>

// The parameter file of a Reversale card as the card-access object holds it: the decoded record,
// the block it came from and the outcome flags of the last file operations. Each operation
// takes the card's root folder as it was found for this very operation (empty: no card) and
// reports only through the flags; none shows anything.
class ReversaleParamFile
{
public:
    static inline const QString VgpName = QStringLiteral("PARAM.VGP");
    static inline const QString BakName = QStringLiteral("PARAM.BAK");

    Revers_P Param;
    QByteArray mbP;        // the block last decoded, edited in place by the encoder
    bool hasBlock = false; // false until the first decoding
    bool VGP_Read = false;
    bool VGP_Bak = false;
    bool VGP_Write = false;

    // Makes `contents` the block and decodes it into Param; true when every slot was decoded.
    bool Decodage_VGP(const QByteArray &contents);
    // Reads PARAM.VGP and decodes it; notes whether PARAM.BAK is there.
    void Lit_VGP(const QString &cardRoot);
    // Reads PARAM.BAK, empties the record and decodes the backup into it.
    void Lit_VGP_Bak(const QString &cardRoot);
    // Replaces PARAM.VGP with the block in one step (a failed write keeps the old file). A card
    // without PARAM.VGP gets none.
    void Ecrit_VGP(const QString &cardRoot);
    // Empties the record and cuts the block to one byte.
    void Vide_Param();

    // Writes the block as PARAM.BAK beside PARAM.VGP; false when it could not be written.
    bool writeBackup(const QString &cardRoot) const;
    // Writes the block as the file `path` (a copy to send); false when it could not be written.
    bool writeCopy(const QString &path) const;
};

// The item `name` directly in `folder`, its letter case ignored as the card's file system does;
// empty when there is none.
QString cardItem(const QString &folder, const QString &name);
