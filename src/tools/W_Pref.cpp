#include "tools/W_Pref.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/QtTranslations.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "app/Outils_Prefs.h"
#include "app/seams/CredentialStore.h"
#include "app/seams/FolderChooser.h"
#include "common/HttpGet.h"
#include "common/Outils_Dialog.h"
#include "jobs/LogbookFiles.h"
#include "jobs/W_Wait.h"
#include "logbook/LogbookSchema.h"
#include "main/W_Main.h"
#include "tools/LogbookChoice.h"
#include "tools/PrefsChecks.h"
#include "tools/W_About.h"
#include "tools/W_Newlog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QIntValidator>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <string_view>

namespace {
enum : int {
    TextChoose = 21,
    TextCancel = 31,
    TextValidate = 32,
    TextSelectFolder = 35,
    TextFlightsInLogbook = 39,
    TextNoWorkFolder = 40,
    TextCreateOrSelectFolder = 43,
    TextChangeFolder = 216,
    TextActually = 217,
    TextImportFolder = 220,
    TextEnglish = 222,
    TextFrench = 223,
    TextChangePosition = 224,
    TextYes = 239,
    TextNo = 240,
    TextMustDefine = 253,
    TextDoNotStop = 320,
    TextNotFound = 483,
    TextTransfer = 484,
    TextFolderNotValid = 485,
    TextInvalidLogbookPath = 488,
    TextConfirmMove = 489,
    TextNoLogbookInFolder = 498,
    TextSelectLogbook = 500,
    TextSelection = 511,
    TextInvalidCoordinate = 560,
    TextFrenchLeague = 575,
    TextSwissLeague = 576,
    TextCreateIn = 621,
    TextSelectLogbookFolder = 622,
    TextMoveLogbook = 623,
    TextGerman = 647,
    TextRestart = 648,
};

std::function<bool(double, double)> &positionPicker()
{
    static std::function<bool(double, double)> picker;
    return picker;
}

bool folderPresent(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(QDir(path).absolutePath());
}

// The 22 labels and the rows of their captions.
const struct
{
    const char *label;
    int row;
} CaptionRows[] = {
    {"Label1", 218},  {"Label5", 221},  {"Label6", 8},    {"Label7", 9},     {"LbLeague", 586},
    {"LbGPSList", 596}, {"lbIntegration", 305}, {"Label13", 71}, {"Label2", 72}, {"Label10", 493},
    {"Label9", 494},  {"Label11", 508}, {"Label12", 509}, {"Label14", 545},  {"Label15", 625},
    {"Label16", 626}, {"Label18", 658}, {"Lb_Visu_Browser", 628}, {"Label19", 664}, {"Label20", 662},
    {"Label21", 663}, {"lbSeuilAberrants", 608},
};
const int TabRows[] = {624, 505, 510, 506, 507};

// The captions of the mail page, from the program's own texts.
const struct
{
    const char *label;
    OwnText text;
} MailCaptions[] = {
    {"lbMailHost", OwnText::prefsMailServer},         {"lbMailPort", OwnText::prefsMailPort},
    {"lbMailSecurity", OwnText::prefsMailSecurity},   {"lbMailAccount", OwnText::prefsMailAccount},
    {"lbMailPassword", OwnText::prefsMailPassword},   {"lbSupportMailbox", OwnText::prefsSupportMailbox},
    {"lbContactAddress", OwnText::prefsContactAddress}, {"lbSupportPage", OwnText::prefsSupportPage},
};

// Keys the coordinate and threshold fields take; everything else beeps.
bool keyAccepted(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Left:
    case Qt::Key_Right:
    // A modifier alone types nothing.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        break;
    }
    const QString text = key->text();
    return text.size() == 1 && QStringLiteral("0123456789.,-").contains(text.at(0));
}

void refillMainYears()
{
    if (W_Main *main = W_Main::ifOpen())
        main->refillYears();
}
} // namespace

void W_Pref::setPositionPicker(std::function<bool(double, double)> picker)
{
    positionPicker() = std::move(picker);
    if (W_Pref *w = ifOpen())
        w->finder->setEnabled(bool(positionPicker()));
}

