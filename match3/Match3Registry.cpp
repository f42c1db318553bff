#include "match3/Match3Registry.h"

#include "match3/Match3WorldObject.h"

void RegisterMatch3() { InstallMatch3WorldObjects(); }
