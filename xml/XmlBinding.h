// What a bound record's header includes: the binding layer with the
// bindings of scalars, vectors, engVector and TRECT.
#pragma once

#include "xml/EngVectorBinding.h"
#include "xml/GenericTiXmlBinding.h"
#include "xml/MemberTiXmlBinding.h"
#include "xml/StlContainerTiXmlBinding.h"
#include "xml/TRECT.h"
