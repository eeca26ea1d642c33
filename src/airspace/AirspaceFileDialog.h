#pragma once

#include <QString>

#include <functional>

// The open and save dialogs of the airspace windows. Tests answer them through
// setAirspaceFileChooser; the program shows the system's dialogs.
struct AirspaceFileAsk
{
    bool save = false;
    QString title;
    QString folder;
    QString filter; // "OpenAir (*.txt)" or "txt (*.txt);;fsa (*.fsa)"
};

// The chosen path, or the empty text when the user cancelled.
using AirspaceFileChooser = std::function<QString(const AirspaceFileAsk &ask)>;
void setAirspaceFileChooser(AirspaceFileChooser chooser); // empty: the system's dialogs
QString chooseAirspaceFile(const AirspaceFileAsk &ask);
