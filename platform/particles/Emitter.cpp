/*
 * Runs one emitter through time and draws it. Update first ages and moves the living particles,
 * then Emit cuts the step into timeline spans, EmitSpan works out the birth moments in each span,
 * and Spawn places each particle as it stands at the end of the step. The timeline position, the
 * next burst and each type's fractional carry persist between updates, so emission continues
 * smoothly over uneven steps. Render changes none of this state and sends one quad per particle to
 * the atlas holding its image.
 */
#include "platform/particles/Emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/particles/Curve.h"

namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
// Births owed within this much of a whole particle count as whole, so sums
// of many short steps give the same count as a few long ones.
constexpr double kWholeSlack = 1e-6;
// A looping update longer than this many passes skips the early ones: their
// particles would be far older than any other.
constexpr double kMaxPasses = 4.0;

}  // namespace

fxEmitter::fxEmitter(std::shared_ptr<fxEffectData> effect, int index, uint32_t seed,
                     bool interpolation, bool loop)
    : m_Effect(std::move(effect)),
      m_Index(index),
      m_Random(seed),
      m_Interpolation(interpolation),
      m_Loop(loop) {
  // m_Types runs parallel to the description's types, and the same index is used for both
  // throughout. The reserve is capped at 1024 to limit memory up front; a type allowed more grows
  // on demand.
  m_Types.resize(Desc().types.size());
  for (size_t i = 0; i < m_Types.size(); ++i)
    m_Types[i].particles.reserve(size_t(std::min(Desc().types[i].maxParticles, 1024)));
}

std::unique_ptr<fxEmitter> fxEmitter::Duplicate(uint32_t seed) const {
  auto copy = std::make_unique<fxEmitter>(m_Effect, m_Index, seed, m_Interpolation, m_Loop);
  copy->m_X = m_X;
  copy->m_Y = m_Y;
  copy->m_Direction = m_Direction;
  copy->m_Scale = m_Scale;
  return copy;
}

size_t fxEmitter::ParticleCount() const {
  size_t count = 0;
  for (const TypeState& type : m_Types) count += type.particles.size();
  return count;
}

// Also called at each loop, so a fraction of a particle still owed at the end of a pass is dropped
// and every pass starts alike. Living particles are left alone.
void fxEmitter::RestartTimeline() {
  m_Time = 0.0;
  m_NextBurst = 0;
  m_Emitting = true;
  for (TypeState& type : m_Types) type.carry = 0.0;
}

void fxEmitter::SetState(int state) {
  switch (state) {
    case FX_PLAYING:
      if (m_State == FX_PLAYING) return;
      // A path recorded while stopped is forgotten, so the first births don't smear along a move
      // made before the start. Coming from the interrupted state, the path is kept.
      if (m_State == FX_STOPPED) m_Tail = false;
      RestartTimeline();
      m_State = FX_PLAYING;
      return;
    case FX_INTERRUPTED:
      if (m_State != FX_PLAYING) return;
      // Only emission ends here. The living particles play out, and Update changes the state to
      // stopped once the last one is gone.
      m_Emitting = false;
      m_State = FX_INTERRUPTED;
      return;
    case FX_STOPPED:
      for (TypeState& type : m_Types) type.particles.clear();
      m_Emitting = false;
      m_Tail = false;
      m_Time = 0.0;
      m_State = FX_STOPPED;
      return;
    default:
      return;
  }
}

void fxEmitter::MoveWithParticles(float x, float y) {
  const float dx = x - m_X, dy = y - m_Y;
  for (TypeState& type : m_Types)
    for (fxParticle& p : type.particles) {
      p.x += dx;
      p.y += dy;
    }
  // The start of a pending path shifts too, so births still to come keep their place relative to
  // the moved particles.
  m_TailX += dx;
  m_TailY += dy;
  m_X = x;
  m_Y = y;
}

void fxEmitter::MoveWithTail(float x, float y) {
  // Only the first move since the last update records the start. Later moves just replace the end,
  // so births lie on the straight line from that start to the final position.
  if (!m_Tail) {
    m_TailX = m_X;
    m_TailY = m_Y;
    m_Tail = true;
  }
  m_X = x;
  m_Y = y;
}

bool fxEmitter::Update(float milliseconds) {
  if (m_State == FX_STOPPED) return false;
  // Negative, infinite and NaN steps count as zero. Such an update moves and emits nothing but
  // still runs the end check below.
  const double step = std::isfinite(milliseconds) ? std::max(0.0, double(milliseconds)) : 0.0;
  // Must come before Emit: Spawn already advances newborns through the rest of the step, so the
  // other order would move them twice. It also frees the places of dead particles for new births.
  AdvanceParticles(float(step / 1000.0));
  if (m_State == FX_PLAYING && m_Emitting && step > 0.0) Emit(step);
  // The births of this step have used up the path. A zero step emits nothing and therefore keeps
  // it for the next update.
  if (step > 0.0) m_Tail = false;
  if (!m_Emitting && ParticleCount() == 0) {
    m_State = FX_STOPPED;
    return false;
  }
  return true;
}

