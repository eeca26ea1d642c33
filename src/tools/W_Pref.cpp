#include "tools/W_Pref.h"

#include "app/App.h"
#include "app/Outils_Prefs.h"
#include "common/Anchors.h"
#include "main/W_Main.h"
#include "common/Outils_Dialog.h"
#include "logbook/LogbookSchema.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
enum : int {
    TextSelectFolder = 35,
    TextFlightsInLogbook = 39,
    TextNoWorkFolder = 40,
    TextChangeFolder = 216,
    TextCurrentLogbook = 218,
    TextConfiguration = 230,
    TextNotFound = 483,
    TextFolderNotValid = 485,
    TextFolders = 624,
};

QLabel *label(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    return l;
}

QString shown(const QString &path)
{
    return path.isEmpty() ? QStringLiteral("-") : QDir::toNativeSeparators(path);
}
} // namespace

// Over the main window, so that it is not hidden when the main window shows after it.
W_Pref::W_Pref() : QDialog(W_Main::ifOpen())
{
    setObjectName(QStringLiteral("W_Pref"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 190);

    workFolderCaption = label(this, "lb_Dossier_Titre", QRect(20, 20, 520, 20));
    workFolder = label(this, "lb_Dossier", QRect(20, 42, 340, 20));
    chooseFolder = new QPushButton(this);
    chooseFolder->setObjectName(QStringLiteral("bt_Dossier"));
    chooseFolder->setGeometry(370, 40, 170, 24);
    logbookCaption = label(this, "lb_Carnet_Titre", QRect(20, 76, 520, 20));
    logbook = label(this, "lb_Carnet", QRect(20, 98, 520, 20));
    state = label(this, "lb_Etat", QRect(20, 128, 400, 40));
    state->setWordWrap(true);
    confirm = new QPushButton(QStringLiteral("OK"), this);
    confirm->setObjectName(QStringLiteral("bt_Valid"));
    confirm->setGeometry(450, 146, 90, 24);
    confirm->setDefault(true);

    auto *anchors = new Anchors(this);
    for (QWidget *w : {static_cast<QWidget *>(workFolderCaption), static_cast<QWidget *>(workFolder),
                       static_cast<QWidget *>(logbookCaption), static_cast<QWidget *>(logbook),
                       static_cast<QWidget *>(state)})
        anchors->lock(w, Anchors::Left | Anchors::Top | Anchors::Right);
    anchors->lock(chooseFolder, Anchors::Top | Anchors::Right);
    anchors->lock(confirm, Anchors::Right | Anchors::Bottom);

    connect(chooseFolder, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, app().T(TextSelectFolder), app().Wpath);
        if (!folder.isEmpty())
            Choisir_Dossier(folder);
    });
    connect(confirm, &QPushButton::clicked, this, [this] { bt_Valid_Action(); });

    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this] { Verif_Dossiers(); });
    timer->start(500);

    Traduction(app().Lang);
    showFolders(); // what is missing is said by the check after opening
}

void W_Pref::Traduction(int lang)
{
    const App &a = app();
    setWindowTitle(a.LangRef(TextConfiguration, lang));
    workFolderCaption->setText(a.LangRef(TextFolders, lang));
    chooseFolder->setText(a.LangRef(TextChangeFolder, lang));
    logbookCaption->setText(a.LangRef(TextCurrentLogbook, lang));
}

void W_Pref::showFolders()
{
    const App &a = app();
    workFolder->setText(shown(a.Wpath));
    logbook->setText(a.db_Name.isEmpty() ? shown({}) : shown(QDir(a.WpathDb).filePath(a.db_Name)));
}

void W_Pref::Verif_Dossiers()
{
    App &a = app();
    showFolders();
    if (a.Wpath.isEmpty() || !QFileInfo(a.Wpath).isDir()) {
        state->setText(a.T(TextNoWorkFolder));
        return;
    }
    if (a.WpathDb.isEmpty() || a.db_Name.isEmpty() || !QFileInfo(QDir(a.WpathDb).filePath(a.db_Name)).isFile()
        || !a.db.isValid() || !a.db.isOpen()) {
        state->setText(a.db_Name + QStringLiteral(" ") + a.T(TextNotFound));
        return;
    }
    state->setText(a.T(TextFlightsInLogbook) + QStringLiteral(" ") + QString::number(Compte_Vols()));
}

bool W_Pref::Choisir_Dossier(const QString &folder)
{
    if (!QFileInfo(folder).isDir() || folder.contains(u'\n') || folder.contains(u'\r')) {
        Message_OK(app().T(TextFolderNotValid));
        return false;
    }
    app().Wpath = QDir(folder).absolutePath();
    Verif_Dossiers();
    return true;
}

void W_Pref::bt_Valid_Action()
{
    if (Ecrit_Prefs() == SettingsSave::Saved)
        close();
}
