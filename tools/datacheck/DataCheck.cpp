/*
 * Reads a game's data folder and lists what is broken or missing in it. CheckDataFolder sets up
 * the file system module and an engine on dummy drivers and runs a CDataChecker once;
 * DescribeProblems turns the resulting list into text. The checker's Run is an ordered chain:
 * early steps collect the declared sounds, effects, animations, movies, main resources and game
 * parameters, and later steps look names up in those sets while they walk the interface files,
 * locations and games. Need... methods do look-ups, Check... methods read descriptions, and both
 * report through Problem.
 */
#include "DataCheck.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "HintArrowCheck.h"
#include "Match3Check.h"
#include "ObjectPuzzleCheck.h"
#include "PicturePuzzleCheck.h"
#include "PuzzleCheck.h"
#include "RecordOrderCheck.h"
#include "StoreCheck.h"
#include "VariantGameCheck.h"
#include "WindowGameCheck.h"
#include "WordGameCheck.h"
#include "dialogs/BookFiles.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogsDialog.h"
#include "dialogs/GlobalObjectDialog.h"
#include "dialogs/HintObjectDialog.h"
#include "dialogs/SubSubLocationDialog.h"
#include "dialogs/TitleLayout.h"
#include "engine/BitmapFont.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/LeadingNumber.h"
#include "engine/ResourceDescriptors.h"
#include "engine/ResourceSet.h"
#include "engine/TextConvert.h"
#include "engine/TranslationTable.h"
#include "engine/XmlText.h"
#include "games/BaseGame.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "gui/XDialog.h"
#include "gui/hud/HudControls.h"
#include "match3/Match3Board.h"
#include "media/ParticleManager.h"
#include "platform/audio/SoundFile.h"
#include "platform/files/DataRoot.h"
#include "platform/files/PathResolver.h"
#include "platform/image/Image.h"
#include "platform/modules/VfsModule.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Utf16ToUtf8.h"
#include "world/MiniGameList.h"
#include "world/MiniGameListFile.h"
#include "world/ObjectAction.h"
#include "world/WorldObjectRegistry.h"
#include "xml/CirclesDesc.h"
#include "xml/DataPath.h"
#include "xml/DescriptionFile.h"
#include "xml/GameParams.h"
#include "xml/GameParamsCheck.h"
#include "xml/GardenDesc.h"
#include "xml/GlobalMapAdvanced.h"
#include "xml/GlobalMapDesc.h"
#include "xml/GlobalObject.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"
#include "xml/HintBehavior.h"
#include "xml/LaboratoryDesc.h"
#include "xml/Location.h"
#include "xml/MapLevelSprites.h"
#include "xml/PaletteDesc.h"
#include "xml/ShopingObjectDesc.h"
#include "xml/TamselMovie.h"
#include "xml/TutorialDesc.h"
#include "xml/WindStruct.h"
#include "xml/WordsDesc.h"

namespace {

namespace fs = std::filesystem;

// Two checks share these names: CheckMainResources wants a sprite for each of them in
// Data/main.res, and CheckControls accepts a control's <cursor> just when it equals one of them,
// letter case included. A name added here therefore widens what an interface file may say and
// demands the sprite at the same time.
constexpr const char* kCursorSprites[] = {
    "spt_cursor_default",     "spt_cursor_custom",     "spt_default_line", "spt_cursor_link",
    "spt_cursor_shot",        "spt_cursor_transition", "spt_cursor_hand",  "spt_cursor_lupa",
    "spt_cursor_hand-finger", "spt_cursor_lupa-shest", "spt_cursor_01",    "spt_cursor_02",
    "spt_cursor_03",          "spt_cursor_04",         "spt_cursor_05",    "spt_cursor_06",
    "spt_cursor_07",          "spt_cursor_08",         "spt_cursor_09",    "spt_cursor_10",
    "spt_cursor_window"};

// The layers' interface files and the controls each scene looks up by name.
struct LayerFile {
  // CheckLayer starts at this file and follows the <ext_path> of its controls, so the names wanted
  // below may lie in a file nested under it.
  const char* path;
  // Compared letter for letter with the names gathered from the whole tree of files. It is enough
  // that one file of the tree has the control.
  std::vector<const char*> controls;
};
// Finding a name proves just that some control of the layer's tree carries it, not that it has the
// right parent or class. When a scene begins to look up another control by name, the name has to
// be added here, or its absence from the data goes untold.
const LayerFile kLayerFiles[] = {
    {"Data/Gui/Splash/main.xml", {"ButtonSkip"}},
    {"Data/Gui/IntroScene/main.xml", {"ButtonSkip", "ButtonSkipToContinue"}},
    {"Data/Gui/Authorize/AuthorizeInterface.xml",
     {"Play", "Exit", "Settings", "ch_profile", "MGames", "Rating", "Help", "FreePlay",
      "Achievments", "History", "ButtonSkip", "ButtonSkipToContinue", "name_welcome", "rank_text",
      "back-main", "exit_dialog", "setting_dialog", "profile_dialog", "new_profile_dialog",
      "edit_profile_dialog", "mini_games_dialog", "records", "offer_dialog", "button_easy",
      "button_norm", "button_hard", "help_global", "achievements_dialog", "comics_dialog",
      "screen_resolution",
      // What the profile, settings, records and achievements dialogs find.
      "list_profiles", "button_new", "button_rename", "button_delete", "button_ok", "button_cancel",
      "edit_profile", "profile_already_exist_dialog", "delete_profile_confirm_dialog",
      "music_status_check", "sound_status_check", "music_perc", "sound_perc", "ch_fullscreen",
      "ch_custom_cur", "ch_widescreen", "ch_relax_mode", "ch_play_back", "ch_mode1", "ch_mode2",
      "ch_mode3", "num", "name", "rank", "score", "left_time", "tool_tip"}},
    {"Data/Gui/Hiding/main.xml",
     {"right_menu", "toolbar_panel", "global_map_dialog", "menu_dialog", "button_menu",
      "button_resume", "exit_dialog", "setting_dialog", "achiev_dialog", "rich_text_desc", "icon",
      // The inventory strip, the pick-up dialog's parts and the object note.
      "inventory", "Get_Object", "MainBackGround", "MainImage", "title_desc", "text_desc",
      "hint_obj_dialog",
      // The help the controller fills before a game's first play.
      "help_dialog", "rich_text", "rich_text_level"}},
    {"Data/Gui/Base/MainIntarface.xml",
     {"exit_dialog",
      // What the mini-game host, the level map and the results panel find.
      "score", "left_time", "level", "ButtonGo", "ButtonStop", "ButtonRefresh", "ButtonHelp",
      "ButtonPause", "ButtonMenu", "ButtonSettings", "help_dialog", "rich_text", "rich_text_level",
      "BackHelp", "button_promting", "help_global", "setting_dialog", "level_map_dialog", "b1",
      "b2", "b3", "b4", "b5", "Help", "Menu", "name_text", "rank_text", "scores_text",
      "exit_splash", "game_score", "bonus", "scores", "rank", "time_btn_int", "button_ok",
      "button_bonus"}},
};

// Makes cache keys and compares extensions without regard to case: "Data/Main.RES" and
// "data/main.res" give the same key. The text is taken by value, so the loop changes its own copy
// and the caller's name keeps its spelling for the messages.
std::string Lower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

// Turns an absent element, or one that does not begin with text, into an empty string, so callers
// can chain FirstChildElement calls and build a std::string without a null test. An absent member
// and an empty one look alike afterwards; where the difference matters the caller tests the
// element first, as CheckControls does with <visible>. The text belongs to the document and must
// not outlive it.
const char* TextOf(const TiXmlElement* e) {
  const char* text = e ? e->GetText() : nullptr;
  return text ? text : "";
}

// Holds what one run has learnt: the declared names, the caches and the problems found. It relies
// on the data root, the file system module and the engine being set up by CheckDataFolder, since
// its readers, resource sets and fonts load through them. A checker serves one Run, because the
// name sets keep growing and the problem list is moved out at the end.
class CDataChecker {
 public:
  // The resolver gets the root here, while the XML and Vfs readers work from the root that
  // CheckDataFolder set before. Both have to be the same folder, or IsFile and Read would answer
  // about different files.
  explicit CDataChecker(const fs::path& root) : m_Files(root) {}

  // The order of the steps is part of the logic. The lists of sounds, effects, animations and
  // movies fill the sets that NeedSound, NeedEffect and the other look-ups consult, so a step
  // moved in front of the list it depends on would report good names as undeclared. The steps do
  // not stop one another: a list that fails to load is told, and the run goes on with whatever was
  // gathered.
  std::vector<TDataProblem> Run() {
    CheckEveryFile();
    CheckSounds();
    CheckEffects();
    CheckAnimations();
    // A movie's layers name effects, sounds and animations, so the three lists must have been
    // gathered by now. The movies' own names are in turn needed by the game parameters, the
    // objects' states and the scenes further down.
    CheckMovies();
    // Sets m_Main, which NeedFont and many later checks use. The interface files that follow name
    // fonts, and without m_Main each of those fonts would be told as absent from Data/main.res.
    CheckMainResources();
    // Besides checking, this fills g_GameParams. The bonus items of the match-3 boards and the
    // continue positions of the results panels are read from it later in the run.
    CheckGameParams();
    CheckTranslations();
    for (const LayerFile& layer : kLayerFiles) CheckLayer(layer);
    CheckStartupLists();
    CheckWinds();
    CheckScenes();
    CheckBranding();
    // Called without the name sets, so the instruments are checked like other objects but do not
    // enter m_LocationDescs, m_LocationTypes or the maps of the current location. Their add_task
    // and delete_task numbers are still kept for CheckNotepad.
    CheckObjectList("Data/Scripts/Objects/Instruments.xml", "Data/Scripts/Objects/Instruments.res");
    // Gathers m_AchievementNames, which CheckGameRecordParams needs for each game record, so it
    // has to stand before CheckLocations.
    CheckGameBase();
    // Fills m_MapLook, whose background suffixes CheckLocationMaps joins to the picture names of
    // the rooms. Run after CheckLocations, it would leave those level backgrounds unchecked.
    CheckMapLook();
    // Leaves two results for later steps: m_LocationTypes, which CheckGlobalObjectsPanel compares
    // its captions with, and the task numbers in m_TaskRefs, which CheckNotepad holds against the
    // task file.
    CheckLocations();
    CheckFreePlayMap();
    CheckFindList();
    CheckCircles();
    CheckGlobalObjectsPanel();
    CheckTutorials();
    CheckTitleLayout();
    CheckConversationButtons();
    CheckGlobalObjectCard();
    CheckNotepad();
    CheckBookPages(kHelpPagesFile);
    CheckGuidePictures();
    CheckMiniGames();
    CheckLaboratory();
    CheckGardenShop();
    // The member is moved out rather than copied, which leaves the checker without its list.
    // Nothing may be reported through this object afterwards.
    return std::move(m_Problems);
  }

 private:
  // Appends without looking for an equal entry, so a file that ten descriptions name wrongly is
  // told ten times, once for each place to mend. Where one report is enough the caller keeps its
  // own record, as m_CornerTold, m_CheckedConversations and told_index do. The order of the calls
  // is the order of the final list.
  void Problem(const std::string& file, const std::string& element, const std::string& message) {
    m_Problems.push_back({file, element, message});
  }

  // The resolver gives a path or nothing, and the path may also be a folder; a name counts as a
  // file just when it resolves and leads to a regular file. An empty optional must be tested
  // first, because the dereference behind it would be undefined.
  bool IsFile(std::string_view name) const {
    const std::optional<fs::path> path = m_Files.Resolve(name);
    return path && fs::is_regular_file(*path);
  }

  // Copies the bytes into a vector and hands the module's buffer back at once, so that callers own
  // what they get and need not free anything. A file that cannot be read and a file of zero bytes
  // both give an empty vector; callers that have to tell them apart ask IsFile first.
  std::vector<uint8_t> Read(const std::string& name) const {
    uint32_t size = 0;
    void* data = VfsReadFile(name.c_str(), &size);
    if (!data) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> copy(bytes, bytes + size);
    VfsFreeFile(data);
    return copy;
  }

  // Decodes the picture; its size, or nothing (told) when it does not load.
  std::optional<std::pair<int, int>> CheckImage(const std::string& file, const std::string& element,
                                                const std::string& name) {
    // An absent picture is told and not remembered in m_PictureSizes, so each sprite or
    // description that names it produces its own report with its own file and element.
    if (!IsFile(name)) {
      Problem(file, element, "missing picture \"" + name + "\"");
      return std::nullopt;
    }
    // Many sprites share a picture: each is decoded once a run.
    auto [known, fresh] = m_PictureSizes.try_emplace(name);
    // A fresh entry starts out empty and is filled just when the decoding succeeds. A picture that
    // fails therefore stays empty and is not decoded again, while the line below still tells the
    // fault for each later use of it.
    if (fresh)
      if (imgImage image; imgDecode(Read(name), image))
        known->second = std::pair{image.width, image.height};
    if (!known->second) Problem(file, element, "picture \"" + name + "\" does not decode");
    return known->second;
  }

  void CheckSoundFile(const std::string& file, const std::string& element,
                      const std::string& name) {
    // Stops here for an absent file, since Read would give no bytes and SoundFault would then call
    // the sound undecodable, a second and misleading report about the same name.
    if (!IsFile(name)) {
      Problem(file, element, "missing sound file \"" + name + "\"");
      return;
    }
    const std::vector<uint8_t> bytes = Read(name);
    const std::string why = SoundFault(bytes);
    if (!why.empty()) Problem(file, element, "sound file \"" + name + "\" " + why);
  }

  // Why the sound does not play whole (its header alone can look fine), or
  // nothing: every sound is decoded to its end, and a WAVE file's samples
  // must all be there (the decoder plays what there is of a cut one).
  static std::string SoundFault(const std::vector<uint8_t>& bytes) {
    // The tests go from the coarse to the costly. A sound that does not open is refused first, a
    // WAVE file's missing samples are found from its chunk sizes, and just then is the whole sound
    // decoded. WaveCut has to come before the decoding because a cut WAVE file would pass the
    // frame count below.
    const std::unique_ptr<audSoundFile> sound = audSoundFile::Open(bytes.data(), bytes.size());
    if (!sound) return "does not decode";
    if (const std::optional<std::pair<uint32_t, size_t>> cut = WaveCut(bytes))
      return "is cut short: " + std::to_string(cut->second) + " of its " +
             std::to_string(cut->first) + " bytes of samples are there";
    constexpr int kChunk = 4096;
    // One frame holds a value for each channel, so the buffer is the chunk times the channel
    // count: a stereo sound needs 4096 * 2 = 8192 floats. Sized by the chunk alone, it would be
    // overrun by any sound with more than one channel.
    std::vector<float> frames(size_t(kChunk) * size_t(sound->Chans()));
    uint64_t decoded = 0;
    // Read answers with the number of frames it gave; zero or a negative number ends the loop. The
    // total is kept in 64 bits so that a long sound cannot overflow it.
    for (int got; (got = sound->Read(frames.data(), kChunk)) > 0;) decoded += uint64_t(got);
    if (decoded == 0) return "holds no samples";
    // Only a shortfall is a fault: with 44100 frames announced and 44000 decoded the sound is told
    // as cut short, while a decoder that gives more frames than announced is accepted.
    if (decoded < sound->Length())
      return "is cut short: " + std::to_string(decoded) + " of its " +
             std::to_string(sound->Length()) + " frames decode";
    return {};
  }

  // The bytes a WAVE file's "data" chunk claims and those present, when
  // fewer are present.
  static std::optional<std::pair<uint32_t, size_t>> WaveCut(const std::vector<uint8_t>& b) {
    // Compares four bytes without a bounds test of its own. The callers keep it inside the buffer:
    // the size test of 12 covers the offsets 0 and 8, and the loop condition covers the tags of
    // the chunks.
    const auto is = [&b](size_t at, const char* tag) {
      return std::memcmp(b.data() + at, tag, 4) == 0;
    };
    // Other formats, such as Ogg, and files too short for the header leave here with no cut found.
    // The size test must stand first in the condition, because the tag comparisons read up to byte
    // 12.
    if (b.size() < 12 || !is(0, "RIFF") || !is(8, "WAVE")) return std::nullopt;
    // Walks the chunks from the first one, right after the 12-byte header. The condition makes
    // sure that the eight bytes of a chunk's tag and size are present before they are read.
    for (size_t at = 12; at + 8 <= b.size();) {
      // The size is stored with its lowest byte first and is put together byte by byte, so the
      // result does not depend on the machine's byte order or on the alignment of the buffer.
      const uint32_t size = uint32_t(b[at + 4]) | uint32_t(b[at + 5]) << 8 |
                            uint32_t(b[at + 6]) << 16 | uint32_t(b[at + 7]) << 24;
      const size_t present = b.size() - (at + 8);
      // The first "data" chunk decides. If it claims 1000 bytes and 600 follow its header, the
      // pair (1000, 600) is returned for the message; if the bytes are all there, nothing is.
      if (is(at, "data"))
        return size > present ? std::optional(std::pair{size, present}) : std::nullopt;
      // A chunk before "data" that runs past the end of the file leaves nothing sensible to step
      // to, so the walk ends without a verdict. The test also keeps the step below from jumping
      // far outside the buffer.
      if (size > present) break;
      // RIFF chunks begin at even offsets, with a pad byte after an odd size that the size does
      // not count. A chunk of 5 bytes at offset 12 is thus followed by one at 12 + 8 + 5 + 1 = 26;
      // without the pad the next tag would be read one byte too early.
      at += 8 + size + (size & 1);
    }
    return std::nullopt;
  }

