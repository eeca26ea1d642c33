#include "mail/W_Support.h"
void openSupportWindow() {}
