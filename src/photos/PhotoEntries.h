#pragma once

#include <QString>

#include <functional>

// The photo windows' place in the program: the main window's photo buttons (the flight's own
// photo, its photo folder and geotagging) and the Tools menu's photo explorer, the completion
// steps of the photo jobs ("Img_Slide", "Img_Slide_Select", "Img_Exif", "Img_Select",
// "Exif_Geo") and the map picker's hand-back to the photo explorer.
void registerPhotos();

// The file dialog of the flight's photo (a JPEG file, starting in the work folder); tests
// replace it. Empty: the system's dialog.
using FlightPhotoChooser = std::function<QString(const QString &start)>;
void setFlightPhotoChooser(FlightPhotoChooser chooser);

// The main window's photo members, for the flight it shows.
void Bv_Img_Find_Action();
void Bv_Img_Del_Action();
void Bv_Photo_Action();
bool OutilsMnu_Photos_Action();