  // Every picture, sound and description file of the folder loads by itself.
  void CheckEveryFile() {
    const fs::path root = m_Files.Root();
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.is_regular_file()) files.push_back(entry.path());
    // A directory walk promises no order. Sorting the paths makes two runs over the same folder
    // give the same list of problems in the same order, so that two reports can be compared.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
      const std::string name = fs::relative(path, root).generic_string();
      // Only the data set: the build's own files share the folder.
      const std::string top = Lower(name.substr(0, name.find('/')));
      if (top != "data" && top != "branding") continue;
      const std::string ext = Lower(path.extension().string());
      // Each kind is loaded by the same means the rest of the checks use, and files of other
      // extensions are passed over. Since the extension was put in lower case, "LOGO.PNG" is
      // decoded too. The file's own name serves as both the reporting file and the loaded one.
      if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        (void)CheckImage(name, "file", name);
      } else if (ext == ".wav" || ext == ".ogg") {
        CheckSoundFile(name, "file", name);
      } else if (ext == ".xml") {
        TiXmlDocument document;
        if (!LoadXmlFromPack(name.c_str(), document)) Problem(name, "file", "does not parse");
      } else if (ext == ".fnt") {
        engBitmapFont font(name.c_str());
        // The constructor reports nothing by itself. A height of zero or less, or no texture, is
        // how a font that failed to load is recognised here and in the other font checks.
        if (font.height <= 0.0f || !font.GetTexture()) Problem(name, "file", "font does not load");
      }
    }
  }

  // Builds m_Sounds, the set NeedSound consults, while it checks each listed file. If the list
  // itself cannot be read the set stays empty, and then each sound named by another description is
  // reported as well; the first report is the one to mend.
  void CheckSounds() {
    const std::string file = "Data/Scripts/Sounds/SettingsSounds.xml";
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!LoadXmlFromPack(file.c_str(), document) ||
        !(root = document.FirstChildElement("Settings"))) {
      Problem(file, "Settings", "missing or not a sound list");
      return;
    }
    for (const TiXmlElement* item = root->FirstChildElement("Item"); item;
         item = item->NextSiblingElement("Item")) {
      const std::string name = TextOf(item->FirstChildElement("Name"));
      const std::string value = TextOf(item->FirstChildElement("Value"));
      // The name is entered before its file is checked. A broken sound file is then told once,
      // here, and not again as an undeclared name at each place that plays it.
      m_Sounds.insert(name);
      CheckSoundFile(file, "Item \"" + name + "\"", value);
    }
    if (!m_Sounds.count("DefaultBackMusic")) Problem(file, "Settings", "no \"DefaultBackMusic\"");
  }

  // An empty name means that no sound is wanted and passes. The comparison is exact, so "Click"
  // does not stand for "click". The file behind the name is not looked at here, since CheckSounds
  // has done that already.
  void NeedSound(const std::string& file, const std::string& element, const std::string& name) {
    if (!name.empty() && !m_Sounds.count(name))
      Problem(file, element, "sound \"" + name + "\" is not in the sound list");
  }

  // Reads the list twice on purpose. The plain XML pass gathers the names into m_Effects for
  // NeedEffect, even when the particle manager refuses the list; the manager then loads the same
  // list and has to create an emitter for each gathered name, which shows whether the effect
  // really loads.
  void CheckEffects() {
    const std::string file = kParticleListFile;
    TiXmlDocument document;
    if (LoadXmlFromPack(file.c_str(), document)) {
      const TiXmlElement* array = document.RootElement()->FirstChildElement("array");
      for (const TiXmlElement* p = array ? array->FirstChildElement("particle") : nullptr; p;
           p = p->NextSiblingElement("particle"))
        m_Effects.insert(TextOf(p->FirstChildElement("name")));
    }
    CParticleManager manager;
    if (!manager.LoadList(file.c_str())) {
      Problem(file, "magic_particles", "the effect list does not load");
      return;
    }
    // Runs over a set, so a name listed twice is created and told once. The layer's last error is
    // read right after the failed Create, before another call can replace it.
    for (const std::string& name : m_Effects)
      if (manager.Create(name.c_str()) == FX_NO_EMITTER)
        Problem(file, "particle \"" + name + "\"",
                "effect does not load: " + manager.Layer().LastError());
  }

  void NeedEffect(const std::string& file, const std::string& element, const std::string& name) {
    if (!name.empty() && !m_Effects.count(name))
      Problem(file, element, "effect \"" + name + "\" is not in the effect list");
  }

  void CheckAnimations() {
    const std::string file = "Data/Scripts/Animations/Animations.xml";
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!LoadXmlFromPack(file.c_str(), document) ||
        !(root = document.FirstChildElement("Animations"))) {
      Problem(file, "Animations", "missing or not an animation list");
      return;
    }
    for (const TiXmlElement* a = root->FirstChildElement("Animation"); a;
         a = a->NextSiblingElement("Animation")) {
      const std::string name = TextOf(a->FirstChildElement("name"));
      const std::string path = TextOf(a->FirstChildElement("path"));
      // Entered before the animation's own file is examined, so that a broken animation is told
      // here once and not again by each description that names it.
      m_Animations.insert(name);
      TiXmlDocument animation;
      // Filled inside the condition below, step by step: the file has to load, hold an <Animation>
      // with a <Resource>, and the resource's "path" has to be an existing file. The order of the
      // terms matters, as each one uses the pointer that the one before has proved to be there.
      const TiXmlElement* resource = nullptr;
      if (!LoadXmlFromPack(path.c_str(), animation) ||
          !(resource = animation.FirstChildElement("Animation")
                           ? animation.FirstChildElement("Animation")->FirstChildElement("Resource")
                           : nullptr) ||
          !resource->Attribute("path") || !IsFile(resource->Attribute("path"))) {
        Problem(file, "Animation \"" + name + "\"",
                "animation file \"" + path + "\" or its script is missing");
        continue;
      }
      const std::string script = resource->Attribute("path");
      engResourceSet* set = Script(path, "Resource", script);
      // Counts the parts that carry a name. Parts without one are passed over silently, but a
      // resource in which no part has a name is told below, since it has nothing to show.
      int parts = 0;
      for (const TiXmlElement* part = resource->FirstChildElement("part"); part;
           part = part->NextSiblingElement("part")) {
        const std::string partName = TextOf(part->FirstChildElement("name"));
        if (partName.empty()) continue;
        ++parts;
        if (set) NeedFrameStrip(*set, script, path, "part \"" + partName + "\"", partName);
      }
      if (parts == 0) Problem(path, "Resource", "no part names an animation");
    }
  }

  // A part animation: declared in the script, its frames inside the picture
  // (row after row from the rectangle, as the engine steps through them).
  void NeedFrameStrip(engResourceSet& set, const std::string& script, const std::string& file,
                      const std::string& element, const std::string& name) {
    // Find gives an untyped resource, and the cast is right because the kind asked for and the
    // target type match. The same pairing of kind and type has to be kept in the other look-ups of
    // this class.
    const auto* animation = static_cast<const RAnimation*>(set.Find(RES_ANIMATION, name));
    if (!animation) {
      Problem(file, element, "no animation \"" + name + "\" in " + script);
      return;
    }
    const auto* texture = static_cast<const RTexture*>(set.Find(RES_TEXTURE, animation->texture));
    // The animation names a texture of the script, whose file is the picture. When the script
    // declares no such texture, the name itself is tried as a picture file. NeedSprite,
    // SpritePixels and CheckHitMask resolve their pictures by the same rule.
    const std::string picture = texture ? texture->fileName : animation->texture;
    const auto size = CheckImage(script, "Animation \"" + name + "\"", picture);
    const int width = int(animation->rectWidth), height = int(animation->rectHeight);
    // Leaves before the divisions below, which need a width and a height above zero. If the
    // picture itself was at fault, CheckImage has told it already, so the message about the size
    // is kept for pictures that did load.
    if (!size || width <= 0 || height <= 0) {
      if (size) Problem(script, "Animation \"" + name + "\"", "frames without a size");
      return;
    }
    // The first row begins at the rectangle's left edge, later rows at the picture's. With a
    // picture 256 wide, rectX 64, frames 64 wide and 10 frames, the first row holds (256 - 64) /
    // 64 = 3 frames and the later ones 256 / 64 = 4.
    const int firstRow = (size->first - int(animation->rectX)) / width;
    const int columns = size->first / width;
    // Continuing that example, 10 - 3 = 7 frames are left. Rounded up they take (7 + 4 - 1) / 4 =
    // 2 more rows, so 3 rows in all; with frames 50 high and rectY 10 the picture has to be at
    // least 10 + 3 * 50 = 160 high. When the first row holds all frames the rest is 0 and one row
    // is enough.
    const int rest = std::max(0, animation->frames - firstRow);
    const int rows = 1 + (columns > 0 ? (rest + columns - 1) / columns : 0);
    if (firstRow < 1 || (rest > 0 && columns < 1) ||
        int(animation->rectY) + rows * height > size->second)
      Problem(script, "Animation \"" + name + "\"",
              std::to_string(animation->frames) + " frames leave the picture \"" + picture + "\"");
  }

  void NeedAnimation(const std::string& file, const std::string& element, const std::string& name) {
    if (!name.empty() && !m_Animations.count(name))
      Problem(file, element, "animation \"" + name + "\" is not in the list");
  }

  // Gathers m_Movies. Unlike sounds and animations, a movie is entered just when its own file has
  // been read, so a listed movie with an unreadable file is told here and again at each place that
  // plays it.
  void CheckMovies() {
    const std::string file = kMovieListFile;
    TMovieDescStr list;
    if (!ReadDescriptionFile(file.c_str(), kMovieListRoot, &list)) {
      Problem(file, kMovieListRoot, "missing or not a movie list");
      return;
    }
    for (const TMovieDesc& movie : list.Movies_array) {
      TTamselMovie scene;
      if (!ReadDescriptionFile(movie.Dir.c_str(), kMovieFileRoot, &scene)) {
        Problem(file, "Movie \"" + movie.Name + "\"",
                "movie file \"" + movie.Dir + "\" does not read");
        continue;
      }
      // From here on faults of single layers do not take the movie back out of the set: it is
      // declared, and the layers are reported against the movie's own file.
      m_Movies.insert(movie.Name);
      for (size_t i = 0; i < scene.Layers.size(); ++i) {
        const TLayerMovie& layer = scene.Layers[i];
        const std::string element = "Layer " + std::to_string(i + 1);
        if (!layer.resource.empty()) (void)CheckImage(movie.Dir, element, layer.resource);
        NeedEffect(movie.Dir, element, layer.particle);
        NeedSound(movie.Dir, element, layer.sound.name);
        if (!layer.animation.empty() && !m_Animations.count(layer.animation))
          Problem(movie.Dir, element, "animation \"" + layer.animation + "\" is not in the list");
      }
    }
  }

  // A sprite of the set: declared, on a picture that loads, inside it.
  void NeedSprite(engResourceSet& set, const std::string& script, const std::string& file,
                  const std::string& element, const std::string& name) {
    // Reports against two different files. An undeclared name is the fault of the file that uses
    // it, so it goes to that file and element; a bad picture or rectangle is the fault of the
    // script, so it is told there under the sprite's name, whoever asked for it.
    const auto* sprite = static_cast<const RSprite*>(set.Find(RES_SPRITE, name));
    if (!sprite) {
      Problem(file, element, "no sprite \"" + name + "\" in " + script);
      return;
    }
    const auto* texture = static_cast<const RTexture*>(set.Find(RES_TEXTURE, sprite->texture));
    const std::string picture = texture ? texture->fileName : sprite->texture;
    const auto size = CheckImage(script, "Sprite \"" + name + "\"", picture);
    // The engine cuts a sprite by its rectangle alone: without one it draws
    // nothing and nothing hits it.
    if (sprite->rectWidth <= 0.0f || sprite->rectHeight <= 0.0f)
      Problem(script, "Sprite \"" + name + "\"", "has no rectangle, so it draws nothing");
    // The right and lower edges may touch the picture's edges: a sprite at x 192 and 64 wide ends
    // at 256 and fits a picture 256 wide, while one at 193 would not. The comparison is skipped
    // when the picture did not load, as its size is unknown then.
    if (size && (sprite->rectX + sprite->rectWidth > float(size->first) ||
                 sprite->rectY + sprite->rectHeight > float(size->second)))
      Problem(script, "Sprite \"" + name + "\"",
              "rectangle leaves the picture \"" + picture + "\"");
  }

  // The pixels of a sprite of the set cut by its rectangle, decoded once;
  // null when it is not declared or its picture does not load.
  const TPicturePixels* SpritePixels(engResourceSet& set, const std::string& name) {
    // Silent on failure: it returns null and leaves the telling to NeedSprite. It serves checks
    // that look at the transparency of the pixels, which a rectangle test cannot judge.
    const auto* sprite = static_cast<const RSprite*>(set.Find(RES_SPRITE, name));
    if (!sprite) return nullptr;
    // The set's address is part of the key because two scripts may declare different sprites under
    // one name. The entry is made empty before the decoding, so a picture that fails is remembered
    // as failed. The pointers handed out stay valid, since a std::map does not move its elements
    // when it grows.
    const auto [at, made] = m_Pixels.try_emplace({&set, Lower(name)});
    if (!made) return at->second ? &*at->second : nullptr;
    const auto* texture = static_cast<const RTexture*>(set.Find(RES_TEXTURE, sprite->texture));
    const std::string picture = texture ? texture->fileName : sprite->texture;
    imgImage image;
    if (!IsFile(picture) || !imgDecode(Read(picture), image)) return nullptr;
    TPicturePixels pixels;
    pixels.width = static_cast<int>(sprite->rectWidth);
    pixels.height = static_cast<int>(sprite->rectHeight);
    pixels.hotX = sprite->hotX;
    pixels.hotY = sprite->hotY;
    const int left = static_cast<int>(sprite->rectX), top = static_cast<int>(sprite->rectY);
    // Fills alpha row by row, so the pixel (x, y) of the sprite ends up at index y * width + x.
    // The loops run over the sprite's size and not the picture's, which keeps that formula true
    // even where the rectangle leaves the picture.
    for (int y = 0; y < pixels.height; ++y)
      for (int x = 0; x < pixels.width; ++x) {
        // The sprite's rectangle may reach outside the picture. Such pixels are not read, which
        // would run off the buffer; they count as fully transparent, with alpha 0.
        const int px = left + x, py = top + y;
        const bool inside = px >= 0 && py >= 0 && px < image.width && py < image.height;
        const uint32_t texel =
            inside ? image.pixels[size_t(py) * size_t(image.width) + size_t(px)] : 0u;
        // The alpha is the top byte of the texel: 0x80FFFFFF gives 0x80, that is 128. A picture
        // without an alpha channel is opaque throughout, so its pixels get 255 whatever their top
        // byte holds.
        pixels.alpha.push_back(!inside ? 0 : image.hasAlpha ? uint8_t(texel >> 24) : 255);
      }
    at->second = std::move(pixels);
    return &*at->second;
  }

  // A control draws its sprite cut from the top-left corner of the texture,
  // so a sprite cut from elsewhere on a sheet would show the wrong picture.
  void NeedCornerSprite(engResourceSet& set, const std::string& script, const std::string& name) {
    // An undeclared sprite passes silently, because the callers ask NeedSprite about the same name
    // first. The insertion into m_CornerTold is the last term of the condition, so a name is
    // recorded just when there is a fault to tell, and a sprite shared by many controls is told
    // once.
    const auto* sprite = static_cast<const RSprite*>(set.Find(RES_SPRITE, name));
    if (sprite && (sprite->rectX != 0.0f || sprite->rectY != 0.0f) &&
        m_CornerTold.insert(name).second)
      Problem(script, "Sprite \"" + name + "\"",
              "a control's sprite must start at the top-left corner of its texture");
  }

  // Loads a resource script on first use and gives the same set for later uses. A null result
  // means that the file is absent, which has been told already, so callers just skip what needs
  // the set. The caller does not own the set.
  engResourceSet* Script(const std::string& file, const std::string& element,
                         const std::string& name) {
    if (!IsFile(name)) {
      Problem(file, element, "missing resource script \"" + name + "\"");
      return nullptr;
    }
    // The key is in lower case, so that two spellings of one path share a set. The sets are held
    // by unique_ptr: the map can grow without moving them, and m_Main as well as the keys of
    // m_Pixels may keep their addresses for the whole run.
    auto& set = m_Scripts[Lower(name)];
    if (!set) set = std::make_unique<engResourceSet>(name.c_str());
    return set.get();
  }

  // Looks the font up in the main resources whatever script the control belongs to. The text is
  // optional; when it is given, the font must have a glyph for each character of it, line breaks
  // aside. The method ends at the first missing glyph, so one unsuitable font gives one report and
  // not one for each letter.
  void NeedFont(const std::string& file, const std::string& element, const std::string& name,
                std::u16string_view text = {}) {
    engBitmapFont* font = m_Main ? m_Main->GetFont(name) : nullptr;
    if (!font) {
      Problem(file, element, "no font \"" + name + "\" in Data/main.res");
      return;
    }
    for (char16_t c : text)
      if (c != u'\n' && c != u'\r' && !font->GetGlyph(c)) {
        Problem(
            file, element,
            "font \"" + name + "\" has no glyph for \"" + Utf16ToUtf8(std::u16string(1, c)) + "\"");
        return;
      }
  }

  // When Data/main.res is absent, Script tells it and m_Main stays null. Later checks test m_Main
  // before they look for sprites, so one absent file does not produce a report for each sprite in
  // the main resources.
  void CheckMainResources() {
    const std::string file = "Data/main.res";
    m_Main = Script(file, "file", file);
    if (!m_Main) return;
    for (const char* name : kCursorSprites) NeedSprite(*m_Main, file, file, "cursor set", name);
    NeedSprite(*m_Main, file, file, "dimming overlay", "spt_black");
    NeedSprite(*m_Main, file, file, "default background", "spt_default_back");
    // The hidden-object scene's loading screen.
    for (const char* name :
         {"spt_back_loading", "spt_loading_back", "spt_canvas_loading", "spt_canvas_loading_over",
          "spt_canvas_loading_line", "spt_loading_cursor"})
      NeedSprite(*m_Main, file, file, "loading screen", name);
    if (!m_Main->Find(RES_TEXTURE, "tex_back_loading"))
      Problem(file, "loading screen", "no texture \"tex_back_loading\" in Data/main.res");
    NeedFont(file, "main font", "fnt_main");
    NeedFont(file, "main menu font", "fnt_test_eng");
  }

  void CheckGameParams() {
    const std::string file = "Data/Game_Param.xml";
    if (!LoadGameParams(file.c_str())) {
      Problem(file, "Game_Params", "does not read whole");
      return;
    }
    // Asks for the first member the reader did not take. As that member and those after it keep
    // their defaults, the checks below may judge default values; this report then explains the
    // others, so it comes before them.
    if (const std::string untaken = UntakenGameParam(file.c_str()); !untaken.empty())
      Problem(file, untaken,
              "out of order, unknown or unreadable: it and every member after it keep their "
              "defaults");
    const TGameParams& p = g_GameParams;
    const TEdgeFieldMask& m = p.edge_field_mask;
    // These sprites are looked up in the main resources and may be empty. The loop takes pointers
    // to the strings of g_GameParams, which avoids copying them into the list.
    for (const std::string* name :
         {&m.left_spt, &m.top_spt, &m.right_spt, &m.bottom_spt, &m.left_spt_on, &m.top_spt_on,
          &m.right_spt_on, &m.bottom_spt_on})
      if (m_Main && !name->empty())
        NeedSprite(*m_Main, "Data/main.res", file, "edge_field_mask", *name);
    for (const auto& [element, name] :
         {std::pair{"movie_name", p.movie_name}, std::pair{"movie_name_first", p.movie_name_first}})
      if (!name.empty() && !m_Movies.count(name))
        Problem(file, element, "movie \"" + name + "\" is not declared");
    NeedSound(file, "music_movie_first_name", p.music_movie_first_name);
    NeedSound(file, "music_movie_name", p.music_movie_name);
    NeedEffect(file, "void_click_fx", p.void_click_fx);
    NeedEffect(file, "list_particle_accept", p.list_particle_accept);
    // The false-click sets of the three difficulty modes: a set that counts
    // clicks shows its effect.
    for (const auto& [element, clicks, effect] :
         {std::tuple{"false_clicks_fx", p.max_false_clicks, &p.false_clicks_fx},
          std::tuple{"level_normal_clicks_fx", p.level_normal_max_clicks,
                     &p.level_normal_clicks_fx},
          std::tuple{"level_hard_clicks_fx", p.level_hard_max_clicks, &p.level_hard_clicks_fx}}) {
      // Tells an empty effect where clicks are counted; NeedEffect below would let it pass,
      // because an empty name means none to it. A set whose maximum is 0 may leave the effect out.
      if (clicks > 0 && effect->empty())
        Problem(file, element, "a false-click set that counts clicks has no effect");
      NeedEffect(file, element, *effect);
    }
    for (const std::string& name : p.Cursors_Particles) NeedEffect(file, "Cursors_Particles", name);
    for (const std::string& name : p.Cursors_Anims) NeedAnimation(file, "Cursors_Anims", name);
    NeedAnimation(file, "add_to_loading_anim", p.add_to_loading_anim);
    NeedAnimation(file, "global_map_curent_anim", p.global_map_curent_anim);
  }

  // Loads the table as the game's own class does, from the place that class knows; the path here
  // serves the reports. A table that loads must at least translate "GameTitle" to something.
  void CheckTranslations() {
    const std::string file = "Data/Scripts/System/Translate.xml";
    CTranslationTable table;
    if (!table.Load()) {
      Problem(file, "Translates", "missing or not a translation table");
      return;
    }
    const std::u16string title = table.Translate("GameTitle");
    if (title.empty()) Problem(file, "Word \"GameTitle\"", "no game title");
  }

  // Adds the name of each control to names and checks what the control refers to, then goes into
  // the file its <ext_path> names. It works with CheckInterfaceFile in turns: that one opens a
  // file and finds its lists, this one walks a list. A null list is allowed and means no controls.
  // The shared names set is what CheckLayer compares with the wanted names at the end.
  void CheckControls(const TiXmlElement* ctrls, engResourceSet* set, const std::string& script,
                     const std::string& file, std::set<std::string>& names, int depth) {
    for (const TiXmlElement* ctrl = ctrls ? ctrls->FirstChildElement("ctrl") : nullptr; ctrl;
         ctrl = ctrl->NextSiblingElement("ctrl")) {
      const std::string name = TextOf(ctrl->FirstChildElement("name"));
      names.insert(name);
      const std::string element = "ctrl \"" + name + "\"";
      // A dialog loaded hidden is shown later as a modal one. Only the type
      // makes it a dialog: without it, it is drawn among the plain controls,
      // under the dimming of its own show. Left enabled, it counts as open
      // and Escape closes it instead of acting.
      const TiXmlElement* visible = ctrl->FirstChildElement("visible");
      const TiXmlElement* enable = ctrl->FirstChildElement("enable");
      // The type is compared without regard to case. The two tests below divide by it: a control
      // with the type needs <enable>0</enable>, and one without it is examined for being a dialog
      // by its class.
      const bool typedDialog =
          EqualsIgnoringAsciiCase(TextOf(ctrl->FirstChildElement("type")), "Dialog");
      // A control without <visible> is not treated as hidden. The element is tested for presence
      // first because TextOf would give an empty string for it, which must not be taken for a
      // written zero.
      if (visible && LeadingInt(TextOf(visible)) == 0) {
        // Whether the class is a dialog is found by creating an object of it by name and asking
        // for its C++ type. The classes have to be registered for that, which CheckDataFolder does
        // before the checker runs. The object lives just until the end of the condition.
        const TiXmlElement* className = ctrl->FirstChildElement("class_name");
        if (className && !typedDialog &&
            dynamic_cast<CXDialog*>(CGuiManager::CreateByClassName(className->GetText()).get()))
          Problem(file, element + " <class_name>",
                  "a hidden dialog needs <type>Dialog</type> to be drawn as a dialog");
        // An absent <enable> is judged like one that is not zero: the control counts as enabled. A
        // hidden dialog therefore has to write the zero out.
        if (typedDialog && (!enable || LeadingInt(TextOf(enable)) != 0))
          Problem(file, element + " <visible>",
                  "a hidden dialog needs <enable>0</enable>, or it counts as open");
      }
      if (const TiXmlElement* sprites = ctrl->FirstChildElement("sprites")) {
        for (const TiXmlElement* spt = sprites->FirstChildElement("spt"); spt;
             spt = spt->NextSiblingElement("spt"))
          if (set) {
            NeedSprite(*set, script, file, element + " <spt>", TextOf(spt));
            NeedCornerSprite(*set, script, TextOf(spt));
          }
        // Every update cuts the control's sprite to its width and height.
        for (const char* side : {"width", "height"})
          if (LeadingInt(TextOf(ctrl->FirstChildElement(side))) <= 0)
            Problem(file, element + " <" + side + ">",
                    "a control with sprites needs its size, or it is drawn cut to nothing");
      }
      if (const TiXmlElement* mask = ctrl->FirstChildElement("sprite_maska"); mask && set)
        NeedSprite(*set, script, file, element + " <sprite_maska>", TextOf(mask));
      if (const TiXmlElement* font = ctrl->FirstChildElement("font_name")) {
        std::u16string text;
        (void)Utf8ToWide(TextOf(ctrl->FirstChildElement("default_text")), text);
        // The default text goes along, so a caption with a letter the font lacks is found here.
        // Text the game puts in later is not covered by this test.
        NeedFont(file, element + " <font_name>", TextOf(font), text);
      }
      // A suggested name shows in the second font.
      if (const TiXmlElement* font = ctrl->FirstChildElement("second_font_name"))
        NeedFont(file, element + " <second_font_name>", TextOf(font), u"Player");
      for (const char* sound : {"over_sound", "press_sound"})
        if (const TiXmlElement* e = ctrl->FirstChildElement(sound))
          NeedSound(file, element + " <" + sound + ">", TextOf(e));
      if (const TiXmlElement* cursor = ctrl->FirstChildElement("cursor")) {
        const std::string c = TextOf(cursor);
        // The cursor has to be one of the names the main resources were checked for, letter for
        // letter. An unknown one is told against the control and not looked up as a sprite.
        if (std::none_of(std::begin(kCursorSprites), std::end(kCursorSprites),
                         [&](const char* s) { return c == s; }))
          Problem(file, element + " <cursor>", "\"" + c + "\" is not a cursor");
      }
      // The limit stops files that extend into each other in a circle, which would otherwise
      // recurse without end. Counting from the layer's file at depth 0, files down to depth 8 are
      // opened.
      if (const TiXmlElement* ext = ctrl->FirstChildElement("ext_path"); ext && depth < 8)
        CheckInterfaceFile(file, element + " <ext_path>", TextOf(ext), names, depth + 1);
    }
  }

  // Two files are in play: from and element say who named the interface file and are blamed when
  // it is absent or lacks its root, while faults inside it are reported against the file itself.
  void CheckInterfaceFile(const std::string& from, const std::string& element,
                          const std::string& file, std::set<std::string>& names, int depth) {
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!IsFile(file) || !LoadXmlFromPack(file.c_str(), document) ||
        !(root = document.FirstChildElement("gui"))) {
      Problem(from, element, "interface file \"" + file + "\" is missing or has no \"gui\" root");
      return;
    }
    const std::string script = TextOf(root->FirstChildElement("Resources"));
    // May be null when the script is absent, which Script has told. The controls are walked all
    // the same, because their names, fonts, sounds and cursors do not depend on the script; just
    // the sprites are skipped.
    engResourceSet* set = Script(file, "Resources", script);
    if (!root->FirstChildElement("pos")) Problem(file, "gui", "no \"pos\"");
    // An interface file keeps its controls either in several states or in one plain list. With
    // states, the controls of each are checked and their names end up in the same set, so a wanted
    // control may sit in whichever state has it; a plain list beside the states is not looked at.
    if (const TiXmlElement* states = root->FirstChildElement("states")) {
      for (const TiXmlElement* state = states->FirstChildElement("state"); state;
           state = state->NextSiblingElement("state"))
        CheckControls(state->FirstChildElement("ctrls"), set, script, file, names, depth);
    } else {
      CheckControls(root->FirstChildElement("ctrls"), set, script, file, names, depth);
    }
  }

  // Collects the names of the whole tree of files first and compares afterwards, since a wanted
  // control may be in a file that is reached last. If the layer's file cannot be read, the set
  // stays empty and each wanted control is told in addition.
  void CheckLayer(const LayerFile& layer) {
    std::set<std::string> names;
    CheckInterfaceFile(layer.path, "layer", layer.path, names, 0);
    for (const char* control : layer.controls)
      if (!names.count(control))
        Problem(layer.path, "ctrls", "no control \"" + std::string(control) + "\"");
    CheckPickupDialogSize(layer.path);
  }

  // A click outside a shown pick-up dialog closes it without its item, and
  // outside means outside the dialog's own width and height.
  void CheckPickupDialogSize(const std::string& path) {
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    // Silent when the file does not load, because CheckInterfaceFile has reported that just
    // before. Only the layer's own list of controls is searched, not the files its controls extend
    // into.
    if (!LoadXmlFromPack(path.c_str(), document) || !(root = document.RootElement())) return;
    const TiXmlElement* ctrls = root->FirstChildElement("ctrls");
    for (const TiXmlElement* ctrl = ctrls ? ctrls->FirstChildElement("ctrl") : nullptr; ctrl;
         ctrl = ctrl->NextSiblingElement("ctrl")) {
      const std::string name = TextOf(ctrl->FirstChildElement("name"));
      if (name != "Get_Object" && name != "Get_Object_After_Level") continue;
      const int width = LeadingInt(TextOf(ctrl->FirstChildElement("width")));
      const int height = LeadingInt(TextOf(ctrl->FirstChildElement("height")));
      if (width <= 0 || height <= 0)
        Problem(path, "ctrl \"" + name + "\"",
                "no width and height: a click on its OK would close it as a click outside");
    }
  }

  // The main menu blows the winds "leafs1" and "ice1".
  void CheckWinds() {
    const std::string file = kWindListFile;
    TDeclarations list;
    if (!ReadDescriptionFile(kWindListFile, kWindListRoot, &list)) {
      Problem(file, kWindListRoot, "missing or not a wind list");
      return;
    }
    std::set<std::string> declared;
    for (const TDeclaration& declaration : list.declaration_array) {
      // Entered whether or not the wind's own file reads, so that a broken "ice1" is told as
      // broken and not as undeclared a second time.
      declared.insert(declaration.Name);
      const std::string element = "declaration \"" + declaration.Name + "\"";
      TWindStruct wind;
      if (!ReadDescriptionFile(declaration.Dir.c_str(), kWindFileRoot, &wind)) {
        Problem(file, element, "wind file \"" + declaration.Dir + "\" missing or not a wind");
        continue;
      }
      for (const std::string& sprite : wind.Sprites)
        (void)CheckImage(declaration.Dir, "Sprites", sprite);
    }
    for (const char* name : {"leafs1", "ice1"})
      if (!declared.count(name))
        Problem(file, kWindListRoot, std::string("no wind \"") + name + "\"");
  }

  void CheckStartupLists() {
    TiXmlDocument document;
    const std::string targets = "Data/Scripts/System/RenderTargets/RTList.xml";
    bool blur = false;
    // An unreadable list and a list without the target lead to the same report, as both leave blur
    // false. The loop goes on after a hit; the flag is joined by |=, so a later target cannot
    // clear it.
    if (LoadXmlFromPack(targets.c_str(), document) && document.FirstChildElement("Targets"))
      for (const TiXmlElement* item =
               document.FirstChildElement("Targets")->FirstChildElement("Item");
           item; item = item->NextSiblingElement("Item"))
        blur |= item->Attribute("name") && std::string(item->Attribute("name")) == "LevelBlur";
    if (!blur) Problem(targets, "Targets", "no render target \"LevelBlur\"");

    struct RootCheck {
      const char* file;
      const char* root;
    };
    for (const RootCheck& check :
         {RootCheck{"Data/Scripts/Game/Maps.xml", "Levels"},
          RootCheck{"Data/Scripts/Game/RankProfiles.xml", "Ranks"},
          RootCheck{"Data/Scripts/Game/History.xml", "History"},
          RootCheck{"Data/Scripts/Game/Achievements/main.xml", "Achievements"}}) {
      TiXmlDocument d;
      if (!LoadXmlFromPack(check.file, d) || !d.FirstChildElement(check.root))
        Problem(check.file, check.root, "missing or without its root");
    }
    TiXmlDocument history;
    // The pictures of the history come from the main resources, so they are skipped when those are
    // absent. An unreadable file is passed over silently here, since the loop above has told it.
    if (LoadXmlFromPack("Data/Scripts/Game/History.xml", history) && m_Main)
      if (const TiXmlElement* root = history.FirstChildElement("History"))
        if (const TiXmlElement* vector = root->FirstChildElement("vector"))
          for (const TiXmlElement* item = vector->FirstChildElement(); item;
               item = item->NextSiblingElement())
            NeedSprite(*m_Main, "Data/main.res", "Data/Scripts/Game/History.xml", "vector",
                       TextOf(item));
    TiXmlDocument achievements;
    // Collects the places while the achievements are read; the circles can be compared just when
    // the whole list is known.
    std::vector<TCabinetPlace> places;
    if (LoadXmlFromPack("Data/Scripts/Game/Achievements/main.xml", achievements))
      if (const TiXmlElement* root = achievements.FirstChildElement("Achievements")) {
        const std::string script = TextOf(root->FirstChildElement("Resources"));
        const std::string file = "Data/Scripts/Game/Achievements/main.xml";
        if (engResourceSet* set = Script(file, "Resources", script))
          for (const TiXmlElement* a = root->FirstChildElement("achievement"); a;
               a = a->NextSiblingElement("achievement")) {
            const std::string element =
                "achievement \"" + std::string(TextOf(a->FirstChildElement("name"))) + "\"";
            const std::string sprite = TextOf(a->FirstChildElement("sprite"));
            NeedSprite(*set, script, file, element, sprite);
            // The pop-up's "icon" control draws it.
            NeedCornerSprite(*set, script, sprite);
            NeedEffect(file, element + " <particle>", TextOf(a->FirstChildElement("particle")));
            CheckCabinetPlace(*set, file, element, *a, places);
          }
        // A press inside one circle must not land on another's centre.
        for (const TCabinetPlace& place : places)
          for (const TCabinetPlace& other : places)
            if (&place != &other &&
                std::hypot(place.x - other.x, place.y - other.y) <= place.radius)
              Problem(file, place.element, "its circle covers the centre of " + other.element);
      }
  }

  // Where the achievements screen draws a medallion and takes the mouse.
  struct TCabinetPlace {
    std::string element;
    float x = 0.0f, y = 0.0f, radius = 0.0f;
  };

  // The medallion, drawn at its place around its hot spot, lies on the
  // screen.
  void CheckCabinetPlace(engResourceSet& set, const std::string& file, const std::string& element,
                         const TiXmlElement& achievement, std::vector<TCabinetPlace>& places) {
    // Without a position the achievement takes no part in the comparison of the circles. The place
    // is otherwise entered before its sprite is looked up, so a medallion with a missing sprite
    // still has its circle tested.
    const TiXmlElement* position = achievement.FirstChildElement("position");
    if (!position) {
      Problem(file, element, "no <position> in the achievements' cabinet");
      return;
    }
    TCabinetPlace place{element, LeadingFloat(TextOf(position->FirstChildElement("x"))),
                        LeadingFloat(TextOf(position->FirstChildElement("y"))),
                        LeadingFloat(TextOf(achievement.FirstChildElement("radius")))};
    places.push_back(place);
    const auto* sprite = static_cast<const RSprite*>(
        set.Find(RES_SPRITE, TextOf(achievement.FirstChildElement("sprite"))));
    if (!sprite) return;
    // The hot spot is the point of the sprite that lands on the position. At x 1000 with a hot
    // spot of 32 and a width of 64, the medallion reaches from 968 to 1032 and leaves the screen,
    // which ends at 1024.
    const float left = place.x - sprite->hotX, top = place.y - sprite->hotY;
    if (left < 0.0f || top < 0.0f || left + sprite->rectWidth > 1024.0f ||
        top + sprite->rectHeight > 768.0f)
      Problem(file, element + " <position>", "the medallion leaves the 1024x768 screen");
  }

  void CheckScenes() {
    for (const char* script :
         {"Data/Scripts/Scenes/SplashScene.res", "Data/Scripts/Scenes/AuthorizeScene.res"})
      (void)Script(script, "file", script);
    if (engResourceSet* splash = Script("Data/Scripts/Scenes/SplashScene.res", "file",
                                        "Data/Scripts/Scenes/SplashScene.res"))
      for (const char* name : {"spt_qv", "spt_zx"})
        NeedSprite(*splash, "Data/Scripts/Scenes/SplashScene.res",
                   "Data/Scripts/Scenes/SplashScene.res", "splash sprites", name);
    const std::string particles = "Data/Scripts/Scenes/AuthorizeParticles.xml";
    TiXmlDocument document;
    if (LoadXmlFromPack(particles.c_str(), document) && document.RootElement())
      for (const TiXmlElement* band = document.RootElement()->FirstChildElement(); band;
           band = band->NextSiblingElement())
        for (const TiXmlElement* instance = band->FirstChildElement(); instance;
             instance = instance->NextSiblingElement())
          NeedEffect(particles, band->Value(), TextOf(instance->FirstChildElement("name")));
  }

  void CheckBranding() {
    const std::optional<fs::path> folder = m_Files.Resolve("branding");
    int pictures = 0;
    // Counts regular files, whatever their kind, by adding the true or false of each entry as 1 or
    // 0. An absent folder leaves the count at 0 and gives the same report as an empty one.
    if (folder && fs::is_directory(*folder))
      for (const auto& entry : fs::directory_iterator(*folder)) pictures += entry.is_regular_file();
    if (pictures == 0) Problem("branding", "folder", "no logo pictures");
  }

  // An object image: a sprite of the objects' script, else a picture file of
  // that name.
  void NeedObjectImage(engResourceSet& set, const std::string& script, const std::string& file,
                       const std::string& element, const std::string& name) {
    // An empty name means no image. The script is asked before the files, so a sprite whose name
    // equals a picture's path wins, and a name found in neither place ends in the report of a
    // missing picture.
    if (name.empty()) return;
    if (set.Find(RES_SPRITE, name))
      NeedSprite(set, script, file, element, name);
    else
      (void)CheckImage(file, element, name);
  }

  // The descriptions an objects list names, the pictures, sounds, effects,
  // movies and animations they use and their hit-mask files; the names of
  // the descriptions read are added to names (and their types to the
  // locations' types), and the names of those an animated object can show
  // (a binding it draws names a listed animation) to animated.
  void CheckObjectList(const std::string& list, const std::string& script,
                       std::set<std::string>* names = nullptr,
                       std::set<std::string>* animated = nullptr) {
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!LoadXmlFromPack(list.c_str(), document) ||
        !(root = document.FirstChildElement("Objects"))) {
      Problem(list, "Objects", "missing or not an objects list");
      return;
    }
    // A missing script does not end the check. The names, types, item references and conversations
    // are still gathered from the descriptions, since other checks depend on them; the pictures
    // are left out.
    engResourceSet* set = Script(list, "resource script", script);
    // What the list's descriptions are called (names and types), the items
    // they hand to the strip or drag onto others, and those that reach the
    // strip; checked once the whole list is read.
    std::set<std::string> called;
    // File, element and the name referred to. The references wait until the list has been read to
    // its end, because a description may name one that comes later; tested at once, such a
    // reference would be reported wrongly.
    std::vector<std::tuple<std::string, std::string, std::string>> itemRefs;
    std::set<std::string> reachStrip;
    // Kept for the icon test at the end. reachStrip may hold names as well as types, so the test
    // compares each entry with both: an item reached by its type makes every description of that
    // type need an icon.
    std::map<std::string, std::pair<std::string, std::string>> icons;  // name -> file, icon
    std::map<std::string, std::string> typeOf;
    for (const TiXmlElement* item = root->FirstChildElement("Object"); item;
         item = item->NextSiblingElement("Object")) {
      const std::string path = TextOf(item);
      THidingObjectDesc desc;
      if (!IsFile(path) || !ReadDescriptionFile(path.c_str(), nullptr, &desc)) {
        Problem(list, "Object \"" + path + "\"", "description missing or not read whole");
        continue;
      }
      // A description may do without a sprite as long as it names an animation, and the other way
      // round; lacking both, it would have nothing to show.
      if (desc.name.empty() || (desc.sprite.empty() && desc.animation.empty()))
        Problem(path, "name", "a description needs its name and a sprite or an animation");
      if (names) names->insert(desc.name);
      // The list and the maps of the current location are filled just when the caller passed
      // names, that is, for a location's own objects. CheckLocations empties them before each
      // location.
      if (names) m_LocationDescs.push_back(desc);
      // The members are read in their fixed order; one out of place ends the
      // read, which leaves later states unread.
      TiXmlDocument raw;
      size_t written = 0;
      if (LoadXmlFromPack(path.c_str(), raw) && raw.RootElement())
        if (const TiXmlElement* states = raw.RootElement()->FirstChildElement("states"))
          for (const TiXmlElement* s = states->FirstChildElement(); s; s = s->NextSiblingElement())
            ++written;
      // The elements under <states> are counted in the raw file and compared with the states the
      // reader returned. With 4 written and 2 read, the last two would silently be absent from the
      // game although the file parses.
      if (desc.states.size() != written)
        Problem(path, "states",
                std::to_string(written) + " states written, " + std::to_string(desc.states.size()) +
                    " read (members out of order?)");
      if (!desc.animation.empty() && !m_Animations.count(desc.animation))
        Problem(path, "animation", "animation \"" + desc.animation + "\" is not in the list");
      bool drawn = false;
      for (const TWorldAnimBind& bind : desc.animation_descs) {
        const std::string element = "animation_descs \"" + bind.name + "\"";
        // The bindings that can put an animation on the screen by themselves. Those of other names
        // are checked for listed animations too but do not make the object count as drawn.
        const bool shown = bind.name == "idle" || bind.name == "selected" ||
                           bind.name == "over_artefact" || bind.name == "over";
        for (const std::string& name : bind.states) {
          NeedAnimation(path, element + " <states>", name);
          // One listed animation in one of the shown bindings is enough. The result goes to the
          // animated set, which CheckLocations asks about scene objects of type 1.
          drawn |= shown && m_Animations.count(name);
        }
        for (const std::string& name : bind.states_second)
          NeedAnimation(path, element + " <states_second>", name);
      }
      if (animated && drawn) animated->insert(desc.name);
      if (names && !desc.type.empty()) m_LocationTypes.insert(desc.type);
      if (names) m_TypeOfName[desc.name] = desc.type;
      if (names) m_PathOfName[desc.name] = path;
      called.insert(desc.name);
      if (!desc.type.empty()) called.insert(desc.type);
      // A description without a type goes by its name. The icon test below uses this, whereas
      // m_TypeOfName keeps the empty type as written.
      typeOf[desc.name] = desc.type.empty() ? desc.name : desc.type;
      icons[desc.name] = {path, desc.sprite_icon};
      if (!desc.inventory_combi.empty())
        itemRefs.emplace_back(path, "inventory_combi", desc.inventory_combi);
      if (!desc.combi_result.empty()) {
        itemRefs.emplace_back(path, "combi_result", desc.combi_result);
        reachStrip.insert(desc.combi_result);
      }
      // An object that takes part in a combination has to be in the strip itself, so it needs an
      // icon as much as the result does.
      if (!desc.inventory_combi.empty() || !desc.combi_result.empty()) reachStrip.insert(desc.name);
      for (const std::string& part : desc.parts_names)
        itemRefs.emplace_back(path, "parts_names", part);
      for (size_t i = 0; i < desc.states.size(); ++i) {
        const TStateHidingObjDesc& state = desc.states[i];
        const std::string element = "state " + std::to_string(i + 1);
        const int action = FindObjectActionIndex(state.mode);
        if (!state.inventory_add_obj.empty()) {
          itemRefs.emplace_back(path, element + " <inventory_add_obj>", state.inventory_add_obj);
          reachStrip.insert(state.inventory_add_obj);
        }
        if (!state.inventory_cast_obj.empty())
          itemRefs.emplace_back(path, element + " <inventory_cast_obj>", state.inventory_cast_obj);
        // A wrong item's refusal is a note the hint dialog reads.
        if (TDialogHintObj note; !state.false_inventory_click_dialog.empty() &&
                                 !ReadObjectNote(state.false_inventory_click_dialog, note))
          Problem(path, element + " <false_inventory_click_dialog>",
                  "note \"" + state.false_inventory_click_dialog + "\" missing or not read whole");
        if (action == static_cast<int>(EObjectAction::ToInventory)) reachStrip.insert(desc.name);
        if (action == static_cast<int>(EObjectAction::ActiveDrag))
          itemRefs.emplace_back(path, element + " ActiveDrag <mode_param>", state.mode_param);
        if (action == static_cast<int>(EObjectAction::WaitTime)) {
          // The game reads the seconds with atof: anything else waits 0.
          const char* text = state.mode_param.c_str();
          char* end = nullptr;
          const double seconds = std::strtod(text, &end);
          // The text must be a number to its last character and not negative. "2.5" passes; "2.5s"
          // stops at the "s" and is told, and so is "-1". The comparison is written as !(seconds
          // >= 0.0) because it then also catches a value that is not a number, for which seconds <
          // 0.0 would be false.
          if (state.mode_param.empty() || *end != '\0' || !(seconds >= 0.0))
            Problem(path, element + " WaitTime <mode_param>",
                    "\"" + state.mode_param + "\" is not a number of seconds");
        }
        // The folder of the texts is the folder of the list: "data/Maps/Attic/Objects.xml" gives
        // "data/Maps/Attic", where Localization.xml is looked for.
        if (action == static_cast<int>(EObjectAction::PersDialog))
          CheckConversation(path, element + " PersDialog <mode_param>", state.mode_param,
                            list.substr(0, list.rfind('/')));
        if (action == static_cast<int>(EObjectAction::DialogActive))
          CheckObjectNote(path, element + " DialogActive <mode_param>", state.mode_param,
                          list.substr(0, list.rfind('/')));
      }
      if (!set) continue;
      NeedObjectImage(*set, script, path, "sprite", desc.sprite);
      NeedObjectImage(*set, script, path, "sprite_icon", desc.sprite_icon);
      NeedObjectImage(*set, script, path, "window_spt", desc.window_spt);
      NeedObjectImage(*set, script, path, "drag_spt", desc.drag_spt);
      NeedObjectImage(*set, script, path, "sprite_silhouette", desc.sprite_silhouette);
      for (size_t i = 0; i < desc.states.size(); ++i) {
        const TStateHidingObjDesc& state = desc.states[i];
        const std::string element = "state " + std::to_string(i + 1);
        // Numbers below 0 mean that no task is meant. The others are only noted here and compared
        // with the task file in CheckNotepad, which is read after the locations.
        if (state.add_task >= 0)
          m_TaskRefs.push_back({path, element + " <add_task>", state.add_task});
        if (state.delete_task >= 0)
          m_TaskRefs.push_back({path, element + " <delete_task>", state.delete_task});
        NeedObjectImage(*set, script, path, element + " <sprite>", state.sprite);
        NeedObjectImage(*set, script, path, element + " <over_sprite>", state.over_sprite);
        NeedObjectImage(*set, script, path, element + " <sprite_effect>", state.sprite_effect);
        NeedObjectImage(*set, script, path, element + " <mask_sprite>", state.mask_sprite);
        NeedSound(path, element + " <sound_fx>", state.sound_fx);
        NeedSound(path, element + " <over_sprite_sound>", state.over_sprite_sound);
        NeedEffect(path, element + " <particle>", state.particle);
        NeedEffect(path, element + " <trans_particle>", state.trans_particle);
        for (const TObjectParticles& particle : state.particles_array)
          NeedEffect(path, element + " <particles_array>", particle.particle);
        if (!state.movie.empty() && !m_Movies.count(state.movie))
          Problem(path, element + " <movie>", "movie \"" + state.movie + "\" is not declared");
        CheckHitMask(path, element, *set, state.sprite);
      }
    }
    // Now that the list is complete, each reference must match the name or the type of one of its
    // descriptions. A description that did not read is absent from called, so references to it are
    // told as well.
    for (const auto& [file, element, name] : itemRefs)
      if (!called.count(name))
        Problem(file, element, "\"" + name + "\" names no description of the list");
    // The strip draws an item by its icon: without one it would hold an
    // invisible item.
    for (const std::string& item : reachStrip)
      for (const auto& [name, entry] : icons)
        if ((name == item || typeOf[name] == item) && entry.second.empty())
          Problem(entry.first, "sprite_icon",
                  "\"" + name + "\" reaches the inventory strip without an icon");
  }

  // A hit-mask file beside a state's picture starts "bmask" and a zero byte.
  void CheckHitMask(const std::string& file, const std::string& element, engResourceSet& set,
                    const std::string& sprite) {
    // Finds the mask's name the way the picture's is found: from the sprite's texture if the
    // script has it, otherwise from the name itself. With a picture "Data/Maps/key.png" the mask
    // is "Data/Maps/key.bin".
    std::string picture = sprite;
    if (const auto* s = static_cast<const RSprite*>(set.Find(RES_SPRITE, sprite))) {
      const auto* texture = static_cast<const RTexture*>(set.Find(RES_TEXTURE, s->texture));
      picture = texture ? texture->fileName : s->texture;
    }
    const size_t dot = picture.rfind('.');
    if (dot == std::string::npos) return;
    const std::string mask = picture.substr(0, dot) + ".bin";
    // A mask is optional, so its absence is no fault. A name without a dot cannot have one and
    // left before.
    if (!IsFile(mask)) return;
    const std::vector<uint8_t> bytes = Read(mask);
    static constexpr uint8_t kMagic[] = {'b', 'm', 'a', 's', 'k', 0};
    // The length is tested first, so the comparison of the six leading bytes cannot read past the
    // end of a short file. A file of fewer than 14 bytes is refused whatever it begins with.
    if (bytes.size() < 14 || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
      Problem(file, element, "hit mask \"" + mask + "\" is not a \"bmask\" file");
  }

  // Every location of the level list: its description, resources, objects,
  // music, and each game's scene file and backgrounds; every object a scene
  // places has a description.
  // Every player block's map rooms: pictures, skins and fonts, spots naming
  // a sub-location and a game of it, signs leading to a room of the block;
  // the end comic's pages and the level pictures.
  void CheckLocationMaps(const std::string& main, const TLocation& location, engResourceSet& set) {
    for (const TPlayerBlockDesc& block : location.Players_Desc_Blocks) {
      const std::string element = "block \"" + block.Name + "\"";
      for (const std::string& page : block.comics_end)
        NeedSprite(set, location.Resources, main, element + " <comics_end>", page);
      // A player block without a map is allowed; its comic pages have been checked before this
      // line.
      if (block.global_map.empty()) continue;
      TGlobalRoomDesc rooms;
      // A map that does not read is told and the next block is taken. The rooms are read into a
      // fresh object for each block, so nothing of one block's map can be mistaken for another's.
      if (!LoadGlobalRoomDesc(&rooms, block.global_map.c_str())) {
        Problem(main, element + " <global_map>",
                "\"" + block.global_map + "\" does not read whole");
        continue;
      }
      const std::string& file = block.global_map;
      const auto roomCount = int(rooms.Rooms.size());
      for (size_t r = 0; r < rooms.Rooms.size(); ++r) {
        const TGlobalMapDesc& room = rooms.Rooms[r];
        const std::string at = "room " + std::to_string(r);
        NeedSprite(set, location.Resources, file, at + " <back_sprite>", room.back_sprite);
        // A level's background is the room's picture with the level's suffix.
        for (const TElementGlobalMap& level : m_MapLook.BackGrounds)
          if (!level.back_spt.empty())
            NeedSprite(set, location.Resources, file, at + " <back_sprite> by level",
                       room.back_sprite + level.back_spt);
        for (const TTransitionGlobalMap& sign : room.transitions) {
          // Rooms are numbered from 0 in the order of the file, so with 3 rooms the signs may lead
          // to 0, 1 or 2. The count was turned into an int to compare it with a signed number that
          // may be negative.
          if (sign.dst_room < 0 || sign.dst_room >= roomCount)
            Problem(file, at + " <dst_room>", "no room " + std::to_string(sign.dst_room));
          if (!sign.sprite_select.empty())
            NeedSprite(set, location.Resources, file, at + " <sprite_select>", sign.sprite_select);
        }
        for (const TGlobalMapSub& spot : room.location) {
          const std::string where = at + " sub \"" + spot.name + "\"";
          const TSubLocation* sub = location.FindSubLocation(spot.n);
          // The sub-location is looked up by n and must exist before its games can be asked for,
          // hence the chain. The cast takes away const because FindGame can be called on a
          // non-const object only; the result is merely compared with null.
          if (!sub)
            Problem(file, where + " <n>", "no sub-location " + std::to_string(spot.n));
          else if (!const_cast<TSubLocation*>(sub)->FindGame(spot.start_game))
            Problem(file, where + " <start_game>",
                    "no game " + std::to_string(spot.start_game) + " in sub-location " +
                        std::to_string(spot.n));
          // The four looks a spot can have. Each needs a sprite, while a font is optional and is
          // looked up in the main resources like the others.
          for (const TStateGlobalSub* skin : {&spot.state_general, &spot.state_over,
                                              &spot.state_inactive, &spot.state_no_finished}) {
            if (skin->sprite.empty())
              Problem(file, where, "a skin without a sprite");
            else
              NeedSprite(set, location.Resources, file, where, skin->sprite);
            if (!skin->font.empty()) NeedFont(file, where, skin->font);
          }
        }
      }
    }
    // A location need not have level pictures. If the file is named but does not read, the loop
    // below runs over what the reader left in sprites, which was empty before the read.
    if (!location.LevelSpritesPath.empty()) {
      TMapLevelSprites sprites;
      std::string resolved;
      if (!ResolveDataPath(location.LevelSpritesPath, resolved) ||
          !LoadMapLevelSprites(&sprites, location.LevelSpritesPath.c_str()))
        Problem(main, "<LevelSpritesPath>",
                "\"" + location.LevelSpritesPath + "\" does not read whole");
      for (const TLevelSprite& level : sprites.map_level_sprites_array)
        NeedSprite(set, location.Resources, location.LevelSpritesPath, "level_sprite",
                   level.spt_name);
    }
  }

  // The maps' look by level: its movies; the backgrounds are checked with
  // every room they dress.
  void CheckMapLook() {
    const std::string file = kGlobalMapAdvancedPath;
    if (!LoadGlobalMapAdvanced(&m_MapLook, file.c_str())) {
      Problem(file, "Global_Map_Desc", "does not read whole");
      return;
    }
    for (const TElementGlobalMap& movie : m_MapLook.Movies)
      if (!movie.text.empty() && !m_Movies.count(movie.text))
        Problem(file, "Movies", "movie \"" + movie.text + "\" is not declared");
  }

  // The free-play map of the locations: its pictures and skins in the main
  // resources, each spot a location of the level list with the sub-location
  // and the start game it plays.
  void CheckFreePlayMap() {
    const std::string file = kGlobalMapLocationsPath;
    TGlobalMapDesc room;
    if (!LoadGlobalMapLocations(&room, file.c_str())) {
      Problem(file, "Room", "does not read whole");
      return;
    }
    const std::string script = "Data/main.res";
    if (m_Main) NeedSprite(*m_Main, script, file, "<back_sprite>", room.back_sprite);
    // Gathers the names of the level list first, so that a spot with an unknown name is told as
    // such and no attempt is made to read a folder for it.
    std::set<std::string> levels;
    TiXmlDocument document;
    if (const TiXmlElement* root = LoadXmlFromPack("Data/Scripts/Game/Maps.xml", document)
                                       ? document.FirstChildElement("Levels")
                                       : nullptr)
      for (const TiXmlElement* level = root->FirstChildElement("Level"); level;
           level = level->NextSiblingElement("Level"))
        levels.insert(TextOf(level->FirstChildElement("name")));
    for (const TGlobalMapSub& spot : room.location) {
      const std::string where = "sub \"" + spot.name + "\"";
      TLocation location;
      if (!levels.count(spot.name)) {
        Problem(file, where + " <name>", "no location \"" + spot.name + "\" in the level list");
      } else if (ReadLocationDocument(spot.name.c_str(), 0, &location)) {
        // These spots carry the number of the sub-location in sub_location, whereas the spots of a
        // room in CheckLocationMaps are matched by n. A location that is listed but does not read
        // is passed over, since CheckLocations has told it.
        TSubLocation* sub = location.FindSubLocation(spot.sub_location);
        if (!sub)
          Problem(file, where + " <sub_location>",
                  "no sub-location " + std::to_string(spot.sub_location));
        else if (!sub->FindGame(spot.start_game))
          Problem(file, where + " <start_game>",
                  "no game " + std::to_string(spot.start_game) + " in sub-location " +
                      std::to_string(spot.sub_location));
      }
      for (const TStateGlobalSub* skin :
           {&spot.state_general, &spot.state_over, &spot.state_inactive, &spot.state_no_finished}) {
        if (skin->sprite.empty())
          Problem(file, where, "a skin without a sprite");
        else if (m_Main)
          NeedSprite(*m_Main, script, file, where, skin->sprite);
        if (!skin->font.empty()) NeedFont(file, where, skin->font);
      }
    }
  }

  // Works through one location at a time: its objects list first, which fills the tables of the
  // current location, then its boards, texts, conversations and maps, and last its game records,
  // which are compared with those tables. Which checks a record's path gets depends on its game
  // type: boards, jigsaws, word games and puzzles have a description there, other types a scene.
  void CheckLocations() {
    const std::string levels = "Data/Scripts/Game/Maps.xml";
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!LoadXmlFromPack(levels.c_str(), document) ||
        !(root = document.FirstChildElement("Levels")))
      return;  // told by the start-up lists
    for (const TiXmlElement* level = root->FirstChildElement("Level"); level;
         level = level->NextSiblingElement("Level")) {
      const std::string name = TextOf(level->FirstChildElement("name"));
      const std::string folder = "data/Maps/" + name;
      const std::string main = folder + "/main.xml";
      TLocation location;
      if (name.empty() || !ReadLocationDocument(name.c_str(), 0, &location)) {
        Problem(levels, "Level \"" + name + "\"",
                "location folder \"" + folder + "\" has no main.xml");
        continue;
      }
      // The names of the location's descriptions, and those of them that an animated object can
      // draw. Both are local to the turn of the loop, so an object of one location cannot satisfy
      // the scene of another.
      std::set<std::string> objects, animated;
      // The look-up tables describe one location only. Left uncleared, a type or a name from the
      // location before would make an undeclared one pass here. m_LocationTypes is left alone on
      // purpose, since the panel check needs the types of the locations together.
      m_TypeOfName.clear();
      m_PathOfName.clear();
      m_LocationDescs.clear();
      // Must come before the boards, the bonus items and the game records: they look descriptions
      // up in the tables that this call fills.
      CheckObjectList(folder + "/Objects.xml", folder + "/Objects.res", &objects, &animated);
      CheckMatch3Boards(folder);
      CheckMatch3BonusItems();
      if (!IsFile(folder + "/Localization.xml")) Problem(main, "folder", "no \"Localization.xml\"");
      // The conversations the location brings, named by a record or not yet.
      if (const std::optional<fs::path> dialogs = m_Files.Resolve(folder + "/Dialogs");
          dialogs && fs::is_directory(*dialogs))
        for (const auto& entry : fs::directory_iterator(*dialogs))
          if (entry.path().extension() == ".xml")
            CheckConversation(main, "Dialogs",
                              folder + "/Dialogs/" + entry.path().filename().string(), folder);
      for (const std::string& track : location.MusicArray) NeedSound(main, "MusicArray", track);
      // Null when the script is absent; sprites of the records are skipped then, and the checks
      // that need no pictures still run.
      engResourceSet* set = Script(main, "Resources", location.Resources);
      if (set) CheckLocationMaps(main, location, *set);
      CheckGameRecordOrder(main);
      for (const TSubLocation& sub : location.Location) {
        // A record that does not read whole empties the sub-location's list.
        if (sub.Games.empty())
          Problem(main, "sub " + std::to_string(sub.n), "no game record read whole");
        for (const TGame& game : sub.Games) {
          const std::string element =
              "sub " + std::to_string(sub.n) + " game " + std::to_string(game.n);
          CheckSubGames(main, element, location, sub, game, set, objects);
          if (set)
            for (const std::string& back : game.Backgrounds)
              NeedSprite(*set, location.Resources, main, element + " <Backgrounds>", back);
          CheckGameRecordParams(main, element, game, location);
          // A description key the texts lack shows the player the key itself.
          if (!game.game_desc_local.empty() && !LocationTokens(folder).count(game.game_desc_local))
            Problem(main, element,
                    "game_desc_local \"" + game.game_desc_local + "\" is not in " + folder +
                        "/Localization.xml");
          CheckCarriedRecords(main, element, game, location);
          if (!game.hint_path_name.empty() || !game.hint_path_res.empty())
            CheckHintScript(main, element, game);
          CheckStoryOfGame(main, element, game, set, location.Resources, folder);
          if (set && !game.sprite_win.empty())
            NeedSprite(*set, location.Resources, main, element + " <sprite_win>", game.sprite_win);
          NeedEffect(main, element + " <particle_win>", game.particle_win);
          for (const TSoundDesc& sound : game.SoundsBack.sounds)
            NeedSound(main, element + " <SoundsBack>", sound.name);
          // A match-3 board's path is its description, no scene.
          if (IsMatch3GameType(game.game_type)) {
            // The type decides how path is read, and each of these branches ends the work on the
            // record with continue. Without that, a board or a puzzle description would go on to
            // the loop below, be read as a scene and be told as broken.
            CheckMatch3Record(main, element, game);
            continue;
          }
          // The jigsaw's path is its own description.
          if (IsJigsawType(game.game_type)) {
            CheckJigsaw(main, element, game, folder);
            continue;
          }
          // The word search and the strange puzzle: the path is their description.
          if (IsWordGameType(game.game_type)) {
            ReportObjectPuzzle(CheckWordGame(main, element, game, location.Resources), main,
                               folder);
            continue;
          }
          // A puzzle's path is its description, no scene.
          if (IsCheckedPuzzleType(game.game_type)) {
            CheckPuzzle(main, element, game, folder, set, location.Resources);
            continue;
          }
          // The letter rows, the fifteen puzzle and the memory pairs: the path is
          // their own description; a top view is a scene as any.
          const bool ownDescription = IsObjectPuzzleType(game.game_type);
          if (ownDescription) CheckObjectPuzzleRecord(main, element, game, folder);
          for (const std::string* path : {&game.path, &game.path_inside, &game.path_top}) {
            if (path->empty() || (ownDescription && path == &game.path)) continue;
            THOScene scene;
            if (!IsFile(*path) || !ReadSceneFile(path->c_str(), scene)) {
              Problem(main, element, "scene file \"" + *path + "\" missing or not read whole");
              continue;
            }
            // The addresses are compared, not the texts, to find out which member this turn is
            // about. The finds and the rules of the variant games concern the record's main scene
            // alone.
            if (path == &game.path) {
              CheckFindsInScene(main, element, game, scene);
              for (const std::string& message : CheckVariantGame(game, scene, m_LocationDescs))
                Problem(main, element, message);
              if (m_Main)
                for (const std::string& sprite : VariantMainSprites(game))
                  NeedSprite(*m_Main, "Data/main.res", main, element, sprite);
            }
            for (const auto& [object, message] : CheckHintArrows(game, scene, m_LocationDescs))
              Problem(*path, object, message);
            for (const TWorldField& field : scene.fields)
              for (const THOObject& object : field.objects) {
                // A window's object shows only in its window, which its button opens.
                if (object.sub_object != 0 && !WindowButtons().count(object.sub_object))
                  Problem(*path, "object \"" + object.name + "\" <sub_object>",
                          "no layer-2 button \"" + std::string(kSubSubLocationButton) +
                              std::to_string(object.sub_object) + "\" opens its window");
                // Type 3 places a movie, whose name is looked up among the declared movies; the
                // other types name a description of the location. The question about an animated
                // object with nothing to draw is asked only after its description was found, so
                // one object gives one of these reports at the most.
                if (object.type == 3 ? !m_Movies.count(object.name) : !objects.count(object.name))
                  Problem(
                      *path, "object \"" + object.name + "\"",
                      object.type == 3 ? "movie is not declared" : "no description of that name");
                // The factory drops an animated object with nothing to draw.
                else if (object.type == 1 && !animated.count(object.name))
                  Problem(*path, "object \"" + object.name + "\"",
                          "animated, but no idle, selected, over_artefact or over binding of its "
                          "description names a listed animation");
              }
          }
        }
      }
    }
  }

  // The location's match-3 boards (Match3/*.xml), read through the board's
  // own loader over the location's descriptions: cells and matrices that fit
  // the size, colours for the special cells, counters, upper objects and
  // bonuses with their entries, and the sprites, animations and effects named.
  void CheckMatch3Boards(const std::string& folder) {
    const std::optional<fs::path> dir = m_Files.Resolve(folder + "/Match3");
    if (!dir || !fs::is_directory(*dir)) return;
    std::vector<std::string> boards;
    for (const auto& entry : fs::directory_iterator(*dir))
      if (entry.path().extension() == ".xml")
        boards.push_back(folder + "/Match3/" + entry.path().filename().string());
    // Directory entries come in no promised order; sorted, the boards are reported in the same
    // order at each run.
    std::sort(boards.begin(), boards.end());
    // The board's loader and the look-ups in CheckMatch3Board go through this global registry, so
    // it has to hold the location's descriptions during the checks. It is cleared afterwards,
    // since the next location would otherwise find this one's objects.
    for (const THidingObjectDesc& desc : m_LocationDescs)
      g_WorldObjectRegistry.AddDescription(desc);
    engResourceSet* set =
        Script(folder + "/Objects.xml", "resource script", folder + "/Objects.res");
    for (const std::string& path : boards) CheckMatch3Board(path, set, folder + "/Objects.res");
    g_WorldObjectRegistry.Clear();
  }

  // Goes in stages, as later rules rest on earlier ones. The description must read, then its sizes
  // and matrices must fit, then the board's own loader must accept it; just then are the cells,
  // colours, counters and entries examined, because those tests index the board by its size.
  void CheckMatch3Board(const std::string& path, engResourceSet* set, const std::string& script) {
    TWordsDesc desc;
    if (!ReadDescriptionFile(path.c_str(), kWordsDescRoot, &desc)) {
      Problem(path, kWordsDescRoot, "missing or not read whole");
      return;
    }
    // Remembers that a basic fault was reported. The tests that would merely repeat it in other
    // words are skipped then, and the method ends before the cells are examined.
    bool told = false;
    const auto tell = [&](const std::string& element, const std::string& message) {
      Problem(path, element, message);
      told = true;
    };
    if (desc.width < 1) tell("width", "below 1");
    if (desc.height < 1) tell("height", "below 1");
    if (desc.width_segment < 1) tell("width_segment", "below 1");
    if (desc.height_segment < 1) tell("height_segment", "below 1");
    // Spaces and line breaks in "words" are layout and are not counted. The cast to unsigned char
    // is needed because std::isspace is undefined for negative values, which a plain char can
    // hold.
    const int64_t cells = std::count_if(desc.words.begin(), desc.words.end(), [](char c) {
      return !std::isspace(static_cast<unsigned char>(c));
    });
    // Left out after a bad size, where the product would mean nothing. The product is taken in 64
    // bits so that two large numbers cannot overflow. For 8 by 8 the text needs 64 cells, and 63
    // would be told.
    if (!told && cells != int64_t(desc.width) * desc.height)
      tell("words", std::to_string(cells) + " cells, but width x height is " +
                        std::to_string(int64_t(desc.width) * desc.height));
    // Each matrix alone against "words", as the board reads them.
    const std::pair<const char*, const std::string*> matrices[] = {
        {"iterations_matrix", &desc.iterations_matrix},
        {"bonus_matrix", &desc.bonus_matrix},
        {"alpha_matrix", &desc.alpha_matrix},
        {"spec_obj_matrix", &desc.spec_obj_matrix}};
    for (const auto& [member, text] : matrices) {
      TMatch3Board probe;
      if (!probe.ParseBoardMatrices(desc.words, *text, "", "", "", ""))
        tell(member, "shorter than \"words\": its last cells would read nothing");
    }
    TMatch3Board board;
    // The loader looks at the file once more and may refuse what the tests above let through. Its
    // refusal is told only when nothing more exact has been said about this board.
    if (!board.LoadDescription(path.c_str())) {
      if (!told) Problem(path, kWordsDescRoot, "the board's loader refuses it");
      return;
    }
    if (told) return;

    for (const std::string& name : desc.random_objects)
      if (!g_WorldObjectRegistry.FindDescription(name.c_str()))
        Problem(path, "random_objects \"" + name + "\"", "no description of that name");
    // The kinds whose tile is chosen among flagged colours.
    struct SpecialKind {
      int kind;
      const char* flag;
    };
    static constexpr SpecialKind kSpecial[] = {{CELL_BLOCKED, "blocked"},
                                               {CELL_HARD_BLOCKED, "hard_blocked"},
                                               {CELL_WALL, "wall"},
                                               {CELL_FALLEN_DOWN, "fallen_down (not artefact)"},
                                               {CELL_ARTEFACT, "artefact"}};
    // The kinds of cell that occur on the board. They decide which special colours are needed here
    // and which rules CheckMatch3Timings applies.
    std::set<int> kinds;
    bool plainNeeded = false;
    for (int i = 0; i < board.CellCount(); ++i) {
      const int raw = board.raw_type[size_t(i)];
      kinds.insert(raw);
      // A blocked, hard blocked or wall cell with no hits left counts as an ordinary cell, so it
      // needs a plain colour in spite of its kind.
      const bool exhausted =
          (raw == CELL_BLOCKED || raw == CELL_HARD_BLOCKED || raw == CELL_WALL) &&
          board.GetRemainingHits(i) == 0;
      // Holes, which are not above 0, and dividers hold no tile and need no colour. One other cell
      // that is ordinary is enough to make a plain colour necessary.
      if (raw > 0 && raw != CELL_DIVIDER && (exhausted || !board.IsSpecialCellType(i)))
        plainNeeded = true;
    }
    for (const SpecialKind& special : kSpecial) {
      std::vector<TColourCandidate> candidates;
      // The kind is looked up first, so a colour flag is demanded only for kinds the board has.
      // The list of candidates is not used further; what counts is whether the call found one.
      if (kinds.count(special.kind) && !board.CollectSpecialCandidates(candidates, special.kind))
        Problem(path, "words",
                "raw kind " + std::to_string(special.kind) +
                    " but no colour of \"random_objects\" is flagged " + special.flag);
    }
    if (plainNeeded && board.PlainColourPool().empty())
      Problem(path, "random_objects", "no plain colour: the ordinary cells would stay empty");
    for (const TSpecialCounter& counter : desc.special_counters_pos) {
      const std::string element = "special_counter \"" + counter.type_name + "\" (" +
                                  std::to_string(counter.x) + ", " + std::to_string(counter.y) +
                                  ")";
      // Position and colour are tested separately, so a counter that is wrong in both gives two
      // reports.
      if (board.CellIndex(counter.x, counter.y) < 0) Problem(path, element, "off the board");
      if (board.FindColourIndex(counter.type_name) < 0)
        Problem(path, element, "not among the colours of \"random_objects\"");
    }
    // An index usually stands in several cells. Those already told are kept here, so a missing
    // entry is reported once for the board and not once for each cell; 0 means that the cell has
    // no upper object.
    std::set<int> told_index;
    for (int index : board.upper_index) {
      if (index == 0 || told_index.count(index)) continue;
      const bool listed =
          std::any_of(desc.special_objects_up.begin(), desc.special_objects_up.end(),
                      [&](const TSpecialObjectUp& up) { return up.index == index; });
      if (!listed) {
        told_index.insert(index);
        Problem(path, "spec_obj_matrix",
                "index " + std::to_string(index) + " has no entry in \"special_objects_up\"");
      }
    }
    for (const TSpecialObjectUp& up : desc.special_objects_up)
      if (!g_WorldObjectRegistry.FindDescription(up.name.c_str()))
        Problem(path, "special_objects_up \"" + up.name + "\"", "no description of that name");
    // The set serves the bonus matrix next. Its numbers are independent of the ones before, so an
    // index 3 told for the upper objects must not silence an index 3 that lacks its bonus.
    told_index.clear();
    for (int index : board.bonus_index) {
      if (index == 0 || told_index.count(index)) continue;
      const bool listed =
          std::any_of(desc.bonuses_desc_array.begin(), desc.bonuses_desc_array.end(),
                      [&](const TBonusDesc& bonus) { return bonus.index == index; });
      if (!listed) {
        told_index.insert(index);
        Problem(path, "bonus_matrix",
                "index " + std::to_string(index) + " has no entry in \"bonuses_desc_array\"");
      }
    }
    for (const TBonusDesc& bonus : desc.bonuses_desc_array) {
      const std::string element = "promt " + std::to_string(bonus.index);
      NeedAnimation(path, element + " <animation>", bonus.animation);
      // Just a bonus of type 1 is held to name an object of the location; for the other types
      // object_name is not looked at.
      if (bonus.type == 1 && !g_WorldObjectRegistry.FindDescription(bonus.object_name.c_str()))
        Problem(path, element + " <object_name>",
                "\"" + bonus.object_name + "\" names no description of the location");
    }
    TMatch3RecordContext colours;
    // Gives the rules of the special cells access to the current location's descriptions without
    // making them know this class. The lambda keeps this, so the context must not outlive the
    // checker; it is a local here.
    colours.describe = [this](const std::string& name) { return LocationDescription(name); };
    for (const auto& [member, why] : CheckMatch3SpecialCells(desc, colours, BonusItemTypes()))
      Problem(path, member, why);
    for (size_t k = 0; k < desc.bonus_special_array.size(); ++k) {
      const TBonusesSpecArray& entry = desc.bonus_special_array[k];
      const std::string element = "bonus_special_array " + std::to_string(k + 1);
      NeedEffect(path, element + " <special_bonus_cell_fx>", entry.special_bonus_cell_fx);
      if (set && !entry.no_active_cell_spt.empty())
        NeedSprite(*set, script, path, element + " <no_active_cell_spt>", entry.no_active_cell_spt);
    }
    const std::pair<const char*, const std::string*> animations[] = {
        {"hint_anim", &desc.hint_anim},
        {"divide_anim_arroy", &desc.divide_anim_arroy},
        {"gun_anim", &desc.gun_anim},
        {"trap_anim", &desc.trap_anim}};
    for (const auto& [member, name] : animations) NeedAnimation(path, member, *name);
    NeedEffect(path, "accept_particle", desc.accept_particle);
    NeedEffect(path, "back_fx", desc.back_fx);
    NeedEffect(path, "back_fx_up", desc.back_fx_up);
    if (set) {
      const std::pair<const char*, const std::string*> sprites[] = {
          {"back_counter_spt", &desc.back_counter_spt},
          {"wall_spt", &desc.wall_spt},
          {"border_spt", &desc.border_spt},
          {"dynamic_border_spt", &desc.dynamic_border_spt},
          {"back_counter_check_spt1", &desc.back_counter_check_spt1},
          {"back_counter_check_spt2", &desc.back_counter_check_spt2},
          {"back_counter_check_spt3", &desc.back_counter_check_spt3},
          {"back_counter_check_spt4", &desc.back_counter_check_spt4},
          {"back_counter_check_spt5", &desc.back_counter_check_spt5},
          {"back_translate_1", &desc.back_translate_1},
          {"back_translate_2", &desc.back_translate_2},
          {"back_translate_3", &desc.back_translate_3},
          {"back_translate_4", &desc.back_translate_4},
          {"back_translate_5", &desc.back_translate_5}};
      for (const auto& [member, name] : sprites)
        if (!name->empty()) NeedSprite(*set, script, path, member, *name);
    }
    CheckMatch3Timings(path, desc, kinds, board);
  }

  // The divider, the hint and the traps as the play rules time them, and a
  // way out for the keys.
  void CheckMatch3Timings(const std::string& path, const TWordsDesc& desc,
                          const std::set<int>& kinds, const TMatch3Board& board) {
    if (kinds.count(CELL_DIVIDER)) {
      if (desc.divide_anim_arroy.empty())
        Problem(path, "divide_anim_arroy", "a divider cell, but no gate animation");
      // Written as a negated comparison so that a value that is not a number fails as well as 0
      // and negative ones. The same form is used for the other times below.
      if (!(desc.divide_life_Time > 0.0f))
        Problem(path, "divide_life_Time", "not above 0: the divider would never stay open");
      if (!(desc.divide_max_lim > 0.0f) || desc.divide_min_lim > desc.divide_max_lim)
        Problem(path, "divide_max_lim",
                "the closed period's range must end above 0 and not below \"divide_min_lim\"");
    }
    if (desc.prompt_time_min_limit > desc.prompt_time_max_limit)
      Problem(path, "prompt_time_min_limit", "above \"prompt_time_max_limit\"");
    if (!(desc.prompt_life_time > 0.0f))
      Problem(path, "prompt_life_time", "not above 0: a hint would never show");
    if (kinds.count(CELL_TRAP) && desc.trap_anim.empty())
      Problem(path, "trap_anim", "trap cells, but no snare animation");
    // A key falls down its column through cells and leaves from the last one
    // that has nothing but holes beneath it: some key's column must run down
    // to such a cell.
    if (kinds.count(CELL_FALLEN_DOWN)) {
      // Reads a cell by column and row without a test of its own; the loops below keep both within
      // the board, for which CellIndex gives an index that is not negative.
      const auto raw = [&](int col, int row) {
        return board.raw_type[size_t(board.CellIndex(col, row))];
      };
      bool way = false;
      for (int col = 0; col < board.width && !way; ++col)
        for (int row = 0; row < board.height && !way; ++row) {
          if (raw(col, row) != CELL_FALLEN_DOWN) continue;
          // Runs down from the key to the last cell it can reach, stopping before a hole, a
          // divider or the lower edge. With a key in row 2, cells in rows 3 and 4 and holes in
          // rows 5 and 6 of a board 7 high, last becomes 4.
          int last = row;
          while (last + 1 < board.height && raw(col, last + 1) > 0 &&
                 raw(col, last + 1) != CELL_DIVIDER)
            ++last;
          // Starts as true and is taken back by a row below that is no hole. In the example rows 5
          // and 6 are holes, so the key can leave; a cell in row 6 would shut this column. A key
          // whose column reaches the lower edge has no rows left to test and stays true. One open
          // column ends both loops.
          way = true;
          for (int below = last + 1; below < board.height; ++below) way &= raw(col, below) == 0;
        }
      if (!way)
        Problem(path, "words",
                "no key's column runs down to holes or the edge: no key could leave");
    }
  }

  // A game's records of objects against its location: the find-then-open
  // tasks and the objects it activates, iterates or accepts name types of
  // the location's descriptions and games of the location; a passage leads
  // to a sub-location the location has.
  void CheckCarriedRecords(const std::string& main, const std::string& element, const TGame& game,
                           const TLocation& location) {
    // Compares with the types in m_TypeOfName, not with its names, since the records carry types.
    // It therefore depends on CheckObjectList having run for this location.
    const auto described = [&](const std::string& type) {
      return std::any_of(m_TypeOfName.begin(), m_TypeOfName.end(),
                         [&](const auto& named) { return named.second == type; });
    };
    // Searches the sub-locations of the whole location, because a record may act on a game outside
    // its own sub-location.
    const auto gameOfLocation = [&](int n) {
      for (const TSubLocation& sub : location.Location)
        for (const TGame& other : sub.Games)
          if (other.n == n) return true;
      return false;
    };
    for (const TBlockFindOpen& block : game.find_open_objects) {
      for (const std::string* type : {&block.find, &block.open})
        if (!described(*type))
          Problem(main, element + " <find_open_objects>",
                  "type \"" + *type + "\" has no description in the location");
      NeedEffect(main, element + " <find_open_objects> <particle>", block.particle);
    }
    // The same two questions are asked of each of the lists below: whether the type is described
    // and whether the game exists. A game number of -1 ties the record to no game in particular
    // and is not looked up.
    const auto records = [&](const std::string& list, const std::vector<TActivateObj>& entries) {
      for (const TActivateObj& entry : entries) {
        if (!described(entry.type))
          Problem(main, element + " <" + list + ">",
                  "type \"" + entry.type + "\" has no description in the location");
        if (entry.game_n != -1 && !gameOfLocation(entry.game_n))
          Problem(main, element + " <" + list + ">",
                  "game " + std::to_string(entry.game_n) + " is no game of the location");
      }
    };
    records("pre_activated_objects", game.pre_activated_objects);
    records("pre_iterated_objects", game.pre_iterated_objects);
    records("pre_accepted_objects", game.pre_accepted_objects);
    records("activated_objects", game.activated_objects);
    records("iterated_objects", game.iterated_objects);
    records("accepted_objects", game.accepted_objects);
    for (const TSubGameDesc& sub : game.subgames) {
      records("subgames activated_objects", sub.activated_objects);
      records("subgames iterate_objects", sub.iterate_objects);
      // A value of -1 means that the sub-game is no passage, so there is no sub-location to look
      // for.
      if (sub.sublocation == -1) continue;
      const bool exists =
          std::any_of(location.Location.begin(), location.Location.end(),
                      [&](const TSubLocation& s) { return s.n == sub.sublocation; });
      if (!exists)
        Problem(main, element + " <subgames>",
                "passage to sub-location " + std::to_string(sub.sublocation) +
                    ", which the location does not have");
    }
  }

  // A game's sub-game hotspots: the object type has a description, the game
  // it opens is a record of the same sub-location (of the one a passage leads
  // to; a missing one is told with the carried records), the window's
  // picture is in the location's resources.
  void CheckSubGames(const std::string& main, const std::string& element, const TLocation& location,
                     const TSubLocation& sub, const TGame& game, engResourceSet* set,
                     const std::set<std::string>& objects) {
    for (const TSubGameDesc& entry : game.subgames) {
      const std::string where = element + " <subgames> \"" + entry.clk_object + "\"";
      if (!objects.count(entry.clk_object))
        Problem(main, where, "no object description of that type");
      // The game is searched in the record's own sub-location unless the entry is a passage. If
      // the passage leads nowhere the target becomes null, and the search is left out, because
      // CheckCarriedRecords has the fault to tell.
      const TSubLocation* target = &sub;
      if (entry.sublocation != -1) {
        const auto it =
            std::find_if(location.Location.begin(), location.Location.end(),
                         [&](const TSubLocation& s) { return s.n == entry.sublocation; });
        target = it == location.Location.end() ? nullptr : &*it;
      }
      if (target && entry.game != -1 &&
          std::none_of(target->Games.begin(), target->Games.end(),
                       [&](const TGame& g) { return g.n == entry.game; }))
        Problem(main, where,
                "game " + std::to_string(entry.game) + " is no record of the sub-location" +
                    (entry.sublocation != -1 ? " it leads to" : ""));
      if (set)
        for (const auto& [member, sprite] : WindowSkinSprites(entry.sub_game_block))
          NeedSprite(*set, location.Resources, main, where + " <" + member + ">", sprite);
      // A stall of match-3 boards opens a board that loads.
      for (const TGame& target : sub.Games) {
        TWordsDesc board;
        if (target.n == entry.game && IsMatch3GameType(target.game_type) &&
            !ReadDescriptionFile(target.path.c_str(), kWordsDescRoot, &board))
          Problem(main, where,
                  "the board \"" + target.path + "\" of game " + std::to_string(target.n) +
                      " is missing or not read whole");
      }
    }
  }

  // A match-3 board's record against its board, the location's descriptions,
  // the HUD's counter circles and the static inventory's places.
  void CheckMatch3Record(const std::string& main, const std::string& element, const TGame& game) {
    TWordsDesc board;
    if (!ReadDescriptionFile(game.path.c_str(), kWordsDescRoot, &board)) {
      Problem(main, element, "match-3 board \"" + game.path + "\" missing or not read whole");
      return;
    }
    // Carries what the rules need from outside the record: the descriptions, the number of counter
    // circles and the places of the inventory. When the circles' file does not read, circleCount
    // keeps its default and CheckCircles tells the fault.
    TMatch3RecordContext context;
    context.describe = [this](const std::string& name) -> const THidingObjectDesc* {
      for (const THidingObjectDesc& desc : m_LocationDescs)
        if (desc.name == name) return &desc;
      return nullptr;
    };
    TCirclesDesc circles;
    if (ReadDescriptionFile(kCirclesDescPath, kCirclesDescRoot, &circles))
      context.circleCount = static_cast<int>(circles.Open_Pos.size());
    context.inventoryPlaces = StaticInventoryPlaces();
    for (const auto& [member, why] : ::CheckMatch3Record(game, board, context)) {
      // The faults come back with the member they concern. Those of "game_params" stand in the
      // location's file and are told there with the record's sub and game numbers; the others
      // belong to the board and are told against its own file.
      if (member.rfind("game_params", 0) == 0)
        Problem(main, element + " " + member, why);
      else
        Problem(game.path, member, why);
    }
    TMatch3Board cells;
    // Counts on the board loading; a board the loader refuses has its report from
    // CheckMatch3Board. A record without "game_type" gives an empty text, which atoi turns into 0.
    if (cells.LoadDescription(game.path.c_str()))
      for (const auto& [member, why] : CheckMatch3Moves(
               std::atoi(LookUpGameParam(game.game_params, "game_type").c_str()), cells))
        Problem(game.path, member, why);
  }

  // A linear search through the current location's list. The pointer is good until that list is
  // cleared or grows, so it is not to be kept beyond the location being checked.
  const THidingObjectDesc* LocationDescription(const std::string& name) const {
    for (const THidingObjectDesc& desc : m_LocationDescs)
      if (desc.name == name) return &desc;
    return nullptr;
  }

  // The types of the items of match3_elements_objects_inventory the
  // location describes.
  std::vector<std::string> BonusItemTypes() const {
    std::vector<std::string> types;
    for (const std::string& name : g_GameParams.match3_elements_objects_inventory)
      if (const THidingObjectDesc* desc = LocationDescription(name)) types.push_back(desc->type);
    return types;
  }

  // The boards' bonus items the location describes: the listed items that
  // are no piece of a whole.
  void CheckMatch3BonusItems() {
    // Read once for the location instead of once for each item, since the answer requires parsing
    // the layer's interface file.
    const int places = StaticInventoryPlaces();
    const auto animationExists = [this](const std::string& name) {
      return m_Animations.count(name) > 0;
    };
    for (const std::string& name : g_GameParams.match3_elements_objects_inventory) {
      const THidingObjectDesc* desc = LocationDescription(name);
      // An item this location does not describe is passed over, as the list of items is shared by
      // the whole game. Pieces of a whole are left out by their complete_inv_obj.
      if (!desc || !desc->complete_inv_obj.empty()) continue;
      for (const auto& [member, why] : CheckMatch3BonusItem(*desc, places, animationExists))
        Problem(m_PathOfName[name], member, why);
    }
  }

  // The "reserve_elements" of the static inventory "inventory" of the
  // hidden-object layer; 0 without one.
  int StaticInventoryPlaces() {
    // Wants both the name "inventory" and the class "CStaticInventory", so a control of that name
    // with another class does not count. Just the layer's own list is searched, not the files it
    // extends into.
    TiXmlDocument document;
    const TiXmlElement* ctrls = nullptr;
    if (!LoadXmlFromPack("Data/Gui/Hiding/main.xml", document) ||
        !document.FirstChildElement("gui") ||
        !(ctrls = document.FirstChildElement("gui")->FirstChildElement("ctrls")))
      return 0;
    for (const TiXmlElement* ctrl = ctrls->FirstChildElement("ctrl"); ctrl;
         ctrl = ctrl->NextSiblingElement("ctrl"))
      if (std::string(TextOf(ctrl->FirstChildElement("name"))) == "inventory" &&
          std::string(TextOf(ctrl->FirstChildElement("class_name"))) == "CStaticInventory")
        return std::atoi(TextOf(ctrl->FirstChildElement("reserve_elements")));
    return 0;
  }

  // A puzzle's description through the template games' load: its pictures
  // in the location's object resources (its mask overlay in the location's
  // own), its sounds and effects listed, and the rules of its game.
  void CheckPuzzle(const std::string& main, const std::string& element, const TGame& game,
                   const std::string& folder, engResourceSet* set, const std::string& resources) {
    const std::string objectsScript = folder + "/Objects.res";
    engResourceSet* objects = Script(game.path, "location objects", objectsScript);
    // Lets the puzzle rules ask for pixels by sprite name. It gives null when the location's
    // script is absent or the sprite cannot be cut; both are told elsewhere. The pixels stay in
    // m_Pixels, so the rules need not copy them.
    const TPictureLookup pixels = [this, objects](const std::string& name) {
      return objects ? SpritePixels(*objects, name) : nullptr;
    };
    const TPuzzleCheck check =
        CheckPuzzleDescription(game.path, game.game_type, HudPalette(), pixels);
    if (!check.read) {
      Problem(main, element, "puzzle description \"" + game.path + "\" missing or not read");
      return;
    }
    if (objects) {
      for (const TPuzzleName& picture : check.pictures)
        NeedSprite(*objects, objectsScript, game.path, picture.element, picture.name);
      // A game that places a picture by its corner draws it shifted if the sprite has a hot spot:
      // with one at 20,10 it would lie 20 to the left and 10 above its place. A sprite that is not
      // declared is skipped here, as its report comes from the list of pictures.
      for (const TPuzzleName& picture : check.cornerPictures)
        if (const auto* sprite =
                static_cast<const RSprite*>(objects->Find(RES_SPRITE, picture.name));
            sprite && (sprite->hotX != 0.0f || sprite->hotY != 0.0f))
          Problem(game.path, picture.element,
                  "picture \"" + picture.name + "\" has its hot spot at " +
                      std::to_string(static_cast<int>(sprite->hotX)) + "," +
                      std::to_string(static_cast<int>(sprite->hotY)) +
                      ", not at the corner the game places it by");
    }
    if (set)
      for (const TPuzzleName& picture : check.locationPictures)
        NeedSprite(*set, resources, game.path, picture.element, picture.name);
    for (const TPuzzleName& sound : check.sounds) NeedSound(game.path, sound.element, sound.name);
    for (const TPuzzleName& effect : check.effects)
      NeedEffect(game.path, effect.element, effect.name);
    for (const auto& [where, why] : check.faults) Problem(game.path, where, why);
  }

  // The description of a letter rows, fifteen puzzle or memory pairs record:
  // its rules, and the pictures, sounds, effects and animations it names.
  void CheckObjectPuzzleRecord(const std::string& main, const std::string& element,
                               const TGame& game, const std::string& folder) {
    // The puzzle rules get two functions instead of this class: one loads a script through the
    // shared cache and tells an absent one, the other finds a description of the current location.
    // What comes back is plain names and faults, which ReportObjectPuzzle then looks up.
    const TObjectPuzzleCheck check = CheckObjectPuzzle(
        main, element, game,
        [this](const std::string& file, const std::string& at, const std::string& script) {
          return Script(file, at, script);
        },
        [this](const std::string& name) -> const THidingObjectDesc* {
          for (const THidingObjectDesc& desc : m_LocationDescs)
            if (desc.name == name) return &desc;
          return nullptr;
        });
    ReportObjectPuzzle(check, main, folder);
  }

  // What a puzzle's own description check found: its faults, and the names
  // it gives looked up in their scripts and lists.
  void ReportObjectPuzzle(const TObjectPuzzleCheck& check, const std::string& main,
                          const std::string& folder) {
    // The file is tested before the sprite is looked up, and this is more than saving a second
    // report: Script gives null for an absent file, and its result is dereferenced here. The same
    // holds for the location's script below.
    for (const TObjectPuzzleName& sprite : check.sprites)
      if (IsFile(sprite.script))  // a missing script is told once, by the check
        NeedSprite(*Script(sprite.file, "Resources", sprite.script), sprite.script, sprite.file,
                   sprite.element, sprite.name);
    const std::string objectsScript = folder + "/Objects.res";
    if (IsFile(objectsScript))
      for (const TObjectPuzzleName& sprite : check.locationSprites)
        NeedSprite(*Script(main, "resource script", objectsScript), objectsScript, sprite.file,
                   sprite.element, sprite.name);
    for (const TObjectPuzzleName& sound : check.sounds)
      NeedSound(sound.file, sound.element, sound.name);
    for (const TObjectPuzzleName& effect : check.effects)
      NeedEffect(effect.file, effect.element, effect.name);
    for (const TObjectPuzzleName& animation : check.animations)
      NeedAnimation(animation.file, animation.element, animation.name);
    for (const TObjectPuzzleFault& fault : check.faults)
      Problem(fault.file, fault.element, fault.message);
  }

  // The jigsaw's description: its files read and cut as the game does, its
  // sparkle among the location's particle systems.
  void CheckJigsaw(const std::string& main, const std::string& element, const TGame& game,
                   const std::string& folder) {
    engResourceSet* objects = Script(game.path, "location objects", folder + "/Objects.res");
    // Gives the bytes of a file, or none when it is absent. The jigsaw rules can so tell a missing
    // picture themselves, without using the module directly.
    const TFileReader read = [this](const std::string& name) {
      return IsFile(name) ? Read(name) : std::vector<uint8_t>();
    };
    const TNameCheck particle = [objects](const std::string& name) {
      return objects && objects->Find(RES_PARTICLE, name);
    };
    const TPuzzleCheck check = CheckJigsawDescription(game.path, read, particle);
    if (!check.read) {
      Problem(main, element, "jigsaw description \"" + game.path + "\" missing or not read whole");
      return;
    }
    for (const auto& [where, why] : check.faults) Problem(game.path, where, why);
  }

  // A game record's "finds" against its location and scene file: every
  // listed type has a description in the location, and the scene places at
  // least the listed count of objects of that type (fewer could never all be
  // found, and the level would not end).
  void CheckFindsInScene(const std::string& main, const std::string& element, const TGame& game,
                         const THOScene& scene) {
    // A record that lists no finds, or one for which FindsAreHandedOut is true, has no count to
    // compare with the scene.
    const std::string finds = LookUpGameParam(game.game_params, "finds");
    if (finds.empty() || FindsAreHandedOut(game)) return;
    // The text is taken apart by the game's own parser, not by a second one here, so the entries
    // compared are those the game would get. They come in two lists, starred and plain, which are
    // joined below.
    CBaseGame probe;
    probe.BuildFindCandidates(finds);
    // Counts by type and not by name: two descriptions "key_a" and "key_b" of type "key" placed
    // once each make 2 keys. Objects without a description in the location add nothing.
    std::map<std::string, int> placed;
    for (const TWorldField& field : scene.fields)
      for (const THOObject& object : field.objects)
        if (const auto type = m_TypeOfName.find(object.name); type != m_TypeOfName.end())
          ++placed[type->second];
    std::vector<TFindEntry> listed = probe.starred_find_names;
    listed.insert(listed.end(), probe.find_names.begin(), probe.find_names.end());
    for (const TFindEntry& entry : listed) {
      const bool described =
          std::any_of(m_TypeOfName.begin(), m_TypeOfName.end(),
                      [&](const auto& named) { return named.second == entry.type; });
      if (!described) {
        Problem(main, element + " \"finds\"",
                "type \"" + entry.type + "\" has no description in the location");
        continue;
      }
      // Asking the map for a type that was not placed enters it with 0, which is the right number
      // for the message. With 3 listed and 2 placed the type is told; a surplus in the scene is
      // fine.
      if (placed[entry.type] < entry.count)
        Problem(game.path, "finds of " + element,
                "type \"" + entry.type + "\" is listed " + std::to_string(entry.count) +
                    " times, the scene places " + std::to_string(placed[entry.type]));
    }
  }

  // The HUD's palette ("main_palette" of the hidden-object layer): its
  // description read whole, its pictures in the main resources. Null when
  // there is none; read once.
  const TPaletteDesc* HudPalette() {
    // The flag is separate from the palette, so that a failed or absent palette is remembered too.
    // Without it each puzzle would read the file again and repeat the report.
    if (m_PaletteRead) return m_Palette ? &*m_Palette : nullptr;
    m_PaletteRead = true;
    std::string file;
    const TiXmlElement* control =
        FindControl("Data/Gui/Hiding/main.xml", "main_palette", file, m_FindListDocs, 0);
    if (!control) return nullptr;
    const std::string path = TextOf(control->FirstChildElement("palette_xml"));
    TPaletteDesc desc;
    if (path.empty() || !IsFile(path) ||
        !ReadDescriptionFile(path.c_str(), kPaletteDescRoot, &desc)) {
      Problem(file, "main_palette <palette_xml>",
              "palette description \"" + path + "\" missing or not read whole");
      return nullptr;
    }
    if (m_Main) {
      // Keeps pointers to the strings of desc and its brushes and paints. They hold just as long
      // as desc is untouched, so the loop that uses them has to run before desc is moved into
      // m_Palette at the end.
      std::vector<std::pair<std::string, const std::string*>> names = {
          {"back_mini", &desc.back_mini},
          {"back_mini_maska", &desc.back_mini_maska},
          {"back_big", &desc.back_big},
          {"back_big_maska", &desc.back_big_maska}};
      const auto add = [&names](const std::string& where, const TPaletteElementXML& e) {
        for (const std::string* name :
             {&e.mini_sprite, &e.big_sprite, &e.big_sprite_mask, &e.big_sprite_paint_mask})
          names.push_back({where, name});
      };
      // A brush is listed with its own pictures and then with those it has when dipped in each
      // paint, under a label that names both types, so that a missing one can be found in the
      // file.
      for (const TPaletteElementXML& brush : desc.Brushes) {
        add("brush " + std::to_string(brush.type), brush);
        for (const TPaletteElementXML& dipped : brush.paints)
          add("brush " + std::to_string(brush.type) + " paint " + std::to_string(dipped.type),
              dipped);
      }
      for (const TPaletteElementXML& paint : desc.Paints)
        add("paint " + std::to_string(paint.type), paint);
      for (const auto& [where, name] : names)
        if (!name->empty()) NeedSprite(*m_Main, "Data/main.res", path, where, *name);
    }
    m_Palette = std::move(desc);
    return &*m_Palette;
  }

  // The find list of the hidden-object games: "list_game" of "toolbar_panel"
  // is a list box whose row template (its text_id) is a text control of the
  // list's own file, and the lines play "list_line".
  void CheckFindList() {
    const std::string layer = "Data/Gui/Hiding/main.xml";
    std::string file;
    const TiXmlElement* list = FindControl(layer, "list_game", file, m_FindListDocs, 0);
    if (!list) {
      Problem(layer, "toolbar_panel",
              "no control \"list_game\": the hidden-object games list "
              "nothing, and no click finds");
      // The animation is checked even without the list, so that both faults come out in one run
      // instead of the second appearing after the first is mended.
      NeedAnimation(layer, "list_game", "list_line");
      return;
    }
    if (std::string(TextOf(list->FirstChildElement("type"))) != "ListBox")
      Problem(file, "list_game", "not a ListBox");
    const std::string textId = TextOf(list->FirstChildElement("text_id"));
    const std::string rows = TextOf(list->FirstChildElement("ext_path"));
    bool templated = false;
    TiXmlDocument rowDocument;
    const TiXmlElement* root = nullptr;
    if (!textId.empty() && !rows.empty() && LoadXmlFromPack(rows.c_str(), rowDocument) &&
        (root = rowDocument.FirstChildElement("gui")))
      if (const TiXmlElement* ctrls = root->FirstChildElement("ctrls"))
        for (const TiXmlElement* c = ctrls->FirstChildElement("ctrl"); c;
             c = c->NextSiblingElement("ctrl")) {
          const std::string type = TextOf(c->FirstChildElement("type"));
          // The row template is found by the id that the list's text_id names, and it has to be a
          // text control, plain or rich. The ids are compared as text, so "01" does not match "1".
          if (TextOf(c->FirstChildElement("id")) == textId &&
              (type == "Text" || type == "RichText"))
            templated = true;
        }
    if (!templated)
      Problem(file, "list_game",
              "no row template: a text control of its ext_path with its text_id");
    NeedAnimation(file, "list_game", "list_line");
  }

  // The windows that buttons of the hidden-object layer open (its own
  // controls named "subsublocation_btn<n>"); read once.
  const std::set<int>& WindowButtons() {
    // The set is made before the file is read, so an unreadable file leaves an empty set that is
    // not read again. Then each object with a window number is told as having no button. Numbers
    // of 0 or less stand for names that are no window button.
    if (m_WindowButtons) return *m_WindowButtons;
    m_WindowButtons.emplace();
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!LoadXmlFromPack("Data/Gui/Hiding/main.xml", document) ||
        !(root = document.FirstChildElement("gui")))
      return *m_WindowButtons;
    const TiXmlElement* ctrls = root->FirstChildElement("ctrls");
    for (const TiXmlElement* c = ctrls ? ctrls->FirstChildElement("ctrl") : nullptr; c;
         c = c->NextSiblingElement("ctrl"))
      if (const int window = SubSubLocationButtonWindow(TextOf(c->FirstChildElement("name")));
          window > 0)
        m_WindowButtons->insert(window);
    return *m_WindowButtons;
  }

  // The control of that name in the interface file or the files its
  // controls extend into; file names the file it is in. The documents read
  // are kept in docs.
  const TiXmlElement* FindControl(const std::string& path, const std::string& name,
                                  std::string& file,
                                  std::vector<std::unique_ptr<TiXmlDocument>>& docs, int depth) {
    // The document is kept in docs because the element returned points into it; it would dangle if
    // the document died with this call. The recursion below makes docs grow, which can invalidate
    // this reference to the pointer but not the document itself, so after the recursive call just
    // elements are used.
    auto& document = docs.emplace_back(std::make_unique<TiXmlDocument>());
    const TiXmlElement* root = nullptr;
    // The depth stops files that extend into one another in a circle. An unreadable file gives
    // null without a report, since the layer checks read the same files and tell it.
    if (depth > 8 || !LoadXmlFromPack(path.c_str(), *document) ||
        !(root = document->FirstChildElement("gui")))
      return nullptr;
    const TiXmlElement* ctrls = root->FirstChildElement("ctrls");
    for (const TiXmlElement* c = ctrls ? ctrls->FirstChildElement("ctrl") : nullptr; c;
         c = c->NextSiblingElement("ctrl")) {
      // Goes depth first and takes the first match: a control's extension is searched before the
      // next control of the list. The variable file is set at the match alone and stays as it was
      // when nothing is found.
      if (TextOf(c->FirstChildElement("name")) == name) {
        file = path;
        return c;
      }
      if (const TiXmlElement* ext = c->FirstChildElement("ext_path"))
        if (const TiXmlElement* found = FindControl(TextOf(ext), name, file, docs, depth + 1))
          return found;
    }
    return nullptr;
  }

  // A game record's hint script as the step engine reads it: whole, with its
  // resource script; every kind a name of the table (a misspelt one would
  // stop its block), the pictures in the resource script, the texts titles
  // of the translation table and the fonts in the main resources.
  void CheckHintScript(const std::string& main, const std::string& element, const TGame& game) {
    const std::string& file = game.hint_path_name;
    THintBehavior behavior;
    if (file.empty() || !IsFile(file) ||
        !ReadDescriptionFile(file.c_str(), kHintBehaviorRoot, &behavior)) {
      Problem(main, element + " <hint_path_name>",
              "hint script \"" + file + "\" missing or not read whole with its root");
      return;
    }
    engResourceSet* set = Script(main, element + " <hint_path_res>", game.hint_path_res);
    CTranslationTable table;
    // When the table itself does not load, the texts are not compared with it. CheckTranslations
    // has told that fault, and each hint text would otherwise be reported as well.
    const bool translations = table.Load();
    for (size_t b = 0; b < behavior.Blocks.size(); ++b)
      for (size_t s = 0; s < behavior.Blocks[b].steps.size(); ++s) {
        const TStepHint& step = behavior.Blocks[b].steps[s];
        const std::string at = "Block " + std::to_string(b) + " step " + std::to_string(s);
        for (const std::string* kind : {&step.type_action, &step.close_type})
          if (HintEventKind(*kind) == -1)
            Problem(file, at, "\"" + *kind + "\" is no hint event: the step never opens or closes");
        const THintDesc& d = step.hint_desc;
        for (const std::string* sprite : {&d.back_spt, &d.image_spt, &d.array_spt})
          if (set && !sprite->empty()) NeedSprite(*set, game.hint_path_res, file, at, *sprite);
        if (!d.text.empty() && translations && table.Translate(d.text).empty())
          Problem(file, at, "text \"" + d.text + "\" is no title of the translation table");
        // The glyphs are tested with the translated text, which is what the step shows, and not
        // with the title that stands in the script.
        if (!d.font.empty()) NeedFont(file, at, d.font, table.Translate(d.text));
      }
  }

  // The tutorial pages: their pictures and animations, and no page that an
  // earlier one hides: the first page of a game type (inventory pages count,
  // they have one too) or of an inventory object is the one shown.
  void CheckTutorials() {
    const std::string file = kTutorialDescFile;
    TTutorialDesc desc;
    if (!IsFile(file) || !ReadDescriptionFile(file.c_str(), kTutorialDescRoot, &desc)) {
      Problem(file, "Tutorial_Desc", "missing or not read whole");
      return;
    }
    // Collects the game types and inventory objects that already have a page. A page is judged
    // against those before it, so the order in the file decides which of two is told as hidden.
    std::set<int> types;
    std::set<std::string> objects;
    for (size_t i = 0; i < desc.Array.size(); ++i) {
      const TTutorial& page = desc.Array[i];
      const std::string at = "tutorial " + std::to_string(i);
      if (m_Main) NeedSprite(*m_Main, "Data/main.res", file, at, page.sprite_back);
      NeedAnimation(file, at, page.anim_name);
      // A page with an inventory object is looked up by that object, one without by its game type.
      // Its type is entered below in both cases, so an inventory page can hide a later type page,
      // but not the other way round.
      const bool typePage = page.inventory_obj.empty();
      if (typePage && types.count(page.game_type))
        Problem(file, at,
                "game type " + std::to_string(page.game_type) + " has a page already: never shown");
      if (!typePage && !objects.insert(page.inventory_obj).second)
        Problem(file, at,
                "inventory object \"" + page.inventory_obj + "\" has a page already: never shown");
      types.insert(page.game_type);
    }
  }

  // The effects and the animation every game makes, and the achievements the
  // records may name.
  void CheckGameBase() {
    for (const char* effect : {"Get_Hint", "Get_Hint_Move"})
      NeedEffect(kParticleListFile, "game base", effect);
    NeedAnimation("Data/Scripts/Animations/Animations.xml", "game base", "translate_arrow");
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (LoadXmlFromPack("Data/Scripts/Game/Achievements/main.xml", document) &&
        (root = document.FirstChildElement("Achievements")))
      for (const TiXmlElement* a = root->FirstChildElement("achievement"); a;
           a = a->NextSiblingElement("achievement"))
        m_AchievementNames.insert(TextOf(a->FirstChildElement("name")));
  }

  // A game record's "finds", "promts" and "achievements" as the game reads
  // them: every piece its parser drops, prompts without a text in the
  // location and achievements the list lacks.
  void CheckGameRecordParams(const std::string& main, const std::string& element, const TGame& game,
                             const TLocation& location) {
    const auto param = [&](const char* name) { return LookUpGameParam(game.game_params, name); };
    // Splits at the bars and keeps each piece once. For "x#1|y#2" the bar is at 3, which gives
    // "x#1"; the search goes on at 4 and the rest, "y#2", ends it. An empty text gives one empty
    // piece, which is why the callers below allow for it.
    const auto pieces = [](const std::string& text) {
      std::set<std::string> out;
      for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        out.insert(text.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
      }
    };
    const std::string finds = param("finds");
    if (!finds.empty()) {
      if (param("find_count").empty() && !FindsAreHandedOut(game))
        Problem(main, element + " \"finds\"",
                "no \"find_count\": the list would stay empty and the game end at once");
      for (const std::string& piece : pieces(finds)) {
        // Each piece gets a fresh parser object. With one for the whole list the good pieces would
        // fill it and a dropped piece could not be seen.
        CBaseGame probe;
        probe.BuildFindCandidates(piece);
        if (probe.find_names.empty() && probe.starred_find_names.empty())
          Problem(main, element + " \"finds\"",
                  "piece \"" + piece + "\" has no '#': it is dropped");
      }
    }
    // Tells a piece the parser did not keep, and why: with both signs present the form is right
    // and the kind must be unknown, otherwise a sign is lacking. A piece the caller passes as kept
    // produces nothing.
    const auto dropped = [&](const char* name, const std::string& piece, bool kept) {
      if (kept) return;
      const bool formed =
          piece.find('%') != std::string::npos && piece.find('#') != std::string::npos;
      Problem(main, element + " \"" + name + "\"",
              "piece \"" + piece + "\" is dropped: " +
                  (formed ? "its kind is not in the table" : "it lacks '#' or '%'"));
    };
    std::set<std::string> tokens;
    // Gathers the prompt tokens of the player blocks together, so a prompt passes if one block has
    // its text. Prompts written in the block win; the separate file is read only when there are
    // none.
    for (const TPlayerBlockDesc& block : location.Players_Desc_Blocks) {
      std::vector<TPromt> promts = block.promts;
      if (promts.empty() && !block.Promts.empty())
        (void)ReadPromtsFile(block.Promts.c_str(), &promts);  // a missing file leaves none
      for (const TPromt& p : promts) tokens.insert(p.token);
    }
    for (const std::string& piece : pieces(param("promts"))) {
      const TPromptTriggers parsed = ParsePromptTriggerText(piece);
      // An empty piece counts as kept, since it comes from an absent parameter or a stray bar. The
      // loops below then find nothing in it.
      dropped("promts", piece, !parsed.empty() || piece.empty());
      for (const auto& [kind, keys] : parsed)
        for (const auto& [key, token] : keys)
          if (!tokens.count(token))
            Problem(main, element + " \"promts\"",
                    "prompt \"" + token + "\" has no text in the location's player blocks");
    }
    for (const std::string& piece : pieces(param("achievements"))) {
      const TAchievementTriggers parsed = ParseAchievementTriggerText(piece);
      dropped("achievements", piece, !parsed.empty() || piece.empty());
      for (const auto& [kind, keys] : parsed)
        for (const auto& [key, name] : keys)
          if (!m_AchievementNames.count(name))
            Problem(main, element + " \"achievements\"",
                    "achievement \"" + name + "\" is not in the achievements list");
    }
  }

  // The circle counters of the HUD: the three animations they play.
  void CheckCircles() {
    const std::string file = kCirclesDescPath;
    TCirclesDesc circles;
    if (!ReadDescriptionFile(kCirclesDescPath, kCirclesDescRoot, &circles)) {
      Problem(file, kCirclesDescRoot, "missing or not read whole");
      return;
    }
    // Unlike NeedAnimation, this refuses an empty name as well, because the counters need the
    // three animations.
    for (const auto& [element, name] : {std::pair{"Circle_Light1", &circles.Circle_Light1},
                                        std::pair{"Circle_Light2", &circles.Circle_Light2},
                                        std::pair{"Circle_Open", &circles.Circle_Open}})
      if (name->empty() || !m_Animations.count(*name))
        Problem(file, element, "animation \"" + *name + "\" is not in the list");
  }

  // The global objects panel: each caption's font file loads and draws its
  // text, and its name is the type of an object of a location (the panel
  // counts finds by type).
  void CheckGlobalObjectsPanel() {
    const std::string file = "Data/Scripts/Global_Object/GlobalObjectFind.xml";
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!LoadXmlFromPack(file.c_str(), document) ||
        !(root = document.FirstChildElement("Global_Objects"))) {
      Problem(file, "Global_Objects", "missing or without its root");
      return;
    }
    for (const TiXmlElement* object = root->FirstChildElement("Object"); object;
         object = object->NextSiblingElement("Object")) {
      const std::string name = TextOf(object->FirstChildElement("name"));
      const std::string fontFile = TextOf(object->FirstChildElement("font"));
      const std::string element = "Object \"" + name + "\"";
      std::u16string text;
      (void)Utf8ToWide(TextOf(object->FirstChildElement("name_render")), text);
      if (name.empty() || text.empty())
        Problem(file, element, "a caption needs its name and its name_render");
      else if (!m_LocationTypes.count(name))
        Problem(file, element,
                "no object of a location has the type \"" + name + "\", so it never counts");
      if (!IsFile(fontFile)) {
        Problem(file, element + " <font>", "missing font file \"" + fontFile + "\"");
        continue;
      }
      engBitmapFont font(fontFile.c_str());
      if (font.height <= 0.0f || !font.GetTexture()) {
        Problem(file, element + " <font>", "font \"" + fontFile + "\" does not load");
        continue;
      }
      // Drawn as "text count".
      for (char16_t c : text + u" 0123456789")
        if (!font.GetGlyph(c)) {
          Problem(file, element + " <font>",
                  "font \"" + fontFile + "\" has no glyph for \"" +
                      Utf16ToUtf8(std::u16string(1, c)) + "\"");
          break;
        }
    }
  }

  // An object note as the dialog shows it: read whole, its background and
  // every entry's picture in its resource script, every entry's title a
  // text of the location.
  void CheckObjectNote(const std::string& from, const std::string& element, const std::string& path,
                       const std::string& folder) {
    TDialogHintObj note;
    if (!ReadObjectNote(path, note)) {
      Problem(from, element, "note \"" + path + "\" missing or not read whole");
      return;
    }
    engResourceSet* set = Script(path, "Resources", note.Resources);
    if (set) NeedSprite(*set, note.Resources, path, "Sprite_Back", note.Dialog.Sprite_Back);
    // The set is cached by LocationTokens and referred to here, not copied. It is empty when the
    // location has no readable texts, and then each title is told.
    const std::set<std::string>& tokens = LocationTokens(folder);
    for (size_t i = 0; i < note.Dialog.list_text.size(); ++i) {
      const std::string& title = note.Dialog.list_text[i];
      const std::string entry = "list_text \"" + title + "\"";
      if (!tokens.count(title)) Problem(path, entry, "no text in " + folder + "/Localization.xml");
      // Titles and pictures belong together by their place in the two lists. The picture list may
      // be shorter, so the index is tested before it is used, and an empty entry means a title
      // without a picture.
      if (set && i < note.Dialog.pictures.size() && !note.Dialog.pictures[i].empty())
        NeedSprite(*set, note.Resources, path, entry, note.Dialog.pictures[i]);
    }
  }

  // The texts of a location's localization file by token.
  const std::set<std::string>& LocationTokens(const std::string& folder) {
    // Reads the texts of a folder once and keeps them under its name in lower case, so
    // "Data/Maps/Attic" and "data/Maps/Attic" share an entry. The entry exists before the file is
    // read; a file that fails leaves it empty and is not tried again. The reference returned stays
    // valid, as std::map does not move its elements.
    auto [it, fresh] = m_Tokens.try_emplace(Lower(folder));
    if (!fresh) return it->second;
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (LoadXmlFromPack((folder + "/Localization.xml").c_str(), document) &&
        (root = document.FirstChildElement("Localization")))
      for (const TiXmlElement* e = root->FirstChildElement("Element"); e;
           e = e->NextSiblingElement("Element"))
        it->second.insert(TextOf(e->FirstChildElement("Token")));
    return it->second;
  }

  // A conversation as the dialog plays it: read whole, its pictures in its
  // resource script, its effects, animations, movies and sounds declared,
  // its speeches in the location's texts.
  void CheckConversation(const std::string& from, const std::string& element,
                         const std::string& path, const std::string& folder) {
    TPersDialogs record;
    // This test comes before the record of checked paths, so an absent conversation is told for
    // each place that names it, whereas the faults inside one are told a single time.
    if (!IsFile(path) || !ReadConversationFile(path.c_str(), &record)) {
      Problem(from, element, "conversation \"" + path + "\" missing or not read");
      return;
    }
    // A file named by several records, states and buttons is told of once.
    if (!m_CheckedConversations.insert(Lower(path)).second) return;
    TPersDialogs whole;
    std::unique_ptr<TiXmlDocument> document =
        LoadDescriptionDocument(path.c_str(), DescriptionSource::DiskThenVfs);
    // The file is read a second time through ReadFromElement, which answers whether the members
    // were taken. The checks below use the first record and go on even if this read fails, so a
    // conversation read in part still has its pictures and sounds tested.
    const TiXmlElement* root = document ? DescriptionRoot(*document, nullptr) : nullptr;
    if (!root || !ReadFromElement(*root, &whole)) Problem(path, "file", "not read whole");
    if (record.Dialogs.empty() || record.Dialogs.front().Conversations.empty())
      Problem(path, "Dialogs", "no speech: the conversation closes at once");
    engResourceSet* set = Script(path, "Resources", record.Resources);
    // Two helpers apply the same rules to the static part and to each speech. Pictures come from
    // the conversation's script and may carry a sound; an empty sprite is allowed, and without the
    // script just the sounds are checked.
    const auto pictures = [&](const std::vector<TImage>& list, const std::string& where) {
      for (const TImage& image : list) {
        if (set && !image.sprite.empty())
          NeedSprite(*set, record.Resources, path, where, image.sprite);
        NeedSound(path, where, image.sound.name);
      }
    };
    const auto media = [&](const std::string& where, const std::vector<TImage>& particles,
                           const std::vector<TImage>& animations,
                           const std::vector<TImage>& movies) {
      for (const TImage& image : particles) NeedEffect(path, where, image.sprite);
      for (const TImage& image : animations) NeedAnimation(path, where, image.sprite);
      for (const TImage& image : movies)
        if (!m_Movies.count(image.sprite))
          Problem(path, where, "movie \"" + image.sprite + "\" is not declared");
    };
    pictures(record.Static_Images, "Static_Images");
    media("Static", record.Static_Particles, record.Static_Animations, record.Static_Movies);
    NeedSound(path, "Static_Sound", record.Static_Sound);
    const std::set<std::string>& tokens = LocationTokens(folder);
    for (size_t d = 0; d < record.Dialogs.size(); ++d) {
      const TPersDialog& dialog = record.Dialogs[d];
      NeedSound(path, "Dialog " + std::to_string(d + 1), dialog.sound);
      for (size_t c = 0; c < dialog.Conversations.size(); ++c) {
        const TConversation& speech = dialog.Conversations[c];
        const std::string where =
            "Dialog " + std::to_string(d + 1) + " Conversation " + std::to_string(c + 1);
        if (!speech.image.sprite.empty()) pictures({speech.image}, where + " <image>");
        pictures(speech.Images, where + " <Images>");
        media(where, speech.Particles, speech.Animations, speech.Movies);
        // Types 0 and 1 must have their text in the location's localization. For the other types
        // the speech is not compared with the tokens.
        if ((speech.type == 0 || speech.type == 1) && !tokens.count(speech.speech))
          Problem(path, where,
                  "speech \"" + speech.speech + "\" is not in " + folder + "/Localization.xml");
      }
    }
  }

  // A game record's story: its conversations, comic pages, final picture.
  // Every game record's elements in the order its members are read.
  void CheckGameRecordOrder(const std::string& main) {
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!LoadXmlFromPack(main.c_str(), document) || !(root = document.RootElement())) return;
    const TiXmlElement* subs = root->FirstChildElement("Location");
    for (const TiXmlElement* sub = subs ? subs->FirstChildElement("sub") : nullptr; sub;
         sub = sub->NextSiblingElement("sub")) {
      const TiXmlElement* games = sub->FirstChildElement("Games");
      for (const TiXmlElement* game = games ? games->FirstChildElement("Game") : nullptr; game;
           game = game->NextSiblingElement("Game")) {
        // The raw element is asked for its first unread member, as the record in memory could not
        // show that something was left out. The numbers in the message are taken from the raw file
        // too, so the place can be found even when the record itself stayed incomplete.
        const std::string unread = FirstUnreadGameMember(*game);
        if (unread.empty()) continue;
        Problem(main,
                "sub " + std::string(TextOf(sub->FirstChildElement("n"))) + " game " +
                    TextOf(game->FirstChildElement("n")),
                "<" + unread + "> and what follows it not read (members out of order?)");
      }
    }
  }

  void CheckStoryOfGame(const std::string& main, const std::string& element, const TGame& game,
                        engResourceSet* set, const std::string& script, const std::string& folder) {
    for (const std::string* path : {&game.dialog_before, &game.dialog_after})
      if (!path->empty()) CheckConversation(main, element, *path, folder);
    // The conversations above do not need the location's script, so they are checked first; what
    // follows the pictures is left out when the script is absent.
    if (!set) return;
    for (const std::string& page : game.comics)
      NeedSprite(*set, script, main, element + " <comics>", page);
    if (!game.final_image.empty())
      NeedSprite(*set, script, main, element + " <final_image>", game.final_image);
    if (!game.dialog_before.empty() || !game.dialog_after.empty())
      NeedSound(main, element, "pers_dialog_active");
  }

  // The hidden-object layer's buttons that name a conversation: each plays
  // whole, its speeches in the texts of the location it lies in.
  void CheckConversationButtons() {
    for (const char* file : {"Data/Gui/Hiding/main.xml", "Data/Gui/Hiding/hud.xml"}) {
      TiXmlDocument document;
      if (!LoadXmlFromPack(file, document)) continue;
      // Walks the whole tree with a list of open elements instead of recursion, since
      // <conversation> may stand at any depth. The last element added is taken first. The root
      // pointer may be null for an empty document, which the test inside the loop catches.
      std::vector<const TiXmlElement*> open = {document.RootElement()};
      while (!open.empty()) {
        const TiXmlElement* element = open.back();
        open.pop_back();
        if (!element) continue;
        for (const TiXmlElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement())
          open.push_back(child);
        if (std::string_view(element->Value()) != "conversation") continue;
        const std::string path = TextOf(element);
        // "Data/Maps/<location>/...": the location's folder holds the texts.
        const std::string maps = "Data/Maps/";
        // For "Data/Maps/Attic/Dialogs/a.xml" the search for the slash starts at 10, the length of
        // the prefix, and finds 15, so the 5 characters between give "Attic" and the folder
        // "data/Maps/Attic". A path that does not begin with the prefix gets an empty folder.
        const size_t end =
            path.rfind(maps, 0) == 0 ? path.find('/', maps.size()) : std::string::npos;
        const std::string folder = end == std::string::npos
                                       ? std::string()
                                       : "data/Maps/" + path.substr(maps.size(), end - maps.size());
        const TiXmlElement* ctrl = element->Parent() ? element->Parent()->ToElement() : nullptr;
        CheckConversation(
            file,
            "button \"" + std::string(TextOf(ctrl ? ctrl->FirstChildElement("name") : nullptr)) +
                "\" <conversation>",
            path, folder);
      }
    }
  }

  // The title card's layout and both its fonts.
  void CheckTitleLayout() {
    const std::string file = kTitleLayoutFile;
    const std::vector<uint8_t> bytes = Read(file);
    // The bytes are put into a string because the reader wants text that ends with a zero, which
    // the vector does not have. The notepad, pages and guide files are read in the same way.
    const std::string text(bytes.begin(), bytes.end());
    TTitleLayout layout;
    if (!ReadTitleLayout(text.c_str(), layout)) {
      Problem(file, "title", "missing, or without \"font_title\" or \"font_text\"");
      return;
    }
    for (const std::string* font : {&layout.font_title, &layout.font_text}) {
      engBitmapFont loaded(font->c_str());
      if (!IsFile(*font) || loaded.height <= 0.0f || !loaded.GetTexture())
        Problem(file, "font \"" + *font + "\"", "does not load");
    }
    if (layout.simbol_title <= 0 || layout.simbol_text <= 0)
      Problem(file, "title", "a line must hold at least one character");
  }

  // The relic card: its pictures in the main resources, its parts those of
  // a global object.
  void CheckGlobalObjectCard() {
    const std::string file = kGlobalObjectCardFile;
    TGlobalObjectStr card;
    if (!ReadGlobalObjectCard(file.c_str(), &card)) {
      Problem(file, kGlobalObjectCardRoot, "missing or without its root");
      return;
    }
    // Gathers the parts of the global objects whose files read. An object file that fails adds
    // nothing, so the card's images that belong to it are told as parts of none.
    std::set<std::string> parts;
    TiXmlDocument list;
    const TiXmlElement* root = nullptr;
    if (LoadXmlFromPack(kGlobalObjectsListFile, list) && (root = list.FirstChildElement("Objects")))
      for (const TiXmlElement* o = root->FirstChildElement("Object"); o;
           o = o->NextSiblingElement("Object")) {
        TGlobalObject object;
        if (ReadGlobalObjectFile(TextOf(o), &object))
          parts.insert(object.parts.begin(), object.parts.end());
      }
    for (const TImage& image : card.Images) {
      const std::string element = "image \"" + image.part_name + "\"";
      if (m_Main) NeedSprite(*m_Main, "Data/main.res", file, element, image.sprite);
      if (!parts.count(image.part_name))
        Problem(file, element, "is not a part of any global object");
    }
  }

  // The notepad: its three files, the resource script the objects (else the
  // pages) name, every page and sub-object sprite, the task font, no task
  // taller than a page, and every state's task a task of the file.
  void CheckNotepad() {
    // Stays empty when its file does not read. The comparison of the task numbers below still runs
    // and then tells each number as no task of the file.
    TNotepadTasksFile tasks;
    const std::vector<uint8_t> taskBytes = Read(kNotepadTasksFile);
    if (!ReadNotepadTasks(std::string(taskBytes.begin(), taskBytes.end()).c_str(), tasks)) {
      Problem(kNotepadTasksFile, "tasks", "missing, or without \"font\"");
    } else {
      engBitmapFont font(tasks.font.c_str());
      if (!IsFile(tasks.font) || font.height <= 0.0f || !font.GetTexture())
        Problem(kNotepadTasksFile, "font \"" + tasks.font + "\"", "does not load");
      if (tasks.simbol_column <= 0)
        Problem(kNotepadTasksFile, "simbol_column", "a page must hold at least one line");
      for (size_t i = 0; i < tasks.tasks.size(); ++i) {
        const std::string element = "task " + std::to_string(i);
        if (tasks.tasks[i].empty()) Problem(kNotepadTasksFile, element, "has no line");
        // A task is a list of lines and has to fit on one page: with simbol_column 20 a task of 21
        // lines is told. The size is cast to int because the limit is signed.
        if (int(tasks.tasks[i].size()) > tasks.simbol_column)
          Problem(kNotepadTasksFile, element, "is taller than a page (simbol_column)");
      }
    }
    for (const TTaskRef& ref : m_TaskRefs)
      if (ref.task >= int(tasks.tasks.size()))
        Problem(ref.file, ref.element,
                "task " + std::to_string(ref.task) + " is not a task of " + kNotepadTasksFile);
    TNotepadObjectsFile objects;
    const std::vector<uint8_t> objectBytes = Read(kNotepadObjectsFile);
    engResourceSet* set = nullptr;
    // Both stay empty when the objects' file fails or its script is absent. CheckBookPages then
    // falls back to the script that the pages' own file names.
    std::string script;
    if (!ReadNotepadObjects(std::string(objectBytes.begin(), objectBytes.end()).c_str(), objects)) {
      Problem(kNotepadObjectsFile, "objects", "missing, or without \"resources\"");
    } else {
      script = objects.resources;
      set = Script(kNotepadObjectsFile, "resources", script);
      for (size_t page = 0; page < objects.pages.size(); ++page)
        for (const TNotepadObjectEntry& entry : objects.pages[page]) {
          const std::string element =
              "object " + std::to_string(page) + " subobject \"" + entry.name + "\"";
          if (entry.name.empty()) Problem(kNotepadObjectsFile, element, "has no name");
          if (!set) continue;
          NeedSprite(*set, script, kNotepadObjectsFile, element + " <sprite_visible>",
                     entry.sprite_visible);
          if (!entry.sprite_invisible.empty())
            NeedSprite(*set, script, kNotepadObjectsFile, element + " <sprite_invisible>",
                       entry.sprite_invisible);
        }
    }
    CheckBookPages(kNotepadPagesFile, set, script);
  }

  // A picture book's pages: its resource script (or the one given) and a
  // sprite for every page.
  void CheckBookPages(const char* file, engResourceSet* set = nullptr, std::string script = {}) {
    TBookPagesFile pages;
    const std::vector<uint8_t> bytes = Read(file);
    if (!ReadBookPages(file, std::string(bytes.begin(), bytes.end()).c_str(), pages)) {
      Problem(file, "pages", "missing or not a pages file");
      return;
    }
    // A set handed in wins over the file's own script, and its name comes along for the messages.
    // Without one, as for the help pages, the script the pages name is loaded; if that fails too,
    // Script has told it and there is nothing to look the pages up in.
    if (!set) {
      script = pages.resources;
      set = Script(file, "resources", script);
    }
    if (!set) return;
    if (pages.names.empty()) Problem(file, "pages", "has no page");
    for (const std::string& name : pages.names)
      NeedSprite(*set, script, file, "page \"" + name + "\"", name);
  }

  void CheckGuidePictures() {
    TGuidePicturesFile guide;
    const std::vector<uint8_t> bytes = Read(kGuidePicturesFile);
    if (!ReadGuidePictures(std::string(bytes.begin(), bytes.end()).c_str(), guide)) {
      Problem(kGuidePicturesFile, "pictures", "missing, or without \"resources\"");
      return;
    }
    engResourceSet* set = Script(kGuidePicturesFile, "resources", guide.resources);
    if (!set) return;
    // An empty guide is a fault of its own, told separately because the loop below would pass over
    // it in silence.
    if (guide.entries.empty()) Problem(kGuidePicturesFile, "pictures", "has no picture");
    for (const TGuideEntryNames& entry : guide.entries) {
      NeedSprite(*set, guide.resources, kGuidePicturesFile, "picture <name>", entry.picture);
      NeedSprite(*set, guide.resources, kGuidePicturesFile, "picture <text>", entry.caption);
    }
  }

  // The names of a layer's controls, through its dialogs' files.
  std::set<std::string> ControlNames(const std::string& file, int depth = 0) const {
    std::set<std::string> names;
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!LoadXmlFromPack(file.c_str(), document) || !(root = document.FirstChildElement("gui")))
      return names;
    const TiXmlElement* ctrls = root->FirstChildElement("ctrls");
    for (const TiXmlElement* ctrl = ctrls ? ctrls->FirstChildElement("ctrl") : nullptr; ctrl;
         ctrl = ctrl->NextSiblingElement("ctrl")) {
      names.insert(TextOf(ctrl->FirstChildElement("name")));
      // Goes through the same extensions as CheckControls and with the same limit, but only
      // gathers names and reports nothing. merge moves the names of the nested file into this set
      // and leaves out those it already has.
      if (const TiXmlElement* ext = ctrl->FirstChildElement("ext_path"); ext && depth < 8)
        names.merge(ControlNames(TextOf(ext), depth + 1));
    }
    return names;
  }

  // The control's "pos" and size in its interface file; nothing when absent.
  static std::optional<TRECT> ControlRect(const TiXmlElement* ctrls, const std::string& name) {
    for (const TiXmlElement* ctrl = ctrls ? ctrls->FirstChildElement("ctrl") : nullptr; ctrl;
         ctrl = ctrl->NextSiblingElement("ctrl")) {
      if (TextOf(ctrl->FirstChildElement("name")) != name) continue;
      const TiXmlElement* pos = ctrl->FirstChildElement("pos");
      // Without a "pos" the control is taken to stand at 0,0, and an attribute that does not read
      // leaves its coordinate at 0. The result is a rectangle, so right and bottom are position
      // plus size: x 100 and width 60 give right 160.
      int x = 0, y = 0;
      if (pos) {
        pos->QueryIntAttribute("x", &x);
        pos->QueryIntAttribute("y", &y);
      }
      return TRECT{x, y, x + LeadingInt(TextOf(ctrl->FirstChildElement("width"))),
                   y + LeadingInt(TextOf(ctrl->FirstChildElement("height")))};
    }
    return std::nullopt;
  }

  // Outside the main menu a button takes the mouse by its circle (diameter
  // its width) or its box: in every list of the layer's files no visible
  // button may take the centre of another, or one press clicks both.
  void CheckButtonsApart(const std::string& file, int depth = 0) {
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!LoadXmlFromPack(file.c_str(), document) || !(root = document.FirstChildElement("gui")))
      return;
    struct TButtonArea {
      std::string name;
      TRECT box;
      bool circle = true;
    };
    // Holds the buttons of this file's list alone. The files its controls extend into are handled
    // by their own call, so buttons are compared within one list, where their positions count from
    // the same corner.
    std::vector<TButtonArea> buttons;
    const TiXmlElement* ctrls = root->FirstChildElement("ctrls");
    for (const TiXmlElement* ctrl = ctrls ? ctrls->FirstChildElement("ctrl") : nullptr; ctrl;
         ctrl = ctrl->NextSiblingElement("ctrl")) {
      if (const TiXmlElement* ext = ctrl->FirstChildElement("ext_path"); ext && depth < 8)
        CheckButtonsApart(TextOf(ext), depth + 1);
      // Reads a yes-or-no member that may be absent, with the value it has then given by the
      // caller: a button is visible unless told otherwise and special only if it says so.
      const auto flag = [ctrl](const char* name, bool otherwise) {
        const TiXmlElement* e = ctrl->FirstChildElement(name);
        return e ? LeadingInt(TextOf(e)) != 0 : otherwise;
      };
      const bool button = Lower(TextOf(ctrl->FirstChildElement("type"))) == "button" &&
                          !ctrl->FirstChildElement("class_name");
      // Buttons that are hidden, special, drawn with a mask or given a class of their own are left
      // out, since the plain circle or box would not describe where they take the mouse.
      if (!button || !flag("visible", true) || flag("special", false) ||
          ctrl->FirstChildElement("mask_sprite"))
        continue;
      const std::string name = TextOf(ctrl->FirstChildElement("name"));
      if (const std::optional<TRECT> box = ControlRect(ctrls, name))
        buttons.push_back(
            {name, *box, std::string(TextOf(ctrl->FirstChildElement("subtype"))) != "box"});
    }
    // Integer halves of the size, as the button finds its circle's centre.
    const auto centre = [](const TRECT& r) {
      return std::pair{float(r.left + (r.right - r.left) / 2),
                       float(r.top + (r.bottom - r.top) / 2)};
    };
    for (const TButtonArea& button : buttons)
      for (const TButtonArea& other : buttons) {
        if (&button == &other) continue;
        const TRECT& r = button.box;
        const auto [x, y] = centre(other.box);
        const auto [cx, cy] = centre(r);
        // A button 60 wide at x 100 has its centre at 130 and a radius of 30; another whose centre
        // is 25 away is taken, and so is one at exactly 30. Each pair is tested both ways round,
        // because a large button can cover a small one's centre while the small one does not reach
        // the large one's.
        const bool taken = button.circle
                               ? std::hypot(x - cx, y - cy) <= float(r.right - r.left) * 0.5f
                               : float(r.left) <= x && x <= float(r.right) && float(r.top) <= y &&
                                     y <= float(r.bottom);
        if (taken)
          Problem(file, "ctrl \"" + button.name + "\"",
                  std::string(button.circle ? "its circle" : "its box") +
                      " takes the centre of \"" + other.name + "\"");
      }
  }

  // The results panel of a layer: OK is moved to the two continue positions,
  // which stand from the dialog's corner as its children do, and must put it
  // on the panel.
  void CheckResultsPanel(const char* layer) {
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!LoadXmlFromPack(layer, document) || !(root = document.FirstChildElement("gui"))) return;
    // Found among the layer's own controls by the name "exit_splash"; the panel itself lies in the
    // file that control extends into. An absent control and one without a file leave this empty
    // and give the same report.
    std::string ext;
    const TiXmlElement* ctrls = root->FirstChildElement("ctrls");
    for (const TiXmlElement* ctrl = ctrls ? ctrls->FirstChildElement("ctrl") : nullptr; ctrl;
         ctrl = ctrl->NextSiblingElement("ctrl"))
      if (TextOf(ctrl->FirstChildElement("name")) == std::string("exit_splash"))
        ext = TextOf(ctrl->FirstChildElement("ext_path"));
    TiXmlDocument panelFile;
    const TiXmlElement* panelRoot = nullptr;
    if (ext.empty() || !LoadXmlFromPack(ext.c_str(), panelFile) ||
        !(panelRoot = panelFile.FirstChildElement("gui"))) {
      Problem(layer, "ctrl \"exit_splash\"", "no results panel with an interface file");
      return;
    }
    const std::optional<TRECT> panel = ControlRect(panelRoot->FirstChildElement("ctrls"), "panel");
    const std::optional<TRECT> ok = ControlRect(panelRoot->FirstChildElement("ctrls"), "button_ok");
    if (!panel || !ok) {
      Problem(ext, "ctrls", "the results panel needs its \"panel\" and \"button_ok\"");
      return;
    }
    // The size of the button is taken from its rectangle, while its place comes from the game
    // parameters, as the continue positions replace the one in the file. On a panel from 200 to
    // 800 a button 120 wide put at 700 would end at 820 and be told.
    const float width = float(ok->right - ok->left), height = float(ok->bottom - ok->top);
    for (const auto& [name, at] :
         {std::pair{"default_continue_pos", g_GameParams.default_continue_pos},
          std::pair{"bonus_continue_pos", g_GameParams.bonus_continue_pos}})
      if (at.x < float(panel->left) || at.y < float(panel->top) ||
          at.x + width > float(panel->right) || at.y + height > float(panel->bottom))
        Problem("Data/Game_Param.xml", name,
                std::string("puts \"button_ok\" off the results panel of ") + layer);
  }

  // The stand-alone mini-games: the list's entries, the level map's path,
  // the map's and results panel's sprites and the controls the mode finds.
  void CheckMiniGames() {
    const std::string list = kMiniGameListPath;
    CMiniGameList entries;
    if (!ReadMiniGameListFile(kMiniGameListPath, entries)) {
      Problem(list, "MiniGames", "missing, without its root, or a number does not read");
    } else {
      int counted = 0;
      for (size_t i = 0; i < entries.entries.size(); ++i) {
        const TMiniGameEntry& entry = entries.entries[i];
        const std::string element = "entry " + std::to_string(i + 1);
        // Counts the entries that carry no group flag, which the test after the loop wants to be
        // five or more. Flagged entries are held to a group from 1 to 6 instead.
        counted += entry.listed ? 0 : 1;
        THOScene scene;
        if (!ReadSceneFile(entry.scene_path.c_str(), scene))
          Problem(list, element + " <scene>", "scene \"" + entry.scene_path + "\" does not read");
        if (engResourceSet* set = Script(list, element + " <resources>", entry.resource_script))
          for (const std::string* sprite : {&entry.help_sprite, &entry.background_sprite})
            NeedSprite(*set, entry.resource_script, list, element, *sprite);
        if (entry.listed && (entry.group < 1 || entry.group > 6))
          Problem(list, element + " <group>", "a flagged entry opens a group from 1 to 6");
        if (entry.level <= 0) Problem(list, element + " <level>", "the level counts from 1");
      }
      if (counted < 5)
        Problem(list, "MiniGames",
                "fewer than five entries without group_flag: the map's bar and the results' "
                "circles need five groups");
    }

    const char* levels = "Data/Gui/Dialogs/Global_Map_Dialog/MainMapLevels.xml";
    TiXmlDocument path;
    const TiXmlElement* root = nullptr;
    if (!LoadXmlFromPack(levels, path) || !(root = path.FirstChildElement("MainMapLevels"))) {
      Problem(levels, "MainMapLevels", "missing or without its root");
    } else {
      // Collects the parts that have at least one point. The loop below wants the six parts 0 to
      // 5, so a part without a point is found even if the points themselves are in order.
      std::set<int> parts;
      int n = 0;
      for (const TiXmlElement* level = root->FirstChildElement("level"); level;
           level = level->NextSiblingElement("level"), ++n) {
        parts.insert(LeadingInt(TextOf(level->FirstChildElement("part"))));
        const TiXmlElement* coords = level->FirstChildElement("coords");
        // Without coordinates the values become -1, which the test below reports as a point off
        // the screen. The screen is 1024 by 768, so the last point on it is 1023,767.
        const int x = coords ? LeadingInt(TextOf(coords->FirstChildElement("x"))) : -1;
        const int y = coords ? LeadingInt(TextOf(coords->FirstChildElement("y"))) : -1;
        if (x < 0 || y < 0 || x >= 1024 || y >= 768)
          Problem(levels, "level " + std::to_string(n + 1), "the point is off the screen");
      }
      for (int part = 0; part <= 5; ++part)
        if (!parts.count(part))
          Problem(levels, "MainMapLevels", "part " + std::to_string(part) + " has no point");
    }

    if (m_Main)
      for (const char* sprite :
           {"spt_cloud", "spt_circle_point", "spt_circle_point_tiny", "spt_completed_back",
            "spt_completed_blue", "spt_completed_red", "spt_circle"})
        NeedSprite(*m_Main, "Data/main.res", "Data/main.res", "the mini-game mode", sprite);

    // A second list of wanted controls beside kLayerFiles, for the mini-game mode. The names come
    // from ControlNames, which reads the files again without checking them.
    const struct {
      const char* layer;
      std::vector<const char*> controls;
    } layers[] = {
        {"Data/Gui/Authorize/AuthorizeInterface.xml",
         {"G1", "G2", "G3", "G4", "G5", "G6", "GT1", "GT2", "GT3", "GT4", "GT5", "GT6"}},
        {"Data/Gui/Hiding/main.xml",
         {"exit_splash", "game_score", "bonus", "rank", "time_btn_int", "button_ok"}},
    };
    for (const auto& layer : layers) {
      const std::set<std::string> names = ControlNames(layer.layer);
      for (const char* control : layer.controls)
        if (!names.count(control))
          Problem(layer.layer, "ctrls", "no control \"" + std::string(control) + "\"");
    }
    CheckResultsPanel("Data/Gui/Base/MainIntarface.xml");
    CheckButtonsApart("Data/Gui/Base/MainIntarface.xml");
    CheckResultsPanel("Data/Gui/Hiding/main.xml");
    if (!IsFile("Data/Maps/World.xml"))
      Problem("Data/Maps/World.xml", "file", "missing: the mini-game scene checks it");
  }

  // The laboratory: its objects' dependencies, their icon and bench
  // pictures in the file's own resource script, and their effects listed.
  void CheckLaboratory() {
    const std::string file = kLaboratoryPath;
    TLaboratoryDesc laboratory;
    // The file's place is known to the loader; the path above is for the reports. A laboratory
    // that does not read ends the check, as its objects would be incomplete.
    if (!LoadLaboratoryDesc(&laboratory)) {
      Problem(file, "Laboratory", "missing, or a member does not read");
      return;
    }
    for (const TStoreProblem& problem : CheckLaboratoryDependencies(laboratory))
      Problem(file, problem.element, problem.message);
    // The bench and icon pictures come from the script that the laboratory names itself. Effects
    // do not depend on it and are checked for each object even when the script is absent.
    engResourceSet* set = Script(file, "Resources", laboratory.Resources);
    for (const TLabDesc& object : laboratory.Objects_Descs) {
      const std::string element = "object \"" + object.name + "\"";
      if (set) {
        NeedSprite(*set, laboratory.Resources, file, element + " <icon_spt>", object.icon_spt);
        NeedSprite(*set, laboratory.Resources, file, element + " <element_spt>",
                   object.element_spt);
      }
      NeedEffect(file, element + " <particle>", object.particle);
      for (const TParticleConst& glow : object.const_particles)
        NeedEffect(file, element + " <particle_constantly>", glow.particle_constantly);
    }
  }

  // The "ctrl" elements of an interface file's "ctrls", in order.
  static std::vector<const TiXmlElement*> Ctrls(const TiXmlElement* root) {
    std::vector<const TiXmlElement*> ctrls;
    const TiXmlElement* list = root ? root->FirstChildElement("ctrls") : nullptr;
    for (const TiXmlElement* c = list ? list->FirstChildElement("ctrl") : nullptr; c;
         c = c->NextSiblingElement("ctrl"))
      ctrls.push_back(c);
    return ctrls;
  }

  // The garden shop: every article file reads with its names, names are
  // unique, picture and icon are in the shop's script, each category has its
  // element (a "category..." control of the dialog), and garden field 0
  // lies inside the dialog.
  void CheckGardenShop() {
    const std::string list = kShopArticleListPath;
    // The articles share one script with a fixed path, not one named in the list. When it is
    // absent the articles are still read and their names and categories checked, without their
    // pictures.
    engResourceSet* set = Script(list, "resources", kShopResourcesPath);
    TiXmlDocument layer;
    const TiXmlElement* dialog = nullptr;
    if (LoadXmlFromPack("Data/Gui/Hiding/main.xml", layer) && layer.RootElement())
      for (const TiXmlElement* c : Ctrls(layer.RootElement()))
        if (std::string(TextOf(c->FirstChildElement("name"))) == "garden_shop_dialog") dialog = c;
    // Counted from the dialog's own file: controls whose name begins with "category". If the
    // dialog or its file is not found the count stays 0, and then each article is told as lacking
    // its category.
    int categories = 0;
    TiXmlDocument children;
    if (const TiXmlElement* ext = dialog ? dialog->FirstChildElement("ext_path") : nullptr;
        ext && LoadXmlFromPack(TextOf(ext), children) && children.RootElement())
      for (const TiXmlElement* c : Ctrls(children.RootElement()))
        if (std::string(TextOf(c->FirstChildElement("name"))).rfind("category", 0) == 0)
          ++categories;
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!LoadXmlFromPack(list.c_str(), document) ||
        !(root = document.FirstChildElement("Objects"))) {
      Problem(list, "Objects", "missing or without its root");
      return;
    }
    std::set<std::string> names;
    for (const TiXmlElement* o = root->FirstChildElement("Object"); o;
         o = o->NextSiblingElement("Object")) {
      const std::string path = TextOf(o);
      const std::string element = "Object \"" + path + "\"";
      TiXmlDocument articleFile;
      TShopingObjectDesc article;
      // The terms build on one another: the file loads, has a root, is read into article and has
      // its names. An article that fails one of them is told and skipped, so its half-read members
      // are not judged.
      if (!LoadXmlFromPack(path.c_str(), articleFile) || !articleFile.RootElement() ||
          !ReadFromElement(*articleFile.RootElement(), &article) || !HasShopArticleNames(article)) {
        Problem(list, element, "does not read as an article");
        continue;
      }
      if (!names.insert(article.name).second)
        Problem(list, element, "a second article named \"" + article.name + "\"");
      if (set) {
        NeedSprite(*set, kShopResourcesPath, path, "sprite", article.sprite);
        NeedSprite(*set, kShopResourcesPath, path, "sprite_icon", article.sprite_icon);
      }
      // Categories count from 0, so with 4 elements the articles may use 0 to 3.
      if (article.category < 0 || article.category >= categories)
        Problem(path, "category",
                "no element of \"list_shop\" for category " + std::to_string(article.category));
    }
    TGardenDesc garden;
    const TGardenField* field = LoadGardenDesc(&garden) ? FindGardenField(garden, 0) : nullptr;
    if (!field) {
      Problem(kGardenPath, "fields", "no field 0");
      return;
    }
    // Falls to 0 without the dialog, and then the field below is compared with an area that has no
    // extent.
    const float width = dialog ? float(LeadingInt(TextOf(dialog->FirstChildElement("width")))) : 0;
    const float height =
        dialog ? float(LeadingInt(TextOf(dialog->FirstChildElement("height")))) : 0;
    // Turns the dialog's size into a field, so that the question of whether one rectangle lies in
    // the other goes to GardenFieldHolds and not to a second copy of its rules here.
    const TGardenField whole{0, TRECT{0, 0, int(width), int(height)}};
    const TRECT& r = field->rect;
    // A rectangle whose right or lower edge does not lie beyond the opposite one is refused first;
    // its width or height would go into the call below as zero or less.
    if (r.right <= r.left || r.bottom <= r.top ||
        !GardenFieldHolds(whole, float(r.left), float(r.top), float(r.right - r.left),
                          float(r.bottom - r.top)))
      Problem(kGardenPath, "field 0", "does not lie inside \"garden_shop_dialog\"");
  }

  // A task number that a state adds or deletes, with the place to blame. The number is 0 or more,
  // since negative ones are not noted.
  struct TTaskRef {
    std::string file, element;
    int task;
  };
  // Filled by CheckObjectList for the instruments and the locations, read by CheckNotepad.
  std::vector<TTaskRef> m_TaskRefs;

  // Used to ask where a name leads in the folder; the contents are read through the Vfs calls.
  PathResolver m_Files;
  std::vector<TDataProblem> m_Problems;
  // Names of sprites already told as not starting at the corner.
  std::set<std::string> m_CornerTold;
  std::set<std::string> m_CheckedConversations;  // by lower-case path
  // The declared names that the Need... look-ups compare with. They are filled in the first steps
  // of Run and read from then on.
  std::set<std::string> m_Sounds, m_Effects, m_Movies, m_Animations;
  // Emptied and filled anew for each location, together with m_TypeOfName and m_PathOfName; the
  // three have to be cleared together, or names of two locations would mix.
  std::vector<THidingObjectDesc> m_LocationDescs;   // the current location's descriptions
  std::set<std::string> m_LocationTypes;            // types of the locations' object descriptions
  std::map<std::string, std::string> m_TypeOfName;  // the current location's descriptions
  TGlobalMapAdvanced m_MapLook;
  std::map<std::string, std::string> m_PathOfName;  // the current location's description files
  std::set<std::string> m_AchievementNames;
  // Owns the documents behind the elements that FindControl returned, so it must live as long as
  // those are in use. Nothing is read from it directly.
  std::vector<std::unique_ptr<TiXmlDocument>> m_FindListDocs;
  // Without a value until WindowButtons is first asked. An empty set is a result too and means
  // that the layer has no such button.
  std::optional<std::set<int>> m_WindowButtons;
  // True once the palette was looked for, whether or not there was one; m_Palette alone could not
  // tell a failed attempt from none.
  bool m_PaletteRead = false;
  std::optional<TPaletteDesc> m_Palette;
  std::map<std::string, std::set<std::string>> m_Tokens;  // by location folder
  // Owns the resource sets, by lower-case path. m_Main points into it, and the keys of m_Pixels
  // hold addresses of its sets, so entries are not to be removed during a run.
  std::map<std::string, std::unique_ptr<engResourceSet>> m_Scripts;
  // By resource set and lower-case sprite name.
  std::map<std::pair<const engResourceSet*, std::string>, std::optional<TPicturePixels>> m_Pixels;
  // By picture name: its size, or nothing when it does not decode.
  std::map<std::string, std::optional<std::pair<int, int>>> m_PictureSizes;
  // Not owned: one of the sets in m_Scripts, or null when Data/main.res is absent or
  // CheckMainResources has not run yet.
  engResourceSet* m_Main = nullptr;
};

