/*
 * Keeps movie descriptions by name and hands out one shared running movie per name. Load or
 * AddDescription must supply a description before Acquire can build a movie from it. Each running
 * movie points into the description map, whose entries keep their address when others are added.
 * The use count inside the movie decides when a release destroys it.
 */
#include "media/LayeredMovieLibrary.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "xml/DescriptionFile.h"

CLayeredMovieLibrary g_LayeredMovieLibrary;

namespace {

void Log(const char* format, const char* a, const char* b = "") {
  if (g_Engine) g_Engine->System_LogRefusal(format, a, b);
}

}  // namespace

void CLayeredMovieLibrary::Init() {
  // A refused list is logged; no movie can be acquired then.
  (void)Load(kMovieListFile);
}

bool CLayeredMovieLibrary::Load(const char* path) {
  const std::unique_ptr<TiXmlDocument> list =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs);
  if (!list) {
    Log("Movie list %s not read", path);
    return false;
  }
  const TiXmlElement* root = DescriptionRoot(*list, kMovieListRoot);
  if (!root) {
    Log("Movie list %s refused: no root %s", path, kMovieListRoot);
    return false;
  }
  // Only the declared list starts afresh here; descriptions from an earlier load or from
  // AddDescription stay unless a movie of the same name replaces them.
  m_Declared = TMovieDescStr();
  if (!ReadFromElement(*root, &m_Declared)) Log("Movie list %s read only in part", path);
  for (const TMovieDesc& declared : m_Declared.Movies_array) {
    const std::unique_ptr<TiXmlDocument> file =
        LoadDescriptionDocument(declared.Dir.c_str(), DescriptionSource::DiskThenVfs);
    const TiXmlElement* scene = file ? DescriptionRoot(*file, kMovieFileRoot) : nullptr;
    TTamselMovie movie;
    if (!scene || !ReadFromElement(*scene, &movie)) {
      Log("Movie file %s skipped: not a readable %s", declared.Dir.c_str(), kMovieFileRoot);
      continue;
    }
    m_Descriptions[declared.Name] = std::move(movie);
  }
  return true;
}

void CLayeredMovieLibrary::AddDescription(const std::string& name, const TTamselMovie& movie) {
  // An existing entry is overwritten in place, so a running movie of this name keeps a valid
  // pointer and takes the new layers at its next rebuild.
  m_Descriptions[name] = movie;
}

CLayeredMovie* CLayeredMovieLibrary::Acquire(const char* name) {
  if (!name || !*name) return nullptr;
  auto description = m_Descriptions.find(name);
  if (description == m_Descriptions.end()) return nullptr;
  // The lookup adds an empty slot for a name that is not running, filled below. The description is
  // checked first, so an undeclared name leaves no slot behind.
  auto& running = m_Running[name];
  if (running) {
    ++running->use_count;
    return running.get();
  }
  running = std::make_unique<CLayeredMovie>();
  running->name = name;
  running->description = &description->second;
  running->Restart(true);
  return running.get();
}

void CLayeredMovieLibrary::Release(CLayeredMovie* movie) {
  if (!movie) return;
  // The count starts at 1: after three acquires it is 3, two releases bring it to 1, and the third
  // erases the movie, leaving any pointer to it dangling.
  if (movie->use_count >= 2) {
    --movie->use_count;
    return;
  }
  m_Running.erase(movie->name);
}

void CLayeredMovieLibrary::ReleaseByName(const std::string& name) {
  auto it = m_Running.find(name);
  if (name.empty() || it == m_Running.end()) return;
  if (!it->second) {
    m_Running.erase(it);
    return;
  }
  Release(it->second.get());
}

CLayeredMovie* CLayeredMovieLibrary::FindInstance(const std::string& name) const {
  auto it = m_Running.find(name);
  return it == m_Running.end() ? nullptr : it->second.get();
}

void CLayeredMovieLibrary::Clear() {
  // Running movies go first, whatever their use counts, so none is left pointing at an erased
  // description.
  m_Running.clear();
  m_Descriptions.clear();
  m_Declared = TMovieDescStr();
}
