// The registry's object factory, pick, layered drawing and per-frame update.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/ServiceTrace.h"
#include "engine/ViewTransform.h"
#include "gui/XDialog.h"
#include "world/AnimWorldObject.h"
#include "world/MovieWorldObject.h"
#include "world/SpriteWorldObject.h"
#include "world/SubLocationDependencies.h"
#include "world/SubWindowFrame.h"
#include "world/WorldObjectRegistry.h"

namespace {

// Objects of a sub-sub-location window are drawn and picked above every
// layer of the scene.
constexpr int kSubWindowKey = 51;

int KeyOf(const CWorldObject& object) {
  return object.sub_object != 0 ? kSubWindowKey : object.layer;
}

bool DefaultSubSubLocationWindow(TSubSubLocationWindow* out) {
  CXDialog* dialog = GetOpenSubSubLocationDialog();
  if (!dialog) return false;
  if (out) {
    const std::optional<TSubWindowFrame> frame = GetSubWindowFrame(dialog);
    out->window_id = frame ? frame->window_id : 0;
    out->position = dialog->GetPos();
  }
  return true;
}

// The fading alpha of a secret object running out: clamped, so that a time
// below 0.2 gives 0 instead of a wrapped, opaque byte.
float SecretFadeAlpha(float time_left) {
  const float percent = static_cast<float>((static_cast<double>(time_left) - 0.2) / 3.0 * 100.0);
  return static_cast<float>(std::clamp(static_cast<double>(percent) * 2.55, 0.0, 255.0));
}

}  // namespace

SubSubLocationWindowQuery g_SubSubLocationWindowQuery = &DefaultSubSubLocationWindow;

bool CWorldObjectRegistry::OrderMatchesFields() const {
  if (!m_OrderBuilt || m_OrderFields.size() != fields.size()) return false;
  auto stamp = m_OrderFields.begin();
  for (const auto& [id, field] : fields) {
    const size_t count = field.objects.size();
    if (stamp->group != &field || stamp->count != count ||
        stamp->newest != (count ? (*field.objects.rbegin())->creation_number : 0))
      return false;
    ++stamp;
  }
  return true;
}

void CWorldObjectRegistry::BuildOrder() {
  m_OrderFields.clear();
  m_PickOrder.clear();
  std::uint32_t walk = 0;
  for (const auto& [id, field] : fields) {
    const auto index = static_cast<std::uint32_t>(m_OrderFields.size());
    const size_t count = field.objects.size();
    m_OrderFields.push_back({&field, count, count ? (*field.objects.rbegin())->creation_number : 0,
                             m_PickOrder.size(), 0});
    for (const auto& object : field.objects)
      m_PickOrder.push_back({object.get(), KeyOf(*object), index, walk++});
    m_OrderFields.back().pick_end = m_PickOrder.size();
  }
  const auto byKey = [](const OrderEntry& a, const OrderEntry& b) { return a.key < b.key; };
  // Stable: equal keys keep the walk order, that is field id, then creation.
  m_DrawOrder = m_PickOrder;
  std::stable_sort(m_DrawOrder.begin(), m_DrawOrder.end(), byKey);
  for (const OrderField& field : m_OrderFields)
    std::stable_sort(m_PickOrder.begin() + static_cast<std::ptrdiff_t>(field.pick_begin),
                     m_PickOrder.begin() + static_cast<std::ptrdiff_t>(field.pick_end), byKey);
  m_OrderBuilt = true;
}

CWorldObject* CWorldObjectRegistry::CreateObject(const char* name, int kind,
                                                 TWorldFieldGroup* field, int layer, bool loop) {
  if (!name || !field) return nullptr;
  THidingObjectDesc* desc = FindDescription(name);
  if (!desc && kind != CWorldObject::kMovie) return nullptr;
  std::unique_ptr<CWorldObject> object;
  switch (kind) {
    case CWorldObject::kSprite:
      object = std::make_unique<CSpriteWorldObject>();
      break;
    case CWorldObject::kAnimation:
      object = std::make_unique<CAnimWorldObject>();
      break;
    case CWorldObject::kMatch3:
      if (!g_Match3ObjectMaker) return nullptr;
      object = g_Match3ObjectMaker();
      break;
    case CWorldObject::kMovie: {
      auto movie = std::make_unique<CMovieWorldObject>();
      movie->keep_playing = loop;
      object = std::move(movie);
      break;
    }
    default:
      return nullptr;
  }
  if (!object) return nullptr;
  const bool loaded =
      kind == CWorldObject::kMovie ? object->LoadByName(name) : object->LoadFromDescription(desc);
  if (!loaded) return nullptr;
  CWorldObject* created = object.get();
  field->objects.insert(std::move(object));
  InvalidateOrder();
  created->type = kind;
  created->layer = created->base_layer = kind == CWorldObject::kMovie ? layer : desc->layer;
  return created;
}

