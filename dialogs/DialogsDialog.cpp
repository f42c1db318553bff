/*
 * Plays a conversation read from a file as a state machine driven by Update. LoadConversation
 * fills the record and either starts at once or darkens the screen first, in which case the
 * fader's covered event leads to StartConversation. Speeches then end by countdown or click,
 * NextSpeech moves the dialog and speech indices, and LoadDialogMedia rebuilds the working picture
 * lists from the record. The end takes a similar route: Close starts a fade, and OnFaderCovered
 * closes the dialog and frees the media. The record has to stay filled until then, because the
 * steps between read it.
 */
#include "dialogs/DialogsDialog.h"

#include "app/player/DeveloperFlags.h"
#include "app/player/MainResources.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/Localization.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "gui/Text.h"
#include "media/AnimationLibrary.h"
#include "media/GuiEventRegistry.h"
#include "media/LayeredMovieLibrary.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "xml/DataPath.h"
#include "xml/DescriptionFile.h"
#include "xml/GameParams.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kOverlaySpeed = 300.0f;
// A mark in m_ButtonDelay, not a time: once it is stored, Update no longer takes the branch that
// shows the buttons. delay_skip has to stay below it, or the count reaches the mark with the
// buttons still hidden.
constexpr float kButtonsShown = 10000.0f;

// A sound once at the current player's sound volume: its channel, -1 when
// nothing plays.
int PlayOnce(const std::string& name) {
  if (name.empty()) return -1;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return -1;
  return g_SoundManager.Play(name.c_str(), false, profile->options.sound_volume, true);
}

void StopChannel(int& channel) {
  if (channel != -1) g_SoundManager.StopChannel(channel);
  channel = -1;
}

void SetButton(CBaseGui* button, bool on) {
  if (!button) return;
  button->SetVisible(on);
  button->SetEnabled(on);
}

void HideText(CText* text) {
  if (!text) return;
  text->SetText(u"");
  text->SetVisible(false);
}

void ReleaseAnimations(std::vector<TImage>& list) {
  for (TImage& image : list)
    if (image.animation_id != -1)
      static_cast<void>(g_AnimationLibrary.Release(image.animation_id, false));
  list.clear();
}

void ReleaseEmitters(std::vector<TImage>& list) {
  for (TImage& image : list)
    if (image.emitter_id != -1) g_ParticleManager.Delete(image.emitter_id);
  list.clear();
}

void ReleaseMovies(std::vector<TImage>& list) {
  for (TImage& image : list)
    if (image.movie_instance) g_LayeredMovieLibrary.Release(image.movie_instance);
  list.clear();
}

void StopSounds(std::vector<TImage>& list) {
  for (TImage& image : list) {
    image.sound.Stop(false);
    image.sound.StopOneShot(false);
  }
  list.clear();
}

// A particle joined as a picture: advanced by the frame delta, started once
// its time has come, then run.
void UpdateParticle(TImage& image, float dt) {
  if (image.emitter_id == -1) return;
  // Taken before the clock moves, so that Start runs in the frame that crosses start_time and not
  // in later ones. With start_time 0 and elapsed 0, 0 <= 0 counts as waiting, and the first frame
  // with a positive delta starts the emitter.
  const bool waiting = image.elapsed <= image.start_time;
  image.elapsed += g_Engine->Timer_GetFrameDelta();
  if (image.elapsed <= image.start_time) return;
  if (waiting) g_ParticleManager.Start(image.emitter_id);
  g_ParticleManager.UpdateEmitter(dt, image.emitter_id);
}

// The current Dialog's particles get their emitter here, at their first render, and UpdateParticle
// leaves their clock still until then. If creation fails the id stays -1 and the next render tries
// again.
void RenderParticle(TImage& image) {
  if (image.emitter_id == -1) image.emitter_id = g_ParticleManager.Create(image.sprite.c_str());
  if (image.emitter_id == -1) return;
  g_ParticleManager.SetPosition(image.emitter_id, &image.pos, true);
  g_ParticleManager.Render(image.emitter_id, nullptr, true);
}

}  // namespace

