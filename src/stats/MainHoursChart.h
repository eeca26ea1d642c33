#pragma once

// The main window's hours chart, drawn into its canvas CanChart at the canvas's size for the
// year its pop-up shows: month by month (Maj_Chart_Mensuel) or from 1 January to the end of
// the current month (Maj_Chart_Annuel). Registered as the main window's entries of those names.
void Maj_Chart_Mensuel();
void Maj_Chart_Annuel();