CWorldObject* CWorldObjectRegistry::CreateObjectAt(const char* name, float x, float y,
                                                   CWorldGame* owner) {
  TWorldFieldGroup* field = FindFieldAt(x, y, owner);
  if (!field) return nullptr;
  CWorldObject* object = CreateObject(name, CWorldObject::kSprite, field, -1, false);
  if (object) object->SetPosition(x, y);
  return object;
}

void CWorldObjectRegistry::MoveObjectToFieldAtPosition(CWorldObject* object) {
  WorldObjectSet::iterator at;
  TWorldFieldGroup* current = FieldOf(object, &at);
  if (!current) return;
  const engVector position = object->GetPosition();
  TWorldFieldGroup* target = FindFieldAt(position.x, position.y, nullptr);
  if (!target) {
    CWorldObject* holder = object;
    DeleteObject(holder);
    return;
  }
  if (target == current) return;
  target->objects.insert(current->objects.extract(at));
  InvalidateOrder();
}

CWorldObject* CWorldObjectRegistry::PickObjectAt(float x, float y, CWorldGame* owner,
                                                 bool prefer_trigger) {
  const engVector world = g_ViewTransform.ToWorld(engVector(x, y));
  TWorldFieldGroup* field = FindFieldAt(world.x, world.y, owner);
  if (!field) return nullptr;
  TSubSubLocationWindow window;
  const bool window_open = g_SubSubLocationWindowQuery && g_SubSubLocationWindowQuery(&window);

  RefreshOrder();
  const OrderField* order = nullptr;
  for (const OrderField& candidate : m_OrderFields)
    if (candidate.group == field) order = &candidate;
  if (!order) return nullptr;
  // Keys changed in place since the order was built: build it again.
  for (size_t i = order->pick_begin; i < order->pick_end; ++i) {
    if (KeyOf(*m_PickOrder[i].object) == m_PickOrder[i].key) continue;
    BuildOrder();
    for (const OrderField& candidate : m_OrderFields)
      if (candidate.group == field) order = &candidate;
    break;
  }

  // From the top: the reverse of the drawing order. A hit test does not
  // change the registry; the bound is read again all the same.
  CWorldObject* remembered = nullptr;
  const size_t begin = order->pick_begin;
  for (size_t i = order->pick_end; i > begin && i <= m_PickOrder.size(); --i) {
    CWorldObject* object = m_PickOrder[i - 1].object;
    if (object->sub_object != 0 && (!window_open || object->sub_object != window.window_id))
      continue;
    if (object->type == CWorldObject::kAnimation) continue;
    engVector point = world;
    if (object->sub_object != 0) point = engVector(x, y) - window.position;
    if (!object->HitTest(point.x, point.y)) continue;
    if (!prefer_trigger || IsSubGameTrigger(object)) return object;
    if (!remembered) remembered = object;
  }
  return remembered;
}

bool CWorldObjectRegistry::CollectDrawn(const TGameRef& wanted, float scale) {
  m_Drawn.clear();
  m_Flying.clear();
  CWorldGame* game = wanted.game;
  for (const OrderEntry& entry : m_DrawOrder) {
    if (!m_FieldTaken[entry.field]) continue;
    CWorldObject* object = entry.object;
    if (KeyOf(*object) != entry.key) return false;
    object->scale = scale;
    object->owner_game = game;
    object->owner_game_id = wanted.id;
    if (object->effect_mode == 1) {
      m_Flying.emplace_back(entry.walk, object);
      continue;
    }
    if ((object->hide_type == 1 && !reveal_hidden_objects) || object->receiver_mutex > 0 ||
        object->hide_object_mutex > 0)
      continue;
    if (object->hide_object_mutex == -1 && object->time_secret_last < 3.0f)
      object->draw_alpha = SecretFadeAlpha(object->time_secret_last);
    m_Drawn.push_back(object);
  }
  return true;
}

