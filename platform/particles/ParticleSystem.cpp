/*
 * Keeps particle emitters by id and connects them to their effect data and atlas textures.
 * LoadFile reads an effect and makes its emitters but places no images; RefreshAtlases does that
 * afterwards, and Render hands the atlas list to the emitter. Effects are tracked by weak
 * pointers, so one that nothing holds drops out of packing. m_Atlases and m_Spaces run in
 * parallel: an index names a texture in one and its free room in the other, and fxImagePlacement
 * stores that index. One particle walk at a time is remembered, as emitter id, type and next
 * index.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/particles/EffectFile.h"

fxSystem::~fxSystem() {
  // Emitters go before the atlases they draw with.
  m_Emitters.clear();
  m_Atlases.clear();
}

void fxSystem::Clear() {
  UnlockParticles();
  m_Emitters.clear();
  m_Files.clear();
  m_Effects.clear();
  // Placements kept here would index atlases that are about to go, so they are forgotten along
  // with them.
  m_PackedFiles.clear();
  // Dropping an atlas leaves its texture with the device: it is given back.
  for (const std::unique_ptr<fxAtlas>& atlas : m_Atlases) atlas->ReleaseTexture();
  m_Atlases.clear();
  m_Spaces.clear();
  m_LastLoaded = FX_NO_EMITTER;
}

void fxSystem::Init(fxDevice* device, const fxSettings& settings) {
  m_Device = device;
  m_Settings = settings;
}

int fxSystem::LoadFile(const void* data, size_t size) {
  auto effect = std::make_shared<fxEffectData>();
  // A null pointer is read as zero bytes, whatever size says.
  const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), data ? size : 0);
  // A failed read leaves before an id is taken or an emitter made, and the partly filled effect is
  // dropped.
  if (!fxReadEffect(bytes, effect->desc, m_Error)) return FX_LOAD_FAILED;
  // Placements pair with images by index, and RefreshAtlases and RestoreDevice rely on the equal
  // lengths.
  effect->placements.resize(effect->desc.images.size());
  for (size_t i = 0; i < effect->desc.emitters.size(); ++i) {
    const bool loop =
        m_Settings.loopMode == 2 ? effect->desc.emitters[i].loop : m_Settings.loopMode == 1;
    // Emitter ids and file handles count separately: a first file with three emitters gets ids 1,
    // 2 and 3 and handle 1.
    const int id = NewId();
    m_Emitters[id] = std::make_unique<fxEmitter>(effect, int(i), m_Random.Next(),
                                                 m_Settings.interpolation, loop);
    m_LastLoaded = id;
  }
  // Expired entries are swept out at each load, so the list does not grow with effects long gone.
  std::erase_if(m_Effects, [](const std::weak_ptr<fxEffectData>& e) { return e.expired(); });
  m_Effects.push_back(effect);
  const int file = m_NextFile++;
  m_Files[file] = std::move(effect);
  return file;
}

// The result borrows the image's file name and png bytes, so it is valid only while the image
// stays unchanged.
fxImageChange fxSystem::ChangeOf(const fxImageDesc& image, const fxImagePlacement& place) {
  fxImageChange change;
  change.x = place.rect.x;
  change.y = place.rect.y;
  change.width = place.rect.width;
  change.height = place.rect.height;
  change.fileName = image.fileName.c_str();
  if (!image.png.empty()) {
    change.data = image.png.data();
    change.size = uint32_t(image.png.size());
  }
  return change;
}

// place is written once a rectangle is found and reset if the load fails, so RefreshAtlases still
// sees the image as unplaced.
bool fxSystem::PackImage(const fxImageDesc& image, fxImagePlacement& place) {
  if (!m_Device) return false;
  const int atlasW = m_Settings.atlasWidth, atlasH = m_Settings.atlasHeight;
  // The largest size at the scale steps that fits an empty atlas.
  int w = 0, h = 0;
  // With scale 1.0, step 0.1 and a 1024x1024 atlas, a 2000x500 image is too wide down to 0.6
  // (1200) and is packed at 0.5 as 1000x250.
  for (int step = 0;; ++step) {
    const float scale = m_Settings.imageScale - m_Settings.imageScaleStep * float(step);
    // A step of zero or less would never shrink the image, so only the first size is tried and the
    // loop ends.
    if (scale <= 0.0f || (step > 0 && m_Settings.imageScaleStep <= 0.0f)) return false;
    w = std::max(1, int(float(image.width) * scale));
    h = std::max(1, int(float(image.height) * scale));
    if (w <= atlasW && h <= atlasH) break;
  }

  std::optional<fxRect> rect;
  size_t atlas = 0;
  // Rectangles of failed loads are tried before the packer, first fit. The break skips the
  // increment, so atlas still names the page that gave the rectangle.
  for (; atlas < m_Spaces.size() && !rect; ++atlas) {
    std::vector<fxRect>& returned = m_Spaces[atlas].returned;
    const auto fits = std::find_if(returned.begin(), returned.end(),
                                   [&](const fxRect& r) { return r.width >= w && r.height >= h; });
    if (fits != returned.end()) {
      rect = fxRect{fits->x, fits->y, w, h};
      returned.erase(fits);
    } else {
      rect = m_Spaces[atlas].packer.Insert(w, h);
    }
    if (rect) break;
  }
  if (!rect) {
    std::unique_ptr<fxAtlas> made = m_Device->CreateAtlas(atlasW, atlasH, "");
    if (!made) return false;
    m_Atlases.push_back(std::move(made));
    // Grows together with m_Atlases to keep the indices equal.
    m_Spaces.push_back({fxAtlasPacker(atlasW, atlasH, m_Settings.atlasFrameStep), {}});
    atlas = m_Spaces.size() - 1;
    rect = m_Spaces[atlas].packer.Insert(w, h);
    if (!rect) return false;
  }

  place.atlas = int(atlas);
  place.rect = *rect;
  const fxImageChange change = ChangeOf(image, place);
  if (m_Atlases[atlas]->LoadImage(change)) return true;
  m_Atlases[atlas]->ClearRect(change);
  // The search above can now give this rectangle to a later image of the same size or smaller.
  m_Spaces[atlas].returned.push_back(*rect);
  place = fxImagePlacement();
  return false;
}

bool fxSystem::RefreshAtlases() {
  bool all = true;
  for (const std::weak_ptr<fxEffectData>& weak : m_Effects) {
    const std::shared_ptr<fxEffectData> effect = weak.lock();
    if (!effect) continue;
    for (size_t i = 0; i < effect->desc.images.size(); ++i) {
      fxImagePlacement& place = effect->placements[i];
      if (place.atlas >= 0) continue;
      const fxImageDesc& image = effect->desc.images[i];
      // One rectangle serves every effect that names the same image file.
      std::string key;
      if (!image.fileName.empty()) {
        // The size is part of the key: "spark.png" at 64x32 gives "spark.png|64x32", and the same
        // name at 32x32 gets its own rectangle. Images without a name keep an empty key and are
        // not shared.
        key =
            image.fileName + '|' + std::to_string(image.width) + 'x' + std::to_string(image.height);
        if (const auto it = m_PackedFiles.find(key); it != m_PackedFiles.end()) {
          place = it->second;
          continue;
        }
      }
      if (!PackImage(image, place)) {
        all = false;
        continue;
      }
      if (!key.empty()) m_PackedFiles[key] = place;
    }
  }
  return all;
}

// Placements are kept, so an image loads into the rectangle it already had. If the device cannot
// be made again nothing changes, and a later call can retry.
void fxSystem::RestoreDevice() {
  if (!m_Device || !m_Device->IsLost()) return;
  if (!m_Device->Create()) return;
  for (const std::weak_ptr<fxEffectData>& weak : m_Effects) {
    const std::shared_ptr<fxEffectData> effect = weak.lock();
    if (!effect) continue;
    for (size_t i = 0; i < effect->desc.images.size(); ++i) {
      const fxImagePlacement& place = effect->placements[i];
      if (place.atlas < 0) continue;
      // Images shared by name reload once per effect; the copy is the same.
      if (!m_Atlases[size_t(place.atlas)]->LoadImage(ChangeOf(effect->desc.images[i], place)))
        m_Atlases[size_t(place.atlas)]->ClearRect(ChangeOf(effect->desc.images[i], place));
    }
  }
}

// The pointer holds until that emitter is deleted or Clear runs; adding others does not move it,
// since the map owns it through a unique_ptr.
fxEmitter* fxSystem::Emitter(int id) {
  const auto it = m_Emitters.find(id);
  return it == m_Emitters.end() ? nullptr : it->second.get();
}

int fxSystem::GetState(int id) {
  const fxEmitter* e = Emitter(id);
  return e ? e->State() : FX_STOPPED;
}

void fxSystem::SetState(int id, int state) {
  if (fxEmitter* e = Emitter(id)) {
    // A walk is an index into the particle vector, which the state change may alter, so it ends
    // first.
    EndWalkOf(id);
    e->SetState(state);
  }
}

bool fxSystem::Update(int id, float milliseconds) {
  fxEmitter* e = Emitter(id);
  if (!e) return false;
  EndWalkOf(id);
  return e->Update(milliseconds);
}

void fxSystem::Move(int id, float x, float y, bool withParticles) {
  fxEmitter* e = Emitter(id);
  if (!e) return;
  if (withParticles)
    e->MoveWithParticles(x, y);
  else
    e->MoveWithTail(x, y);
}

void fxSystem::MoveWithTail(int id, float x, float y) { Move(id, x, y, false); }

bool fxSystem::GetPosition(int id, float& x, float& y) {
  const fxEmitter* e = Emitter(id);
  if (!e) return false;
  x = e->X();
  y = e->Y();
  return true;
}

void fxSystem::SetDirection(int id, float degrees) {
  if (fxEmitter* e = Emitter(id)) e->SetDirection(degrees);
}

void fxSystem::SetScale(int id, float scale) {
  if (fxEmitter* e = Emitter(id)) e->SetScale(scale);
}

void fxSystem::SetLoop(int id, bool loop) {
  if (fxEmitter* e = Emitter(id)) e->SetLoop(loop);
}

int fxSystem::Duplicate(int id) {
  const fxEmitter* e = Emitter(id);
  if (!e) return FX_NO_EMITTER;
  const int copy = NewId();
  // The copy draws its seed from the system's stream, so the order of loads and duplicates decides
  // the seeds that follow.
  m_Emitters[copy] = e->Duplicate(m_Random.Next());
  return copy;
}

void fxSystem::Delete(int id) {
  EndWalkOf(id);
  m_Emitters.erase(id);
}

void fxSystem::Render(int id, const int* alphaLimit, float dx, float dy) {
  if (const fxEmitter* e = Emitter(id)) e->Render(m_Atlases, alphaLimit, dx, dy);
}

bool fxSystem::LockParticles(int id, int type) {
  fxEmitter* e = Emitter(id);
  // The type is checked here alone; NextParticle and MoveParticle use m_WalkType as it is.
  if (!e || type < 0 || type >= e->TypeCount()) return false;
  m_WalkId = id;
  m_WalkType = type;
  m_WalkNext = 0;
  return true;
}

const fxParticle* fxSystem::NextParticle() {
  // Once a walk has ended the id is -1, which finds no emitter because ids start at 1.
  fxEmitter* e = Emitter(m_WalkId);
  if (!e) return nullptr;
  std::vector<fxParticle>& particles = e->Particles(m_WalkType);
  if (m_WalkNext >= particles.size()) return nullptr;
  return &particles[m_WalkNext++];
}

void fxSystem::MoveParticle(float x, float y) {
  fxEmitter* e = Emitter(m_WalkId);
  // m_WalkNext is one past the particle taken last: after two calls of NextParticle it is 2 and
  // index 1 is moved. Zero means none was taken yet.
  if (!e || m_WalkNext == 0) return;
  std::vector<fxParticle>& particles = e->Particles(m_WalkType);
  if (m_WalkNext > particles.size()) return;
  particles[m_WalkNext - 1].x = x;
  particles[m_WalkNext - 1].y = y;
}

void fxSystem::UnlockParticles() {
  m_WalkId = FX_NO_EMITTER;
  m_WalkNext = 0;
}

void fxSystem::EndWalkOf(int id) {
  if (id == m_WalkId) UnlockParticles();
}