// Sets a driver variable of the window layer to "dummy" for the check and
// gives the old value back.
class CScopedDriver {
 public:
  // The old value is copied into a string before setenv is called, because the pointer from getenv
  // may become invalid when the environment changes. The name is kept as a pointer alone, so it
  // has to outlive the object; the callers pass literals.
  explicit CScopedDriver(const char* name) : m_Name(name) {
    if (const char* old = std::getenv(name)) m_Old = old;
    ::setenv(name, "dummy", 1);
  }
  ~CScopedDriver() {
    // A variable that was not set before is removed and not set to an empty text, since a program
    // can tell the two apart.
    if (m_Old)
      ::setenv(m_Name, m_Old->c_str(), 1);
    else
      ::unsetenv(m_Name);
  }
  // A copy would restore the variable a second time, possibly after someone else has changed it,
  // so copying is ruled out.
  CScopedDriver(const CScopedDriver&) = delete;
  CScopedDriver& operator=(const CScopedDriver&) = delete;

 private:
  const char* m_Name;
  std::optional<std::string> m_Old;
};

// The refusals told in this check. The readers tell a refused file each time
// they read it, under the names the data gives it (any letter case, either
// separator): it is told once.
std::mutex g_ToldLock;
// Holds the messages in the folded form, not as they were printed. CheckDataFolder empties it at
// the start, so a second check in the same process tells its refusals anew.
std::set<std::string> g_Told;

