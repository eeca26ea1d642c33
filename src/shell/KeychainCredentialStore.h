#pragma once

#include "app/seams/CredentialStore.h"

// The system's secret store (Secret Service or KWallet) through QtKeychain. Each call waits
// at most two seconds; a store that does not answer reads as unavailable.
class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("Vantil"));

    Result read(const QString &entry) override;
    Status write(const QString &entry, const QString &value) override;
    Status remove(const QString &entry) override;

private:
    QString service;
};
