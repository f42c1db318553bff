// Fixtures of the letter rows word game and the memory pairs game: the
// letter set with its resource script, a letter game description over it,
// and a memory description over cards "moon" and "star" (each description's
// type its name). The puzzle harness reads input over them, and the seed
// maker writes them as seeds.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kFuzzLetterDescPath = "Data/fuzz_letters.xml";
inline constexpr const char* kFuzzLetterSetPath = "Data/fuzz_letter_set.xml";
inline constexpr const char* kFuzzLetterScript = "fuzz_letters.res";
inline constexpr const char* kFuzzMemoryPath = "Data/fuzz_memory.xml";
// The card kinds the fixture location describes.
inline const std::vector<std::string> kFuzzCardNames = {"moon", "star"};

namespace letter_memory_fixtures {

inline std::string List(const char* name, const std::vector<std::string>& items) {
  std::string text = std::string("<") + name + " size=\"" + std::to_string(items.size()) + "\">";
  for (const std::string& item : items) text += "<action>" + item + "</action>";
  return text + "</" + name + ">";
}

}  // namespace letter_memory_fixtures

// Letters a, b, c, e, t and "ê": a normal, a second and a lit picture each.
inline std::string FuzzLetterScript() {
  std::string script;
  for (const char* key : {"a", "b", "c", "e", "t", "e2"})
    for (const char* look : {"_n", "_s", "_h"})
      script += std::string("Sprite ") + key + look +
                " { texture = \"fuzz_puzzle.png\" rect = 0,0,20,30 }\n";
  return script;
}

inline std::string FuzzLetterSet() {
  using letter_memory_fixtures::List;
  std::vector<std::string> entries;
  for (const char* key : {"a", "b", "c", "e", "t"})
    entries.push_back(std::string(key) + "|" + key + "_n|" + key + "_s|" + key + "_h");
  entries.push_back("ê|e2_n|e2_s|e2_h");
  entries.push_back("x");
  return std::string("<?xml version=\"1.0\" ?>\n<Letters_Desc><Resources>") + kFuzzLetterScript +
         "</Resources>" + List("Letters", entries) + "</Letters_Desc>\n";
}

inline std::string FuzzLetterDescription() {
  using letter_memory_fixtures::List;
  return std::string("<?xml version=\"1.0\" ?>\n<TReadWordsDesc><Letters>") + kFuzzLetterSetPath +
         "</Letters><cursor>hand</cursor><position><x>100</x><y>100</y></position>"
         "<width>400</width><height>300</height>" +
         List("words", {"tab", "cat", "fête", "bee", "Abc"}) +
         "<user_sound1>clack</user_sound1><user_sound2>chime</user_sound2></TReadWordsDesc>\n";
}

inline std::string FuzzMemoryDescription() {
  return "<?xml version=\"1.0\" ?>\n<TWordsDesc><Puzzle><field_data><position><x>100</x>"
         "<y>50</y></position></field_data></Puzzle><Memory_Desc size=\"2\">"
         "<object_pair><name>moon</name><cnt>1</cnt></object_pair>"
         "<object_pair><name>star</name><cnt>2</cnt></object_pair></Memory_Desc>"
         "<width>3</width><height>2</height><width_segment>100</width_segment>"
         "<height_segment>100</height_segment></TWordsDesc>\n";
}