// Folds the whole message to lower case with forward slashes: "DATA\Gui\a.xml" and
// "data/gui/a.xml" inside otherwise equal messages give one key. The text printed is the one that
// came first, in its own spelling. The lock is held over the printing too, so that two threads can
// neither print the same message twice nor mix their lines.
void LogRefusedFileOnce(const char* text) {
  std::string key = Lower(text);
  std::replace(key.begin(), key.end(), '\\', '/');
  std::lock_guard guard(g_ToldLock);
  if (g_Told.insert(std::move(key)).second) std::fprintf(stderr, "%s\n", text);
}

}  // namespace

// Sets the surroundings up from the outside in: dummy drivers, the log hook, the control classes,
// the data root, the file system module and then the engine, which reads through that module. At
// the end of the check the engine goes first and the module after it. The global engine pointer is
// put back to what it was, so a caller with an engine of its own keeps it.
std::vector<TDataProblem> CheckDataFolder(const fs::path& root, const std::string& modulePath) {
  // The check shows nothing: the window layer's dummy drivers keep it off
  // any display and quiet.
  const CScopedDriver video("SDL_VIDEODRIVER"), audio("SDL_AUDIODRIVER");
  // Each refused data file once, whatever name or reader reached it.
  {
    // The lock is released at the end of this small block. It must not be held any longer, because
    // the log hook takes the same lock when a reader reports a refused file, and std::mutex cannot
    // be locked twice by one thread.
    std::lock_guard guard(g_ToldLock);
    g_Told.clear();
  }
  // Set before the first data file is read, so that refusals during the loading are folded too.
  SetXmlLogHook(&LogRefusedFileOnce);
  // The interface files name the dialog and HUD classes.
  RegisterHudControls();
  // Must run before the interface files are checked: CheckControls creates objects by their class
  // names to find out which are dialogs.
  RegisterDialogControls();
  SetDataRoot(root);
  if (!LoadVfsModule(modulePath.c_str(), root.c_str()))
    return {{modulePath, "module", "the file system module does not load"}};
  std::vector<TDataProblem> problems;
  {
    // Textures and fonts load through the engine, which reads through the module.
    Engine_Impl* engine = GetEngineInterface(ENGINE_VERSION);
    // The checker's fonts and resource sets use the global engine, so it has to point at this one
    // while they load. The former pointer is kept to be put back below.
    Engine_Impl* previous = std::exchange(g_Engine, engine);
    // Both hooks belong together: what VfsReadFile hands out has to be given back by VfsFreeFile.
    // They are set before the engine starts, so that its loading goes through the module from the
    // beginning.
    engine->System_SetLoadHook(STATE_RESOURCE_LOAD_FUNC, VfsReadFile);
    engine->System_SetFreeHook(STATE_RESOURCE_FREE_FUNC, VfsFreeFile);
    engine->System_SetStateBool(STATE_WINDOWED, true);
    // The dummy display's one mode, so no missing full-screen mode is told.
    engine->System_SetStateInt(STATE_SCREEN_WIDTH, 1024);
    engine->System_SetStateInt(STATE_SCREEN_HEIGHT, 768);
    engine->System_SetStateBool(STATE_USE_SOUND, false);
    // The result decides two things: the check runs only on a started engine, and System_Finish is
    // called only for one. The interface is released in both cases.
    const bool started = engine->System_Initiate();
    if (!started)
      problems.push_back({"engine", "start", "the engine does not start"});
    else
      problems = CDataChecker(root).Run();
    if (started) engine->System_Finish();
    engine->Interface_Release();
    // The checker was a temporary and is gone by now, with the resource sets it owned, so nothing
    // of it is left that would still need the engine this pointer led to.
    g_Engine = previous;
  }
  // Comes after the engine has been released, because the engine's load and free hooks are
  // functions of this module's reading.
  UnloadVfsModule();
  SetDataRoot({});
  SetXmlLogHook(nullptr);
  return problems;
}

// Writes one line for each problem, in the order they were found: file, element and message,
// parted by colons. Without problems the text is empty, so a caller can tell a faultless folder by
// that.
std::string DescribeProblems(const std::vector<TDataProblem>& problems) {
  std::string text;
  for (const TDataProblem& p : problems)
    text += p.file + ": " + p.element + ": " + p.message + "\n";
  return text;
}
