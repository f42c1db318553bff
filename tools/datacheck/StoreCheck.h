// The laboratory's offers: every object a laboratory object depends on is an
// object of the file, and none depends on itself through others, since such
// an object would never be offered.
#pragma once

#include <string>
#include <vector>

struct TLaboratoryDesc;

struct TStoreProblem {
  std::string element;  // the object
  std::string message;
};

// The unknown dependencies and the objects on a dependency cycle, in file
// order.
std::vector<TStoreProblem> CheckLaboratoryDependencies(const TLaboratoryDesc& laboratory);
