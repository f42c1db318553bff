// A circle counters file for the tests: the three animations named
// "anim_test", short random waits and plays, and the given position lists.
#pragma once

#include <string>

inline std::string CirclesFile(const std::string& positions) {
  return "<Circles_desc><Circle_Light1>anim_test</Circle_Light1>"
         "<Circle_Light2>anim_test</Circle_Light2><Circle_Open>anim_test</Circle_Open>"
         "<min_random_limit_wait>1</min_random_limit_wait>"
         "<max_random_limit_wait>2</max_random_limit_wait>"
         "<min_random_limit_play>1</min_random_limit_play>"
         "<max_random_limit_play>2</max_random_limit_play>" +
         positions + "</Circles_desc>";
}
