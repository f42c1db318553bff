/*
 * Runs a shop on the current profile. LoadLaboratory reads the objects and makes one m_Runtime
 * entry for each at the same index, and BuildList fills the strip from the profile's purchases.
 * Update turns the hovered or pressed offer into m_Selected, which Buy pays for and sends off as
 * an effect. Render advances the effects and clears the flying flag when they finish. m_Selected
 * points into m_Desc.Objects_Descs, so that list must not change while a selection is held.
 */
#include "dialogs/LaboratoryDialog.h"

#include <algorithm>

#include "app/player/ControllerFlags.h"
#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/BookText.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ResourceSet.h"
#include "engine/ViewDrawing.h"
#include "engine/WideFormat.h"
#include "games/InventoryStrip.h"
#include "gui/OfferStrip.h"
#include "gui/Text.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "xml/InventoryEntryList.h"

namespace {

// Where a bought artefact flies: off the bottom right, toward the strip.
const engVector kArtefactDestination(1124.0f, 868.0f);
const engVector kOfferTextOffset(-15.0f, 20.0f);
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr int kLeftButton = 1;

// Null when no profile is current, so callers test the result.
TProfile* Player() { return g_ProfileManager.GetCurrentProfile(); }

// The volume comes from the profile, so nothing plays without one.
void PlayOnce(const char* name) {
  if (const TProfile* profile = Player())
    static_cast<void>(g_SoundManager.Play(name, false, profile->options.sound_volume, true));
}

engQuadSprite* SpriteOf(engResourceSet* resources, const std::string& name) {
  return resources && !name.empty() ? resources->GetSprite(name) : nullptr;
}

}  // namespace

CLaboratoryDialog::CLaboratoryDialog() = default;
CLaboratoryDialog::~CLaboratoryDialog() {
  // Release is called while the effect still exists; the unique_ptr deletes it afterwards.
  for (TLabRuntime& runtime : m_Runtime)
    if (runtime.effect) runtime.effect->Release();
}

bool CLaboratoryDialog::Init() {
  if (!CXDialog::Init()) return false;
  // An unreadable file is logged and does not fail Init, so the dialog still opens.
  if (!LoadLaboratory())
    g_Engine->System_Log("Laboratory '%s' not read; nothing is offered", kLaboratoryPath);
  if (CBaseGui* buy = FindChild("button_buy"))
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, buy, this, &OnBuy);
  m_Back = g_MainResources ? g_MainResources->GetSprite("spt_back_lab") : nullptr;
  return true;
}

bool CLaboratoryDialog::LoadLaboratory(const char* path) {
  // The selection points into the list replaced below, and each effect was given a pointer to its
  // object, so both are dropped before m_Desc is reset.
  m_Selected = nullptr;
  for (TLabRuntime& runtime : m_Runtime)
    if (runtime.effect) runtime.effect->Release();
  m_Runtime.clear();
  m_Desc = {};
  const bool read = LoadLaboratoryDesc(&m_Desc, path);
  m_Resources = MakeBookResources(m_Desc.Resources);
  m_Runtime.resize(m_Desc.Objects_Descs.size());
  for (size_t i = 0; i < m_Desc.Objects_Descs.size(); ++i) {
    TLabDesc& object = m_Desc.Objects_Descs[i];
    object.icon_sprite = SpriteOf(m_Resources.get(), object.icon_spt);
    object.element_sprite = SpriteOf(m_Resources.get(), object.element_spt);
    // Created in the order of const_particles, because Render pairs emitter and position by index.
    for (const TParticleConst& glow : object.const_particles)
      m_Runtime[i].glows.emplace_back(g_ParticleManager.Create(glow.particle_constantly.c_str()));
  }
  return read;
}

// The const_cast lets a const method call FindChild. The result is null when the child is absent
// or is no offer strip.
IOfferStrip* CLaboratoryDialog::Strip() const {
  return dynamic_cast<IOfferStrip*>(const_cast<CLaboratoryDialog*>(this)->FindChild("shoping"));
}

int CLaboratoryDialog::IndexOf(const TLabDesc& object) const {
  // Pointer subtraction gives the index, so the argument must be an element of Objects_Descs
  // itself; a copy would give a meaningless number.
  return int(&object - m_Desc.Objects_Descs.data());
}

// Returns the first object of that name in file order. The pointer holds until LoadLaboratory runs
// again.
TLabDesc* CLaboratoryDialog::FindObject(const std::string& name) {
  for (TLabDesc& object : m_Desc.Objects_Descs)
    if (object.name == name) return &object;
  return nullptr;
}

