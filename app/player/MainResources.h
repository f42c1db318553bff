// The main resource set on "Data/main.res" and the main font taken from it:
// null until start-up creates them, reset at shutdown.
#pragma once

#include <memory>

#include "engine/ResourceSet.h"

class engBitmapFont;

extern std::unique_ptr<engResourceSet> g_MainResources;
// The font "fnt_main" of the main resources; not owned.
extern engBitmapFont* g_MainFont;
