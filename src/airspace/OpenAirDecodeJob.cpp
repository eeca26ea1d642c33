#include "airspace/OpenAirDecodeJob.h"

#include "airspace/OpenAirLib.h"

OpenAir_Db::OpenAir_Db(const QString &folder, QObject *parent) : Job(parent), folder(folder) {}

void OpenAir_Db::Event_Run()
{
    openAirLib().Decodage_OpenAir(folder);
}
