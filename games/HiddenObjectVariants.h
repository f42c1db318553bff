// The makers of the hidden-object variants (type codes 2, 3, 4, 6, 7, 8
// and 9), the all-to-inventory game (25), the pair mini-game (15) and the
// revert game (43).
#pragma once

void RegisterHiddenObjectVariants();
