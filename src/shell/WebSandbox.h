#pragma once

// Chromium, which draws the map pages, will not start its sandbox for the root user: it ends
// the whole program at the first page. Run as root (a rescue shell, a container), the pages are
// drawn without that sandbox, and standard error says so. For any other user nothing changes.
// Called before the application object exists.
void allowWebPagesForRoot();
