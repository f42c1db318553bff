// Objects that can be made in the laboratory
// ("Data/Scripts/Game/Laboratory/Laboratory.xml"; the root name is not
// compared).
#pragma once

#include <string>
#include <vector>

#include "xml/DescriptionFile.h"
#include "xml/XmlBinding.h"

class engQuadSprite;
class engSpriteParticles;

// A particle system drawn with an object (items "particle").
struct TParticleConst {
  std::string particle_constantly;
  engSpriteParticles* particle_system = nullptr;  // runtime: made by the laboratory
  engVector particle_constantly_pos;

  bool operator==(const TParticleConst&) const = default;

  static void BindMembers(MemberTiXmlBinding<TParticleConst>& b) {
    b.Required("particle_constantly", &TParticleConst::particle_constantly);
    b.Required("particle_constantly_pos", &TParticleConst::particle_constantly_pos);
  }
};

// One laboratory object (items "object"). The flight effect of a bought
// object is kept by the laboratory beside the record.
struct TLabDesc {
  std::string name;
  std::string icon_spt;
  engQuadSprite* icon_sprite = nullptr;  // runtime
  std::string element_spt;
  engQuadSprite* element_sprite = nullptr;  // runtime
  engVector position;
  std::string particle;
  int money = 0;
  bool placed = false;  // runtime
  bool flying = false;  // runtime
  std::vector<std::string> dependes_objects;
  bool artefact = false;
  std::vector<TParticleConst> const_particles;
  engVector particle_delta;

  bool operator==(const TLabDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TLabDesc>& b) {
    b.Required("name", &TLabDesc::name);
    b.Required("icon_spt", &TLabDesc::icon_spt);
    b.Required("element_spt", &TLabDesc::element_spt);
    b.Required("position", &TLabDesc::position);
    b.Required("particle", &TLabDesc::particle);
    b.Optional("particle_delta", &TLabDesc::particle_delta);
    b.Required("money", &TLabDesc::money);
    b.Optional("dependes_objects", &TLabDesc::dependes_objects);
    b.Optional("artefact", &TLabDesc::artefact);
    b.Optional("const_particles", &TLabDesc::const_particles);
  }
};

struct TLaboratoryDesc {
  std::string Resources;
  std::vector<TLabDesc> Objects_Descs;

  bool operator==(const TLaboratoryDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TLaboratoryDesc>& b) {
    b.Required("Resources", &TLaboratoryDesc::Resources);
    b.Required("Objects_Descs", &TLaboratoryDesc::Objects_Descs);
  }
};

inline constexpr const char* kLaboratoryPath = "Data/Scripts/Game/Laboratory/Laboratory.xml";

// Disk, else the virtual file system; any root name. False when a member
// fails, keeping what was read.
[[nodiscard]] bool LoadLaboratoryDesc(TLaboratoryDesc* out, const char* path = kLaboratoryPath,
                                      const VfsFileReader& vfs = kModuleVfs);
