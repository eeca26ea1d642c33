/*
 * Keeps named secrets either in a hash in memory or in a system store backed by such a hash. The
 * fallback store asks the system store first and passes on its answer, unless that answer is
 * Unavailable. From then on the pointer to the system store is empty and every call goes to
 * memory.
 */
#include "app/seams/CredentialStore.h"

CredentialStore::Result MemoryCredentialStore::read(const QString &entry)
{
    const auto it = values.constFind(entry);
    if (it == values.cend())
        return {Status::NotFound, {}};
    return {Status::Ok, *it};
}

CredentialStore::Status MemoryCredentialStore::write(const QString &entry, const QString &value)
{
    values.insert(entry, value);
    return Status::Ok;
}

CredentialStore::Status MemoryCredentialStore::remove(const QString &entry)
{
    return values.remove(entry) ? Status::Ok : Status::NotFound;
}

FallbackCredentialStore::FallbackCredentialStore(std::unique_ptr<CredentialStore> system,
                                                 std::function<void()> tellUnavailable)
    : systemStore(std::move(system)), tellUnavailable(std::move(tellUnavailable))
{
}

void FallbackCredentialStore::giveUp()
{
    // The empty pointer is the switch that usingMemory() and the three operations test. Nothing
    // sets it again, so the change lasts for the life of this object.
    systemStore.reset();
}

void FallbackCredentialStore::keptForThisRunOnly()
{
    if (!told && tellUnavailable)
        tellUnavailable();
    told = true;
}

CredentialStore::Result FallbackCredentialStore::read(const QString &entry)
{
    if (systemStore) {
        Result r = systemStore->read(entry);
        // NotFound is an answer too and goes back to the caller; only Unavailable leads on to
        // memory.
        if (r.status != Status::Unavailable)
            return r;
        giveUp();
    }
    return memory.read(entry);
}

CredentialStore::Status FallbackCredentialStore::write(const QString &entry, const QString &value)
{
    if (systemStore) {
        const Status s = systemStore->write(entry, value);
        if (s != Status::Unavailable)
            return s;
        giveUp();
    }
    // Reached on the failing write and on every later one; the flag `told` limits the message to
    // the first.
    keptForThisRunOnly();
    return memory.write(entry, value);
}

CredentialStore::Status FallbackCredentialStore::remove(const QString &entry)
{
    if (systemStore) {
        const Status s = systemStore->remove(entry);
        if (s != Status::Unavailable)
            return s;
        giveUp();
    }
    return memory.remove(entry);
}
