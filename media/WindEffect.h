// One running wind effect: small sprites scattered over a scene that drift
// with the gravity, sway, turn, fade in and re-enter at the other side when
// they leave the area. Its creator owns it; the scene's back layer only
// points at it, updates it once a frame and draws it through the view
// transform.
#pragma once

#include <memory>
#include <vector>

#include "engine/QuadSprite.h"
#include "engine/Vector.h"
#include "xml/DescriptionFile.h"
#include "xml/WindStruct.h"

// One drifting copy of a wind sprite.
struct TWindParticle {
  float x = 0.0f, y = 0.0f;         // world coordinates
  engQuadSprite* sprite = nullptr;  // one of the effect's sprites
  float rotation = 0.0f;
  bool swayDirection = false;
  float alpha = 0.0f;
};

class CWindEffect {
 public:
  CWindEffect() = default;
  // Clears.
  ~CWindEffect();
  CWindEffect(const CWindEffect&) = delete;
  CWindEffect& operator=(const CWindEffect&) = delete;

  // One sprite per image of "Sprites" that reads (virtual file system only)
  // and decodes, each on its own texture; then Scatter.
  void Setup(const TWindStruct& description);
  // Places "density" particles per sprite anew, sprite by sprite: inside
  // the "rect" with "nostandart", else above the area, or below it for a
  // negative gravity.
  void Scatter(const TWindStruct& description);
  // One step for every particle. dt is not used: every motion takes the
  // engine's frame time, the drift and sway scaled so that their
  // per-frame values hold at 60 frames a second.
  void Update(float dt);
  // Draws every particle at its world position through the view transform,
  // scale 1, with its alpha.
  void Render();
  // Frees every sprite with its texture and empties both lists.
  void Clear();

  // The reader of the images; tests put their own here.
  void SetFileReader(const VfsFileReader& reader) { m_Files = reader; }

  std::vector<std::unique_ptr<engQuadSprite>> sprites;
  std::vector<TWindParticle> particles;
  engVector gravity;  // y: the drift of one frame at 60 frames a second
  TWindStruct description;

 private:
  VfsFileReader m_Files = kModuleVfs;
};