void fxEmitter::AdvanceParticles(float seconds) {
  if (seconds <= 0.0f) return;
  for (size_t t = 0; t < m_Types.size(); ++t) {
    const fxTypeDesc& desc = Desc().types[t];
    // Exponential decay makes the drag factor independent of how time is divided: two steps of 10
    // ms slow a particle as much as one of 20 ms.
    const float keep = desc.drag > 0.0f ? std::exp(-desc.drag * seconds) : 1.0f;
    std::vector<fxParticle>& particles = m_Types[t].particles;
    // Dead particles go while the rest keep their order, oldest first.
    size_t kept = 0;
    for (fxParticle& p : particles) {
      p.age += seconds;
      if (p.age >= p.life) continue;
      p.vx = (p.vx + desc.gravityX * p.scale * seconds) * keep;
      p.vy = (p.vy + desc.gravityY * p.scale * seconds) * keep;
      p.x += p.vx * seconds;
      p.y += p.vy * seconds;
      p.angle += p.spin * seconds;
      particles[kept++] = p;
    }
    particles.resize(kept);
  }
}

void fxEmitter::Emit(double step) {
  const double duration = double(Desc().duration) * 1000.0;
  double offset = 0.0, remaining = step;
  if (m_Loop && remaining > kMaxPasses * duration) {
    // Skips whole passes only, so the position within the timeline is unchanged. With a 1000 ms
    // duration and a 10500 ms step, floor(10.5) - 3 = 7 passes are skipped, leaving 3500 ms to
    // emit at offset 7000.
    const double skipped = std::floor(remaining / duration) - (kMaxPasses - 1.0);
    offset += skipped * duration;
    remaining -= skipped * duration;
  }
  while (remaining > 0.0) {
    const double end = std::min(m_Time + remaining, duration);
    const double span = end - m_Time;
    EmitSpan(m_Time, end, offset, step);
    offset += span;
    remaining -= span;
    m_Time = end;
    // Short of the end means the step is used up. Landing exactly on the end falls through, so a
    // looping timeline is already rewound for the next update.
    if (m_Time < duration) break;
    if (!m_Loop) {
      m_Emitting = false;
      break;
    }
    RestartTimeline();
  }
}

void fxEmitter::EmitSpan(double from, double to, double offset, double step) {
  const fxEmitterDesc& desc = Desc();
  // The rate curve runs over the fraction of the timeline, so its integral is multiplied by the
  // duration in seconds. A steady rate of 20 over the first 500 ms of a 2 s timeline owes 0.25 *
  // 20 * 2 = 10 particles.
  const double duration = double(desc.duration) * 1000.0;
  if (to <= from) return;
  // Rate emission: particles owed over the span, each born where the owed
  // count passes a whole number (linear within the span).
  const double owedRate = fxIntegrate(desc.rate, from / duration, to / duration) * desc.duration;
  std::vector<double> births;
  // Bursts due in the span, in timeline order.
  size_t burstEnd = m_NextBurst;
  // The end is exclusive: a burst exactly at it waits for the next span. The scan stops at the
  // first burst not yet due, so bursts must be sorted by time.
  while (burstEnd < desc.bursts.size() && double(desc.bursts[burstEnd].time) * 1000.0 < to)
    ++burstEnd;
  for (size_t t = 0; t < m_Types.size(); ++t) {
    const fxTypeDesc& type = desc.types[t];
    births.clear();
    TypeState& state = m_Types[t];
    const double owed = owedRate * type.emissionFactor;
    if (owed > 0.0) {
      // With 0.4 carried and 2.0 owed, the sum 2.4 gives two births and carries 0.4 on. They fall
      // at (1 - 0.4) / 2 = 0.3 and (2 - 0.4) / 2 = 0.8 of the span.
      const double start = state.carry;
      state.carry += owed;
      const double whole = std::floor(state.carry + kWholeSlack);
      // The slack can round up to a whole number just above the sum, which would leave a tiny
      // negative carry. The clamp on f below covers the same case.
      state.carry = std::max(0.0, state.carry - whole);
      // No more than the type can hold are ever placed; the rest of a very
      // long step is dropped as births into a full type would be.
      const double placed = std::min(whole, double(type.maxParticles));
      for (double k = 1.0; k <= placed; k += 1.0) {
        const double f = std::clamp((k - start) / owed, 0.0, 1.0);
        births.push_back(from + f * (to - from));
      }
    }
    for (size_t b = m_NextBurst; b < burstEnd; ++b) {
      const double at = std::max(from, double(desc.bursts[b].time) * 1000.0);
      const long count = std::lround(double(desc.bursts[b].count) * type.emissionFactor);
      births.insert(births.end(), size_t(std::clamp<long>(count, 0, type.maxParticles)), at);
    }
    // Merges rate and burst births by time. Spawn appends, so this keeps the list oldest first and
    // gives the earliest births the last free places.
    std::stable_sort(births.begin(), births.end());
    for (double at : births) Spawn(t, offset + (at - from), step);
  }
  // Advanced only after the loop, since every type goes through the same range of bursts.
  m_NextBurst = burstEnd;
}

