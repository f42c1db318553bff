/*
 * Runs the fade as a small state machine: darkening, clearing, one done step, then idle. Start
 * picks the entry state, Update moves the level and changes state, and Render turns the level into
 * the veil's alpha. Events are dispatched synchronously, so a subscriber may call Start or Reset
 * on this object while Update is still on the stack.
 */
#include "media/BlackBlender.h"

#include "app/player/MainResources.h"
#include "engine/EngineTypes.h"
#include "engine/GeometryMotion.h"
#include "engine/Primitives.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "engine/ViewTransform.h"
#include "media/GuiEventRegistry.h"

namespace {
constexpr float kDefaultSpeed = 300.0f;
constexpr float kBlack = 255.0f;
constexpr float kMargin = 512.0f;
constexpr float kVeilHeight = 1024.0f;
}  // namespace

void CBlackBlender::Post(int event) { g_GuiEventRegistry.Dispatch(GUI_CHANNEL_GAME, event, this); }

void CBlackBlender::Start(bool covered, bool noShownEvent, bool keepLevel, const float* speed) {
  m_Speed = speed ? *speed : kDefaultSpeed;
  m_ShownPending = false;
  if (!covered) {
    m_State = DARKENING;
    m_Level = 0.0f;
    return;
  }
  if (!keepLevel) m_Level = kBlack;
  // The state is set before the event goes out, so whatever a subscriber does to the fader in its
  // callback stands.
  m_State = CLEARING;
  if (!noShownEvent) Post(GME_FADER_SHOWN);
}

void CBlackBlender::Update(float /*dt*/) {
  switch (m_State) {
    case DARKENING: {
      float target = kBlack;
      // At the default speed of 300 the way from 0 to 255 takes 0.85 seconds.
      if (!MoveTowards(&m_Level, &target, m_Speed)) {
        m_State = CLEARING;
        // Leaving the event to the next update gives Render the chance to draw a fully black frame
        // before subscribers react.
        m_ShownPending = true;
      }
      break;
    }
    case CLEARING: {
      if (m_ShownPending) {
        m_ShownPending = false;
        Post(GME_FADER_SHOWN);
        // The owner may have reset or restarted the fader in its callback.
        if (m_State != CLEARING) return;
      }
      float target = 0.0f;
      if (!MoveTowards(&m_Level, &target, m_Speed)) m_State = DONE;
      break;
    }
    case DONE:
      // Idle comes before the event; the other way round it would overwrite a fade started in the
      // callback.
      m_State = IDLE;
      Post(GME_FADER_HIDDEN);
      break;
    default:
      break;
  }
}

void CBlackBlender::SetLevel(float level) {
  // Render shifts the level into the top byte of the colour, so it has to fit in 0..255.
  m_Level = level < 0.0f ? 0.0f : level > kBlack ? kBlack : level;
}

void CBlackBlender::Render() {
  const uint32_t colour = static_cast<uint32_t>(static_cast<int>(m_Level)) << 24;
  const float right = static_cast<float>(g_ScreenWidth) + kMargin;
  const engVector corners[4] = {
      {-kMargin, 0.0f}, {right, 0.0f}, {right, kVeilHeight}, {-kMargin, kVeilHeight}};
  engQuadPrim quad;
  for (int i = 0; i < 4; ++i) {
    // The corners are laid out in screen coordinates and the quad is drawn through the view, so
    // they are converted to world coordinates first.
    const engVector world = g_ViewTransform.ToWorld(corners[i]);
    quad.v[i].x = world.x;
    quad.v[i].y = world.y;
    quad.v[i].z = 0.5f;
    quad.v[i].colour = colour;
  }
  quad.blend = BLEND_ALPHABLEND;
  DrawQuadInView(quad);
}

void CBlackBlender::Reset() {
  m_State = IDLE;
  m_Level = 0.0f;
  m_ShownPending = false;
}

bool CBlackBlender::Clear() {
  if (!g_MainResources) return false;
  // Only the level changes: a running fade keeps its state and goes on from 0.
  m_Level = 0.0f;
  return true;
}
