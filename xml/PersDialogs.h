// A character conversation file: dialogs of lines, each line with its
// speech token, pictures, effects, animations and movies, and the pictures,
// effects and sound that stay for the whole conversation.
#pragma once

#include <string>
#include <vector>

#include "xml/Image.h"
#include "xml/XmlBinding.h"

// One line of a dialog (items "Conversation").
struct TConversation {
  TImage image;
  std::vector<TImage> Images;
  std::vector<TImage> Particles;
  std::vector<TImage> Animations;
  std::vector<TImage> Movies;
  std::string speech;
  int align = 0;
  int type = 0;  // 1 "all_text", 0 "pers_text", other values no text
  engVector talk_pos;
  int time = 2;  // seconds

  bool operator==(const TConversation&) const = default;

  static void BindMembers(MemberTiXmlBinding<TConversation>& b) {
    b.Optional("image", &TConversation::image);
    b.Optional("Images", &TConversation::Images);
    b.Optional("Particles", &TConversation::Particles);
    b.Optional("Animations", &TConversation::Animations);
    b.Optional("Movies", &TConversation::Movies);
    b.Optional("speech", &TConversation::speech);
    b.Optional("align", &TConversation::align);
    b.Optional("type", &TConversation::type);
    b.Optional("talk_pos", &TConversation::talk_pos);
    b.Optional("time", &TConversation::time);
  }
};

// One dialog of a conversation (items "Dialog").
struct TPersDialog {
  std::vector<TConversation> Conversations;
  bool no_black_blender = false;
  std::string sound;

  bool operator==(const TPersDialog&) const = default;

  static void BindMembers(MemberTiXmlBinding<TPersDialog>& b) {
    b.Optional("Conversations", &TPersDialog::Conversations);
    b.Optional("no_black_blender", &TPersDialog::no_black_blender);
    b.Optional("sound", &TPersDialog::sound);
  }
};

// A conversation file; its root element may have any name.
struct TPersDialogs {
  std::string Resources;
  std::vector<TPersDialog> Dialogs;
  std::vector<TImage> Static_Images;
  std::vector<TImage> Static_Particles;
  std::vector<TImage> Static_Animations;
  std::vector<TImage> Static_Movies;
  std::string Static_Sound;

  bool operator==(const TPersDialogs&) const = default;

  static void BindMembers(MemberTiXmlBinding<TPersDialogs>& b) {
    b.Optional("Resources", &TPersDialogs::Resources);
    b.Optional("Dialogs", &TPersDialogs::Dialogs);
    b.Optional("Static_Images", &TPersDialogs::Static_Images);
    b.Optional("Static_Particles", &TPersDialogs::Static_Particles);
    b.Optional("Static_Animations", &TPersDialogs::Static_Animations);
    b.Optional("Static_Movies", &TPersDialogs::Static_Movies);
    b.Optional("Static_Sound", &TPersDialogs::Static_Sound);
  }
};