void fxEmitter::Spawn(size_t t, double bornAt, double step) {
  const fxTypeDesc& type = Desc().types[t];
  std::vector<fxParticle>& particles = m_Types[t].particles;
  // Leaves before any random number is drawn, so a birth into a full type does not advance the
  // random stream.
  if (particles.size() >= size_t(type.maxParticles)) return;
  const fxEmitterDesc& desc = Desc();

  // Where the emitter was at the moment of birth.
  const float along = m_Interpolation && step > 0.0 ? float(bornAt / step) : 1.0f;
  // A birth 30 ms into a 100 ms step, on a path from x = 0 to x = 50, lands at 15. Without
  // interpolation it lands at the current position.
  float x = m_X, y = m_Y;
  if (m_Tail) {
    x = m_TailX + (m_X - m_TailX) * along;
    y = m_TailY + (m_Y - m_TailY) * along;
  }
  float ox = 0.0f, oy = 0.0f;
  switch (desc.shape) {
    case fxShape::Point:
      break;
    case fxShape::Line:
      ox = (m_Random.Unit() - 0.5f) * desc.shapeA;
      break;
    case fxShape::Circle:
    case fxShape::Ring: {
      const float inner = desc.shape == fxShape::Ring ? desc.shapeB : 0.0f;
      const float outer = desc.shapeA;
      // Uniform over the area between the two radii.
      const float r = std::sqrt(m_Random.Range(inner * inner, outer * outer));
      const float a = m_Random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
      ox = r * std::cos(a);
      oy = r * std::sin(a);
      break;
    }
    case fxShape::Rectangle:
      ox = (m_Random.Unit() - 0.5f) * desc.shapeA;
      oy = (m_Random.Unit() - 0.5f) * desc.shapeB;
      break;
  }

  fxParticle p;
  p.x = x + ox * m_Scale;
  p.y = y + oy * m_Scale;
  // The spread is the full width of the cone, centred on the type's direction plus the emitter's.
  // Screen y points down, hence the negated sine: a heading of 90 degrees flies up.
  const float heading =
      (type.direction + m_Direction + type.spread * (m_Random.Unit() - 0.5f)) * kRadians;
  const float speed = m_Random.Range(type.speedMin, type.speedMax) * m_Scale;
  p.vx = std::cos(heading) * speed;
  p.vy = -std::sin(heading) * speed;
  p.life = m_Random.Range(type.lifeMin, type.lifeMax);
  p.angle = m_Random.Range(type.angleMin, type.angleMax);
  p.spin = m_Random.Range(type.spinMin, type.spinMax);
  p.size = (1.0f + type.sizeRandom * (2.0f * m_Random.Unit() - 1.0f)) * m_Scale;
  // Stored per particle so that a later SetScale does not change the gravity on those already
  // flying.
  p.scale = m_Scale;
  const fxImageDesc& image = m_Effect->desc.images[size_t(type.image)];
  const int frames = image.framesX * image.framesY;
  p.frame =
      type.frameMode == fxFrameMode::Random ? int(m_Random.Next() % uint32_t(frames)) : type.frame;

  // Born inside the step: it has already lived the rest of it.
  const float age = m_Interpolation ? float((step - bornAt) / 1000.0) : 0.0f;
  // A particle that would have died before the step ended is never stored.
  if (age >= p.life) return;
  if (age > 0.0f) {
    // The same velocity and position rule as in AdvanceParticles, applied once over the particle's
    // age.
    const float keep = type.drag > 0.0f ? std::exp(-type.drag * age) : 1.0f;
    p.vx = (p.vx + type.gravityX * p.scale * age) * keep;
    p.vy = (p.vy + type.gravityY * p.scale * age) * keep;
    p.x += p.vx * age;
    p.y += p.vy * age;
    p.angle += p.spin * age;
    p.age = age;
  }
  particles.push_back(p);
}