bool ReadConversationFile(const char* path, TPersDialogs* record, const VfsFileReader& vfs) {
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs, vfs);
  const TiXmlElement* root = document ? DescriptionRoot(*document, nullptr) : nullptr;
  if (!root) return false;
  if (!ReadFromElement(*root, record))
    g_Engine->System_Log("Conversation '%s': a member failed, the rest kept", path);
  return true;
}

CDialogsDialog::CDialogsDialog() = default;

CDialogsDialog::~CDialogsDialog() {
  ReleaseMedia(true);
  // The fader is the second base, so its address is not the dialog's own. The cast gives the
  // registry the same sender pointer that Init subscribed with.
  g_GuiEventRegistry.ForgetSender(static_cast<CBlackBlender*>(this));
}

bool CDialogsDialog::Init() {
  if (!CXDialog::Init()) return false;
  // Before the main resources exist the veil keeps its level.
  static_cast<void>(Clear());
  m_AllText = dynamic_cast<CText*>(FindChild("all_text"));
  m_PersText = dynamic_cast<CText*>(FindChild("pers_text"));
  m_ButtonOk = FindChild("button_ok");
  m_ButtonSkip = FindChild("button_skip_to_next");
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, static_cast<CBlackBlender*>(this),
                               this, &OnCovered);
  if (m_ButtonSkip)
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, m_ButtonSkip, this, &OnSkip);
  return true;
}

void CDialogsDialog::OnCovered(void* /*sender*/, void* context) {
  auto* self = static_cast<CDialogsDialog*>(context);
  if (self->m_State == CS_CLOSING || self->m_StartPending) self->OnFaderCovered();
}

void CDialogsDialog::OnSkip(void* /*sender*/, void* context) {
  static_cast<CDialogsDialog*>(context)->NextSpeech();
}

// A press over the skip button does not count as held, so a click there advances through OnSkip
// without Update also taking it as a click on the scene. The button's edges count as inside;
// without a button, a press anywhere counts.
bool CDialogsDialog::MouseHeld() const {
  if (!g_Engine->Input_IsKeyHeld(kLeftButton)) return false;
  if (!m_ButtonSkip) return true;
  const engVector mouse = LogicalMousePos();
  const engVector& pos = m_ButtonSkip->GetPos();
  const TGuiRect& rect = m_ButtonSkip->GetRect();
  const bool inside = mouse.x >= pos.x && mouse.x <= pos.x + float(rect.width) &&
                      mouse.y >= pos.y && mouse.y <= pos.y + float(rect.height);
  return !inside;
}

void CDialogsDialog::LoadConversation(bool immediate) {
  CXDialog::Show();
  // This has to come before the file is read, since ReleaseMedia(true) also empties the lists in
  // m_Record.
  ReleaseMedia(true);
  HideText(m_AllText);
  HideText(m_PersText);
  m_ButtonDelay = 0.0f;
  SetButton(m_ButtonOk, false);
  SetButton(m_ButtonSkip, false);

  m_Record = TPersDialogs{};
  if (!ReadConversationFile(m_FilePath.c_str(), &m_Record)) {
    g_Engine->System_Log("Conversation '%s' refused: no readable file", m_FilePath.c_str());
    // With no start pending and nothing being spoken, this closes the dialog with ok, so a refused
    // file ends like a finished conversation.
    OnFaderCovered();
    return;
  }
  if (m_Record.Dialogs.empty() || m_Record.Dialogs.front().Conversations.empty()) {
    g_Engine->System_Log("Conversation '%s' refused: no speech", m_FilePath.c_str());
    m_Record = TPersDialogs{};
    OnFaderCovered();
    return;
  }
  StopChannel(m_StaticChannel);
  m_StaticChannel = PlayOnce(m_Record.Static_Sound);
  if (immediate) {
    StartConversation();
    return;
  }
  // Only the fade begins here. StartConversation follows from OnFaderCovered once the screen is
  // dark, and m_StartPending tells that method to start rather than close.
  Start(false, false, false, nullptr);
  m_StartPending = true;
  static_cast<void>(PlayOnce("pers_dialog_active"));
}

