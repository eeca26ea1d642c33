/*
 * Lists the logbook's sites in a modal dialog and hands back the one picked. Each list item shows
 * a name and carries the site's S_ID; chooseSiteId returns that id, while chooseSite uses it to
 * read the row again and join five columns. Both keep the dialog on the stack and read the
 * selection after exec() returns.
 */
#include "flight/W_SitePickerMin.h"

#include "app/App.h"
#include "logbook/LogbookSchema.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringList>
#include <QVBoxLayout>

W_SitePickerMin::W_SitePickerMin(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(app().T(141));
    resize(320, 400);
    sites = new QListWidget(this);
    QSqlQuery q(logbookDb());
    if (q.exec(QStringLiteral("SELECT S_ID, S_Nom FROM Site ORDER BY S_Nom COLLATE NOCASE"))) {
        while (q.next()) {
            auto *item = new QListWidgetItem(q.value(1).toString(), sites);
            // The id identifies the row later, so two sites with the same name stay distinct.
            item->setData(Qt::UserRole, q.value(0));
        }
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(app().T(32));
    buttons->button(QDialogButtonBox::Cancel)->setText(app().T(31));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sites);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(sites, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

QString W_SitePickerMin::chosen() const
{
    const QListWidgetItem *item = sites->currentItem();
    if (!item)
        return {};
    QSqlQuery q(logbookDb());
    q.prepare(QStringLiteral("SELECT S_Nom, S_Pays, S_Latitude, S_Longitude, S_Alti FROM Site WHERE S_ID = ?"));
    q.addBindValue(item->data(Qt::UserRole));
    if (!q.exec() || !q.next())
        return {};
    QStringList parts;
    for (int i = 0; i < 5; ++i)
        parts.append(q.value(i).toString());
    // A NULL column becomes an empty part, so the positions hold: a site with only a name gives
    // ALPHA%%%%.
    return parts.join(QLatin1Char('%'));
}

QString W_SitePickerMin::chooseSite(QWidget *parent)
{
    W_SitePickerMin chooser(parent);
    if (chooser.exec() != QDialog::Accepted)
        return {};
    return chooser.chosen();
}

std::optional<qint64> W_SitePickerMin::chooseSiteId(QWidget *parent)
{
    W_SitePickerMin chooser(parent);
    // OK can be pressed with no row selected, so acceptance alone does not prove a choice.
    if (chooser.exec() != QDialog::Accepted || !chooser.sites->currentItem())
        return std::nullopt;
    return chooser.sites->currentItem()->data(Qt::UserRole).toLongLong();
}
