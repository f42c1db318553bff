// The strategy guide dialog.
#pragma once

#include "gui/XDialog.h"

class CStrategyGuide : public CXDialog {};