void CDialogsDialog::StartConversation() {
  m_Resources.reset();
  std::string resolved;
  // The resolved path only serves as a check; the set is built from the name in the record.
  // Without a set no image joins, but text, particles, animations and movies still play.
  if (ResolveDataPath(m_Record.Resources, resolved))
    m_Resources = std::make_unique<engResourceSet>(m_Record.Resources.c_str());
  else if (!m_Record.Resources.empty())
    g_Engine->System_Log("Conversation '%s': resource script '%s' refused", m_FilePath.c_str(),
                         m_Record.Resources.c_str());
  Reset();
  m_State = CS_SPEAKING;
  m_DialogIndex = 0;
  m_SpeechIndex = 0;
  LoadDialogMedia();

  for (const TImage& entry : m_Record.Static_Images) {
    engQuadSprite* sprite = m_Resources ? m_Resources->GetSprite(entry.sprite) : nullptr;
    if (!sprite) continue;
    m_StaticImages.push_back(entry);
    m_StaticImages.back().sprite_handle = sprite;
  }
  for (const TImage& entry : m_Record.Static_Particles) {
    const int id = g_ParticleManager.Create(entry.sprite.c_str());
    if (id == -1) continue;
    m_StaticParticles.push_back(entry);
    m_StaticParticles.back().emitter_id = id;
  }
  for (const TImage& entry : m_Record.Static_Animations) {
    const int id = g_AnimationLibrary.Create(entry.sprite.c_str());
    if (id == -1) continue;
    g_AnimationLibrary.SetLoop(id, true);
    static_cast<void>(g_AnimationLibrary.Play(id, true, true, false));
    m_StaticAnimations.push_back(entry);
    m_StaticAnimations.back().animation_id = id;
  }
  ReleaseMovies(m_StaticMovies);
  for (const TImage& entry : m_Record.Static_Movies) {
    m_StaticMovies.push_back(entry);
    m_StaticMovies.back().movie_instance = g_LayeredMovieLibrary.Acquire(entry.sprite.c_str());
  }

  if (m_FadeInOnStart)
    Start(true, false, false, nullptr);
  else
    Reset();
  // The flag holds for one start, so the next conversation fades in again unless
  // SetFadeInOnStart(false) comes before it.
  m_FadeInOnStart = true;
  m_MouseHeldLastFrame = MouseHeld();
}

// Loads the pictures of every speech in the current Dialog, not just the one being spoken, then
// shows the speech at m_SpeechIndex. NextSpeech comes here for each further speech, so the lists
// are rebuilt as fresh copies and their clocks and alphas start again from the record's values.
void CDialogsDialog::LoadDialogMedia() {
  ReleaseMedia(false);
  m_NoBlend = false;
  const int dialogs = int(m_Record.Dialogs.size());
  if (m_DialogIndex < 0 || m_DialogIndex >= dialogs) {
    m_State = CS_FINISHED;
    return;
  }
  const TPersDialog& dialog = m_Record.Dialogs[size_t(m_DialogIndex)];
  m_NoBlend = dialog.no_black_blender || m_DialogIndex == dialogs - 1;
  // An image whose sprite is not found is left out, so the entries that RenderLayers draws have a
  // handle. The speech's own image joins without starting its sound, while those in Images start
  // theirs.
  auto join = [this](const TImage& entry, bool startSound) {
    engQuadSprite* sprite = m_Resources ? m_Resources->GetSprite(entry.sprite) : nullptr;
    if (!sprite) return;
    m_DialogImages.push_back(entry);
    TImage& image = m_DialogImages.back();
    image.sprite_handle = sprite;
    if (startSound) image.sound.Start();
  };
  for (const TConversation& speech : dialog.Conversations) {
    join(speech.image, false);
    for (const TImage& entry : speech.Images) join(entry, true);
    for (const TImage& entry : speech.Particles) m_DialogParticles.push_back(entry);
    for (const TImage& entry : speech.Animations) {
      const int id = g_AnimationLibrary.Create(entry.sprite.c_str());
      if (id == -1) continue;
      g_AnimationLibrary.SetLoop(id, true);
      static_cast<void>(g_AnimationLibrary.Play(id, true, true, false));
      m_DialogAnimations.push_back(entry);
      m_DialogAnimations.back().animation_id = id;
    }
    for (const TImage& entry : speech.Movies) {
      m_DialogMovies.push_back(entry);
      m_DialogMovies.back().movie_instance = g_LayeredMovieLibrary.Acquire(entry.sprite.c_str());
    }
  }
  ShowSpeech();
}

