#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Keeps secrets (the relay password, the contest-site password) out of every file. Entries are
// addressed by name; a missing entry reads as nullopt.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    enum class Status { Ok, NotFound, Unavailable };
    struct Result
    {
        Status status = Status::NotFound;
        QString value;
    };

    virtual Result read(const QString &entry) = 0;
    virtual Status write(const QString &entry, const QString &value) = 0;
    virtual Status remove(const QString &entry) = 0;
};

// Entry names of the secrets the program keeps.
namespace CredentialEntry {
inline const QString RelayPassword = QStringLiteral("smtp-relay-password");
inline const QString RelayKey = QStringLiteral("smtp-relay-key");
inline const QString ContestPassword = QStringLiteral("contest-site-password");
}

// Holds the secrets for this run only.
class MemoryCredentialStore : public CredentialStore
{
public:
    Result read(const QString &entry) override;
    Status write(const QString &entry, const QString &value) override;
    Status remove(const QString &entry) override;

private:
    QHash<QString, QString> values;
};

// Uses the system's store while it answers; once it does not, keeps the secrets in memory for
// the rest of the run. The user is told once, when a password is saved that will not outlive
// the run; reading from a store that is not there tells nothing, since nothing is lost.
// Nothing ever falls back to a file.
class FallbackCredentialStore : public CredentialStore
{
public:
    FallbackCredentialStore(std::unique_ptr<CredentialStore> system, std::function<void()> tellUnavailable);

    Result read(const QString &entry) override;
    Status write(const QString &entry, const QString &value) override;
    Status remove(const QString &entry) override;

    bool usingMemory() const { return !systemStore; }

private:
    void giveUp();
    void keptForThisRunOnly();

    std::unique_ptr<CredentialStore> systemStore;
    MemoryCredentialStore memory;
    std::function<void()> tellUnavailable;
    bool told = false;
};
