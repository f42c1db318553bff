// The root of every scene: its resource set and the decoration a scene may
// declare in three files (animated objects and layered movies, particle
// effects, movies), updated and drawn in three depth bands, and released.
#pragma once

#include <memory>
#include <vector>

#include "engine/Vector.h"
#include "xml/HOScene.h"
#include "xml/MagicParticleDescStruct.h"

class CBlackBlender;
class CLayeredMovie;
class engResourceSet;

// An animation of the scene's animation file: waits, plays one run, waits
// its idle time, and so on.
struct TSceneAnimationEntry {
  int id = -1;                        // instance of the animations library
  int state = 0;                      // 0 waiting, 1 playing
  float wait = 0.0f;                  // seconds left of the wait
  const THOObject* object = nullptr;  // the record it was made from, in the scene
};

// A layered movie the animation file places, with the place it is drawn at.
struct TScenePlacedMovie {
  CLayeredMovie* movie = nullptr;  // acquired from the movie library
  engVector position;
};

class CBaseScene {
 public:
  CBaseScene();
  // Gives back what a scene that was never released still holds, apart from
  // the GUI layer, which belongs to whichever scene is current.
  virtual ~CBaseScene();
  CBaseScene(const CBaseScene&) = delete;
  CBaseScene& operator=(const CBaseScene&) = delete;

  // Creates the scene's resource set on the script (empty for an empty
  // name); false when the name is null.
  [[nodiscard]] virtual bool Init(const char* resourceScript);
  // Animations, particles, movies and layered movies.
  virtual void Update(float dt);
  // Animations drawn under the interface, middle movies, middle particles.
  virtual void RenderMiddle();
  // Lower movies, then lower particles.
  virtual void RenderBack();
  virtual void RenderTop() {}
  virtual void RenderBetweenGui() {}
  // Animations over the interface, the animation file's layered movies,
  // upper movies, upper particles.
  virtual void RenderFront();
  virtual void RenderOverlay() {}
  // Gives back everything the scene holds: the resource set, the current GUI
  // layer, animations, layered movies, emitters and movies.
  virtual void Release();
  // Called instead of Update while a scene loads.
  virtual void LateUpdate(float /*dt*/) {}
  virtual void RenderLoading() {}
  virtual void OnDeviceLost() {}
  virtual void OnDeviceRestored() {}
  virtual bool HasActiveSubGame() { return false; }
  virtual bool WantsDimming() { return false; }
  // The scene's own fader; null when it has none.
  virtual CBlackBlender* SceneFader() { return nullptr; }

  // The three scene files (disk first, then the file system module); each
  // answers whether its root element matched. A file with another root, or
  // none, leaves its lists empty.
  [[nodiscard]] bool LoadAnimations(const char* path);
  [[nodiscard]] bool LoadParticles(const char* path);
  [[nodiscard]] bool LoadMovies(const char* path);

  // Every movie record acquires the layered movie of its name (null when
  // none is declared); updates, draws and gives them back.
  static void CreateMovies(std::vector<TMagicParticleDescStruct>& list);
  static void UpdateMovies(std::vector<TMagicParticleDescStruct>& list, float dt);
  static void RenderMovies(std::vector<TMagicParticleDescStruct>& list);
  static void ReleaseMovies(std::vector<TMagicParticleDescStruct>& list);

  // Silences every particle record's sound for good (the main menu).
  void SilenceParticles();

  engResourceSet* GetResources() const { return m_Resources.get(); }
  const std::vector<TSceneAnimationEntry>& GetAnimations() const { return m_Animations; }
  const std::vector<TScenePlacedMovie>& GetPlacedMovies() const { return m_PlacedMovies; }
  const TSceneMagicParticles& GetParticles() const { return m_Particles; }
  const TSceneMagicParticles& GetMovies() const { return m_Movies; }

 private:
  void RenderAnimations(bool underGui);
  // Everything Release gives back except the resource set and the GUI layer.
  void ReleaseMedia();

  std::unique_ptr<engResourceSet> m_Resources;
  std::vector<THOObject> m_Objects;  // of the animation file
  TSceneMagicParticles m_Particles;
  TSceneMagicParticles m_Movies;
  std::vector<TSceneAnimationEntry> m_Animations;
  std::vector<TScenePlacedMovie> m_PlacedMovies;
};

// GUI event callback: ends the program after the current frame (the OK of
// an exit dialog).
void QuitOnDialogOk(void* sender, void* context);
