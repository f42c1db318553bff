// The main resource set on "Data/main.res": null until start-up creates it,
// reset at shutdown.
#pragma once

#include <memory>

#include "engine/ResourceSet.h"

extern std::unique_ptr<engResourceSet> g_MainResources;