W_Pref::W_Pref() : QDialog(W_Main::ifOpen())
{
    setObjectName(QStringLiteral("W_Pref"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    resize(549, 384);
    setMinimumSize(64, 64);
    buildControls();
    AddMenuHandlers();
    Event_Open();
}

QLineEdit *W_Pref::field(const char *name) const
{
    return qobject_cast<QLineEdit *>(control(QLatin1String(name)));
}

void W_Pref::buildControls()
{
    auto keep = [this](QWidget *w, const char *name, const QRect &r) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(r);
        controls.insert(w->objectName(), w);
    };
    auto labelOn = [&](QWidget *parent, const char *name, const QRect &r, const QString &text,
                       Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto *l = new QLabel(text, parent);
        l->setAlignment(align);
        keep(l, name, r);
        return l;
    };
    auto right = Qt::AlignRight | Qt::AlignVCenter;
    auto bevel = [&](QWidget *parent, const char *name, const QRect &r, const QImage &picture,
                     const QString &caption = {}) {
        auto *b = new QPushButton(caption, parent);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        if (!picture.isNull()) {
            b->setIcon(QPixmap::fromImage(picture));
            b->setIconSize(picture.size().boundedTo(r.size() - QSize(4, 4)));
        }
        keep(b, name, r);
        return b;
    };
    auto text = [&](QWidget *parent, const char *name, const QRect &r, bool enabled = true) {
        auto *t = new QLineEdit(parent);
        t->setEnabled(enabled);
        keep(t, name, r);
        return t;
    };
    auto push = [&](QWidget *parent, const char *name, const QRect &r, const QString &caption) {
        auto *b = new QPushButton(caption, parent);
        b->setAutoDefault(false);
        b->setDefault(false);
        keep(b, name, r);
        return b;
    };
    auto combo = [&](QWidget *parent, const char *name, const QRect &r) {
        auto *c = new QComboBox(parent);
        keep(c, name, r);
        return c;
    };

    App &a = app();
    valid = push(this, "bt_Valid", QRect(424, 344, 80, 20), QStringLiteral("Valider"));
    cancel = push(this, "bt_Cancel", QRect(317, 344, 80, 20), QStringLiteral("Annuler"));
    tabs = new QTabWidget(this);
    keep(tabs, "TabPanel1", QRect(20, 8, 515, 324));
    // Controls are laid out in window coordinates; a page starts below the tab bar.
    const QPoint origin(20 + 2, 8 + tabs->tabBar()->sizeHint().height() + 2);
    auto page = [&](const QString &title) {
        auto *p = new QWidget;
        tabs->addTab(p, title);
        return p;
    };
    auto at = [&](int x, int y, int w, int h) { return QRect(QPoint(x, y) - origin, QSize(w, h)); };

    // Page 1: work folder and logbook.
    QWidget *p1 = page(QStringLiteral("Carnet"));
    travail = bevel(p1, "bv_Travail", at(465, 69, 32, 32), a.Modify());
    folderActuel = labelOn(p1, "stFolderActuel", at(112, 89, 341, 20), QStringLiteral("Actuellement ../...//"));
    QFont italic = folderActuel->font();
    italic.setItalic(true);
    folderActuel->setFont(italic);
    folderLabel = labelOn(p1, "stFolder", at(112, 74, 341, 20), QStringLiteral("Choisir l'emplacement du dossier de travail"));
    bevel(p1, "Bv_Travail0", at(38, 60, 50, 50), a.Folder());
    popDb = combo(p1, "Pop_db", at(278, 125, 141, 20));
    folderDb = labelOn(p1, "stFolderDb", at(110, 168, 341, 14), QStringLiteral("Actuellement ../...//"));
    folderDb->setFont(italic);
    nbVols = labelOn(p1, "stNbVols", at(110, 150, 305, 13), QStringLiteral("X vols"));
    QFont bold = nbVols->font();
    bold.setBold(true);
    nbVols->setFont(bold);
    labelOn(p1, "Label1", at(110, 126, 163, 20), QStringLiteral("Carnet en service"));
    bevel(p1, "Bv_Carnet0", at(38, 126, 50, 50), a.Carnet());
    creaCarnet = push(p1, "pb_CreaCarnet", at(112, 197, 349, 20), QString());
    selectFolderDb = push(p1, "pb_SelectFolderdb", at(112, 229, 349, 20), QString());
    moveDb = push(p1, "pb_Movedb", at(112, 261, 349, 20), QString());
    creaCarnet->hide();
    selectFolderDb->hide();
    moveDb->hide();

    // Page 2: pilot, instrument, contest account.
    QWidget *p2 = page(QStringLiteral("Pilote"));
    text(p2, "tx_Voile", at(235, 80, 224, 22));
    labelOn(p2, "Label7", at(109, 82, 114, 20), QStringLiteral("Voile"), right);
    text(p2, "tx_Pilote", at(235, 52, 224, 22));
    labelOn(p2, "Label6", at(109, 54, 114, 20), QStringLiteral("Nom Pilote"), right);
    bevel(p2, "Bv_Creadb01", at(38, 52, 50, 50), a.Parapente1());
    labelOn(p2, "LbLeague", at(73, 209, 150, 20), QStringLiteral("League"), right);
    popLeague = combo(p2, "PopLeague", at(235, 208, 53, 20));
    popLeague->addItems({"FR", "CH", "XC", "AU", "CZ", "CZX", "ES", "FI", "HU", "MX", "NE", "NEX", "SK", "SKX", "XC"});
    leagueFlag = labelOn(p2, "ImgLeague", at(303, 213, 16, 11), QString());
    leagueFlag->setAttribute(Qt::WA_TransparentForMouseEvents);
    league = labelOn(p2, "dLeague", at(329, 207, 194, 20), QStringLiteral("Coupe Federale Distance"));
    popGps = combo(p2, "PopGPS", at(235, 112, 118, 20));
    labelOn(p2, "LbGPSList", at(73, 112, 150, 20), QStringLiteral("GPS habituel"), right);
    labelOn(p2, "lbIntegration", at(73, 143, 150, 20), QStringLiteral("Intégration"), right);
    QLineEdit *integration = text(p2, "tx_Integration", at(235, 143, 32, 22));
    integration->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), integration));
    labelOn(p2, "Label17", at(275, 142, 16, 20), QStringLiteral("s"));
    text(p2, "tx_MailPilote", at(235, 173, 224, 22));
    labelOn(p2, "Label18", at(109, 175, 114, 20), QStringLiteral("Mail"), right);
    labelOn(p2, "Label19", at(109, 271, 114, 20), QStringLiteral("Pass"), right);
    text(p2, "tx_identif", at(235, 241, 224, 22));
    labelOn(p2, "Label20", at(109, 243, 114, 20), QStringLiteral("Identifiant"), right);
    text(p2, "tx_Pass", at(235, 270, 224, 22))->setEchoMode(QLineEdit::Password);

    // Page 3: maps.
    QWidget *p3 = page(QStringLiteral("Cartes"));
    bevel(p3, "Bv_Import1112", at(40, 186, 50, 50), a.Gmap2());
    // The captions reach left to the icon, room the German and French texts need.
    labelOn(p3, "Label13", at(95, 201, 95, 20), QStringLiteral("Latitude"), right);
    labelOn(p3, "Label2", at(296, 200, 77, 20), QStringLiteral("Longitude"), right);
    lat = text(p3, "tx_Lat", at(199, 199, 85, 22));
    lon = text(p3, "tx_Long", at(384, 200, 85, 21));
    finder = bevel(p3, "bv_Finder", at(481, 195, 32, 32), a.Modify());
    visuBrowser = new QCheckBox(p3);
    keep(visuBrowser, "Ch_Visu_Browser", at(329, 75, 17, 20));
    bevel(p3, "Bv_Import11122", at(40, 56, 50, 50), a.VisuGPS());
    bevel(p3, "Bv_Import1113", at(40, 248, 50, 50), a.Filter());
    bevel(p3, "Bv_Import2", at(40, 124, 50, 50), a.Map4());
    labelOn(p3, "lbSeuilAberrants", at(95, 263, 212, 20), QStringLiteral("Outliers threshold "), right);
    aberrants = text(p3, "tx_Aberrants", at(329, 263, 44, 22));
    aberrants->setAlignment(Qt::AlignRight);
    popCarte = combo(p3, "PopCarte", at(329, 138, 118, 20));
    labelOn(p3, "Label21", at(113, 139, 182, 20), QStringLiteral("Carte par défaut"), right);
    labelOn(p3, "Lb_Visu_Browser", at(121, 72, 196, 20), QStringLiteral("Navigateur par défaut"), right);

    // Page 4: language and import folder.
    QWidget *p4 = page(QStringLiteral("Divers"));
    popLangue = combo(p4, "Pop_Langue", at(273, 97, 134, 20));
    labelOn(p4, "Label5", at(112, 98, 100, 20), QStringLiteral("Langue"));
    bevel(p4, "Bv_Import1111", at(38, 85, 50, 50), a.Language());
    importButton = bevel(p4, "bv_Import", at(490, 169, 32, 32), a.Modify());
    folderImp = labelOn(p4, "stFolderImp", at(112, 181, 295, 20), QStringLiteral("Choisir l'emplacement du dossier de d'import"));
    bevel(p4, "Bv_Import0", at(38, 157, 50, 50), a.Folder());

    // Page 5: web addresses, support mail, contest declaration. The captions start beside the
    // icons, so that the longer German and French ones fit before their fields.
    QWidget *p5 = page(QStringLiteral("Internet"));
    text(p5, "tx_VisuGPS", at(231, 157, 229, 17), false);
    labelOn(p5, "Label9", at(95, 153, 134, 20), QStringLiteral("URL VisuGPS"));
    text(p5, "tx_VisuUpload", at(231, 132, 229, 17), false);
    labelOn(p5, "Label10", at(95, 131, 134, 20), QStringLiteral("URL Upload"));
    bevel(p5, "Bv_Import11121", at(38, 128, 50, 50), a.VisuGPS());
    bevel(p5, "Bv_Import111211", at(38, 47, 50, 50), a.Network2());
    labelOn(p5, "Label11", at(95, 56, 134, 20), QStringLiteral("URL Site"));
    labelOn(p5, "Label12", at(95, 81, 134, 20), QStringLiteral("URL Icones"));
    text(p5, "tx_urlIcones", at(231, 82, 229, 17), false);
    text(p5, "tx_urlSite", at(231, 57, 229, 17), false);
    const struct
    {
        const char *edit, *test, *field;
        int y, testY;
    } web[] = {
        {"bv_VisuGPS", "bv_VisuTest1", "tx_VisuGPS", 155, 155},
        {"bv_VisuUpload", "bv_VisuTest", "tx_VisuUpload", 131, 131},
        {"bv_urlSite", "bv_VisuTest2", "tx_urlSite", 55, 55},
        {"bv_urlIcones", "bv_VisuTest3", "tx_urlIcones", 80, 81},
    };
    auto unlockWith = [this](QPushButton *b, const char *fieldName) {
        connect(b, &QPushButton::clicked, this, [this, fieldName] {
            QLineEdit *f = field(fieldName);
            f->setEnabled(true);
            f->setFocus();
        });
    };
    auto testWith = [this](QPushButton *b, const char *fieldName) {
        connect(b, &QPushButton::clicked, this, [this, fieldName] { testAddress(field(fieldName)); });
    };
    for (const auto &w : web) {
        unlockWith(bevel(p5, w.edit, at(w.edit == std::string_view("bv_urlSite") ? 471 : 472, w.y, 22, 22), a.Modify_pm()),
                   w.field);
        testWith(bevel(p5, w.test, at(501, w.testY, 22, 22), QImage(), QStringLiteral("T")), w.field);
    }
    unlockWith(bevel(p5, "bv_Contest", at(473, 249, 22, 22), a.Modify_pm()), "tx_Contest");
    labelOn(p5, "Label15", at(95, 249, 134, 20), QStringLiteral("URL Declaration"));
    labelOn(p5, "Label16", at(95, 274, 134, 20), QStringLiteral("Dossier export"));
    text(p5, "tx_Contestpath", at(232, 277, 229, 17), false);
    text(p5, "tx_Contest", at(232, 250, 229, 17), false);
    testWith(bevel(p5, "bv_ContestTest", at(502, 249, 22, 22), QImage(), QStringLiteral("T")), "tx_Contest");
    bevel(p5, "Bv_Mail1", at(49, 255, 30, 30), a.Score_Upl());
    connect(bevel(p5, "bv_ContestExport", at(473, 274, 22, 22), a.Modify_pm()), &QPushButton::clicked, this,
            [this] { bv_ContestExport_Action(); });

    // Page 6: the mail relay every message leaves through (its password in the credential
    // store) and where support requests go. Without a relay no mail can be sent, so it is
    // set here rather than only in the settings file.
    QWidget *p6 = page(QStringLiteral("Mail"));
    bevel(p6, "Bv_Mail", at(49, 50, 30, 30), a.Mail2());
    const int line = QLineEdit().sizeHint().height();
    auto row = [&](const char *label, const char *fieldName, int y, int width = 229) {
        labelOn(p6, label, at(95, y, 132, line), QString(), right);
        return text(p6, fieldName, at(231, y, width, line));
    };
    row("lbMailHost", "tx_MailHost", 47);
    QLineEdit *port = row("lbMailPort", "tx_MailPort", 47 + line + 6, 50);
    port->setValidator(new QIntValidator(1, 65535, port));
    labelOn(p6, "lbMailSecurity", at(285, 47 + line + 6, 96, line), QString(), right);
    security = combo(p6, "Pop_MailSecurity", at(386, 47 + line + 6, 100, line));
    security->addItems({QStringLiteral("STARTTLS"), QStringLiteral("TLS")});
    row("lbMailAccount", "tx_MailAccount", 47 + 2 * (line + 6));
    row("lbMailPassword", "tx_MailPass", 47 + 3 * (line + 6))->setEchoMode(QLineEdit::Password);
    field("tx_MailPass")->setEnabled(false);
    unlockWith(bevel(p6, "bv_MailPass", at(472, 47 + 3 * (line + 6), 22, 22), a.Modify_pm()), "tx_MailPass");
    const int support = 47 + 4 * (line + 6) + 10;
    QLabel *heading = labelOn(p6, "Label14", at(95, support, 365, line), QStringLiteral("Mail support"));
    heading->setFont(bold);
    row("lbSupportMailbox", "tx_SupportMailbox", support + line + 6);
    row("lbContactAddress", "tx_ContactAddress", support + 2 * (line + 6));
    row("lbSupportPage", "tx_SupportPage", support + 3 * (line + 6));

    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(1000);

    // The error sign: beside the refused field, its message on a click.
    errorSign = new QLabel(this);
    errorSign->setObjectName(QStringLiteral("ErrorProvider1"));
    const int sign = 16;
    errorSign->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(sign, sign));
    errorSign->resize(sign, sign);
    errorSign->hide();
    errorSign->installEventFilter(this);

    for (QLineEdit *filtered : {lat, lon, aberrants})
        filtered->installEventFilter(this);
    connect(lat, &QLineEdit::textChanged, this, [this] { clearErrors(); });
    connect(lon, &QLineEdit::textChanged, this, [this] { clearErrors(); });

    connect(valid, &QPushButton::clicked, this, [this] { bt_Valid_Action(); });
    connect(cancel, &QPushButton::clicked, this, [this] { bt_Cancel_Action(); });
    connect(timer, &QTimer::timeout, this, [this] { Lance_Verif(); });
    connect(popLangue, &QComboBox::activated, this, [this] { Pop_Langue_Change(); });
    connect(popLeague, &QComboBox::activated, this, [this] { PopLeague_Change(); });
    connect(popDb, &QComboBox::currentIndexChanged, this, [this] { Change_db(); });
    connect(creaCarnet, &QPushButton::clicked, this, [this] { pb_CreaCarnet_Action(); });
    connect(selectFolderDb, &QPushButton::clicked, this, [this] { pb_SelectFolderdb_Action(); });
    connect(moveDb, &QPushButton::clicked, this, [this] { Deplace_Carnet(); });
    connect(travail, &QPushButton::clicked, this, [this] { Def_Dossier_Travail(); });
    connect(importButton, &QPushButton::clicked, this, [this] { bv_Import_Action(); });
    connect(finder, &QPushButton::clicked, this, [this] { bv_Finder_Action(); });
    // The map picker belongs to the web tools; until they offer it the button can do nothing.
    finder->setEnabled(bool(positionPicker()));
    tabs->setCurrentIndex(0);
}

