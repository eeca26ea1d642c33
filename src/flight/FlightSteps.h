#pragma once

// Registers the completion steps of the flight jobs (the folder import); once, at start-up.
void registerFlightSteps();
