/*
 * Keeps a table of named callbacks and announces each registration or actual removal through the
 * singleton's signal. The table lives apart from that object, so the static calls work on it
 * directly.
 */
#include "app/Openers.h"

#include <QHash>

namespace {
QHash<QString, Openers::Opener> &entries()
{
    static QHash<QString, Openers::Opener> byName;
    return byName;
}
} // namespace

Openers &Openers::instance()
{
    static Openers registry;
    return registry;
}

void Openers::add(const QString &name, Opener opener)
{
    entries().insert(name, std::move(opener));
    emit instance().changed(name);
}

void Openers::add(const QString &name, std::function<void()> opener)
{
    // Ignores the argument and counts as done whenever the action returns.
    add(name, Opener([run = std::move(opener)](const QString &) {
            run();
            return true;
        }));
}

void Openers::remove(const QString &name)
{
    if (entries().remove(name) > 0)
        emit instance().changed(name);
}

bool Openers::has(const QString &name)
{
    const auto it = entries().constFind(name);
    // An entry holding an empty Opener counts as absent, as in open().
    return it != entries().cend() && *it;
}

bool Openers::open(const QString &name, const QString &argument)
{
    const auto it = entries().constFind(name);
    if (it == entries().cend() || !*it)
        return false;
    // A copy: the entry may replace itself while it runs.
    const Opener opener = *it;
    return opener(argument);
}
