// Members of engVector in XML: required children x and y.
#pragma once

#include "engine/Vector.h"
#include "xml/MemberTiXmlBinding.h"

void BindMembers(MemberTiXmlBinding<engVector>& b);
