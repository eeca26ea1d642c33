/*
 * Hands out a service held by the application object as a reference, throwing MissingObject when
 * its pointer is null.
 */
#include "app/InstalledSeams.h"

#include "app/App.h"

Dialogs &installedDialogs()
{
    App &a = app();
    if (!a.dialogs)
        throw MissingObject("no dialog service is installed");
    return *a.dialogs;
}

CredentialStore &installedCredentials()
{
    const std::shared_ptr<CredentialStore> &s = app().credentials;
    if (!s)
        throw MissingObject("credential store");
    return *s;
}
