#pragma once

#include <QString>

// The folders the program reads and writes outside its work folder. Tests point all of them
// at a temporary directory.
struct Paths
{
    QString preferences; // holds Vantil.prf
    QString documents;   // the work folder "Vantil" is created here on a first run
    QString desktop;
    QString library;     // Vantil_Lib: companion programs and the time-zone database
    QString resources;   // the project pictures

    QString settingsFile() const;

    // The freedesktop folders of the user, and the folders beside the program.
    static Paths fromSystem(const QString &executableDir);
    // Every folder under one root; the folders are created.
    static Paths under(const QString &root);
};
