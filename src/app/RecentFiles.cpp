/*
 * Keeps a reopenable entry in each of two sub-menus. Adding a path stores it on the application
 * object, then swaps a new action in for the old one. Triggering the action checks the file again,
 * since it may have gone meanwhile, and hands it to the track reading or to the airspace opener, a
 * callback set from outside. A new entry or a new opener makes the enabled states be worked out
 * again.
 */
#include "app/RecentFiles.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "jobs/TrackReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStringDecoder>

namespace {
std::function<void(const QString &)> &airspaceOpener()
{
    static std::function<void(const QString &)> opener;
    return opener;
}

// The caption of a path: an "&" would otherwise mark a shortcut letter and vanish.
QString caption(const QString &path)
{
    return QString(path).replace(u'&', QStringLiteral("&&"));
}

// The file a caption names, when it is an absolute path to an existing file.
bool namesExistingFile(const QString &path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path) && QFileInfo(path).isFile();
}

// Track files carry no declared encoding: UTF-8 when the bytes are UTF-8, else Latin-1, so
// that no byte is lost.
QString trackText(const QByteArray &bytes)
{
    // hasError() tells something only after the conversion has run. An E9 byte followed by a blank
    // is invalid UTF-8, so the whole text is then read again as Latin-1, where E9 is "é".
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// The menu is the new entry's parent and so owns it. Only the last action is taken out, which
// holds the menu at one entry as long as nothing else adds to it; an empty menu just gains one.
template <class Entry>
void replaceEntry(const QString &parentItem, const QString &path)
{
    MenuBar1 &bar = MenuBar1::instance();
    QMenu *menu = bar.menu(parentItem);
    if (!menu)
        throw MissingObject("the menu bar has no item " + parentItem.toStdString());
    auto *entry = new Entry(path, menu);
    const QList<QAction *> entries = menu->actions();
    if (!entries.isEmpty()) {
        QAction *last = entries.last();
        menu->removeAction(last);
        last->deleteLater(); // it may be the entry whose action is running
    }
    menu->addAction(entry);
    refreshRecentEntries();
}
} // namespace

OpenRecentMenuTrace::OpenRecentMenuTrace(const QString &path, QObject *parent)
    : QAction(caption(path), parent), filePath(path)
{
    setObjectName(QStringLiteral("OpenRecentMenuTrace"));
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

bool OpenRecentMenuTrace::Event_Action()
{
    const QString path = filePath;
    // The suffix is what follows the last dot, in capitals: "flight.igc" gives IGC, "a.igc.gpx"
    // gives GPX.
    const QString kind = QFileInfo(path).suffix().toUpper();
    // The kind is checked first: a file no reader takes must not leave a wait window waiting.
    if (!namesExistingFile(path) || (kind != u"IGC" && kind != u"GPX")) {
        Message_OK(app().T(TextFileError));
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Message_OK(app().T(TextFileError));
        return true;
    }
    // After a read error readAll() still returns the bytes it got, so only error() shows that the
    // track is cut short.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Message_OK(app().T(TextFileError));
        return true;
    }
    file.close();
    startTrackReading(kind, trackText(bytes), path);
    return true;
}

OpenRecentMenuOA::OpenRecentMenuOA(const QString &path, QObject *parent)
    : QAction(caption(path), parent), filePath(path)
{
    setObjectName(QStringLiteral("OpenRecentMenuOA"));
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

bool OpenRecentMenuOA::Event_Action()
{
    const QString path = filePath;
    if (!namesExistingFile(path)) {
        Message_OK(app().T(TextFileError));
        return true;
    }
    // False means only that no opener is set; a missing file was answered with a message and
    // counts as handled.
    if (!airspaceOpener())
        return false;
    airspaceOpener()(path);
    return true;
}

void Ajoute_Recent_Trace(const QString &path)
{
    app().recentTrack = path;
    replaceEntry<OpenRecentMenuTrace>(QStringLiteral("LastOpenTrack"), path);
}

void Ajoute_Recent_OA(const QString &path)
{
    app().recentOpenAir = path;
    replaceEntry<OpenRecentMenuOA>(QStringLiteral("LastOpenOA"), path);
}

void setAirspaceFileOpener(std::function<void(const QString &file)> opener)
{
    airspaceOpener() = std::move(opener);
    // The opener may be set before there is a menu bar; it is then just stored, and the next
    // refresh takes it into account.
    if (App::instance() && App::instance()->MenuBar)
        refreshRecentEntries();
}

void refreshRecentEntries()
{
    MenuBar1 &bar = MenuBar1::instance();
    const auto refresh = [&bar](const QString &parentItem, bool available) {
        if (QMenu *menu = bar.menu(parentItem))
            for (QAction *entry : menu->actions())
                entry->setEnabled(available);
        // Comes after the entries, because the sub-menu's state depends on theirs.
        bar.updateEnabled(parentItem);
    };
    refresh(QStringLiteral("LastOpenTrack"), trackReadingAvailable());
    refresh(QStringLiteral("LastOpenOA"), bool(airspaceOpener()));
}
