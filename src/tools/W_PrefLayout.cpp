// The preferences window's controls at their layout places, and what they start.
#include "tools/W_Pref.h"

#include "app/App.h"
#include "common/Placer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

// Each control is stored in `c` as it is made, page by page, and nearly all the shared signal
// connections come last, once every pointer they use is set. `c` starts value-initialised, so a
// member read before its control is built is a null pointer: keep creation ahead of any use.
void W_Pref::buildControls()
{
    using C = Controls;
    // The helpers below capture `p` by reference, so they must not outlive this call. The slots
    // connected further down capture only `this` and field pointers by value, because they run
    // long after `p` is gone.
    Placer p;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // A picture button: it takes no focus, and its picture keeps inside its frame.
    auto bevel = [&p](QWidget *parent, const char *name, const QRect &r, const QImage &picture,
                      const QString &caption = {}) {
        QPushButton *b = p.button(parent, name, r, caption);
        b->setFocusPolicy(Qt::NoFocus);
        // Inside a QDialog a push button is auto-default unless told otherwise, and Enter in a
        // line edit would then click one.
        b->setAutoDefault(false);
        // A null picture leaves the caption alone on the button; the "T" test buttons rely on
        // this.
        if (!picture.isNull()) {
            b->setIcon(QPixmap::fromImage(picture));
            // Width and height are limited separately, with 2 pixels left free on each side: a 32
            // by 32 button allows at most 28 by 28, so a 64 by 20 picture gets an icon size of 28
            // by 20.
            b->setIconSize(picture.size().boundedTo(r.size() - QSize(4, 4)));
        }
        return b;
    };
    auto push = [&p](QWidget *parent, const char *name, const QRect &r, const QString &caption) {
        QPushButton *b = p.button(parent, name, r, caption);
        b->setAutoDefault(false);
        // Valider and Annuler are both made here, so Enter triggers neither of them by default;
        // each needs a click or the keyboard focus.
        b->setDefault(false);
        return b;
    };
    // `enabled` false gives a field that is shown but locked until an unlocking button opens it,
    // as for the web addresses.
    auto text = [&p](QWidget *parent, const char *name, const QRect &r, bool enabled = true) {
        QLineEdit *t = p.field(parent, name, r);
        t->setEnabled(enabled);
        return t;
    };

    App &a = app();
    c.bt_Valid = push(this, "bt_Valid", {424, 344, 80, 20}, QStringLiteral("Valider"));
    c.bt_Cancel = push(this, "bt_Cancel", {317, 344, 80, 20}, QStringLiteral("Annuler"));
    QTabWidget *tabs = c.TabPanel1 = p.make<QTabWidget>(this, "TabPanel1", {20, 8, 515, 324});
    // Controls are laid out in window coordinates; a page starts below the tab bar.
    const QPoint origin(20 + 2, 8 + tabs->tabBar()->sizeHint().height() + 2);
    // Call this before placing anything on the page, since it gives the placer the page's origin.
    // With a tab bar 30 pixels high the origin is (22, 40), so a control given at (465, 69) in
    // window coordinates belongs at (443, 29) on the page.
    auto page = [&](const QString &title) {
        auto *w = new QWidget;
        tabs->addTab(w, title);
        p.addParent(w, origin);
        return w;
    };

    // Page 1: work folder and logbook.
    QWidget *p1 = page(QStringLiteral("Carnet"));
    c.bv_Travail = bevel(p1, "bv_Travail", {465, 69, 32, 32}, a.Modify());
    c.stFolderActuel = p.label(p1, "stFolderActuel", {112, 89, 341, 20}, QStringLiteral("Actuellement ../...//"), left);
    QFont italic = c.stFolderActuel->font();
    italic.setItalic(true);
    c.stFolderActuel->setFont(italic);
    c.stFolder = p.label(p1, "stFolder", {112, 74, 341, 20}, QStringLiteral("Choisir l'emplacement du dossier de travail"),
                         left);
    // The returned pointer is dropped because this button is only a picture: no click is connected
    // to it. The other bare `bevel` calls work the same way.
    bevel(p1, "Bv_Travail0", {38, 60, 50, 50}, a.Folder());
    c.Pop_db = p.popup(p1, "Pop_db", {278, 125, 141, 20});
    c.stFolderDb = p.label(p1, "stFolderDb", {110, 168, 341, 14}, QStringLiteral("Actuellement ../...//"), left);
    c.stFolderDb->setFont(italic);
    c.stNbVols = p.label(p1, "stNbVols", {110, 150, 305, 13}, QStringLiteral("X vols"), left);
    // `bold` is used again for the heading Label14 on the mail page, and `italic` above for
    // stFolderDb, so neither can move into a narrower scope.
    QFont bold = c.stNbVols->font();
    bold.setBold(true);
    c.stNbVols->setFont(bold);
    c.Label1 = p.label(p1, "Label1", {110, 126, 163, 20}, QStringLiteral("Carnet en service"), left);
    bevel(p1, "Bv_Carnet0", {38, 126, 50, 50}, a.Carnet());
    // The three logbook buttons start hidden and without captions. Bt_Carnet_Visu shows them and
    // sets their texts, according to how far the checks of the folder and the logbook got.
    c.pb_CreaCarnet = push(p1, "pb_CreaCarnet", {112, 197, 349, 20}, QString());
    c.pb_SelectFolderdb = push(p1, "pb_SelectFolderdb", {112, 229, 349, 20}, QString());
    c.pb_Movedb = push(p1, "pb_Movedb", {112, 261, 349, 20}, QString());
    c.pb_CreaCarnet->hide();
    c.pb_SelectFolderdb->hide();
    c.pb_Movedb->hide();

    // Page 2: pilot, instrument, contest account.
    QWidget *p2 = page(QStringLiteral("Pilote"));
    c.tx_Voile = text(p2, "tx_Voile", {235, 80, 224, 22});
    c.Label7 = p.label(p2, "Label7", {109, 82, 114, 20}, QStringLiteral("Voile"), right);
    c.tx_Pilote = text(p2, "tx_Pilote", {235, 52, 224, 22});
    c.Label6 = p.label(p2, "Label6", {109, 54, 114, 20}, QStringLiteral("Nom Pilote"), right);
    bevel(p2, "Bv_Creadb01", {38, 52, 50, 50}, a.Parapente1());
    c.LbLeague = p.label(p2, "LbLeague", {73, 209, 150, 20}, QStringLiteral("League"), right);
    c.PopLeague = p.popup(p2, "PopLeague", {235, 208, 53, 20},
                          {"FR", "CH", "XC", "AU", "CZ", "CZX", "ES", "FI", "HU", "MX", "NE", "NEX", "SK", "SKX", "XC"});
    c.ImgLeague = p.label(p2, "ImgLeague", {303, 213, 16, 11}, QString(), left);
    // Mouse events pass through the picture to the page beneath it.
    c.ImgLeague->setAttribute(Qt::WA_TransparentForMouseEvents);
    c.dLeague = p.label(p2, "dLeague", {329, 207, 194, 20}, QStringLiteral("Coupe Federale Distance"), left);
    c.PopGPS = p.popup(p2, "PopGPS", {235, 112, 118, 20});
    c.LbGPSList = p.label(p2, "LbGPSList", {73, 112, 150, 20}, QStringLiteral("GPS habituel"), right);
    c.lbIntegration = p.label(p2, "lbIntegration", {73, 143, 150, 20}, QStringLiteral("Intégration"), right);
    c.tx_Integration = text(p2, "tx_Integration", {235, 143, 32, 22});
    // The expression must match the whole text, so the field takes nothing or a number from 0 to
    // 99; a third digit is refused as it is typed. Empty text is acceptable, so code that reads
    // the field has to cope with it.
    c.tx_Integration->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), c.tx_Integration));
    c.Label17 = p.label(p2, "Label17", {275, 142, 16, 20}, QStringLiteral("s"), left);
    c.tx_MailPilote = text(p2, "tx_MailPilote", {235, 173, 224, 22});
    c.Label18 = p.label(p2, "Label18", {109, 175, 114, 20}, QStringLiteral("Mail"), right);
    c.Label19 = p.label(p2, "Label19", {109, 271, 114, 20}, QStringLiteral("Pass"), right);
    c.tx_identif = text(p2, "tx_identif", {235, 241, 224, 22});
    c.Label20 = p.label(p2, "Label20", {109, 243, 114, 20}, QStringLiteral("Identifiant"), right);
    c.tx_Pass = text(p2, "tx_Pass", {235, 270, 224, 22});
    c.tx_Pass->setEchoMode(QLineEdit::Password);

    // Page 3: maps.
    QWidget *p3 = page(QStringLiteral("Cartes"));
    bevel(p3, "Bv_Import1112", {40, 186, 50, 50}, a.Gmap2());
    // The captions reach left to the icon, room the German and French texts need.
    c.Label13 = p.label(p3, "Label13", {95, 201, 95, 20}, QStringLiteral("Latitude"), right);
    c.Label2 = p.label(p3, "Label2", {296, 200, 77, 20}, QStringLiteral("Longitude"), right);
    c.tx_Lat = text(p3, "tx_Lat", {199, 199, 85, 22});
    c.tx_Long = text(p3, "tx_Long", {384, 200, 85, 21});
    c.bv_Finder = bevel(p3, "bv_Finder", {481, 195, 32, 32}, a.Modify());
    c.Ch_Visu_Browser = p.make<QCheckBox>(p3, "Ch_Visu_Browser", {329, 75, 17, 20});
    bevel(p3, "Bv_Import11122", {40, 56, 50, 50}, a.VisuGPS());
    bevel(p3, "Bv_Import1113", {40, 248, 50, 50}, a.Filter());
    bevel(p3, "Bv_Import2", {40, 124, 50, 50}, a.Map4());
    c.lbSeuilAberrants = p.label(p3, "lbSeuilAberrants", {95, 263, 212, 20}, QStringLiteral("Outliers threshold "), right);
    c.tx_Aberrants = text(p3, "tx_Aberrants", {329, 263, 44, 22});
    c.tx_Aberrants->setAlignment(Qt::AlignRight);
    c.PopCarte = p.popup(p3, "PopCarte", {329, 138, 118, 20});
    c.Label21 = p.label(p3, "Label21", {113, 139, 182, 20}, QStringLiteral("Carte par défaut"), right);
    c.Lb_Visu_Browser = p.label(p3, "Lb_Visu_Browser", {121, 72, 196, 20}, QStringLiteral("Navigateur par défaut"), right);

    // Page 4: language and import folder.
    QWidget *p4 = page(QStringLiteral("Divers"));
    c.Pop_Langue = p.popup(p4, "Pop_Langue", {273, 97, 134, 20});
    c.Label5 = p.label(p4, "Label5", {112, 98, 100, 20}, QStringLiteral("Langue"), left);
    bevel(p4, "Bv_Import1111", {38, 85, 50, 50}, a.Language());
    c.bv_Import = bevel(p4, "bv_Import", {490, 169, 32, 32}, a.Modify());
    c.stFolderImp = p.label(p4, "stFolderImp", {112, 181, 295, 20},
                            QStringLiteral("Choisir l'emplacement du dossier de d'import"), left);
    bevel(p4, "Bv_Import0", {38, 157, 50, 50}, a.Folder());

    // Page 5: web addresses, support mail, contest declaration. The captions start beside the
    // icons, so that the longer German and French ones fit before their fields.
    QWidget *p5 = page(QStringLiteral("Internet"));
    c.tx_VisuGPS = text(p5, "tx_VisuGPS", {231, 157, 229, 17}, false);
    c.Label9 = p.label(p5, "Label9", {95, 153, 134, 20}, QStringLiteral("URL VisuGPS"), left);
    c.tx_VisuUpload = text(p5, "tx_VisuUpload", {231, 132, 229, 17}, false);
    c.Label10 = p.label(p5, "Label10", {95, 131, 134, 20}, QStringLiteral("URL Upload"), left);
    bevel(p5, "Bv_Import11121", {38, 128, 50, 50}, a.VisuGPS());
    bevel(p5, "Bv_Import111211", {38, 47, 50, 50}, a.Network2());
    c.Label11 = p.label(p5, "Label11", {95, 56, 134, 20}, QStringLiteral("URL Site"), left);
    c.Label12 = p.label(p5, "Label12", {95, 81, 134, 20}, QStringLiteral("URL Icones"), left);
    c.tx_urlIcones = text(p5, "tx_urlIcones", {231, 82, 229, 17}, false);
    c.tx_urlSite = text(p5, "tx_urlSite", {231, 57, 229, 17}, false);
    // Each address: a button that unlocks its field and one that tests it.
    const struct
    {
        const char *editName;
        // A pointer to a member of Controls: `c.*w.edit` is the member that receives the new
        // button, so one loop can fill differently named members.
        QPushButton *C::*edit;
        int editX;
        const char *testName;
        QPushButton *C::*test;
        QLineEdit *C::*field;
        int y, testY;
    } web[] = {
        {"bv_VisuGPS", &C::bv_VisuGPS, 472, "bv_VisuTest1", &C::bv_VisuTest1, &C::tx_VisuGPS, 155, 155},
        {"bv_VisuUpload", &C::bv_VisuUpload, 472, "bv_VisuTest", &C::bv_VisuTest, &C::tx_VisuUpload, 131, 131},
        {"bv_urlSite", &C::bv_urlSite, 471, "bv_VisuTest2", &C::bv_VisuTest2, &C::tx_urlSite, 55, 55},
        {"bv_urlIcones", &C::bv_urlIcones, 472, "bv_VisuTest3", &C::bv_VisuTest3, &C::tx_urlIcones, 80, 81},
    };
    // The field pointer is copied when the connection is made, so the field must already exist.
    // Unlocking goes one way: a second click only gives the focus back. With `this` as context,
    // the connection ends with the window.
    auto unlockWith = [this](QPushButton *b, QLineEdit *f) {
        connect(b, &QPushButton::clicked, this, [f] {
            f->setEnabled(true);
            f->setFocus();
        });
    };
    // The test button does not depend on the field being unlocked, so an address can be tested
    // without opening it for editing.
    auto testWith = [this](QPushButton *b, QLineEdit *f) {
        connect(b, &QPushButton::clicked, this, [this, f] { testAddress(f); });
    };
    // The first row, for example, makes bv_VisuGPS at (472, 155), stores it in `c.bv_VisuGPS` and
    // ties it to tx_VisuGPS, then does the same for bv_VisuTest1 at (501, 155). All four fields
    // were created above, which the copied pointers need.
    for (const auto &w : web) {
        unlockWith(c.*w.edit = bevel(p5, w.editName, {w.editX, w.y, 22, 22}, a.Modify_pm()), c.*w.field);
        testWith(c.*w.test = bevel(p5, w.testName, {501, w.testY, 22, 22}, QImage(), QStringLiteral("T")), c.*w.field);
    }
    c.bv_Contest = bevel(p5, "bv_Contest", {473, 249, 22, 22}, a.Modify_pm());
    c.Label15 = p.label(p5, "Label15", {95, 249, 134, 20}, QStringLiteral("URL Declaration"), left);
    c.Label16 = p.label(p5, "Label16", {95, 274, 134, 20}, QStringLiteral("Dossier export"), left);
    c.tx_Contestpath = text(p5, "tx_Contestpath", {232, 277, 229, 17}, false);
    c.tx_Contest = text(p5, "tx_Contest", {232, 250, 229, 17}, false);
    unlockWith(c.bv_Contest, c.tx_Contest);
    c.bv_ContestTest = bevel(p5, "bv_ContestTest", {502, 249, 22, 22}, QImage(), QStringLiteral("T"));
    testWith(c.bv_ContestTest, c.tx_Contest);
    bevel(p5, "Bv_Mail1", {49, 255, 30, 30}, a.Score_Upl());
    // Unlike its neighbours, this button is not given to unlockWith; its click runs
    // bv_ContestExport_Action instead.
    c.bv_ContestExport = bevel(p5, "bv_ContestExport", {473, 274, 22, 22}, a.Modify_pm());
    connect(c.bv_ContestExport, &QPushButton::clicked, this, [this] { bv_ContestExport_Action(); });

    // Page 6: the mail relay every message leaves through (its password in the credential
    // store) and where support requests go. Without a relay no mail can be sent, so it is
    // set here rather than only in the settings file.
    QWidget *p6 = page(QStringLiteral("Mail"));
    bevel(p6, "Bv_Mail", {49, 50, 30, 30}, a.Mail2());
    // The row height comes from a throwaway line edit, so the page follows the style and font in
    // use. Every row below is placed from it: with a height of 24 the step is 30, and the first
    // four rows stand at 47, 77, 107 and 137.
    const int line = QLineEdit().sizeHint().height();
    // Both pointers are taken by reference, so one call fills two members of `c`. The label starts
    // without text.
    auto row = [&](QLabel *&label, const char *labelName, QLineEdit *&field, const char *fieldName, int y,
                   int width = 229) {
        label = p.label(p6, labelName, {95, y, 132, line}, QString(), right);
        field = text(p6, fieldName, {231, y, width, line});
    };
    row(c.lbMailHost, "lbMailHost", c.tx_MailHost, "tx_MailHost", 47);
    row(c.lbMailPort, "lbMailPort", c.tx_MailPort, "tx_MailPort", 47 + line + 6, 50);
    // The validator still lets an empty text or a 0 stand in the field as unfinished input, so its
    // presence alone does not prove that the field holds a usable port.
    c.tx_MailPort->setValidator(new QIntValidator(1, 65535, c.tx_MailPort));
    c.lbMailSecurity = p.label(p6, "lbMailSecurity", {285, 47 + line + 6, 96, line}, QString(), right);
    c.Pop_MailSecurity = p.popup(p6, "Pop_MailSecurity", {386, 47 + line + 6, 100, line},
                                 {QStringLiteral("STARTTLS"), QStringLiteral("TLS")});
    row(c.lbMailAccount, "lbMailAccount", c.tx_MailAccount, "tx_MailAccount", 47 + 2 * (line + 6));
    row(c.lbMailPassword, "lbMailPassword", c.tx_MailPass, "tx_MailPass", 47 + 3 * (line + 6));
    c.tx_MailPass->setEchoMode(QLineEdit::Password);
    // Locked at first like the web addresses; the button made next opens it through unlockWith.
    c.tx_MailPass->setEnabled(false);
    c.bv_MailPass = bevel(p6, "bv_MailPass", {472, 47 + 3 * (line + 6), 22, 22}, a.Modify_pm());
    unlockWith(c.bv_MailPass, c.tx_MailPass);
    // The support block starts 10 pixels below the end of the four relay rows. With a row height
    // of 24 its heading is at 47 + 120 + 10 = 177 and its fields at 207, 237 and 267.
    const int support = 47 + 4 * (line + 6) + 10;
    c.Label14 = p.label(p6, "Label14", {95, support, 365, line}, QStringLiteral("Mail support"), left);
    c.Label14->setFont(bold);
    row(c.lbSupportMailbox, "lbSupportMailbox", c.tx_SupportMailbox, "tx_SupportMailbox", support + line + 6);
    row(c.lbContactAddress, "lbContactAddress", c.tx_ContactAddress, "tx_ContactAddress", support + 2 * (line + 6));
    row(c.lbSupportPage, "lbSupportPage", c.tx_SupportPage, "tx_SupportPage", support + 3 * (line + 6));

    // The timer is only created here, not started; its timeout is connected to Lance_Verif below.
    c.Timer1 = new QTimer(this);
    c.Timer1->setObjectName(QStringLiteral("Timer1"));
    c.Timer1->setInterval(1000);

    // The error sign: beside the refused field, its message on a click.
    QLabel *errorSign = c.ErrorProvider1 = new QLabel(this);
    errorSign->setObjectName(QStringLiteral("ErrorProvider1"));
    const int sign = 16;
    errorSign->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(sign, sign));
    errorSign->resize(sign, sign);
    // Without this the sign would appear together with the window, before any field has been
    // refused.
    errorSign->hide();
    // A QLabel has no clicked signal, so a click on the sign can only be caught in eventFilter.
    errorSign->installEventFilter(this);

    // These three fields share eventFilter with the error sign, so the filter has to tell them
    // apart by `watched`.
    for (QLineEdit *filtered : {c.tx_Lat, c.tx_Long, c.tx_Aberrants})
        filtered->installEventFilter(this);
    // textChanged also fires when code sets the text, so filling a coordinate from the program
    // removes the sign just as typing does.
    connect(c.tx_Lat, &QLineEdit::textChanged, this, [this] { clearErrors(); });
    connect(c.tx_Long, &QLineEdit::textChanged, this, [this] { clearErrors(); });

    connect(c.bt_Valid, &QPushButton::clicked, this, [this] { bt_Valid_Action(); });
    connect(c.bt_Cancel, &QPushButton::clicked, this, [this] { bt_Cancel_Action(); });
    connect(c.Timer1, &QTimer::timeout, this, [this] { Lance_Verif(); });
    // `activated` comes only from a choice made by the user, so code can set the language or the
    // league without running these handlers.
    connect(c.Pop_Langue, &QComboBox::activated, this, [this] { Pop_Langue_Change(); });
    connect(c.PopLeague, &QComboBox::activated, this, [this] { PopLeague_Change(); });
    // Unlike `activated`, this signal also fires when code changes the entry. Any code that fills
    // or selects in Pop_db must block its signals, as List_db does, or it will switch the logbook.
    connect(c.Pop_db, &QComboBox::currentIndexChanged, this, [this] { Change_db(); });
    connect(c.pb_CreaCarnet, &QPushButton::clicked, this, [this] { pb_CreaCarnet_Action(); });
    connect(c.pb_SelectFolderdb, &QPushButton::clicked, this, [this] { pb_SelectFolderdb_Action(); });
    connect(c.pb_Movedb, &QPushButton::clicked, this, [this] { Deplace_Carnet(); });
    connect(c.bv_Travail, &QPushButton::clicked, this, [this] { Def_Dossier_Travail(); });
    connect(c.bv_Import, &QPushButton::clicked, this, [this] { bv_Import_Action(); });
    connect(c.bv_Finder, &QPushButton::clicked, this, [this] { bv_Finder_Action(); });
    tabs->setCurrentIndex(0);
}
