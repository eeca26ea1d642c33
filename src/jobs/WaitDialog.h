#pragma once

#include "jobs/WaitWindow.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class Anchors;
class Job;
class QLabel;
class QProgressBar;
class QTimer;

// What the two wait windows share: the layout, the closing rules and the starters' texts.
// The window polls the end flag with Timer1; the user cannot close it while its job runs.
class WaitDialog : public QDialog, public WaitWindow
{
    Q_OBJECT

public:
    // The name of the running job's completion step.
    QString Operation;

    QLabel *lbTitle() const { return title; }
    QLabel *lbSkytraxx() const { return skytraxx; }
    QProgressBar *ProgressBar1() const { return bar; }
    QLabel *lbStop() const { return stop; }
    QTimer *Timer1() const { return timer; }

    // One poll of the end flag; each tick of Timer1 calls it.
    virtual void Timer1_Action() = 0;

    QString operation() const override { return Operation; }
    void disableTimer() override;
    void closeWindow() override;

    bool hasClosed() const { return closed; }

protected:
    explicit WaitDialog(const QRect &barGeometry);

    // What every starter writes: the title row, the notice not to stop, the operation.
    void fill(int titleRow, const QString &operation);

    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape closes like the close button, under the same rule

private:
    QLabel *title;
    QLabel *skytraxx;
    QProgressBar *bar;
    QLabel *stop;
    QTimer *timer;
    Anchors *anchors;
    bool closingByStep = false;
    bool closed = false;
};

// The one open window of a wait-window class. A closed wait window is gone at once, even
// before Qt deletes it, so that a completion step that closes it and starts the next job gets
// a fresh window from the same call.
template <class W>
class WaitAccessor
{
public:
    // The open window, else a new one: built, its Event_Open run, shown.
    static W *instance()
    {
        if (!ifOpen()) {
            W *window = new W();
            open = window;
            window->Event_Open();
            window->show();
        }
        return open;
    }

    // The open window, or nullptr; never creates one.
    static W *ifOpen() { return open && !open->hasClosed() ? open.data() : nullptr; }

private:
    static inline QPointer<W> open;
};