void W_Pref::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::instance();
    bar.registerHandler(this, QStringLiteral("About"), [] {
        W_About::instance()->exec();
        return true;
    });
    bar.registerHandler(this, QStringLiteral("AideIndexgénéral"), [] {
        app().openHelpPage(6);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("Demarrer"), [] {
        app().openHelpPage(1);
        return true;
    });
}

void W_Pref::Event_Open()
{
    App &a = app();
    Traduction(a.Lang);
    NewLangue = a.Lang;
    {
        const QSignalBlocker block(popGps);
        popGps->clear();
        popGps->addItems(a.GPS_List);
        popGps->setCurrentIndex(a.MonGPS >= 1 && a.MonGPS < popGps->count() ? a.MonGPS : (popGps->count() ? 0 : -1));
    }
    {
        const QSignalBlocker block(popCarte);
        popCarte->clear();
        popCarte->addItems({a.T(TextSelection), QStringLiteral("OSM"), QStringLiteral("OpenTopo"),
                            QStringLiteral("MTK"), QStringLiteral("4UMaps")});
        popCarte->setCurrentIndex(a.Default_Map >= 0 && a.Default_Map <= 3 ? a.Default_Map + 1 : 0);
    }
    field("tx_Integration")->setText(QString::number(a.Integration));
    lat->setText(a.FinderLat);
    lon->setText(a.FinderLong);
    field("tx_Pilote")->setText(a.Def_Pilote);
    field("tx_Voile")->setText(a.Def_Voile);
    aberrants->setText(QString::number(a.Seuil_Aberrants));
    field("tx_VisuUpload")->setText(a.ServerURL);
    field("tx_VisuGPS")->setText(a.VisuURL);
    field("tx_urlSite")->setText(a.urlSite);
    field("tx_urlIcones")->setText(a.urlIcones);
    readPasswordsFromStore(a);
    field("tx_MailPass")->setText(a.MailPass);
    field("tx_MailHost")->setText(a.MailRelayHost);
    field("tx_MailPort")->setText(QString::number(a.MailRelayPort));
    security->setCurrentIndex(a.MailRelaySecure ? 1 : 0);
    field("tx_MailAccount")->setText(a.MailRelayAccount);
    field("tx_SupportMailbox")->setText(a.SupportMailbox);
    field("tx_ContactAddress")->setText(a.ContactAddress);
    field("tx_SupportPage")->setText(a.SupportPageUrl);
    field("tx_Contest")->setText(a.Contest_URL);
    field("tx_Contestpath")->setText(a.Contest_Path.isEmpty() ? QString() : shownPath(a.Contest_Path));
    visuBrowser->setChecked(a.VisuGPSNav);
    field("tx_MailPilote")->setText(a.MailPilote);
    field("tx_identif")->setText(a.Id_Pilote);
    field("tx_Pass")->setText(a.Id_Pass);
    folderActuel->setText(a.Wpath.isEmpty() ? QString() : shownPath(a.Wpath));
    folderDb->setText(a.WpathDb.isEmpty() ? QString() : logbookLineAfterSwitch(a.db_Name, a.WpathDb));
    // The open logbook's count, as a switch shows it; none without a logbook.
    nbVols->setText(a.db.isOpen() && folderPresent(a.WpathDb)
                        ? a.T(TextFlightsInLogbook) + QStringLiteral(" ") + QString::number(Compte_Vols(a.db))
                        : QString());
    clearErrors();
    timer->setSingleShot(true);
    timer->start(500);
}