void fxEmitter::Render(const std::vector<std::unique_ptr<fxAtlas>>& atlases, const int* alphaLimit,
                       float dx, float dy) const {
  const fxEmitterDesc& desc = Desc();
  // The atlases this emitter draws with, in first use.
  std::vector<fxAtlas*> used;
  // Null for a type with nothing to draw or an image not yet placed in an atlas. Both loops below
  // ask here, so a batch is only opened on an atlas that has had BeginEmitter.
  const auto atlasOf = [&](size_t t) -> fxAtlas* {
    if (m_Types[t].particles.empty()) return nullptr;
    const fxImagePlacement& place = m_Effect->placements[size_t(desc.types[t].image)];
    if (place.atlas < 0 || size_t(place.atlas) >= atlases.size()) return nullptr;
    return atlases[size_t(place.atlas)].get();
  };
  for (size_t t = 0; t < m_Types.size(); ++t)
    if (fxAtlas* atlas = atlasOf(t);
        atlas && std::find(used.begin(), used.end(), atlas) == used.end())
      used.push_back(atlas);
  for (fxAtlas* atlas : used) atlas->BeginEmitter();

  for (size_t t = 0; t < m_Types.size(); ++t) {
    fxAtlas* atlas = atlasOf(t);
    if (!atlas) continue;
    const fxTypeDesc& type = desc.types[t];
    const fxImageDesc& image = m_Effect->desc.images[size_t(type.image)];
    const fxRect& rect = m_Effect->placements[size_t(type.image)].rect;
    const int frames = image.framesX * image.framesY;
    const float frameW = float(rect.width) / float(image.framesX);
    const float frameH = float(rect.height) / float(image.framesY);
    // Taken from the image's own size, not the packed rectangle. A 128 x 64 image with 4 x 1
    // frames has frames of 32 x 64, so the aspect is 2 and a particle of size 10 draws 10 wide and
    // 20 high.
    const float aspect =
        (float(image.height) / float(image.framesY)) / (float(image.width) / float(image.framesX));
    const float invW = 1.0f / float(atlas->Width()), invH = 1.0f / float(atlas->Height());

    atlas->BeginBatch();
    atlas->SetIntensity(type.blend == fxBlend::Additive);
    fxVertexRecord record;
    for (const fxParticle& p : m_Types[t].particles) {
      const float f = p.age / p.life;
      const float size = fxEvaluate(type.size, f) * p.size;
      const float alpha = std::clamp(fxEvaluate(type.alpha, f), 0.0f, 1.0f);
      // Alpha is rounded into the top byte, 0.5 becoming 128, and the colour is ORed in below it.
      record.argb = uint32_t(alpha * 255.0f + 0.5f) << 24 | fxEvaluate(type.colour, f);

      int frame = p.frame;
      if (type.frameMode == fxFrameMode::Animated)
        // A rate loops the frames; rate 0 runs once from the first frame to
        // the last over the particle's life.
        frame = type.frameRate > 0.0f
                    ? (p.frame + int(p.age * type.frameRate)) % frames
                    : std::min(frames - 1, p.frame + int(f * float(frames - p.frame)));
      // Frames run left to right, then down: in a grid 4 wide, frame 5 is column 1 of row 1.
      const float u0 = (float(rect.x) + float(frame % image.framesX) * frameW) * invW;
      const float v0 = (float(rect.y) + float(frame / image.framesX) * frameH) * invH;
      const float u1 = u0 + frameW * invW, v1 = v0 + frameH * invH;

      float degrees = p.angle;
      // A particle at rest has no heading, so it keeps just its own angle. The y speed is negated
      // to measure counter-clockwise on a y-down screen.
      if (type.alignToMotion && (p.vx != 0.0f || p.vy != 0.0f))
        degrees += std::atan2(-p.vy, p.vx) / kRadians;
      const float c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
      const float hw = size * 0.5f, hh = size * 0.5f * aspect;
      const float cx = p.x + dx, cy = p.y + dy;
      // Corners in y-down screen space, turned counter-clockwise on the screen.
      const float local[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
      const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      for (int k = 0; k < 4; ++k) {
        fxVertexRecord::Corner& corner = record.corners[k];
        corner.x = cx + local[k][0] * c + local[k][1] * s;
        corner.y = cy - local[k][0] * s + local[k][1] * c;
        corner.u = uv[k][0];
        corner.v = uv[k][1];
      }
      atlas->DrawParticle(record, alphaLimit);
    }
    atlas->EndBatch();
  }
  // Closes each atlas once, after all batches, because several types may share one.
  for (fxAtlas* atlas : used) atlas->EndEmitter();
}