void CDialogsDialog::ShowSpeech() {
  const int dialogs = int(m_Record.Dialogs.size());
  if (m_DialogIndex < 0 || m_DialogIndex >= dialogs) {
    m_State = CS_FINISHED;
    HideText(m_AllText);
    HideText(m_PersText);
    return;
  }
  const TPersDialog& dialog = m_Record.Dialogs[size_t(m_DialogIndex)];
  // The sound belongs to the Dialog, so it is cut off and started again with each of its speeches.
  StopChannel(m_SpeechChannel);
  m_SpeechChannel = PlayOnce(dialog.sound);
  // Reached by a Dialog without speeches: index 0 is not below size 0, and CS_NEXT makes the next
  // Update step on to the following Dialog.
  if (m_SpeechIndex >= int(dialog.Conversations.size())) {
    m_State = CS_NEXT;
    return;
  }
  const TConversation& speech = dialog.Conversations[size_t(m_SpeechIndex)];
  for (CText* text : {m_AllText, m_PersText}) {
    if (!text) continue;
    // Shows at most one of the two texts. For type 0, all_text gives true == false and is hidden,
    // while pers_text gives false == false and is shown. A type other than 0 or 1 hides both, and
    // the speech runs its time without text.
    text->SetVisible((text == m_AllText) == (speech.type == 1) &&
                     (speech.type == 0 || speech.type == 1));
    text->SetText(u"");
    text->SetAlign(speech.align);
  }
  m_SpeechTime = float(speech.time);
  CText* chosen = speech.type == 1 ? m_AllText : speech.type == 0 ? m_PersText : nullptr;
  if (!chosen) return;
  chosen->SetText(g_Localization.GetText(speech.speech.c_str()));
  chosen->SetPos(speech.talk_pos.x, speech.talk_pos.y);
}

// Steps through the speeches of a Dialog before going to the next one. With two speeches in Dialog
// 0 and one in Dialog 1, the index pairs run 0/0, 0/1, 1/0 and then 2/0, where ShowSpeech sets
// CS_FINISHED.
void CDialogsDialog::NextSpeech() {
  if (m_DialogIndex < 0 || m_DialogIndex >= int(m_Record.Dialogs.size())) {
    m_State = CS_FINISHED;
    return;
  }
  ++m_SpeechIndex;
  // Set before the loading, because LoadDialogMedia and ShowSpeech may replace it with CS_NEXT or
  // CS_FINISHED.
  m_State = CS_SPEAKING;
  if (m_SpeechIndex < int(m_Record.Dialogs[size_t(m_DialogIndex)].Conversations.size())) {
    LoadDialogMedia();
    return;
  }
  ++m_DialogIndex;
  m_SpeechIndex = 0;
  if (m_DialogIndex < int(m_Record.Dialogs.size()))
    LoadDialogMedia();
  else
    ShowSpeech();
}

