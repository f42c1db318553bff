// The image preloader: while a game is played, a worker thread reads the
// scene documents of the games the current scene leads to and takes one
// use of each of their object images, so that opening them does not stall.
// Thread contract: docs/ARCHITECTURE.md, "Threads".
#include "world/controller/ImagePreloader.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Mutex.h"
#include "engine/ResourceSet.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "media/MutexGuard.h"
#include "world/ControllerScenes.h"
#include "world/ControllerState.h"
#include "world/ObjectImages.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/GameController.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"

std::function<std::thread(std::function<void()>)> g_StartPreloaderThread =
    [](std::function<void()> work) { return std::thread(std::move(work)); };

namespace {

TGame* FindRecord(TSubLocation* sub, int n) {
  if (!sub) return nullptr;
  for (TGame& game : sub->Games)
    if (game.n == n) return &game;
  return nullptr;
}

bool LocationHasSub(int n) {
  for (const TSubLocation& sub : g_CurrentLocation.Location)
    if (sub.n == n) return true;
  return false;
}

}  // namespace

void CGameController::QueuePreload(TGame* record) {
  preload_queue.clear();
  if (record) {
    preload_queue.insert(record);
  } else {
    TGame* current = g_CurrentGameDesc;
    if (!g_CurrentGame || !g_CurrentSubLocationDesc || !current || current->sub_game ||
        !LocationHasSub(g_CurrentSubLocation))
      return;
    for (auto& [id, field] : g_WorldObjectRegistry.fields) {
      if (!(field.owner == TGameRef(g_CurrentGame))) continue;
      for (const auto& object : field.objects) {
        THidingObjectDesc* desc = object ? object->GetDescription() : nullptr;
        if (!desc) continue;
        for (const TSubGameDesc& entry : current->subgames) {
          if (entry.clk_object != desc->name || entry.game == current->n) continue;
          if (entry.mini_window && !g_GameParams.minigames_threaded_load) continue;
          if (TGame* follower = FindRecord(g_CurrentSubLocationDesc, entry.game))
            preload_queue.insert(follower);
        }
      }
    }
  }
  // Games held but no longer wanted give their images back.
  const int currentN = g_CurrentGameDesc ? g_CurrentGameDesc->n : -1;
  for (auto it = preloaded_games.begin(); it != preloaded_games.end();) {
    bool wanted = *it == currentN;
    for (const TGame* queued : preload_queue) wanted = wanted || queued->n == *it;
    if (wanted) {
      ++it;
      continue;
    }
    ReleasePreloadedGame(FindRecord(g_CurrentSubLocationDesc, *it));
    preload_held.erase(*it);
    it = preloaded_games.erase(it);
  }
}

namespace {

// One object description of a game to preload and how many of the game's
// objects show it; what it took: the image names with their sprites.
struct TPreloadDesc {
  THidingObjectDesc* desc = nullptr;
  int objects = 0;
  std::vector<std::pair<std::string, engQuadSprite*>> taken;
};

// Takes one use of each image of the description per object that shows it
// and reads its states' hit masks; false when the preload was aborted.
bool PreloadDescription(TPreloadDesc& entry) {
  THidingObjectDesc* desc = entry.desc;
  const auto take = [&](const std::string& name, std::string* file) -> engQuadSprite* {
    if (name.empty()) return nullptr;
    engQuadSprite* image = nullptr;
    static_cast<void>(LoadCachedImage(name, &image, desc->clip_textures, file));
    if (image) entry.taken.emplace_back(name, image);
    return image;
  };
  for (int i = 0; i < entry.objects; ++i) {
    if (g_PreloadAbort) return false;
    take(desc->sprite, nullptr);
    for (TStateHidingObjDesc& state : desc->states) {
      std::string file;
      engQuadSprite* picture = take(state.sprite, &file);
      take(state.over_sprite, nullptr);
      take(state.sprite_effect, nullptr);
      bool needsMask = false;
      {
        CMutexGuard guard(*g_GraphicsLock);
        needsMask = !state.no_sprite_mask && state.mask_bits.empty();
      }
      if (needsMask && !file.empty()) {
        CWorldObject::LoadHitMask(state, file);
        // Without a mask file the mask is the picture's alpha. The state's
        // own image is set only once an object shows it, so the one taken
        // here stands in; otherwise the first frame that draws the object
        // would build the mask on the main thread.
        state.BuildHitMaskFromAlpha(picture);
      }
    }
  }
  return true;
}

}  // namespace

