/*
 * Shows the news of the program site and, for a new version, offers the installer or the project's
 * page. The constructor hides all three buttons; start parses the text, writes its lines and shows
 * the buttons that fit the case. App::LastNotif takes the id kept in CurNotif when the reader
 * presses OK or the next button, or cancels with the box ticked.
 */
#include "tools/W_Notif.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "common/Outils_Web.h"
#include "common/Placer.h"
#include "tools/InstallerDownload.h"
#include "tools/NewsText.h"
#include "tools/W_Update.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

namespace {
// Makes a button that stays hidden until start shows it, and that Return does not press by
// default.
QPushButton *button(QWidget *parent, const char *name, const QRect &r, const QString &caption)
{
    QPushButton *b = Placer().button(parent, name, r, caption);
    b->setAutoDefault(false);
    b->hide();
    return b;
}
} // namespace

W_Notif::W_Notif()
{
    Placer placer;
    setObjectName(QStringLiteral("W_Notif"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(542, 338);
    text = placer.make<QTextEdit>(this, "tx_Notif", {20, 14, 502, 273});
    text->setReadOnly(true);
    text->setAcceptRichText(false);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    next = button(this, "bt_Next", QRect(426, 302, 80, 20), QStringLiteral("Suivant"));
    cancel = button(this, "bt_Cancel", QRect(322, 302, 80, 20), QStringLiteral("Annuler"));
    ok = button(this, "bt_OK", QRect(426, 302, 80, 20), QStringLiteral("Suivant"));
    display = placer.make<QCheckBox>(this, "ch_Display", {48, 302, 249, 20});
    display->setText(QStringLiteral("Ne plus afficher cette information"));
    connect(next, &QPushButton::clicked, this, [this] { bt_Next_Action(); });
    connect(cancel, &QPushButton::clicked, this, [this] { bt_Cancel_Action(); });
    connect(ok, &QPushButton::clicked, this, [this] { bt_OK_Action(); });
}

void W_Notif::Event_Open()
{
    start(Outils_Web::Texte_Notification);
    exec();
}

void W_Notif::start(const QString &newsText)
{
    const App &a = app();
    display->setText(a.T(TextDoNotShow));
    const NewsText news = parseNews(newsText);
    // News without lines leaves CurNotif unset and the three buttons hidden; the window still
    // opens.
    if (!news.lines.isEmpty()) {
        CurNotif = news.id;
        QTextCursor cursor(text->document());
        for (const NewsLine &line : news.lines) {
            // A fresh format for each line keeps bold or underline from running on into the next
            // one.
            QTextCharFormat format;
            format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
            format.setFontUnderline(line.underline);
            cursor.insertText(line.text + u'\n', format);
        }
        if (news.newVersion && !installerCanBeChecked()) {
            // A download that cannot be checked is never offered: the project's page instead.
            projectPage = true;
            display->hide();
            // The button has to move and widen because it was built on the same rectangle as ok.
            // From 216 it now ends at 416, 10 pixels before ok at 426; it covers the place of
            // cancel, which stays hidden in this case.
            next->setGeometry(216, 302, 200, 20);
            next->setText(a.T(OwnText::projectPageButton));
            next->setToolTip(a.urlSite);
            next->show();
            ok->setText(QStringLiteral("OK"));
            ok->show();
        } else if (news.newVersion) {
            next->setText(a.T(TextNext));
            next->show();
            cancel->setText(a.T(TextCancel));
            cancel->show();
        } else {
            display->hide();
            ok->setText(QStringLiteral("OK"));
            ok->show();
        }
    }
    // The inserts push the view's own cursor along with the text, so it is set back to show the
    // first line.
    text->moveCursor(QTextCursor::Start);
    show();
}

void W_Notif::bt_OK_Action()
{
    app().LastNotif = CurNotif;
    accept();
}

void W_Notif::bt_Cancel_Action()
{
    if (display->isChecked())
        app().LastNotif = CurNotif;
    reject();
}

void W_Notif::bt_Next_Action()
{
    app().LastNotif = CurNotif;
    if (projectPage) {
        app().openInBrowser(QUrl(app().urlSite));
        // The window stays open after the page is called up; OK is there to end it.
        return;
    }
    // Accepting comes first so that the modal news window is gone when the download starts.
    accept();
    startInstallerDownload();
}
