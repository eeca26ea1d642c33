#pragma once

// Registers the sites area's entries of Openers: the sites window, the site list download
// window, the site sheet for the flight list and the refresh of the site list at the end of a
// site import; once, at start-up.
void registerSites();