void W_Pref::Traduction(int langue)
{
    const App &a = app();
    auto row = [&a, langue](int r) { return a.LangRef(r, langue); };
    for (const auto &c : CaptionRows)
        if (auto *l = qobject_cast<QLabel *>(control(QLatin1String(c.label))))
            l->setText(row(c.row));
    for (int i = 0; i < 5; ++i)
        tabs->setTabText(i, row(TabRows[i]));
    tabs->setTabText(5, a.T(OwnText::prefsMailTab, langue));
    for (const auto &c : MailCaptions)
        if (auto *l = qobject_cast<QLabel *>(control(QLatin1String(c.label))))
            l->setText(a.T(c.text, langue));
    folderImp->setText(row(TextImportFolder));
    {
        const QSignalBlocker block(popLangue);
        popLangue->clear();
        popLangue->addItems({row(TextGerman), row(TextEnglish), row(TextFrench)});
        popLangue->setCurrentIndex(langue);
    }
    cancel->setText(row(TextCancel));
    valid->setText(row(TextValidate));
    finder->setToolTip(row(TextChangePosition));
    if (folderPresent(a.Wpath)) {
        travail->setToolTip(row(TextActually) + QStringLiteral(": ") + shownPath(a.Wpath));
        folderLabel->setText(row(TextChangeFolder));
    } else {
        folderLabel->setText(row(TextCreateOrSelectFolder));
    }
    if (folderPresent(a.WpathDb)) {
        folderDb->setText(shownPath(a.WpathDb));
    } else {
        folderDb->setText(row(TextInvalidLogbookPath));
        nbVols->clear();
    }
    importButton->setToolTip(folderPresent(a.Wimport) ? row(TextActually) + QStringLiteral(": ") + shownPath(a.Wimport)
                                                      : QString());
    // An index from an edited settings file that names no league selects nothing and stays.
    const QSignalBlocker block(popLeague);
    if (a.NumLeague >= 0 && a.NumLeague < popLeague->count()) {
        popLeague->setCurrentIndex(a.NumLeague);
        PopLeague_Change();
    } else {
        popLeague->setCurrentIndex(-1);
        league->clear();
        leagueFlag->setPixmap(QPixmap::fromImage(app().Fl_xc()));
    }
}

