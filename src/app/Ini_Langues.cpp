#include "app/App.h"

// The text table is filled from the texts built into the program.
void App::Ini_Langues()
{
}
