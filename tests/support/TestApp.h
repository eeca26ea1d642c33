#pragma once

#include "app/App.h"
#include "app/seams/Clock.h"
#include "app/seams/CredentialStore.h"
#include "app/seams/FolderChooser.h"
#include "app/seams/HostResolver.h"
#include "app/seams/UrlOpener.h"
#include "support/RecordingDialogs.h"
#include "support/TempHome.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <utility>

class RecordingUrlOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return succeeds;
    }
    QList<QUrl> opened;
    bool succeeds = true; // false: as when no browser can be started
};

// Answers look-ups at once with `answer`; while `silent`, keeps them waiting until the test
// calls answerWaiting().
class FakeHostResolver : public HostResolver
{
public:
    bool resolves(const QString &host, int) override
    {
        asked.append(host);
        return answer;
    }
    void lookUp(const QString &host, int, QObject *context, Answer reply) override
    {
        asked.append(host);
        if (silent)
            waiting.append({QPointer<QObject>(context), std::move(reply)});
        else
            reply(answer);
    }
    // Gives the waiting look-ups their answer, as a late network would.
    void answerWaiting(bool found)
    {
        const auto all = std::exchange(waiting, {});
        for (const auto &[context, reply] : all)
            if (context)
                reply(found);
    }
    bool answer = false;
    bool silent = false;
    QStringList asked;
    QList<QPair<QPointer<QObject>, Answer>> waiting;
};

// Answers folder dialogs from a script (the empty text is a cancel; when the script runs out,
// every dialog is cancelled) and records what each one asked.
class ScriptedFolderChooser : public FolderChooser
{
public:
    QString chooseFolder(const QString &prompt, const QString &button, const QString &start) override
    {
        asked.append({prompt, button, start});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    struct Ask
    {
        QString prompt, button, start;
    };
    QStringList answers;
    QList<Ask> asked;
};

// Installs seams of a test into an application object: a temporary home, recording dialogs,
// scripted folder dialogs, an in-memory credential store, a recording browser, a host look-up that answers as told and
// a clock set to 2015-07-14 13:05:22.
void installTestSeams(App &app, const TempHome &home);

// An application object with test seams, for one test function.
struct TestApp
{
    TestApp();

    TempHome home;
    App app;
    std::shared_ptr<RecordingDialogs> dialogs;
    std::shared_ptr<ScriptedFolderChooser> folders;
    std::shared_ptr<MemoryCredentialStore> credentials;
    std::shared_ptr<RecordingUrlOpener> urlOpener;
    std::shared_ptr<FakeHostResolver> hostResolver;
    std::shared_ptr<FixedClock> clock;
};
