/*
 * Gives scenes their shared media: animations, movies and particles read from description files
 * and drawn in lower, middle and upper layers. Each Load method first gives back what the scene
 * held, then reads its file and creates the instances, which Update advances and the Render
 * methods draw. The instances come from global libraries and must be returned to them, by Release
 * or at the latest by the destructor. Derived scenes extend these steps by calling the base
 * version from their own.
 */
#include "app/BaseScene.h"

#include <memory>
#include <utility>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ResourceSet.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "media/AnimationLibrary.h"
#include "media/GuiEventRegistry.h"
#include "media/LayeredMovieLibrary.h"
#include "media/SceneParticles.h"
#include "platform/window/PlatWindow.h"
#include "xml/DescriptionFile.h"
#include "xml/SceneAnimations.h"

namespace {

constexpr int kFrameAnimation = 1;
constexpr int kLayeredMovie = 3;
constexpr float kSilencedCountdown = 1000000.0f;

// Reads a scene file whose root must be exactly root. False, with the record
// left empty, when there is no such file or its root differs; a file whose
// members cannot be read is logged and refused as a whole.
template <class T>
bool ReadSceneFile(const char* path, const char* root, T* record) {
  *record = T();
  // The record is emptied before this test, so loading a null or empty path just clears what the
  // scene had.
  if (!path || !*path) return false;
  const std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs);
  if (!document) return false;
  const TiXmlElement* element = DescriptionRoot(*document, root);
  if (!element) return false;
  // A failed read may have filled part of the record, hence the second reset.
  if (!ReadFromElement(*element, record)) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Scene file refused: %s (a member could not be read)", path);
    *record = T();
  }
  // True means the file and its root were found, even if its members were then refused. A caller
  // that needs content must look at the lists.
  return true;
}

void ReleaseMovieLists(TSceneMagicParticles& movies) {
  CBaseScene::ReleaseMovies(movies.lower_layer);
  CBaseScene::ReleaseMovies(movies.middle_layer);
  CBaseScene::ReleaseMovies(movies.upper_layer);
}

void ReleaseParticleLists(TSceneMagicParticles& particles) {
  ReleaseSceneParticles(particles.lower_layer);
  ReleaseSceneParticles(particles.middle_layer);
  ReleaseSceneParticles(particles.upper_layer);
}

}  // namespace

CBaseScene::CBaseScene() = default;

// Covers a scene that was never released. After Release the lists are empty and this does nothing.
CBaseScene::~CBaseScene() { ReleaseMedia(); }

// A null script is refused, while an empty one is accepted: the resource set is then made with a
// null script.
bool CBaseScene::Init(const char* resourceScript) {
  if (!resourceScript) return false;
  m_Resources = std::make_unique<engResourceSet>(*resourceScript ? resourceScript : nullptr);
  return true;
}

// Afterwards each frame animation of the file has an entry and each layered movie a placed one;
// objects of other types stay in m_Objects without an instance. If the file cannot be read, all
// three lists end up empty.
bool CBaseScene::LoadAnimations(const char* path) {
  // Entries point into the object list: the old ones go first.
  for (TSceneAnimationEntry& entry : m_Animations)
    (void)g_AnimationLibrary.Release(entry.id, true);  // every entry holds an instance
  m_Animations.clear();
  for (TScenePlacedMovie& placed : m_PlacedMovies) g_LayeredMovieLibrary.Release(placed.movie);
  m_PlacedMovies.clear();

  TSceneAnimations file;
  const bool matched = ReadSceneFile(path, kSceneAnimationsRoot, &file);
  m_Objects = std::move(file.Objects);
  for (const THOObject& object : m_Objects) {
    if (object.type == kFrameAnimation) {
      TSceneAnimationEntry entry;
      entry.id = g_AnimationLibrary.Create(object.name.c_str());
      // Skipping failed creations keeps the rule that each entry holds a live instance, on which
      // Update and ReleaseMedia rely.
      if (entry.id == -1) continue;
      entry.wait = object.anim_begin;
      // Points into m_Objects, so that vector must not grow, shrink or be replaced while entries
      // exist.
      entry.object = &object;
      // A fresh instance always starts.
      (void)g_AnimationLibrary.Play(entry.id, true, false, false);
      m_Animations.push_back(entry);
    } else if (object.type == kLayeredMovie) {
      CLayeredMovie* movie = g_LayeredMovieLibrary.Acquire(object.name.c_str());
      // As with the animations, only real instances are stored, so Update and RenderFront use
      // placed.movie untested.
      if (!movie) continue;
      if (object.loop) movie->SetFlags(CLayeredMovie::kRepeat);
      m_PlacedMovies.push_back({movie, object.position});
    }
  }
  return matched;
}

bool CBaseScene::LoadParticles(const char* path) {
  // Must come before the read, which overwrites the record and with it the only hold on the old
  // instances.
  ReleaseParticleLists(m_Particles);
  const bool matched = ReadSceneFile(path, kSceneParticlesRoot, &m_Particles);
  StartSceneParticles(m_Particles.lower_layer);
  StartSceneParticles(m_Particles.middle_layer);
  StartSceneParticles(m_Particles.upper_layer);
  return matched;
}

bool CBaseScene::LoadMovies(const char* path) {
  ReleaseMovieLists(m_Movies);
  const bool matched = ReadSceneFile(path, kSceneMoviesRoot, &m_Movies);
  CreateMovies(m_Movies.lower_layer);
  CreateMovies(m_Movies.middle_layer);
  CreateMovies(m_Movies.upper_layer);
  return matched;
}

