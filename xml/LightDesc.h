// Light descriptions: the light list with its resource script, and one
// flickering light.
#pragma once

#include <string>
#include <vector>

#include "xml/XmlBinding.h"

// The list file's name is spelled so in the data.
inline constexpr const char* kLightListFile = "data/Scripts/Lighting/Descritpion.xml";
inline constexpr const char* kLightListRoot = "LightsManager";
inline constexpr const char* kLightFileRoot = "Light";

// One entry of the light list, giving a light's name and path; the light's own settings are in
// TLightDesc.
struct TLightManagerData {
  std::string name;
  std::string path;

  bool operator==(const TLightManagerData&) const = default;

  static void BindMembers(MemberTiXmlBinding<TLightManagerData>& b) {
    b.Required("name", &TLightManagerData::name);
    b.Required("path", &TLightManagerData::path);
  }
};

struct TLightManagerDesc {
  std::string Resources;
  std::vector<TLightManagerData> Lights;

  bool operator==(const TLightManagerDesc&) const = default;

  // Members are matched by position, so the Resources element has to come before Lights in the
  // list file.
  static void BindMembers(MemberTiXmlBinding<TLightManagerDesc>& b) {
    b.Required("Resources", &TLightManagerDesc::Resources);
    b.Required("Lights", &TLightManagerDesc::Lights);
  }
};

// One light file.
struct TLightDesc {
  std::string Sprite;
  int Ability = -1;
  int Receiver = 0;
  int MaxLightDensity = 1;
  float TimeFrequency = 1.0f;
  int Emission = 1;
  std::string Param1;
  std::string Param2;

  bool operator==(const TLightDesc&) const = default;

  // A required member that is missing or out of place ends the read with false; the members before
  // it keep their new values and those after it stay as they were.
  static void BindMembers(MemberTiXmlBinding<TLightDesc>& b) {
    b.Required("Sprite", &TLightDesc::Sprite);
    b.Required("Ability", &TLightDesc::Ability);
    b.Required("Receiver", &TLightDesc::Receiver);
    b.Required("MaxLightDensity", &TLightDesc::MaxLightDensity);
    // If Emission comes next instead, ReadMember stores ZeroValue<float>() here, replacing the
    // 1.0f initialiser, and the same child is then offered to Emission.
    b.Optional("TimeFrequency", &TLightDesc::TimeFrequency);
    b.Required("Emission", &TLightDesc::Emission);
    b.Required("Param1", &TLightDesc::Param1);
    b.Required("Param2", &TLightDesc::Param2);
  }
};
