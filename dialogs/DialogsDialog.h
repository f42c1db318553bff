// The character conversation dialog ("dialog_dialogs", "dialog_dialogs_obj",
// "glob_obj_dlg", "shop_dialog"): plays a conversation file, Dialog by
// Dialog and speech by speech, over timed pictures, particle effects,
// animations and layered movies, with sounds, a black overlay between
// speeches and fades through its own fader. It closes itself with ok when
// the conversation is over.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/XDialog.h"
#include "media/BlackBlender.h"
#include "xml/DescriptionFile.h"
#include "xml/PersDialogs.h"

class CText;
class engResourceSet;

enum EConversationState {
  CS_IDLE = 0,
  CS_SPEAKING = 1,
  CS_NEXT = 3,
  CS_FINISHED = 4,
  CS_CLOSING = 5,
  CS_BLENDING = 6
};

// Reads a conversation file (any root; disk first, then the file system
// module) into record. False for a refused name or a file from neither
// place; a member that fails keeps what was read before it.
[[nodiscard]] bool ReadConversationFile(const char* path, TPersDialogs* record,
                                        const VfsFileReader& vfs = kModuleVfs);

class CDialogsDialog : public CXDialog, public CBlackBlender {
 public:
  // The kinds of picture in the draw order.
  enum EPictureKind {
    KIND_STATIC_IMAGE = 0,
    KIND_STATIC_PARTICLE = 1,
    KIND_STATIC_ANIMATION = 2,
    KIND_DIALOG_IMAGE = 3,
    KIND_DIALOG_PARTICLE = 4,
    KIND_DIALOG_ANIMATION = 6,
    KIND_MOVIE = 7
  };

  CDialogsDialog();
  ~CDialogsDialog() override;

  // Finds "all_text", "pers_text", "button_ok" and "button_skip_to_next";
  // the skip button advances, the fader's covered event starts or ends.
  bool Init() override;
  void Update(float dt) override;
  // The pictures by layer, the dialog, the overlay, the buttons over it and
  // the fader.
  void Render() override;
  // Ends the conversation with a fade to black; ok whatever is asked.
  void Close(bool ok) override;
  virtual void RenderLayers();
  // Lets go of the current Dialog's media; with all, of the whole file's.
  virtual void ReleaseMedia(bool all);

  // The conversation file the next LoadConversation plays.
  void SetDialogFile(const std::string& path) { m_FilePath = path; }
  // Shows the dialog and starts the conversation, at once or once the fader
  // has darkened the screen. A missing or empty file closes it with ok.
  void LoadConversation(bool immediate);
  // The next speech, the next Dialog, or the end.
  void NextSpeech();
  // The fader covered the screen: the deferred start, or the end.
  void OnFaderCovered();
  // Cleared by the controller before one load: that start shows at once.
  void SetFadeInOnStart(bool fade) { m_FadeInOnStart = fade; }

  EConversationState GetConversationState() const { return m_State; }
  bool IsStartPending() const { return m_StartPending; }
  const std::string& GetDialogFile() const { return m_FilePath; }
  int GetDialogIndex() const { return m_DialogIndex; }
  int GetSpeechIndex() const { return m_SpeechIndex; }
  float GetSpeechTime() const { return m_SpeechTime; }
  float GetOverlayAlpha() const { return m_OverlayAlpha; }
  bool IsNoBlend() const { return m_NoBlend; }
  const TPersDialogs& GetRecord() const { return m_Record; }
  const std::vector<TImage>& GetDialogImages() const { return m_DialogImages; }
  const std::vector<TImage>& GetDialogParticles() const { return m_DialogParticles; }
  const std::vector<TImage>& GetDialogAnimations() const { return m_DialogAnimations; }
  const std::vector<TImage>& GetDialogMovies() const { return m_DialogMovies; }
  const std::vector<TImage>& GetStaticImages() const { return m_StaticImages; }
  const std::vector<TImage>& GetStaticParticles() const { return m_StaticParticles; }
  const std::vector<TImage>& GetStaticAnimations() const { return m_StaticAnimations; }
  const std::vector<TImage>& GetStaticMovies() const { return m_StaticMovies; }
  engResourceSet* GetResources() const { return m_Resources.get(); }

 private:
  void StartConversation();
  void LoadDialogMedia();
  void ShowSpeech();
  bool MouseHeld() const;
  void UpdatePictures(float dt);
  static void OnCovered(void* sender, void* context);
  static void OnSkip(void* sender, void* context);

  EConversationState m_State = CS_IDLE;
  bool m_StartPending = false;
  TPersDialogs m_Record;
  std::string m_FilePath;
  CText* m_AllText = nullptr;
  CText* m_PersText = nullptr;
  CBaseGui* m_ButtonOk = nullptr;
  CBaseGui* m_ButtonSkip = nullptr;
  int m_DialogIndex = -1;
  int m_SpeechIndex = 0;
  std::vector<TImage> m_DialogImages, m_DialogParticles, m_DialogAnimations, m_DialogMovies;
  std::vector<TImage> m_StaticImages, m_StaticParticles, m_StaticAnimations, m_StaticMovies;
  int m_StaticChannel = -1;
  int m_SpeechChannel = -1;
  std::unique_ptr<engResourceSet> m_Resources;
  float m_SpeechTime = 0.0f;
  bool m_MouseHeldLastFrame = false;
  bool m_FadeInOnStart = true;
  bool m_NoBlend = false;
  float m_OverlayAlpha = 0.0f;
  float m_ButtonDelay = 0.0f;
  std::multimap<int, std::pair<int, TImage*>> m_LayerOrder;
};
