/*
 * Binds engVector, so records can hold positions as nested elements.
 */
#include "xml/EngVectorBinding.h"

#include "xml/XmlBinding.h"

void BindMembers(MemberTiXmlBinding<engVector>& b) {
  b.Required("x", &engVector::x);
  b.Required("y", &engVector::y);
}
