#pragma once

#include "common/SingleWindow.h"
#include "sites/SiteQueries.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class SiteListBox;

// The site picker: a modal dialog in which a flight window chooses one site of the logbook.
// A double-click on a row picks it (only while Retour_Selection is set); the close button
// picks nothing. The pick is handed back in App::FinderResLat (Retour_Site) and, so that a "%"
// in a name cannot shift the fields, as the site's S_ID.
class W_Site_Dlg : public QDialog, public SingleWindow<W_Site_Dlg>
{
    Q_OBJECT

public:
    bool Retour_Selection = false;

    // Shows the picker modally for an opener; the picked site's Retour_Site, empty for none.
    static QString chooseSite(QWidget *parent);
    // The same, answering the picked site's S_ID.
    static std::optional<qint64> chooseSiteId(QWidget *parent);

    SiteListBox *Lst_Sites() const { return list; }
    QLineEdit *tx_rFiltreNom() const { return filterName; }
    QLineEdit *tx_rFiltreLocalite() const { return filterLocality; }
    QLineEdit *tx_rFiltreCp() const { return filterPostcode; }
    QLineEdit *tx_rSimple() const { return simpleText; }
    QToolButton *bv_Filtre() const { return filterButton; }
    QToolButton *bv_Simple() const { return simpleButton; }
    QToolButton *bv_Close() const { return closeButton; }
    // The site picked last, if any.
    std::optional<qint64> pickedId() const { return picked; }

    void Traduction();
    // Refills the list; an empty result empties it and keeps its headed columns, a failed
    // statement changes nothing.
    void Maj_Sites(int row, const SiteQuery &query = {});
    SiteQuery Rech_Filtre() const;
    void Rech_Simple(const QString &text);
    void Lst_Sites_DoubleClick();
    void bv_Close_Action();

signals:
    // A pick found its site.
    void sitePicked(qint64 id);

private:
    friend class SingleWindow<W_Site_Dlg>;
    W_Site_Dlg();
    void AddMenuHandlers();

    SiteListBox *list;
    QLabel *lb_Search;
    QLineEdit *filterName;
    QLineEdit *filterLocality;
    QLineEdit *filterPostcode;
    QLineEdit *simpleText;
    QToolButton *filterButton;
    QToolButton *simpleButton;
    QToolButton *closeButton;
    std::optional<qint64> picked;
};
