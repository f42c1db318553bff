/*
 * Both start null; the font belongs to the resource set, so it must not outlive it.
 */
#include "app/player/MainResources.h"

std::unique_ptr<engResourceSet> g_MainResources;
engBitmapFont* g_MainFont = nullptr;
