#pragma once

#include "mail/SmtpRelay.h"

#include "app/OwnTexts.h"

#include <QString>

#include <optional>

// The relay password as the credential store holds it now (empty when it holds none); read once
// per sending and handed only to the SMTP transfer.
QString Mail_Secret();

// The relay of the program's settings, with the password of the credential store.
SmtpRelay currentRelay();

// Keeps the sender's address, trimmed, as the pilot's own when none is kept yet; a kept address
// is never replaced by a sending.
void rememberPilotAddress(const QString &typed);

// Why the relay cannot be used, or nothing: no relay host (nothing would be tried), or an
// account whose password is not known (after a restart without a password store, a login with
// an empty password would only be refused). The message says where to enter what is missing.
std::optional<OwnText> relayNotReady(const SmtpRelay &relay);
