// datacheck on the music box, palette flower, notepad and boiler: a copy of
// the data with one fault in each of their rules and a misnamed picture,
// sound and effect is told, each by its file and element, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "ToldProblems.h"

namespace {

TEST(SequencePuzzlesDataCheck, BrokenRulesAndMissingNamesAreToldByFileAndElement) {
  const std::string musicbox = "Data/Maps/village/Puzzles/musicbox.xml";
  const std::string flower = "Data/Maps/village/Puzzles/flower.xml";
  const std::string notepad = "Data/Maps/village/Puzzles/notepad.xml";
  const std::string boiler = "Data/Maps/village/Puzzles/boiler.xml";
  const std::vector<TEdit> edits = {
      // The tune rings a bell of five that is not there.
      {musicbox.c_str(), "<words>2 0 3 1</words>", "<words>2 0 7 1</words>"},
      {musicbox.c_str(), "<mask_spt>spt_musicbox_glow<", "<mask_spt>spt_musicbox_glo<"},
      {musicbox.c_str(), "<press_sound>musicbox_bell_4<", "<press_sound>musicbox_bell_9<"},
      // The first petal wants a brush the palette lacks; the first azure
      // petal's note is gone.
      {flower.c_str(), "<brush>1</brush>", "<brush>4</brush>"},
      {flower.c_str(), "Notes/petal_azure.xml", "Notes/petal_azur.xml"},
      // The next-page arrow turns into a second previous-page arrow.
      {notepad.c_str(), "<mutex>2</mutex>", "<mutex>1</mutex>"},
      {boiler.c_str(), "<icon_spt>spt_boiler_icon_toadstool</icon_spt>", ""},
      {boiler.c_str(), "<steam_wrong_anim>steam_violet<", "<steam_wrong_anim>steam_violit<"},
  };
  const std::vector<TTold> told = {
      {musicbox, "words", "answer index 7 of 5 elements is out of range"},
      {musicbox, "mask_spt", "no sprite \"spt_musicbox_glo\""},
      {musicbox, "Sprite 4 <press_sound>", "\"musicbox_bell_9\" is not in the sound list"},
      {flower, "Sprite 0 <brush>", "brush 4 is not in the palette's description"},
      {flower, "Sprite 4 <dialog>", "\"Data/Scripts/Objects/Notes/petal_azur.xml\" missing"},
      {notepad, "Sprites_Desc_States", "no next-page arrow"},
      {boiler, "Sprite 0 <icon_spt>", "no icon"},
      {boiler, "steam_wrong_anim", "\"steam_violit\" is not in the effect list"},
  };
  ExpectToldExactly(CheckBrokenCopy(edits), told);
}

}  // namespace