void CDialogsDialog::Update(float dt) {
  CXDialog::Update(dt);
  CBlackBlender::Update(dt);
  if (g_GameParams.delay_skip > m_ButtonDelay) {
    m_ButtonDelay += dt;
  } else if (m_ButtonDelay < kButtonsShown) {
    SetButton(m_ButtonOk, true);
    SetButton(m_ButtonSkip, true);
    m_ButtonDelay = kButtonsShown;
  }
  const bool held = MouseHeld();
  // A click is the release of the button: held in the last frame and no longer in this one.
  const bool click = m_MouseHeldLastFrame && !held;
  if (g_DevKeyF5) m_State = CS_FINISHED;

  switch (m_State) {
    case CS_SPEAKING:
      // A plain countdown: a speech lasts its time; 0 ends on the next frame.
      m_SpeechTime -= dt;
      if (m_SpeechTime <= 0.0f || click) {
        m_SpeechTime = 0.0f;
        m_State = m_NoBlend ? CS_NEXT : CS_BLENDING;
      }
      break;
    case CS_NEXT:
      NextSpeech();
      break;
    case CS_FINISHED:
      Close(true);
      break;
    case CS_BLENDING:
      // The overlay takes 255 / 300, about 0.85 seconds, to turn opaque, and only then does the
      // next speech replace the pictures behind it.
      if (!MoveTowardsValue(&m_OverlayAlpha, 255.0f, kOverlaySpeed)) m_State = CS_NEXT;
      break;
    default:
      break;
  }
  if (m_State != CS_BLENDING) MoveTowardsValue(&m_OverlayAlpha, 0.0f, kOverlaySpeed);
  m_MouseHeldLastFrame = held;
  UpdatePictures(dt);
}

void CDialogsDialog::UpdatePictures(float dt) {
  for (TImage& image : m_DialogImages) image.sound.Update(dt);
  for (TImage& image : m_DialogParticles) UpdateParticle(image, dt);
  // Static particles start and run like the Dialog's.
  for (TImage& image : m_StaticParticles) UpdateParticle(image, dt);
  for (TImage& image : m_DialogAnimations) g_AnimationLibrary.Update(image.animation_id, dt);
  for (TImage& image : m_StaticAnimations) g_AnimationLibrary.Update(image.animation_id, dt);
  for (std::vector<TImage>* movies : {&m_DialogMovies, &m_StaticMovies})
    for (TImage& image : *movies)
      if (image.movie_instance) image.movie_instance->Update(dt);

  const float delta = g_Engine->Timer_GetFrameDelta();
  for (TImage& image : m_DialogImages) {
    image.elapsed += delta;
    if (image.elapsed <= image.start_time) continue;
    // With start_time 2 and life_time 3 an image fades in once its clock passes 2 and fades out
    // once it passes 5; a life_time of 0 keeps it up. Its sounds stop when the fade-out has
    // reached 0, not when it begins.
    if (image.life_time > 0.0f && image.elapsed - image.start_time > image.life_time) {
      if (!MoveTowardsValue(&image.alpha, 0.0f, image.coeff_int)) {
        image.sound.Stop(false);
        image.sound.StopOneShot(false);
      }
    } else {
      MoveTowardsValue(&image.alpha, 255.0f, image.coeff_int);
    }
  }
}

void CDialogsDialog::Render() {
  RenderLayers();
  CXDialog::Render();
  if (engQuadSprite* black = g_MainResources ? g_MainResources->GetSprite("spt_black") : nullptr) {
    const uint32_t colour = uint32_t(m_OverlayAlpha) << 24 | 0xFFFFFFu;
    DrawSpriteEx(black, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &colour, nullptr);
  }
  // The buttons stay above the overlay.
  for (CBaseGui* button : {m_ButtonOk, m_ButtonSkip})
    if (button && button->IsVisible()) button->Render();
  CBlackBlender::Render();
}