// An instance may be null when the library has none; the record stays in the list, and the other
// movie helpers test for it.
void CBaseScene::CreateMovies(std::vector<TMagicParticleDescStruct>& list) {
  for (TMagicParticleDescStruct& record : list)
    record.movie_instance = g_LayeredMovieLibrary.Acquire(record.name.c_str());
}

void CBaseScene::UpdateMovies(std::vector<TMagicParticleDescStruct>& list, float dt) {
  for (TMagicParticleDescStruct& record : list)
    if (record.movie_instance) record.movie_instance->Update(dt);
}

void CBaseScene::RenderMovies(std::vector<TMagicParticleDescStruct>& list) {
  for (TMagicParticleDescStruct& record : list)
    if (record.movie_instance) record.movie_instance->Render(nullptr, nullptr);
}

void CBaseScene::ReleaseMovies(std::vector<TMagicParticleDescStruct>& list) {
  for (TMagicParticleDescStruct& record : list) {
    if (record.movie_instance) g_LayeredMovieLibrary.Release(record.movie_instance);
    record.movie_instance = nullptr;
  }
  list.clear();
}

// Each animation alternates between waiting (state 0) and playing (state 1). Starting from state 0
// with anim_begin 2 and anim_idle 5, it waits 2, plays once, then waits 5 before each further
// play.
void CBaseScene::Update(float dt) {
  for (TSceneAnimationEntry& entry : m_Animations) {
    if (entry.state == 0) {
      float target = 0.0f;
      // MoveTowards returns false once the wait has reached 0. It is not given dt, so a changed dt
      // does not stretch or shorten the wait.
      if (!MoveTowards(&entry.wait, &target, 1.0f)) entry.state = 1;
    } else {
      g_AnimationLibrary.Update(entry.id, dt);
      // The flag belongs to the library and not to the entry, so it has to be read right after
      // this entry's own update.
      if (g_AnimationLibrary.LastUpdateFinished) {
        g_AnimationLibrary.Stop(entry.id);
        entry.state = 0;
        entry.wait = entry.object->anim_idle;
      }
    }
  }
  UpdateSceneParticles(m_Particles.lower_layer, dt);
  UpdateSceneParticles(m_Particles.middle_layer, dt);
  UpdateSceneParticles(m_Particles.upper_layer, dt);
  UpdateMovies(m_Movies.lower_layer, dt);
  UpdateMovies(m_Movies.middle_layer, dt);
  UpdateMovies(m_Movies.upper_layer, dt);
  for (TScenePlacedMovie& placed : m_PlacedMovies) placed.movie->Update(dt);
}

// RenderMiddle passes true and RenderFront false, so an object is drawn in just one of the two
// passes. Waiting animations are drawn as well as playing ones.
void CBaseScene::RenderAnimations(bool underGui) {
  for (const TSceneAnimationEntry& entry : m_Animations) {
    const THOObject& object = *entry.object;
    if (object.under_gui != underGui) continue;
    g_AnimationLibrary.Render(entry.id, object.position.x, object.position.y, object.rotation,
                              nullptr, nullptr);
  }
}

// Within a layer the movies go first and the particles over them; the other two layers keep this
// order.
void CBaseScene::RenderBack() {
  RenderMovies(m_Movies.lower_layer);
  RenderSceneParticles(m_Particles.lower_layer);
}

void CBaseScene::RenderMiddle() {
  RenderAnimations(true);
  RenderMovies(m_Movies.middle_layer);
  RenderSceneParticles(m_Particles.middle_layer);
}

// Later calls lie on top: animations, placed movies, upper movies, then particles.
void CBaseScene::RenderFront() {
  RenderAnimations(false);
  for (TScenePlacedMovie& placed : m_PlacedMovies) placed.movie->Render(&placed.position, nullptr);
  RenderMovies(m_Movies.upper_layer);
  RenderSceneParticles(m_Particles.upper_layer);
}

void CBaseScene::Release() {
  // A scene made later at this address must not hear this one's events.
  g_GuiEventRegistry.UnsubscribeAll(this);
  m_Resources.reset();
  g_GuiManager.ReleaseCurrentLayer();
  ReleaseMedia();
}

// Leaves each list empty, so running it again from the destructor gives nothing back twice.
// m_Objects may stay, since no entry points into it any more.
void CBaseScene::ReleaseMedia() {
  for (TSceneAnimationEntry& entry : m_Animations)
    (void)g_AnimationLibrary.Release(entry.id, true);  // every entry holds an instance
  m_Animations.clear();
  for (TScenePlacedMovie& placed : m_PlacedMovies) g_LayeredMovieLibrary.Release(placed.movie);
  m_PlacedMovies.clear();
  ReleaseParticleLists(m_Particles);
  ReleaseMovieLists(m_Movies);
}

// Stops the sounds but leaves the particles moving and drawn. The huge countdown and the empty
// name keep a record from starting its sound again, and only a new LoadParticles brings the names
// back.
void CBaseScene::SilenceParticles() {
  for (auto* list :
       {&m_Particles.lower_layer, &m_Particles.middle_layer, &m_Particles.upper_layer}) {
    for (TMagicParticleDescStruct& record : *list) {
      record.sound.Stop(false);
      record.sound.StopOneShot(false);
      record.sound.countdown = kSilencedCountdown;
      record.sound.name.clear();
    }
  }
}

// Uses neither argument, so any scene can bind it to any dialog.
void QuitOnDialogOk(void* /*sender*/, void* /*context*/) { platPostQuit(); }
