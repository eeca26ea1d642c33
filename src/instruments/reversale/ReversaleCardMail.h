#pragma once

// Packs the Reversale card's parameter files and folders into an archive under the wait window,
// then hands the archive to the mail window (the flight window's send button). A failed archive
// is reported and not attached.
void Mail_Zip_VGP();

// Registers the archive job's completion step ("Revers_Zip").
void registerReversaleCardMail();
