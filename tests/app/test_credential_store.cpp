/*
 * Checks the in-memory credential store and the fallback that puts one behind a system store.
 * FlakyStore plays the system store: it passes calls to its inner store while reachable and
 * answers Unavailable otherwise. The fallback takes over that store and a callback, which the
 * tests count to see when the switch to memory is announced.
 */
#include "app/seams/CredentialStore.h"

#include <QtTest>

namespace {
// A system store that answers until it is told to go away.
class FlakyStore : public CredentialStore
{
public:
    // Read on every call, so it must be set before the first call that is meant to fail.
    bool reachable = true;
    MemoryCredentialStore inner;
    Result read(const QString &e) override { return reachable ? inner.read(e) : Result{Status::Unavailable, {}}; }
    Status write(const QString &e, const QString &v) override
    {
        return reachable ? inner.write(e, v) : Status::Unavailable;
    }
    Status remove(const QString &e) override { return reachable ? inner.remove(e) : Status::Unavailable; }
};
} // namespace

class TestCredentialStore : public QObject
{
    Q_OBJECT

private slots:
    void memoryStoreReadsWhatWasWritten()
    {
        MemoryCredentialStore s;
        QCOMPARE(s.read(CredentialEntry::RelayPassword).status, CredentialStore::Status::NotFound);
        QCOMPARE(s.write(CredentialEntry::RelayPassword, QStringLiteral("p@ss")), CredentialStore::Status::Ok);
        QCOMPARE(s.read(CredentialEntry::RelayPassword).value, QStringLiteral("p@ss"));
        QCOMPARE(s.remove(CredentialEntry::RelayPassword), CredentialStore::Status::Ok);
        QCOMPARE(s.read(CredentialEntry::RelayPassword).status, CredentialStore::Status::NotFound);
    }

    void fallbackUsesTheSystemStoreWhileItAnswers()
    {
        auto system = std::make_unique<FlakyStore>();
        // Taken before the move empties the pointer; the fallback owns the store from then on, so
        // this is valid only while it lives.
        FlakyStore *raw = system.get();
        int told = 0;
        FallbackCredentialStore s(std::move(system), [&] { ++told; });
        s.write(CredentialEntry::ContestPassword, QStringLiteral("a"));
        // Asks the inner store directly, since a read through the fallback could not show which
        // store holds the value.
        QCOMPARE(raw->inner.read(CredentialEntry::ContestPassword).value, QStringLiteral("a"));
        QVERIFY(!s.usingMemory());
        QCOMPARE(told, 0);
    }

    void fallbackKeepsSecretsInMemoryAndTellsOnce()
    {
        auto system = std::make_unique<FlakyStore>();
        system->reachable = false;
        int told = 0;
        FallbackCredentialStore s(std::move(system), [&] { ++told; });
        // The store's Unavailable reaches the caller as NotFound.
        QCOMPARE(s.read(CredentialEntry::RelayPassword).status, CredentialStore::Status::NotFound);
        QCOMPARE(told, 0); // nothing was lost by reading
        QCOMPARE(s.write(CredentialEntry::RelayPassword, QStringLiteral("b")), CredentialStore::Status::Ok);
        QCOMPARE(s.read(CredentialEntry::RelayPassword).value, QStringLiteral("b"));
        // A second failed write, to another entry, leaves the count at 1.
        s.write(CredentialEntry::ContestPassword, QStringLiteral("c"));
        QVERIFY(s.usingMemory());
        QCOMPARE(told, 1);
    }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "test_credential_store.moc"