void CWorldObjectRegistry::RenderObjects(CWorldGame* game, const int* alpha_cap) {
  TraceService("registry", EServiceCall::Drawn);
  const TGameRef wanted(game);
  const float scale = game ? game->game_scale : 1.0f;
  RefreshOrder();
  for (bool built = false;; built = true) {
    m_FieldTaken.resize(m_OrderFields.size());
    for (size_t i = 0; i < m_OrderFields.size(); ++i)
      m_FieldTaken[i] = !game || m_OrderFields[i].group->owner == wanted;
    if (CollectDrawn(wanted, scale) || built) break;
    BuildOrder();
  }
  // The flying ones go in walk order.
  std::sort(m_Flying.begin(), m_Flying.end());

  TSubSubLocationWindow window;
  const bool window_open = g_SubSubLocationWindowQuery && g_SubSubLocationWindowQuery(&window);
  // The sprites of the open window draw in its frame, where the pick tests them.
  g_RenderSubSubLocationDialog = GetOpenSubSubLocationDialog();
  // Taken out while drawing, so that a Render drawing through the registry
  // again does not change the walked list; its storage comes back after.
  std::vector<CWorldObject*> order = std::move(m_Drawn);
  m_Drawn.clear();
  for (CWorldObject* object : order) {
    if (object->sub_object != 0 && (!window_open || object->sub_object != window.window_id))
      continue;
    const float kept = object->draw_alpha;
    if (alpha_cap && object->draw_alpha >= static_cast<float>(*alpha_cap))
      object->draw_alpha = static_cast<float>(*alpha_cap);
    object->Render();
    object->draw_alpha = kept;
  }
  m_Drawn = std::move(order);

  // Stamped owners compare by identity: a later game at a freed game's
  // address does not draw the old game's leaving objects.
  const auto owned = [&wanted](const CWorldObject* object) {
    return object->owner_game_id == wanted.id;
  };
  std::vector<std::pair<std::uint32_t, CWorldObject*>> flying = std::move(m_Flying);
  m_Flying.clear();
  for (const auto& [walk, object] : flying)
    if (owned(object)) object->Render();
  for (const auto& object : pending_release_objects)
    if (owned(object.get())) object->Render();
  for (CWorldObject* object : m_LeftPending)
    if (owned(object)) object->Render();
  m_Flying = std::move(flying);
  if (!overlay_objects.empty()) {
    // A Render may add to the overlay: draw a copy.
    const std::vector<CWorldObject*> overlay(overlay_objects.begin(), overlay_objects.end());
    for (CWorldObject* object : overlay)
      if (owned(object)) object->Render();
    overlay_objects.clear();
  }
}

void CWorldObjectRegistry::Update(float dt) {
  TraceService("registry", EServiceCall::Updated);
  // An object's Update may take itself out of its field (DetachObject) or
  // delete others: the walks go over copies and skip what was destroyed.
  // Objects detached before this Update go at its end; those that detach
  // themselves during it (ending their leaving effect) are drawn once more
  // and go with the next one.
  WorldObjectSet doomed = std::move(detached_objects);
  detached_objects.clear();
  m_Walking = true;
  m_DestroyedInWalk.clear();
  const auto gone = [this](const CWorldObject* object) {
    return std::find(m_DestroyedInWalk.begin(), m_DestroyedInWalk.end(), object) !=
           m_DestroyedInWalk.end();
  };
  std::vector<CWorldObject*> walk;
  for (auto& [id, field] : fields)
    for (const auto& object : field.objects) walk.push_back(object.get());
  for (CWorldObject* object : walk)
    if (!gone(object)) object->Update(dt);
  walk.clear();
  for (const auto& object : pending_release_objects) walk.push_back(object.get());
  for (CWorldObject* object : walk)
    if (!gone(object)) object->Update(dt);
  m_Walking = false;
  m_DestroyedInWalk.clear();

  DestroyAll(doomed);
  // Queued match-3 entries are destroyed wherever the registry still holds
  // them (destroyed objects have left the queue).
  const std::vector<CWorldObject*> queued(match3_deleted_objects.begin(),
                                          match3_deleted_objects.end());
  match3_deleted_objects.clear();
  for (CWorldObject* object : queued) {
    CWorldObject* holder = object;
    if (FieldOf(object, nullptr)) {
      DeleteObject(holder);
      continue;
    }
    for (auto it = pending_release_objects.begin(); it != pending_release_objects.end(); ++it) {
      if (it->get() != object) continue;
      Destroy(std::move(pending_release_objects.extract(it).value()));
      break;
    }
  }

  live_objects.clear();
  for (auto& [id, field] : fields)
    for (const auto& object : field.objects) live_objects.insert(object.get());
}
