#include "engine/ScreenSize.h"

int g_ScreenWidth = 1024;
int g_ScreenHeight = 768;
