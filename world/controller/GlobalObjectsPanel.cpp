// The global objects panel (one caption per kind of global object with the
// number the player has found, kept in the profile), the controller's own
// music and the remembered level keys.
#include <cstdlib>
#include <cstring>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/BitmapFont.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/TextConvert.h"
#include "engine/WideFormat.h"
#include "engine/XmlText.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "world/LevelKey.h"
#include "world/controller/GameController.h"
#include "xml/DataPath.h"
#include "xml/DescriptionFile.h"

namespace {

// A missing element and an element without text both give an empty string, so callers test only
// for empty.
std::string ChildText(const TiXmlElement& parent, const char* name) {
  const TiXmlElement* child = parent.FirstChildElement(name);
  const char* text = child ? child->GetText() : nullptr;
  return text ? std::string(text) : std::string();
}

void LogRefused(const char* path, const char* reason) {
  if (g_Engine) g_Engine->System_LogRefusal("Global objects \"%s\" refused: %s", path, reason);
}

// A font file named by the data: only a name below the data root is read.
std::unique_ptr<engBitmapFont> MakeFont(const std::string& file) {
  // The resolved path serves only as the test: the font is opened by the name in the data. An
  // empty name is not logged here, since the caller logs the dropped object.
  std::string resolved;
  if (file.empty() || !ResolveDataPath(file, resolved)) {
    if (g_Engine && !file.empty())
      g_Engine->System_LogRefusal("Global object font \"%s\" refused: %s", file.c_str(),
                                  "not a name below the data root");
    return nullptr;
  }
  auto font = std::make_unique<engBitmapFont>(file.c_str());
  if (font->height <= 0.0f) return nullptr;  // unreadable or empty file
  return font;
}

}  // namespace

// The flag stays false until the end, so after any early return StoreGlobalObjectCounts leaves the
// profile alone. A dropped Object also makes the result false, yet the captions that did read stay
// and are drawn.
bool CGameController::LoadGlobalObjectsPanel(const char* path) {
  global_object_panel_whole = false;
  if (!path) return false;
  global_object_captions.clear();
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::VfsOnly);
  if (!document) return false;
  const TiXmlElement* root = document->FirstChildElement("Global_Objects");
  if (!root) {
    LogRefused(path, "no Global_Objects element");
    return false;
  }
  bool whole = true;
  for (const TiXmlElement* object = root->FirstChildElement("Object"); object;
       object = object->NextSiblingElement("Object")) {
    TGlobalObjectCaption caption;
    caption.name = ChildText(*object, "name");
    static_cast<void>(Utf8ToWide(ChildText(*object, "name_render"), caption.name_render));
    caption.font = MakeFont(ChildText(*object, "font"));
    // A missing position reads as 0, because atof gives 0 for empty text.
    caption.pos_x = static_cast<float>(std::atof(ChildText(*object, "pos_x").c_str()));
    caption.pos_y = static_cast<float>(std::atof(ChildText(*object, "pos_y").c_str()));
    if (caption.name.empty() || caption.name_render.empty() || !caption.font) {
      LogRefused(path, "an Object without name, text or font is dropped");
      // Saved counts carry no names, only an order. With "3|5|2|" saved and the second Object
      // dropped, the third would take 5 instead of 2, so such a panel must not be stored.
      whole = false;
      continue;
    }
    global_object_captions.push_back(std::move(caption));
  }
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (profile && !profile->progress.global_objects_text.empty()) {
    const std::string& text = profile->progress.global_objects_text;
    size_t start = 0;
    for (TGlobalObjectCaption& caption : global_object_captions) {
      // A number counts only when a bar ends it. For "3|5|" the bars at 1 and 3 give 3 and 5; a
      // third caption finds no bar and keeps its initial count.
      const size_t bar = text.find('|', start);
      if (bar == std::string::npos) break;
      caption.count = std::atoi(text.substr(start, bar - start).c_str());
      start = bar + 1;
    }
  }
  global_object_panel_whole = whole;
  return whole;
}

// Changes only the captions in memory; a name that no caption has is ignored.
void CGameController::CountGlobalObject(const std::string& name) {
  for (TGlobalObjectCaption& caption : global_object_captions)
    if (caption.name == name) ++caption.count;
}

bool CGameController::StoreGlobalObjectCounts() {
  // A panel that did not read whole holds no counts or shifted ones: the
  // player's saved counts stay as they are.
  if (!global_object_panel_whole) return true;
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return true;
  std::string text;
  // Each number gets its bar, the last one too, since the loader skips a number without one:
  // counts 3 and 5 become "3|5|".
  for (const TGlobalObjectCaption& caption : global_object_captions)
    text += std::to_string(caption.count) + '|';
  profile->progress.global_objects_text = text;
  return true;
}

void CGameController::RenderGlobalObjectCaptions() {
  for (const TGlobalObjectCaption& caption : global_object_captions) {
    if (!caption.font) continue;
    const std::u16string text =
        FormatWideText(u"%ls %d", caption.name_render.c_str(), caption.count);
    caption.font->Render(caption.pos_x, caption.pos_y, FONT_ALIGN_LEFT, text);
  }
}

void CGameController::StartLocationMusic() {
  if (music_channels.empty()) return;
  g_SoundManager.PauseChannel(music_channel);
  // music_channel is read after the pause call: unless it is -1 here, the first music channel is
  // not started.
  if (music_channel != -1) return;
  g_SoundManager.PauseMusic();
  g_SoundManager.SwitchSecondMusic(music_channels.front());
}

// The leading :: picks the free function; without it the method would call itself without end.
void CGameController::RememberLevelKey() { ::RememberLevelKey(); }
