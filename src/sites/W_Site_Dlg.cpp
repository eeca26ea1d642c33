/*
 * Lets the user pick one site in a modal dialog and hands it back in two ways. chooseSite and
 * chooseSiteId both go through runPicker, which creates the dialog, turns on Retour_Selection,
 * empties app().FinderResLat and runs it. A double-click on a readable site writes its text to
 * FinderResLat and emits sitePicked with its id; closing without a pick leaves both results empty.
 * The filter and the simple search only change what the list shows or selects.
 */
#include "sites/W_Site_Dlg.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "common/Anchors.h"
#include "flight/FlightWindows.h"
#include "sites/SiteListBox.h"
#include "sites/W_Site.h"
#include "tools/W_About.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>

namespace {
const QList<int> Widths{200, 180, 50, 50, 140};
} // namespace

W_Site_Dlg::W_Site_Dlg()
{
    setObjectName(QStringLiteral("W_Site_Dlg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(QString());
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // The controls sit on a page below the shared menu bar, at the layout's places.
    auto *page = new QWidget(this);
    page->resize(667, 485);
    list = new SiteListBox(page);
    list->setGeometry(20, 25, 627, 385);
    lb_Search = new QLabel(page);
    lb_Search->setGeometry(27, 433, 110, 20);
    siteGreyFrame(page, QRect(353, 427, 243, 40));
    const auto field = [&](const QRect &g) {
        auto *e = new QLineEdit(page);
        e->setGeometry(g);
        keepUpperCase(e);
        return e;
    };
    filterName = field(QRect(365, 436, 51, 22));
    filterLocality = field(QRect(428, 436, 51, 22));
    filterPostcode = field(QRect(491, 436, 51, 22));
    filterButton = siteIconButton(page, app().Filter(), QRect(556, 431, 30, 30));
    siteGreyFrame(page, QRect(149, 427, 187, 40));
    simpleText = field(QRect(161, 436, 119, 22));
    simpleButton = siteIconButton(page, app().Search(), QRect(292, 431, 30, 30));
    closeButton = siteIconButton(page, app().Exit22(), QRect(611, 433, 28, 28));
    auto *locks = new Anchors(page);
    locks->lock(closeButton, Anchors::Right | Anchors::Bottom);
    const QMenuBar *bar = MenuBar1::instance().installAbove(this, page);
    // The bar's height is added to the page's 485, so the bar takes no room from the controls
    // placed on the page.
    resize(page->width(), page->height() + bar->sizeHint().height());

    setTabOrder(list, filterName);
    setTabOrder(filterName, filterLocality);
    setTabOrder(filterLocality, filterPostcode);
    setTabOrder(filterPostcode, simpleText);
    connect(filterName, &QLineEdit::returnPressed, filterLocality, qOverload<>(&QWidget::setFocus));
    connect(filterLocality, &QLineEdit::returnPressed, filterPostcode, qOverload<>(&QWidget::setFocus));
    connect(filterPostcode, &QLineEdit::returnPressed, filterButton, qOverload<>(&QWidget::setFocus));
    connect(filterButton, &QToolButton::clicked, this, [this] { Maj_Sites(0, Rech_Filtre()); });
    connect(simpleButton, &QToolButton::clicked, this, [this] { Rech_Simple(simpleText->text()); });
    connect(closeButton, &QToolButton::clicked, this, &W_Site_Dlg::bv_Close_Action);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { Lst_Sites_DoubleClick(); });
    AddMenuHandlers();
    Traduction();
    Maj_Sites(0);
}

void W_Site_Dlg::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::instance();
    bar.registerHandler(this, QStringLiteral("About"), [] {
        W_About::instance()->exec();
        return true;
    });
    bar.registerHandler(this, QStringLiteral("AideIndexgénéral"), [] {
        app().openHelpPage(0);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("Demarrer"), [] {
        app().openHelpPage(1);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("EditSelectAll"), [this] {
        list->selectAllRows();
        return true;
    });
}

void W_Site_Dlg::Traduction()
{
    filterButton->setToolTip(siteFilterHelp(app().Lang, true));
    lb_Search->setText(app().T(388));
}

// Only a failed query keeps the old rows. An empty result empties the list without a question,
// unlike in W_Site, as no site can be created from here.
void W_Site_Dlg::Maj_Sites(int row, const SiteQuery &query)
{
    const std::optional<QList<SiteListRow>> rows = runSiteQuery(app().db, query);
    if (!rows)
        return;
    list->fill(*rows, Widths, false);
    list->selectOnly(row);
    list->setFocus();
}

// The picker has no country field or type pop-up, so it passes an empty country and index 0, the
// first entry of the pop-up in W_Site.
SiteQuery W_Site_Dlg::Rech_Filtre() const
{
    return siteFilterQuery({filterName->text(), filterLocality->text(), filterPostcode->text(), QString(), 0});
}

void W_Site_Dlg::Rech_Simple(const QString &text)
{
    list->selectFirstStartingWith(text);
}

// Without Retour_Selection a double-click does nothing. The previous result is cleared before the
// new one is read, so a record that can't be read gives an empty answer and not the last site; the
// dialog is accepted in that case too.
void W_Site_Dlg::Lst_Sites_DoubleClick()
{
    if (!Retour_Selection)
        return;
    app().FinderResLat.clear();
    picked.reset();
    const int row = list->currentRow();
    if (row >= 0) {
        if (const std::optional<SiteRecord> site = readSiteRecord(app().db, list->rowId(row))) {
            app().FinderResLat = siteHandBack(*site);
            picked = site->id;
            // Must come before accept: the dialog may be destroyed once it closes, and the signal
            // carries the id out to runPicker.
            emit sitePicked(site->id);
        }
    }
    accept();
}

void W_Site_Dlg::bv_Close_Action()
{
    app().FinderResLat.clear();
    picked.reset();
    reject();
}

namespace {
std::optional<qint64> runPicker(QWidget *parent)
{
    // A QPointer turns null when the dialog is deleted, which makes the test after exec possible.
    QPointer<W_Site_Dlg> dlg = W_Site_Dlg::instance();
    // The flags are passed again because setParent with a parent alone would reset them and make
    // the dialog a child widget inside that parent.
    if (parent)
        dlg->setParent(parent, dlg->windowFlags());
    dlg->Retour_Selection = true;
    app().FinderResLat.clear();
    // The dialog may be gone when exec returns: it is destroyed as it closes.
    std::optional<qint64> id;
    // Captured by reference, which holds because exec doesn't return until the dialog has finished
    // and `id` is still in scope.
    QObject::connect(dlg, &W_Site_Dlg::sitePicked, dlg, [&id](qint64 site) { id = site; });
    dlg->exec();
    // Closing ends the instance: the next opening starts afresh.
    if (dlg)
        dlg->close();
    return id;
}
} // namespace

// The returned id is ignored here; the answer is the text left in FinderResLat, empty if no site
// was picked.
QString W_Site_Dlg::chooseSite(QWidget *parent)
{
    runPicker(parent);
    return app().FinderResLat;
}

// Also leaves the picked site's text in app().FinderResLat, as both entry points share runPicker.
std::optional<qint64> W_Site_Dlg::chooseSiteId(QWidget *parent)
{
    return runPicker(parent);
}
