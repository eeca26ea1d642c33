/*
 * Builds the layout and polling timer that both wait windows share, and decides when such a window
 * may close. The constructor starts the timer, a starter calls fill to put in the job's texts, and
 * each tick goes to the derived class's Timer1_Action. A completion step closes through
 * closeWindow, while the user's attempts reach closeEvent without that permission and are refused
 * as long as the job runs.
 */
#include "jobs/WaitDialog.h"

#include "app/Texts.h"
#include "common/Anchors.h"
#include "common/Placer.h"
#include "jobs/JobRunner.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {
// Row 320: "Do not stop...".
constexpr int DoNotStopRow = 320;

// The fixed black text colour keeps the labels from following the desktop's palette.
QLabel *label(QWidget *parent, const char *name, const QRect &geometry, const QString &text, int points,
              bool bold, bool italic, bool underline)
{
    QLabel *l = Placer().label(parent, name, geometry, text, Qt::AlignCenter);
    l->setWordWrap(false);
    QFont font = l->font();
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(palette);
    return l;
}
} // namespace

WaitDialog::WaitDialog(const QRect &barGeometry)
{
    Placer placer;
    // Qt deletes the window some time after an accepted close, so pointers to it must not be kept
    // past that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The layout's title is the window's internal name; the user sees the program's name until
    // a starter gives the job's title.
    setWindowTitle(QCoreApplication::applicationName());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setWindowModality(Qt::ApplicationModal);
    resize(295, 124);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    // Placeholder text until fill replaces it.
    const QString doNotInterrupt = QStringLiteral("Ne pas interrompre");
    title = label(this, "lbTitle", QRect(13, 9, 269, 20), doNotInterrupt, 14, false, false, true);
    skytraxx = label(this, "lbSkytraxx", QRect(0, 35, 295, 20),
                     QStringLiteral("Au premier accès, la lecture peut être très longue"), 10, false, true, false);
    skytraxx->hide();
    bar = placer.make<QProgressBar>(this, "ProgressBar1", {barGeometry});
    stop = label(this, "lbStop", QRect(20, 84, 255, 20), doNotInterrupt, 16, true, true, false);

    anchors = new Anchors(this);
    for (QWidget *child : {static_cast<QWidget *>(title), static_cast<QWidget *>(skytraxx),
                           static_cast<QWidget *>(bar), static_cast<QWidget *>(stop)})
        anchors->lock(child, Anchors::Left | Anchors::Top);

    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    // The timeout arrives from the event loop, after construction is over, so the virtual call
    // reaches the derived class.
    connect(timer, &QTimer::timeout, this, [this] { Timer1_Action(); });
    timer->start(1000);
}

void WaitDialog::fill(int titleRow, const QString &operation)
{
    title->setText(T(titleRow));
    setWindowTitle(title->text());
    stop->setText(T(DoNotStopRow));
    // The completion step is looked up by this name, so it has to be set before the first tick
    // that finds the job ended.
    Operation = operation;
}

void WaitDialog::disableTimer()
{
    // Without this, a message box opened by a completion step would let the repeating timer tick
    // again in its event loop.
    timer->stop();
}

void WaitDialog::closeWindow()
{
    // Set before close(), because close() runs closeEvent at once and that reads the flag.
    closingByStep = true;
    close();
}

void WaitDialog::closeEvent(QCloseEvent *event)
{
    // Closing while the job runs would leave its results with no one to take them.
    if (!closingByStep && JobRunner::running()) {
        event->ignore();
        return;
    }
    // Marks the window as gone before its deferred deletion, so WaitAccessor builds a new one if
    // the next job starts in between.
    closed = true;
    // No tick may reach a closed window that still waits to be deleted.
    timer->stop();
    event->accept();
}

void WaitDialog::reject()
{
    // Goes through close() so that closeEvent can refuse.
    close();
}
