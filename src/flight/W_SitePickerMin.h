#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QListWidget;

// A small modal site chooser for the manual flight window, until the sites window exists: the
// logbook's sites by name; a double-click or OK hands the chosen one back.
class W_SitePickerMin : public QDialog
{
    Q_OBJECT

public:
    // The chosen site's name, country, latitude, longitude and altitude joined by "%"; empty
    // when the chooser is closed without a choice.
    static QString chooseSite(QWidget *parent);
    // The chosen site's S_ID, so that no separator inside a name can split it; nullopt when the
    // chooser is closed without a choice.
    static std::optional<qint64> chooseSiteId(QWidget *parent);

private:
    explicit W_SitePickerMin(QWidget *parent);
    QString chosen() const;
    QListWidget *sites;
};
