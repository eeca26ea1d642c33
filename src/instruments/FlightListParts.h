#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

// The entry that shows App::Thread_Trace by itself in the track preview. While no window has
// registered it, the single-flight view shows the flight in the flight view.
inline const QString TrackPreviewOpener = QStringLiteral("W_TraceOrdi");

class PointIGC;
class QColor;
class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QWidget;
class TraceIGC;

// What the instrument flight windows (the download window, Syride, Skytraxx, Reversale) share
// beside their own lists: the list's set-up, the boxes, the row menu, the take-off map and the
// preview of the selected flight. A window keeps only what its instrument makes different.

// The shape of a flight list: no headers, whole rows selected, nothing edited, a row as high as
// a line of text. Columns from `hiddenFrom` on (-1: none) hold what the window reads back but
// does not show; `widths` are those of the first columns.
struct FlightListShape
{
    const char *name = "";
    QRect at;
    int columns = 0;
    QAbstractItemView::SelectionMode selection = QAbstractItemView::ExtendedSelection;
    Qt::ScrollBarPolicy verticalBar = Qt::ScrollBarAsNeeded;
    bool grid = false;
    QList<int> widths;
    int hiddenFrom = -1;
};
QTableWidget *flightList(QWidget *parent, const FlightListShape &shape);
// The notice over the list while it is read or stored: bold italic brown, centred, hidden until
// then; `pointSize` 0 keeps the window's size.
QLabel *transferNotice(QWidget *parent, const char *name, const QRect &at, int pointSize = 0);

// A cell the user can select but not edit.
QTableWidgetItem *readOnlyCell(const QString &text);
// The first cell of a row: its text and a box, ticked for a flight the logbook does not hold.
QTableWidgetItem *tickableCell(const QString &text, bool ticked);
// The colour of a row marked "NEW" (blue), "OLD" (green) or "BAD" (red); invalid for no mark.
QColor rowMarkColour(const QString &mark);
// Unticks every row's box (the "Unselect" button).
void untickAll(QTableWidget *list);
// The first selected row, -1 for none.
int selectedFlightRow(const QTableWidget *list);

// The row menu: "Simple view" previews the row's track, "Take off" maps its take-off, "Delete"
// (offered only where the window sets `remove`) deletes the flight from the instrument. The
// tags "Visu", "Deco" and "Del" name the actions to run().
struct FlightRowMenu
{
    std::function<void()> preview;
    std::function<void()> takeOff;
    std::function<void()> remove;

    // Opens the menu on the list's rows when the user asks for a context menu there.
    void attachTo(QTableWidget *list) const;
    void run(const QString &tag) const;
};

// A take-off marker at a row's position texts; none when either reads as 0 (no position).
std::shared_ptr<PointIGC> takeOffPoint(const QString &popup, const QString &latitude, const QString &longitude);
// The take-off of the selected row on the map page: `marker` makes it from the row; without a
// selected row the pilot is asked for one, without a marker nothing is shown.
void showSelectedTakeOff(const QTableWidget *list, const std::function<std::shared_ptr<PointIGC>(int row)> &marker);

// What a window reads for a row: the decoded track, or why there is none (empty: the track is
// unreadable).
struct RowTrack
{
    std::shared_ptr<TraceIGC> track;
    QString failure;
};
// Shows the selected row's track as read by `read`; without a selected row, or without a track,
// the pilot is told why.
void previewSelectedRow(const QTableWidget *list, const std::function<RowTrack(int row)> &read);
// The same for a row whose track is a file on the instrument: `path` names the row's file,
// `decode` reads it. The file becomes the track's origin, so that the preview makes it the last
// track (File > last track) as a file opened from the menu does.
void previewSelectedFile(const QTableWidget *list, const std::function<QString(int row)> &path,
                         const std::function<RowTrack(const QString &path)> &decode);

// A window's own decoded track (`current`, when `decoded`) for the preview; the window keeps a
// fresh one for its next decoding.
RowTrack handOver(bool decoded, std::unique_ptr<TraceIGC> &current);

// An instrument's IGC text decoded; one that does not decode is a decoding problem.
RowTrack decodedIgcText(const QString &text);

// Shows an instrument's decoded track: it becomes the current track, a track with more
// outliers than the settings' threshold asks whether to leave them out, then the track preview
// opens (the flight view where the preview is not registered).
void previewInstrumentTrack(const std::shared_ptr<TraceIGC> &track);
