#pragma once

#include "jobs/Job.h"

#include <functional>

// The KML job: runs the writer that the options window stored into App::Thread_Kml. It clears
// the run's failure flag and text, then calls mMakeKml once; a run that fails leaves its
// report in App (Thread_Bad_Kml, Thread_Bad_Kml_Msg), never an exception.
class KmlGen : public Job
{
protected:
    void Event_Run() override;
};

// What the "Kml_Gen" step opens: the mail window with `file` attached and, unless empty, `body`
// as its text.
using KmlMailOpener = std::function<void(const QString &file, const QString &body)>;

// Registers the completion step "Kml_Gen" (under W_Wait and W_Wait2). On the main thread, after
// the job: the wait window closes; after a successful run the document goes to the clipboard
// and the file to the globe viewer as the run asked. When no viewer starts, the pilot is told
// so and the document is kept (a document not saved by choice is copied into the work folder's
// Export folder); every saved document's place is shown. Then, after a failure of the run
// itself, the mail window opens with the flight's track as a temporary IGC file and the report
// prepared by its opening, or, when mailing was asked, with the document and the mail text.
// `closeOptions`, when given, closes the options window that asked, right after the wait
// window, whatever the outcome.
void registerKmlGenStep(KmlMailOpener openMail, std::function<void()> closeOptions = {});
