#pragma once

class QLineEdit;
class QMainWindow;

// What the flight windows share.

// Gives `window` the program's menus and serves the two help items: the window's own help
// page (`helpRow` of the help table) and the getting-started page.
void installFlightMenus(QMainWindow *window, int helpRow);

// Keeps the field's text in upper case as it is typed or filled.
void keepUpperCase(QLineEdit *field);

// A glider name field: what the pilot types is limited to 17 characters, while a longer name
// filled in from the logbook (IGC headers carry such names) stays whole, so that saving the
// flight's other fields writes it back whole.
void limitGliderTyping(QLineEdit *field);
