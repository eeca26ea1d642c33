/*
 * Shows the program's version and credits, and a button whose meaning depends on a version check
 * made over the network. The constructor places the controls and ends with Event_Open(), which
 * hides the button and starts a host look-up, followed by the version check when the host answers.
 * The result comes to showVersion(), which sets the button and `offer` together. bv_Maj_Action()
 * goes by `offer` alone to open the project page, ask about a download or do nothing.
 */
#include "tools/W_About.h"

#include "app/App.h"
#include "app/SiteChecks.h"
#include "app/TextRows.h"
#include "app/seams/HostResolver.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "tools/InstallerDownload.h"
#include "tools/W_Update.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {
QLabel *label(QWidget *parent, const char *name, const QRect &r, const QString &text)
{
    QLabel *l = Placer().label(parent, name, r, text);
    // Left to itself, QLabel would take a text that looks like HTML as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

W_About::W_About()
{
    Placer placer;
    setObjectName(QStringLiteral("W_About"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(420, 401);

    auto *logo = label(this, "ImageWell1", QRect(16, 14, 151, 135), QString());
    const QImage picture = app().LogoV3();
    // The picture keeps its proportions within the well: one of 300 by 300 becomes 135 by 135, and
    // the alignment below centres it.
    if (!picture.isNull())
        logo->setPixmap(QPixmap::fromImage(picture.scaled(151, 135, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    logo->setAlignment(Qt::AlignCenter);
    QLabel *name = label(this, "lb_vantil", QRect(211, 34, 156, 42), QStringLiteral("Vantil"));
    QFont big = name->font();
    big.setBold(true);
    big.setItalic(true);
    big.setPointSize(25);
    name->setFont(big);
    version = label(this, "lb_Version", QRect(211, 77, 156, 23), QString());
    // The same font is used again, so the version is bold and italic like the name, only smaller.
    big.setPointSize(16);
    version->setFont(big);
    update = placer.button(this, "bv_Maj", {183, 112, 213, 22});
    // In a dialog, Enter presses an auto-default button; the update should need a press of its
    // own.
    update->setAutoDefault(false);
    credits = label(this, "Lb_Credit1", QRect(20, 160, 304, 20), QString());
    credits->setAlignment(Qt::AlignLeft | Qt::AlignTop); // its text ends with a line end
    QFont title = credits->font();
    title.setBold(true);
    title.setUnderline(true);
    credits->setFont(title);
    const struct
    {
        const char *name;
        int top;
        int width;
        const char *text;
    } thanks[] = {
        {"Lb_Credit31", 181, 381, "Qt, the Qt Company and its contributors - https://www.qt.io"},
        {"Lb_Credit42", 201, 381, "SQLite - https://sqlite.org"},
        {"Lb_Credit", 222, 381, "Leaflet and the map layers' authors - https://leafletjs.com"},
        {"Lb_Credit4", 243, 381, "OpenStreetMap contributors - https://www.openstreetmap.org"},
        {"Lb_Credit422", 263, 381, "OpenTopoMap - https://opentopomap.org"},
        {"Lb_Credit3", 284, 381, "minizip and zlib - https://zlib.net"},
        {"Lb_Credit421", 305, 381, "GnuPG - https://gnupg.org"},
        {"Lb_Credit41", 328, 304, "The pilots who test and translate Vantil"},
    };
    for (const auto &t : thanks)
        label(this, t.name, QRect(31, t.top, t.width, 20), QString::fromUtf8(t.text));
    QLabel *closing = label(this, "Lb_Credit11", QRect(271, 356, 141, 20), QStringLiteral("Vantil, for pilots"));
    QFont closingFont = closing->font();
    closingFont.setItalic(true);
    closingFont.setUnderline(true);
    closing->setFont(closingFont);

    connect(update, &QPushButton::clicked, this, [this] { bv_Maj_Action(); });
    // This comes last because it writes to the version, credits and update controls, which must
    // exist by then.
    Event_Open();
}

void W_About::Event_Open()
{
    App &a = app();
    version->setText(QStringLiteral("%1.%2.%3").arg(a.MajorVersion).arg(a.MinorVersion).arg(a.BugVersion));
    credits->setText(a.T(TextThanks) + QStringLiteral("\n"));
    // The box shows at once; the button appears with the answers, which end with the box.
    update->setVisible(false);
    // Reset before the questions go out, so that an offer from an earlier round cannot be acted on
    // while the new answers are awaited.
    offer = Offer::None;
    // `check` stands for one round of questions: deleting it ends the earlier round, and the new
    // one, a child of the window, is handed to both the look-up and the version check.
    delete check;
    check = new QObject(this);
    const auto offline = [this] {
        update->setText(app().T(TextCannotCheck));
        update->setEnabled(true);
        update->setVisible(true);
    };
    if (!a.hostResolver) {
        offline();
        return;
    }
    // The answer can come after this function has returned, so `offline` is captured by copy and
    // the local reference `a` is not captured at all.
    a.hostResolver->lookUp(a.internetCheckHost, a.internetCheckTimeoutMs, check, [this, offline](bool online) {
        if (online)
            Verif_Version(check, [this](bool newer) { showVersion(newer); });
        else
            offline();
    });
}

void W_About::showVersion(bool newer)
{
    const App &a = app();
    // Only the two branches with something to click for change this; the others leave the button
    // without an action.
    offer = Offer::None;
    // Tested first, because the branches below that show WebVersion would otherwise end in a
    // blank.
    if (a.WebVersion.isEmpty()) {
        // The answer held no version number.
        update->setText(a.T(TextCannotCheck));
        update->setEnabled(false);
    } else if (newer && installerCanBeChecked()) {
        offer = Offer::Download;
        update->setText(a.T(TextNewVersion));
        update->setEnabled(true);
    } else if (newer) {
        // A download that cannot be checked is never offered: the version and its page instead.
        offer = Offer::ProjectPage;
        update->setText(a.T(TextVersionAvailable) + QStringLiteral(" ") + a.WebVersion);
        // The tooltip shows the address that a click will open.
        update->setToolTip(a.urlSite);
        update->setEnabled(true);
    } else {
        update->setText(a.T(TextVersionAvailable) + QStringLiteral(" ") + a.WebVersion);
        update->setEnabled(false);
    }
    // Shown only after its text and state are set, so the button never appears with those of an
    // earlier round.
    update->setVisible(true);
}

void W_About::bv_Maj_Action()
{
    App &a = app();
    if (offer == Offer::ProjectPage) {
        a.openInBrowser(QUrl(a.urlSite));
        return;
    }
    // With Offer::None a click ends here; the project page was dealt with above.
    if (offer != Offer::Download)
        return;
    // Nothing is fetched before the user agrees: a false answer leaves `offer` as it is, so the
    // button can be pressed again.
    if (!noteWithTwoButtons(a.T(TextProgramUpdate), a.T(TextNewVersion) + QStringLiteral("\n") + a.T(TextDownload),
                            a.T(TextYes), a.T(TextNo)))
        return;
    startInstallerDownload();
}
