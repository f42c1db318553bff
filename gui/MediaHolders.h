// Media a control owns, held so that it is released when the holder goes and
// can be moved but never copied: a copy of a control makes media of its own
// from the names it keeps, and never frees what its source still uses.
// One-shot effects (list-item, slot and entry emitters) are not copied: the
// copy's id is -1. Sound references are copied as settings without channels.
#pragma once

#include <utility>
#include <vector>

#include "xml/MagicParticleDescStruct.h"
#include "xml/SoundDesc.h"

// One instance of the animations library (-1: none).
class CAnimInstanceHolder {
 public:
  CAnimInstanceHolder() = default;
  explicit CAnimInstanceHolder(int id) : m_Id(id) {}
  ~CAnimInstanceHolder() { Reset(); }
  CAnimInstanceHolder(CAnimInstanceHolder&& other) noexcept : m_Id(std::exchange(other.m_Id, -1)) {}
  CAnimInstanceHolder& operator=(CAnimInstanceHolder&& other) noexcept;
  CAnimInstanceHolder(const CAnimInstanceHolder&) = delete;
  CAnimInstanceHolder& operator=(const CAnimInstanceHolder&) = delete;

  int Get() const { return m_Id; }
  // Releases the held instance (freeing its resources when it was the last
  // user) and holds id instead.
  void Reset(int id = -1);

 private:
  int m_Id = -1;
};

// One emitter of the particle manager (-1: none).
class CEmitterHolder {
 public:
  CEmitterHolder() = default;
  explicit CEmitterHolder(int id) : m_Id(id) {}
  ~CEmitterHolder() { Reset(); }
  CEmitterHolder(CEmitterHolder&& other) noexcept : m_Id(std::exchange(other.m_Id, -1)) {}
  CEmitterHolder& operator=(CEmitterHolder&& other) noexcept;
  CEmitterHolder(const CEmitterHolder&) = delete;
  CEmitterHolder& operator=(const CEmitterHolder&) = delete;

  int Get() const { return m_Id; }
  // Deletes the held emitter and holds id instead.
  void Reset(int id = -1);

 private:
  int m_Id = -1;
};

// A control's particle records with their emitters; the emitters are deleted
// (and the records' sounds stopped) when the list is released or goes.
class CParticleList {
 public:
  CParticleList() = default;
  ~CParticleList() { Release(); }
  CParticleList(CParticleList&& other) noexcept : m_Records(std::exchange(other.m_Records, {})) {}
  CParticleList& operator=(CParticleList&& other) noexcept;
  CParticleList(const CParticleList&) = delete;
  CParticleList& operator=(const CParticleList&) = delete;

  void Add(TMagicParticleDescStruct record) { m_Records.push_back(std::move(record)); }
  // Creates and starts the emitters of every record.
  void Start();
  void Update(float dt);
  void Render();
  void Release();
  // Replaces the list by the records of other, each with an emitter of its
  // own made from the effect name and started, and a sound of its own.
  void CopyFrom(const CParticleList& other);

  const std::vector<TMagicParticleDescStruct>& Records() const { return m_Records; }

 private:
  std::vector<TMagicParticleDescStruct> m_Records;
};

// The settings of a sound reference (name, loop, periods) without its
// channels and countdowns, disarmed until started: what a copy of its holder
// starts from.
TSoundDesc SoundSettingsOf(const TSoundDesc& sound);
