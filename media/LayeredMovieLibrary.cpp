#include "media/LayeredMovieLibrary.h"

CLayeredMovieLibrary g_LayeredMovieLibrary;

void CLayeredMovieLibrary::AddDescription(const std::string& name, const TTamselMovie& movie) {
  m_Descriptions[name] = movie;
}

CLayeredMovie* CLayeredMovieLibrary::Acquire(const char* name) {
  if (!name || !*name) return nullptr;
  auto description = m_Descriptions.find(name);
  if (description == m_Descriptions.end()) return nullptr;
  auto& running = m_Running[name];
  if (running) {
    ++running->use_count;
    return running.get();
  }
  running = std::make_unique<CLayeredMovie>();
  running->name = name;
  running->description = &description->second;
  return running.get();
}

void CLayeredMovieLibrary::Release(CLayeredMovie* movie) {
  if (!movie) return;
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
  m_Running.clear();
  m_Descriptions.clear();
}