void W_Pref::Pop_Langue_Change()
{
    NewLangue = popLangue->currentIndex();
    if (NewLangue < 0)
        return;
    Traduction(NewLangue);
    if (NewLangue != app().Lang)
        Message_OK(app().LangRef(TextRestart, NewLangue));
}

void W_Pref::closeEvent(QCloseEvent *event)
{
    if (popDb->currentIndex() < 0 && !app().quitting) {
        Message_OK(app().T(TextSelectLogbook));
        event->ignore();
        return;
    }
    // Not QDialog's own: it would pass through reject(), which does nothing here.
    event->accept();
}

void W_Pref::reject()
{
    // Escape presses nothing here; the close box passes the close check.
}

void W_Pref::bt_Cancel_Action()
{
    if (!app().Wpath.isEmpty())
        close();
    else
        Dossier_Obligatoire();
}

bool W_Pref::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == errorSign && event->type() == QEvent::MouseButtonPress) {
        Message_OK(errorText);
        return true;
    }
    if (event->type() == QEvent::KeyPress && (watched == lat || watched == lon || watched == aberrants)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)
            || key->matches(QKeySequence::SelectAll))
            return false;
        if (!keyAccepted(key)) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void W_Pref::showError(QWidget *source, const QString &message)
{
    errorSource = source;
    errorText = message;
    const QPoint place = source->mapTo(this, QPoint(source->width() + 2, (source->height() - errorSign->height()) / 2));
    errorSign->move(place);
    errorSign->setToolTip(message);
    errorSign->raise();
    errorSign->show();
}