bool CLaboratoryDialog::CanBuy(const std::string& name) const {
  const TProfile* profile = Player();
  if (!profile) return false;
  return std::any_of(m_Desc.Objects_Descs.begin(), m_Desc.Objects_Descs.end(),
                     [&](const TLabDesc& object) {
                       // A price equal to the money is enough: with 100, a price of 100 passes and
                       // 101 fails. Dependencies and earlier purchases are not tested here;
                       // BuildList sees to them.
                       return object.name == name && object.money <= profile->progress.money;
                     });
}

bool CLaboratoryDialog::AreDependenciesBought(const TLabDesc& object) const {
  const TProfile* profile = Player();
  // Without a profile the counts are empty, so an object with dependencies fails while one without
  // still passes. The reference keeps the conditional's temporary alive to the end of the
  // function.
  const auto& counts =
      profile ? profile->progress.item_counts : decltype(profile->progress.item_counts){};
  return std::all_of(object.dependes_objects.begin(), object.dependes_objects.end(),
                     [&counts](const std::string& name) { return counts.count(name) != 0; });
}

const CScaleFadeEffect* CLaboratoryDialog::GetEffect(const std::string& name) const {
  for (size_t i = 0; i < m_Desc.Objects_Descs.size(); ++i)
    if (m_Desc.Objects_Descs[i].name == name) return m_Runtime[i].effect.get();
  return nullptr;
}

std::vector<int> CLaboratoryDialog::GetGlowEmitters(const std::string& name) const {
  std::vector<int> ids;
  for (size_t i = 0; i < m_Desc.Objects_Descs.size(); ++i) {
    if (m_Desc.Objects_Descs[i].name != name) continue;
    for (const CEmitterHolder& glow : m_Runtime[i].glows) ids.push_back(glow.Get());
  }
  return ids;
}

void CLaboratoryDialog::Show() {
  CXDialog::Show();
  BuildList();
}

void CLaboratoryDialog::BuildList() {
  IOfferStrip* strip = Strip();
  if (!strip) return;
  // Read before the offers are cleared, so that the scroll position can be restored after the
  // refill.
  const int firstVisible = strip->FirstVisibleOffer();
  strip->ClearOffers();
  // The remembered offer may not be in the new list, so it must not stay selected.
  m_Pressed.clear();
  const TProfile* profile = Player();
  for (TLabDesc& object : m_Desc.Objects_Descs) {
    const bool bought = profile && profile->progress.item_counts.count(object.name) != 0;
    // An object that is not bought and still lacks a dependency matches neither branch: it is not
    // offered and not placed.
    if ((!bought || object.artefact) && AreDependenciesBought(object))
      strip->AddOffer(object.name, object.icon_sprite, u"", kOfferTextOffset);
    else if (bought && !object.artefact)
      object.placed = true;
  }
  // Keeps the position within the new list: position 4 with three offers left becomes 2, and an
  // empty list gives 0.
  strip->SetFirstVisibleOffer(std::min(firstVisible, std::max(strip->OfferCount() - 1, 0)));
}

void CLaboratoryDialog::Update(float dt) {
  CXDialog::Update(dt);
  const TProfile* profile = Player();
  auto* money = dynamic_cast<CText*>(FindChild("money_text"));
  auto* need = dynamic_cast<CText*>(FindChild("money_need_text"));
  if (money) money->SetText(FormatWideText(u"%d", profile ? profile->progress.money : 0));
  if (need) need->SetText(u"");
  const bool pressed = g_Engine->Input_KeyWentDown(kLeftButton);
  if (IOfferStrip* strip = Strip()) {
    std::string hovered = strip->HoveredOffer();
    // A press away from the offers leaves m_Pressed alone, so pressing the buy button does not
    // lose the choice. An offer under the mouse still takes precedence over it.
    if (pressed && !hovered.empty()) m_Pressed = hovered;
    if (hovered.empty()) hovered = m_Pressed;
    m_Selected = !hovered.empty() && CanBuy(hovered) ? FindObject(hovered) : nullptr;
    if (CBaseGui* buy = FindChild("button_buy")) buy->SetEnabled(m_Selected != nullptr);
    // The price shows even when the money falls short; only the font and the disabled button tell
    // the difference.
    if (const TLabDesc* object = hovered.empty() ? nullptr : FindObject(hovered); object && need) {
      need->SetText(FormatWideText(u"%d", object->money));
      need->SetUseFirstFont(m_Selected != nullptr);
    }
  }
  for (size_t i = 0; i < m_Desc.Objects_Descs.size(); ++i) {
    const TLabDesc& object = m_Desc.Objects_Descs[i];
    if (!object.placed && !object.flying) continue;
    for (const CEmitterHolder& glow : m_Runtime[i].glows) {
      if (glow.Get() == -1) continue;
      // An emitter that has run out is started again, which makes the glow permanent. An id of -1
      // is skipped as no emitter.
      if (!g_ParticleManager.IsAlive(glow.Get())) g_ParticleManager.Start(glow.Get());
      g_ParticleManager.UpdateEmitter(dt, glow.Get());
    }
  }
}

