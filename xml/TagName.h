// Member tags are matched against element names ignoring ASCII letter case.
#pragma once

#include <string_view>

bool TagEqualsIgnoringCase(std::string_view name, std::string_view tag);