void W_Pref::clearErrors()
{
    errorSource = nullptr;
    errorText.clear();
    errorSign->hide();
}

QString W_Pref::errorMessage(QWidget *source) const
{
    return source && source == errorSource ? errorText : QString();
}

bool W_Pref::Verif_Saisie()
{
    if (!latitudeAccepted(lat->text())) {
        showError(lat, app().T(TextInvalidCoordinate));
        return false;
    }
    if (!longitudeAccepted(lon->text())) {
        showError(lon, app().T(TextInvalidCoordinate));
        return false;
    }
    return true;
}

void W_Pref::bt_Valid_Action()
{
    if (!Verif_Saisie())
        return;
    App &a = app();
    if (NewLangue != a.Lang) {
        a.Lang = NewLangue;
        useQtTranslations(a.Lang);
        Config_Menu();
        if (W_Main *main = W_Main::ifOpen())
            main->Traduction();
    }
    a.Seuil_Aberrants = typedInteger(aberrants->text());
    a.FinderLat = firstCommaToPoint(lat->text());
    a.FinderLong = firstCommaToPoint(lon->text());
    a.Def_Pilote = field("tx_Pilote")->text();
    a.Def_Voile = field("tx_Voile")->text();
    a.MonGPS = std::max(0, popGps->currentIndex());
    a.Integration = typedIntegration(field("tx_Integration")->text());
    a.ServerURL = field("tx_VisuUpload")->text();
    a.VisuURL = field("tx_VisuGPS")->text();
    a.urlSite = field("tx_urlSite")->text();
    a.urlIcones = field("tx_urlIcones")->text();
    a.Contest_URL = field("tx_Contest")->text();
    a.MailPass = field("tx_MailPass")->text();
    a.MailRelayHost = field("tx_MailHost")->text().trimmed();
    a.MailRelayPort = relayPortOrDefault(field("tx_MailPort")->text());
    a.MailRelaySecure = security->currentIndex() == 1;
    a.MailRelayAccount = field("tx_MailAccount")->text().trimmed();
    a.SupportMailbox = field("tx_SupportMailbox")->text().trimmed();
    a.ContactAddress = field("tx_ContactAddress")->text().trimmed();
    a.SupportPageUrl = field("tx_SupportPage")->text().trimmed();
    if (a.credentials)
        a.credentials->write(CredentialEntry::RelayPassword, a.MailPass);
    a.MailPilote = field("tx_MailPilote")->text();
    a.VisuGPSNav = visuBrowser->isChecked();
    a.Default_Map = popCarte->currentIndex() - 1;
    a.Id_Pilote = field("tx_identif")->text();
    a.Id_Pass = field("tx_Pass")->text();
    if (a.credentials)
        a.credentials->write(CredentialEntry::ContestPassword, a.Id_Pass);
    if (Ecrit_Prefs() == SettingsSave::QuitRequested)
        return;
    close();
}

// ---- Tools ---------------------------------------------------------------------------------

void W_Pref::bv_Import_Action()
{
    App &a = app();
    const QString start = a.Wimport.isEmpty() ? a.paths.documents : a.Wimport;
    const QString chosen = a.folderChooser ? a.folderChooser->chooseFolder(a.T(TextSelectFolder), a.T(TextChoose), start)
                                           : QString();
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    a.Wimport = QDir(chosen).absolutePath();
    folderImp->setText(shownPath(a.Wimport));
}

void W_Pref::bv_ContestExport_Action()
{
    App &a = app();
    const QString start = folderPresent(a.Contest_Path) ? a.Contest_Path : a.paths.desktop;
    const QString chosen = a.folderChooser ? a.folderChooser->chooseFolder(QString(), QString(), start) : QString();
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    a.Contest_Path = QDir(chosen).absolutePath();
    field("tx_Contestpath")->setText(shownPath(a.Contest_Path));
}

