/*
 * Runs one reading of a Skytraxx and hands the result to the application. Detection comes first
 * because Lit_SD and Lit_SD3 need its No_Volume, and Lit_Param needs the folders that Lit_SD
 * binds. With no volume found, CurrYear keeps its initial -1.
 */
#include "instruments/skytraxx/SkyReading.h"

#include "app/App.h"
#include "instruments/skytraxx/Sky_Acces.h"

Sky_Carnet::Sky_Carnet(Model model, int currentYear) : model(model), year(currentYear)
{
}

std::shared_ptr<Sky_Acces> Sky_Carnet::read(Model model, int currentYear)
{
    auto sky = std::make_shared<Sky_Acces>();
    try {
        if (model == Model::Skytraxx2) {
            sky->Detecte_SD();
            if (sky->No_Volume >= 0) {
                sky->Lit_SD(currentYear);
                sky->Lit_Param();
            }
        } else {
            sky->Detecte_SD3();
            if (sky->No_Volume >= 0)
                sky->Lit_SD3(currentYear);
        }
    } catch (...) {
        // Overrides a 0 that a finished binding may have set before a later step threw.
        sky->CurrYear = -1;
    }
    return sky;
}

void Sky_Carnet::Event_Run()
{
    // The object is published whole: no window reads it before the end flag.
    app().Thread_Sky = read(model, year);
}
