#pragma once

#include "logbook/LogbookFixture.h"

#include "jobs/Job.h"
#include "jobs/JobRunner.h"

#include <QFile>
#include <QTest>

#include <memory>

// A logbook of the test's own and files to import beside it; the texts the imports show are
// filled in so that their messages can be told apart.
struct ImportFixture : LogbookFixture
{
    ImportFixture()
    {
        App &a = app();
        for (const auto &[row, text] : std::initializer_list<std::pair<int, const char *>>{
                 {78, "site forms processed"}, {134, "CSV Import"}, {161, "Unable to add a record in database"},
                 {320, "Do not stop..."}, {612, "PG Earth Import"}, {613, "Localities update"},
                 {660, "Flights Import"}})
            a.LangRef(row, a.Lang) = QString::fromUtf8(text);
    }

    // Writes `bytes` into a file of the work folder and gives its path.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(app().Wpath).filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Runs a job to its end flag, as the wait window sees it.
    static bool run(std::unique_ptr<Job> job)
    {
        if (!JobRunner::start(std::move(job)))
            return false;
        return QTest::qWaitFor([] { return ::app().Thread_Fin.load(std::memory_order_acquire); }, 20000);
    }
};
