#pragma once

class CredentialStore;
class Dialogs;

// The seams that the program (or a test) installed on the application object, for code that
// needs one of them and nothing else of it. Each throws MissingObject while none is installed.
Dialogs &installedDialogs();
CredentialStore &installedCredentials();