void CGameController::PreloadQueued(int threads) {
  if (!preload_mutex) return;
  std::lock_guard<std::recursive_mutex> hold(*preload_mutex);
  for (TGame* game : preload_queue) {
    auto scene = preloaded_scenes.find(game->n);
    if (scene == preloaded_scenes.end()) {
      THOScene read;
      if (!LoadGameSceneFile(*game, read)) continue;
      scene = preloaded_scenes.emplace(game->n, std::move(read)).first;
    }
    if (preloaded_games.count(game->n)) continue;
    // Each description once, so that no two threads read one state's mask.
    std::vector<TPreloadDesc> descs;
    for (const TWorldField& field : scene->second.fields)
      for (const THOObject& entry : field.objects)
        if (THidingObjectDesc* desc = g_WorldObjectRegistry.FindDescription(entry.name.c_str())) {
          auto same = std::find_if(descs.begin(), descs.end(),
                                   [desc](const TPreloadDesc& d) { return d.desc == desc; });
          if (same == descs.end()) {
            descs.emplace_back().desc = desc;
            same = descs.end() - 1;
          }
          ++same->objects;
        }
    std::atomic<size_t> next{0};
    std::atomic<bool> aborted{false};
    const auto work = [&] {
      for (size_t k; !aborted && (k = next.fetch_add(1)) < descs.size();)
        if (!PreloadDescription(descs[k])) aborted = true;
    };
    {
      const size_t helpers = std::min(descs.size(), size_t(std::max(threads, 1))) - 1;
      std::vector<std::jthread> pool;
      pool.reserve(helpers);
      for (size_t i = 0; i < helpers; ++i) pool.emplace_back(work);
      work();
    }
    for (const TPreloadDesc& entry : descs)
      for (const auto& [name, image] : entry.taken) AddPreloadRef(name, image);
    if (aborted) {
      // The references of this game stay in preload_refs until the stopper
      // gives them back.
      g_PreloadAbort = false;
      return;
    }
    // The game's uses move from the running list to the game's own.
    std::vector<std::string>& held = preload_held[game->n];
    for (const auto& [name, ref] : preload_refs)
      for (int i = 0; i < ref.second; ++i) held.push_back(name);
    preload_refs.clear();
    preloaded_games.insert(game->n);
  }
}

void CGameController::AddPreloadRef(const std::string& name, engQuadSprite* sprite) {
  if (!sprite) return;
  auto [it, added] = preload_refs.try_emplace(name, sprite, 0);
  ++it->second.second;
}

void CGameController::ReleaseAbortedPreloadRefs() {
  for (auto& [name, ref] : preload_refs)
    for (int i = 0; i < ref.second; ++i) {
      engQuadSprite* slot = ref.first;
      ReleaseCachedImage(name, &slot);
    }
  preload_refs.clear();
}

void CGameController::ReleasePreloadedGame(TGame* record) {
  if (!record) return;
  auto scene = preloaded_scenes.find(record->n);
  if (scene != preloaded_scenes.end()) {
    // Objects of the current game showing these descriptions drop their
    // effects, which may hold the images.
    for (const TWorldField& field : scene->second.fields)
      for (const THOObject& entry : field.objects)
        if (THidingObjectDesc* desc = g_WorldObjectRegistry.FindDescription(entry.name.c_str()))
          for (auto& [id, group] : g_WorldObjectRegistry.fields)
            if (group.owner == TGameRef(g_CurrentGame))
              for (const auto& object : group.objects)
                if (object && object->GetDescription() == desc) object->ClearEffects();
  }
  auto held = preload_held.find(record->n);
  if (held == preload_held.end()) return;
  for (const std::string& name : held->second) {
    engQuadSprite* slot = nullptr;
    ReleaseCachedImage(name, &slot);
  }
  preload_held.erase(held);
}

void CGameController::StopPreloader() {
  if (g_PreloaderThread.joinable()) {
    g_PreloadAbort = true;
    g_PreloaderThread.join();
    g_PreloadAbort = false;
    ReleaseAbortedPreloadRefs();
  }
  pending_level_start = -1;
  prepared_level_start = -1;
  for (engTextureHandle& texture : pending_backgrounds)
    if (g_Engine) g_Engine->Texture_Free(texture);
  pending_backgrounds.clear();
  if (!pending_start_pictures.empty()) {
    CMutexGuard guard(*g_GraphicsLock);
    pending_start_pictures.clear();
  }
}

void CGameController::StartPreloader() {
  StopPreloader();
  g_PreloadAbort = false;
  if (!preload_mutex) return;
  {
    std::lock_guard<std::recursive_mutex> hold(*preload_mutex);
    QueuePreload(nullptr);
  }
  preload_done = false;
  try {
    g_PreloaderThread = g_StartPreloaderThread([this] {
      PreloadQueued();
      preload_done = true;
    });
  } catch (const std::system_error&) {
    PreloadQueued();
    preload_done = true;
  }
}
