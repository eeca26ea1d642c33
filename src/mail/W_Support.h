#pragma once
void openSupportWindow();