// Relies on Update having selected an object that passed CanBuy, since the price is not compared
// with the money again here.
void CLaboratoryDialog::Buy() {
  TProfile* profile = Player();
  if (!m_Selected || !profile) return;
  TLabDesc& object = *m_Selected;
  TLabRuntime& runtime = m_Runtime[size_t(IndexOf(object))];
  if (!object.artefact)
    if (IOfferStrip* strip = Strip()) strip->RemoveOffer(object.name);

  profile->progress.money -= object.money;
  // A first purchase creates the entry at 0 and raises it to 1. BuildList and
  // AreDependenciesBought look only for the entry's presence, so this must come before the refill
  // below.
  ++profile->progress.item_counts[object.name];
  object.flying = true;

  // An artefact bought again may still have its earlier effect, which is released before being
  // replaced.
  if (runtime.effect) runtime.effect->Release();
  const engVector destination = object.artefact ? kArtefactDestination : object.position;
  runtime.effect = std::make_unique<CScaleFadeEffect>(
      object.element_sprite, object.artefact ? 1.1f : 1.0f, 350.5f, 500.0f, object.particle.c_str(),
      &object, &destination, object.artefact ? 10.0f : 0.0f, 0.0f, object.particle_delta.x,
      object.particle_delta.y, true, 999999.0f, 3.0f, false);
  runtime.effectPos = object.position;

  if (object.artefact) {
    std::vector<TInventoryItemState>& items =
        profile->progress.GetLocationState(g_CurrentPlayer).items;
    IInventoryStrip* inventory = FindInventoryStrip();
    // An artefact already in the location's items gains one to its count; otherwise a new item is
    // added. The profile is changed even when no inventory strip is found.
    if (TInventoryItemState* entry = FindInventoryEntry(items, object.name)) {
      ++entry->count;
      if (inventory) inventory->UpdateObject(object.name, 0);
    } else {
      AddInventoryItem(items, object.name, -1, 1, 0);
      if (inventory) inventory->AddObject(object.name, -1, 0);
    }
    PlayOnce("buy_shop_artefact");
  } else {
    PlayOnce("buy_shop");
    // Set at once, but the flying flag keeps Render from drawing the standing picture until the
    // effect ends.
    object.placed = true;
  }
  // Until Update selects again, a further click on the buy button does nothing.
  m_Selected = nullptr;
  BuildList();
}

void CLaboratoryDialog::Render() {
  if (IsVisible()) {
    if (m_Back) DrawSpriteEx(m_Back, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &kOpaqueWhite, nullptr);
    const float dt = g_Engine->Timer_GetFrameDelta();
    // Effects advance here and not in Update, so they stand still while the dialog is hidden.
    for (TLabRuntime& runtime : m_Runtime)
      if (runtime.effect) runtime.effect->Update(dt);
    for (size_t i = 0; i < m_Desc.Objects_Descs.size(); ++i) {
      TLabDesc& object = m_Desc.Objects_Descs[i];
      TLabRuntime& runtime = m_Runtime[i];
      if (runtime.effect) {
        runtime.effect->Render(runtime.effectPos.x, runtime.effectPos.y, 0.0f, nullptr, 1.0f,
                               255.0f);
        if (runtime.effect->IsFinished()) object.flying = false;
      }
      // Drawn only after the flight, so the object does not appear twice.
      if (object.placed && !object.flying && object.element_sprite)
        DrawSpriteEx(object.element_sprite, object.position.x, object.position.y, 0.0f, 1.0f, 1.0f,
                     &kOpaqueWhite, nullptr);
      // Neither Buy nor BuildList places an artefact, so its glows show only during its flight.
      if (!object.placed && !object.flying) continue;
      for (size_t g = 0; g < runtime.glows.size() && g < object.const_particles.size(); ++g) {
        const int id = runtime.glows[g].Get();
        if (id == -1) continue;
        g_ParticleManager.SetPosition(id, &object.const_particles[g].particle_constantly_pos, true);
        g_ParticleManager.Render(id, nullptr, false);
      }
    }
  }
  // Drawn last, so the dialog's own controls lie over the background and the objects.
  CXDialog::Render();
}

void CLaboratoryDialog::OnBuy(void* /*sender*/, void* context) {
  // The context is the dialog pointer that Init passed to Subscribe.
  static_cast<CLaboratoryDialog*>(context)->Buy();
}