void W_Pref::testAddress(QLineEdit *f)
{
    const QUrl url(f->text());
    // Only web addresses: a file address would put a local file on the clipboard.
    const bool web = url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString answer = web ? QString::fromUtf8(httpGet(url, HttpWait{5000, 15000})) : QString();
    QApplication::restoreOverrideCursor();
    Message_OK(looksLikePage(answer) ? QStringLiteral("OK") : QStringLiteral("Oups"));
    QGuiApplication::clipboard()->setText(answer);
}

void W_Pref::PopLeague_Change()
{
    App &a = app();
    const int i = popLeague->currentIndex();
    QString description;
    QImage flag = a.Fl_xc();
    if (i == 0) {
        description = a.T(TextFrenchLeague);
        flag = a.fr();
    } else if (i == 1) {
        description = a.T(TextSwissLeague);
        flag = a.fl_ch();
    } else if (i == 2) {
        description = QStringLiteral("World XContest");
    }
    league->setText(description);
    leagueFlag->setPixmap(QPixmap::fromImage(flag));
    if (i >= 0)
        a.NumLeague = i;
}

void W_Pref::bv_Finder_Action()
{
    const double latitude = mapCoordinate(lat->text(), 90);
    const double longitude = mapCoordinate(lon->text(), 180);
    if (positionPicker() && positionPicker()(latitude, longitude))
        hide();
}

// ---- Logbooks ----------------------------------------------------------------------------

int W_Pref::List_db()
{
    return List_db(app().db_Name);
}

int W_Pref::List_db(const QString &select)
{
    const App &a = app();
    if (!folderPresent(a.WpathDb))
        return 0;
    const QStringList entries = listLogbooks(a.WpathDb);
    const QSignalBlocker block(popDb);
    popDb->clear();
    popDb->addItems(entries);
    popDb->setCurrentIndex(logbookEntryOf(entries, select));
    return int(entries.size());
}

void W_Pref::Change_db()
{
    App &a = app();
    const QString chosen = popDb->currentText().trimmed();
    if (chosen.isEmpty())
        return;
    if (!switchLogbook(a, a.WpathDb, chosen)) {
        if (!QFileInfo(QDir(a.WpathDb).filePath(chosen)).exists())
            Message_OK(chosen + QStringLiteral(" ") + a.T(TextNotFound));
        // The open logbook stays; so does its entry.
        const QSignalBlocker block(popDb);
        QStringList entries;
        for (int i = 0; i < popDb->count(); ++i)
            entries << popDb->itemText(i);
        popDb->setCurrentIndex(logbookEntryOf(entries, a.db.isOpen() ? a.db_Name : QString()));
        return;
    }
    refreshMainWindow();
    nbVols->setText(a.T(TextFlightsInLogbook) + QStringLiteral(" ") + QString::number(Compte_Vols(a.db)));
    folderDb->setText(logbookLineAfterSwitch(a.db_Name, a.WpathDb));
    Bt_Carnet_Visu(3);
}

void W_Pref::refreshMainWindow()
{
    refillMainYears();
}

void W_Pref::Lance_Verif()
{
    App &a = app();
    if (!folderPresent(a.Wpath)) {
        Message_OK(a.T(TextNoWorkFolder) + QStringLiteral("\n") + a.T(TextMustDefine));
        folderActuel->setText(a.T(TextMustDefine));
        Def_Dossier_Travail();
        return;
    }
    folderActuel->setText(shownPath(a.Wpath));
    if (!folderPresent(a.WpathDb)) {
        Message_OK(a.T(TextInvalidLogbookPath));
        folderDb->setText(a.T(TextInvalidLogbookPath));
        Bt_Carnet_Visu(1);
        return;
    }
    const int n = List_db();
    folderDb->setText(logbookLineAfterCheck(a.db_Name, n, a.WpathDb));
    if (n == 0) {
        Message_OK(a.T(TextNoLogbookInFolder));
        Bt_Carnet_Visu(2);
        return;
    }
    if (popDb->currentIndex() < 0) {
        Message_OK(a.T(TextSelectLogbook));
        Bt_Carnet_Visu(2);
        return;
    }
    if (!switchLogbook(a, a.WpathDb, popDb->currentText()))
        return;
    refreshMainWindow();
    folderDb->setText(logbookLineAfterCheck(a.db_Name, n, a.WpathDb));
    Bt_Carnet_Visu(3);
}

void W_Pref::Bt_Carnet_Visu(int level)
{
    const App &a = app();
    selectFolderDb->setVisible(level >= 1);
    creaCarnet->setVisible(level >= 2);
    moveDb->setVisible(level >= 3);
    if (level >= 1)
        selectFolderDb->setText(a.T(TextSelectLogbookFolder));
    if (level >= 2)
        creaCarnet->setText(a.T(TextCreateIn) + QStringLiteral(" ") + QDir(a.WpathDb).dirName());
    if (level >= 3)
        moveDb->setText(a.T(TextMoveLogbook));
}

void W_Pref::pb_CreaCarnet_Action()
{
    App &a = app();
    if (!folderPresent(a.WpathDb)) {
        if (a.Wpath.isEmpty())
            return;
        a.WpathDb = QDir(a.Wpath).absolutePath();
    }
    W_Newlog::instance()->Event_Open();
}

void W_Pref::Retour_Creadb(const QString &fileName)
{
    App &a = app();
    if (!a.FinderRes)
        return;
    List_db(fileName);
    folderDb->setText(a.WpathDb.isEmpty() ? QString() : logbookLineAfterSwitch(fileName, a.WpathDb));
    Change_db();
    Openers::open(MainOpeners::SitesWeb);
}

