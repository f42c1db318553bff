// The shop dialog: items bought with the in-game money.
#pragma once

#include "gui/XDialog.h"

class CShopDialog : public CXDialog {};