void CDialogsDialog::RenderLayers() {
  const std::pair<int, std::vector<TImage>*> lists[] = {
      {KIND_STATIC_IMAGE, &m_StaticImages},
      {KIND_STATIC_PARTICLE, &m_StaticParticles},
      {KIND_STATIC_ANIMATION, &m_StaticAnimations},
      {KIND_DIALOG_IMAGE, &m_DialogImages},
      {KIND_DIALOG_PARTICLE, &m_DialogParticles},
      {KIND_DIALOG_ANIMATION, &m_DialogAnimations},
      {KIND_MOVIE, &m_DialogMovies},
      {KIND_MOVIE, &m_StaticMovies}};
  // Sorts the pictures of all lists by draw_layer. A multimap keeps equal keys in the order they
  // were inserted, so within one layer the order of the lists above decides: static images lie
  // lowest and static movies on top.
  for (const auto& [kind, list] : lists)
    for (TImage& image : *list)
      m_LayerOrder.emplace(image.draw_layer, std::make_pair(kind, &image));

  const int textAlpha = m_PersText ? m_PersText->GetAlpha() : 255;
  for (auto& [layer, entry] : m_LayerOrder) {
    TImage& image = *entry.second;
    switch (entry.first) {
      case KIND_STATIC_IMAGE:
        DrawSpriteEx(image.sprite_handle, image.pos.x, image.pos.y, 0.0f, 1.0f, 1.0f, nullptr,
                     nullptr);
        break;
      case KIND_STATIC_PARTICLE:
      case KIND_DIALOG_PARTICLE:
        RenderParticle(image);
        break;
      case KIND_STATIC_ANIMATION:
      case KIND_DIALOG_ANIMATION:
        g_AnimationLibrary.Render(image.animation_id, image.pos.x, image.pos.y, 0.0f, nullptr,
                                  nullptr);
        break;
      case KIND_DIALOG_IMAGE: {
        if (image.elapsed <= image.start_time) break;
        const bool lifeOver =
            image.life_time > 0.0f && image.elapsed - image.start_time > image.life_time;
        // An image that was there from the start and is still within its life follows the alpha of
        // pers_text; one with a delayed start or an ended life uses its own fading alpha.
        const int alpha = image.start_time > 0.0f || lifeOver ? int(image.alpha) : textAlpha;
        const uint32_t colour = uint32_t(alpha) << 24 | 0xFFFFFFu;
        DrawSpriteEx(image.sprite_handle, image.pos.x, image.pos.y, 0.0f, 1.0f, 1.0f, &colour,
                     nullptr);
        break;
      }
      case KIND_MOVIE:
        if (image.movie_instance) image.movie_instance->Render(&image.pos, nullptr);
        break;
      default:
        break;
    }
  }
  // The map holds pointers into the picture vectors, which dangle once a list grows or is cleared,
  // so its entries must not outlive this call.
  m_LayerOrder.clear();
}

// Only begins the end: the static and speech channels stop now, but the pictures stay loaded and
// drawn until OnFaderCovered. A further call while closing is ignored, so the fade is not started
// over.
void CDialogsDialog::Close(bool /*ok*/) {
  if (m_State == CS_CLOSING) return;
  Start(false, false, false, nullptr);
  m_State = CS_CLOSING;
  StopChannel(m_StaticChannel);
  StopChannel(m_SpeechChannel);
}

void CDialogsDialog::OnFaderCovered() {
  // A pending start goes first: m_State can still be CS_IDLE at this point, and the code below
  // would close the dialog instead.
  if (m_StartPending) {
    m_StartPending = false;
    StartConversation();
    return;
  }
  if (m_State == CS_SPEAKING) return;
  CXDialog::Close(true);
  m_DialogIndex = -1;
  m_State = CS_IDLE;
  ReleaseMedia(true);
  m_Resources.reset();
}

// Without all, only the working lists of the current Dialog go, as happens between speeches. With
// all, the lists in the record are emptied too, and nothing can be played until a file is read
// again.
void CDialogsDialog::ReleaseMedia(bool all) {
  StopSounds(m_DialogImages);
  ReleaseEmitters(m_DialogParticles);
  ReleaseAnimations(m_DialogAnimations);
  ReleaseMovies(m_DialogMovies);
  if (!all) return;
  StopSounds(m_StaticImages);
  ReleaseEmitters(m_StaticParticles);
  ReleaseAnimations(m_StaticAnimations);
  ReleaseMovies(m_StaticMovies);
  m_Record.Static_Images.clear();
  m_Record.Static_Particles.clear();
  m_Record.Static_Animations.clear();
  m_Record.Static_Movies.clear();
  m_Record.Dialogs.clear();
}