// ---- Folders and the move ------------------------------------------------------------------

void W_Pref::Def_Dossier_Travail()
{
    App &a = app();
    const QString chosen = a.folderChooser
                               ? a.folderChooser->chooseFolder(a.T(TextSelectFolder), a.T(TextChoose), a.paths.documents)
                               : QString();
    if (chosen.isEmpty())
        return;
    // The settings file holds one value per line.
    if (!QFileInfo(chosen).isDir() || chosen.contains(u'\n') || chosen.contains(u'\r')) {
        Message_OK(a.T(TextFolderNotValid));
        return;
    }
    folderLabel->setText(a.T(TextChangeFolder));
    a.Wpath = QDir(chosen).absolutePath();
    folderActuel->setText(shownPath(a.Wpath));
    if (!folderPresent(a.WpathDb)) {
        Bt_Carnet_Visu(1);
        return;
    }
    const int n = List_db();
    if (popDb->currentIndex() < 0) {
        Message_OK(a.T(TextSelectLogbook));
        return;
    }
    if (switchLogbook(a, a.WpathDb, popDb->currentText())) {
        refreshMainWindow();
        folderDb->setText(logbookLineAfterCheck(a.db_Name, n, a.WpathDb));
    }
}

bool W_Pref::Select_db_Folder()
{
    App &a = app();
    const QString start = folderPresent(a.Wpath) ? a.Wpath : a.paths.documents;
    const QString chosen =
        a.folderChooser ? a.folderChooser->chooseFolder(a.T(TextSelectFolder), a.T(TextChoose), start) : QString();
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir() || chosen.contains(u'\n') || chosen.contains(u'\r')) {
        Message_OK(a.T(TextFolderNotValid));
        return false;
    }
    a.WpathDb = QDir(chosen).absolutePath();
    return true;
}

void W_Pref::pb_SelectFolderdb_Action()
{
    if (!Select_db_Folder())
        return;
    App &a = app();
    const int n = List_db();
    if (n < 1) {
        folderDb->setText(logbookLineNoLogbook(n, a.WpathDb));
        Bt_Carnet_Visu(2);
        return;
    }
    if (popDb->currentIndex() < 0) {
        folderDb->setText(logbookLineNoLogbook(n, a.WpathDb));
        Message_OK(a.T(TextSelectLogbook));
        Bt_Carnet_Visu(2);
        return;
    }
    if (switchLogbook(a, a.WpathDb, popDb->currentText())) {
        refreshMainWindow();
        folderDb->setText(logbookLineAfterFolderChoice(a.db_Name, n, a.WpathDb));
        Bt_Carnet_Visu(3);
    }
}

void W_Pref::reopenCurrentLogbook()
{
    App &a = app();
    if (switchLogbook(a, a.WpathDb, a.db_Name))
        refreshMainWindow();
}

void W_Pref::Deplace_Carnet()
{
    App &a = app();
    const QString chosen =
        a.folderChooser ? a.folderChooser->chooseFolder(a.T(TextSelectFolder), a.T(TextChoose), a.paths.documents)
                        : QString();
    if (chosen.isEmpty())
        return;
    const QString destination = QDir(chosen).absolutePath();
    if (!QFileInfo(destination).isDir() || sameFolder(destination, a.WpathDb) || destination.contains(u'\n')
        || destination.contains(u'\r')) {
        Message_OK(a.T(TextFolderNotValid));
        return;
    }
    // Nothing is ever written over: a destination that holds any of the names is refused.
    const QStringList taken = logbookMoveCollisions(a.WpathDb, destination);
    if (!taken.isEmpty()) {
        Message_OK(a.T(TextFolderNotValid) + QStringLiteral("\n") + taken.join(QStringLiteral("\n")));
        return;
    }
    if (!Question_OK_Annuler(a.T(TextConfirmMove)))
        return;
    // The destination may have gone while the question was open.
    if (!QFileInfo(destination).isDir()) {
        Message_OK(a.T(TextFolderNotValid));
        return;
    }
    if (a.db.isValid() && a.db.isOpen()) {
        a.db.commit();
        a.db.close();
    }
    a.WpathDrop = destination;
    if (!W_Wait::start(std::make_unique<DropFolder>(), QStringLiteral("DropTransfert"), TextTransfer)) {
        // Another job runs: nothing moved, the logbook comes back.
        reopenCurrentLogbook();
        return;
    }
    if (W_Wait *wait = W_Wait::ifOpen())
        wait->lbStop()->setText(a.T(TextDoNotStop));
}

void W_Pref::Trans_Retour()
{
    App &a = app();
    Message_OK(QStringLiteral("Transfert carnet de vol terminé\n"
                              "Procéder si besoin à l'opération d'assignation sur les autres ordinateurs"));
    if (!Retour_Transfert_Carnet(refillMainYears)) {
        Message_OK(a.db_Name + QStringLiteral(" ") + a.T(TextNotFound));
        return;
    }
    const int n = List_db();
    folderDb->setText(logbookLineAfterCheck(a.db_Name, n, a.WpathDb));
    close();
}

void W_Pref::Dossier_Obligatoire()
{
    const App &a = app();
    if (!noteWithTwoButtons(a.T(TextNoWorkFolder), a.T(TextCreateOrSelectFolder), a.T(TextYes), a.T(TextNo)))
        app().quitNow();
}
