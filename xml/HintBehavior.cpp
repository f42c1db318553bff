/*
 * Lists the XML keys of a tutorial step and of the pop-up nested in it. Steps are read through
 * TStepHint, whose hint_desc is filled by the THintDesc table; sprites, timers and event indexes
 * are left out because they are set at run time.
 */
#include "xml/HintBehavior.h"

void THintDesc::BindMembers(MemberTiXmlBinding<THintDesc>& b) {
  using H = THintDesc;
  b.Optional("back_spt", &H::back_spt);
  b.Optional("back_positions", &H::back_positions);
  b.Optional("check_positions", &H::check_positions);
  b.Optional("image_spt", &H::image_spt);
  b.Optional("image_local_pos", &H::image_local_pos);
  b.Optional("text", &H::text);
  b.Optional("text_local_pos", &H::text_local_pos);
  b.Optional("text_width", &H::text_width);
  b.Optional("text_height", &H::text_height);
  b.Optional("font", &H::font);
  b.Optional("ok_button", &H::ok_button);
  b.Optional("ok_button_pos", &H::ok_button_pos);
  b.Optional("yes_button", &H::yes_button);
  b.Optional("yes_button_pos", &H::yes_button_pos);
  b.Optional("no_button", &H::no_button);
  b.Optional("no_button_pos", &H::no_button_pos);
  b.Optional("skip_button", &H::skip_button);
  b.Optional("skip_button_pos", &H::skip_button_pos);
  b.Optional("array_spt", &H::array_spt);
  b.Optional("array_pos", &H::array_pos);
  b.Optional("array_rotate", &H::array_rotate);
  // Absent arrow keys keep nonzero defaults, 10 for the range and 0.1 for the speed factor.
  b.Optional("range_arrow_modulations", &H::range_arrow_modulations);
  b.Optional("coeff_speed_arrow_modulations", &H::coeff_speed_arrow_modulations);
  b.Optional("upper_gui", &H::upper_gui);
  b.Optional("global", &H::global);
  b.Optional("time_close", &H::time_close);
  b.Optional("hiding_policy", &H::hiding_policy);
}

void TStepHint::BindMembers(MemberTiXmlBinding<TStepHint>& b) {
  using S = TStepHint;
  // Both event names are required since show_event and close_event are derived from them.
  b.Required("type_action", &S::type_action);
  b.Required("close_type", &S::close_type);
  b.Optional("param1", &S::param1);
  b.Optional("param2", &S::param2);
  b.Optional("param3", &S::param3);
  b.Optional("param4", &S::param4);
  b.Optional("param5", &S::param5);
  b.Optional("param6", &S::param6);
  b.Optional("param7", &S::param7);
  // The key really jumps from param7 to param13; renumbering it would lose the value in existing
  // scripts.
  b.Optional("param13", &S::param13);
  b.Optional("open_toolbar", &S::open_toolbar);
  b.Optional("radius", &S::radius);
  b.Optional("radius_in_pos", &S::radius_in_pos);
  // Without this key the step keeps a default pop-up: no text, sprites or buttons.
  b.Optional("hint_desc", &S::hint_desc);
}
