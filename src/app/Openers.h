#pragma once

#include <QObject>
#include <QString>

#include <functional>

// What the shell starts on behalf of areas it does not link to: a window to open, a member of
// the main window that another area owns (the chart drawing, the photo buttons, the mail
// page), an import starter. The owning area registers each entry once, by name, at start-up
// (registerCompletionSteps); the buttons and menu items that call an entry stay disabled until
// it is registered, so that nothing offers what the program cannot do yet.
//
// An entry gets one text argument, whose meaning its name fixes (a request, a folder, a file),
// and returns false when it could not do its work; most return true. Main thread only.
class Openers : public QObject
{
    Q_OBJECT

public:
    using Opener = std::function<bool(const QString &argument)>;

    static Openers &instance();

    // Registers, or replaces, the entry of `name` (exact letter case).
    static void add(const QString &name, Opener opener);
    static void add(const QString &name, std::function<void()> opener);
    // Removes one entry; for tests and for an area that withdraws.
    static void remove(const QString &name);
    static bool has(const QString &name);
    // Runs the entry; false when it is not registered or reports failure.
    static bool open(const QString &name, const QString &argument = {});

signals:
    // An entry came or went; holders of buttons enable or disable them.
    void changed(const QString &name);

private:
    Openers() = default;
};
