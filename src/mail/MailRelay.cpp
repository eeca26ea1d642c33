/*
 * Gathers the relay's settings and password into one SmtpRelay and tells whether it can be tried.
 * The password comes from the credential store when it can be read, otherwise from the
 * application's memory.
 */
#include "mail/MailRelay.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/seams/CredentialStore.h"

QString Mail_Secret()
{
    App &a = app();
    if (!a.credentials)
        return a.MailPass;
    const CredentialStore::Result r = a.credentials->read(CredentialEntry::RelayPassword);
    // A store that is not there keeps the password of this run in memory.
    return r.status == CredentialStore::Status::Ok ? r.value : a.MailPass;
}

SmtpRelay currentRelay()
{
    const App &a = app();
    SmtpRelay relay;
    relay.host = a.MailRelayHost.trimmed();
    relay.port = a.MailRelayPort;
    relay.secure = a.MailRelaySecure;
    relay.account = a.MailRelayAccount.trimmed();
    relay.password = Mail_Secret();
    return relay;
}

void rememberPilotAddress(const QString &typed)
{
    App &a = app();
    if (a.MailPilote.isEmpty())
        a.MailPilote = typed.trimmed();
}

std::optional<OwnText> relayNotReady(const SmtpRelay &relay)
{
    // Trimmed here too, as the relay may not come from currentRelay().
    if (relay.host.trimmed().isEmpty())
        return OwnText::mailRelayNotSet;
    // An empty account needs no password, so such a relay passes.
    if (!relay.account.isEmpty() && relay.password.isEmpty())
        return OwnText::mailRelayPasswordMissing;
    return std::nullopt;
}
