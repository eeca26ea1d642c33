#pragma once

// Registers the completion step of the logbook move ("DropTransfert").
void registerPrefsSteps();
