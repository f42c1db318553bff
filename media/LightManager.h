// The lights: the descriptions of "data/Scripts/Lighting/Descritpion.xml"
// read once at start-up with the resource script of their sprites, the lights
// created from them, the flicker step of every created light once a frame
// and the brightest light level of that frame.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/ResourceSet.h"
#include "engine/Vector.h"
#include "media/Light.h"
#include "xml/DescriptionFile.h"
#include "xml/LightDesc.h"

class CLightManager {
 public:
  CLightManager() = default;
  // Lights still alive stop reporting to the manager.
  ~CLightManager();
  CLightManager(const CLightManager&) = delete;
  CLightManager& operator=(const CLightManager&) = delete;

  // Load of the light list; refusals are logged.
  void Init();
  // Empties the descriptions, reads the list (disk first, then the virtual
  // file system; root "LightsManager"), makes the resource set of its
  // "Resources" script and stores each light file that reads under its
  // name. False when the list cannot be read or has another root. Lights
  // still alive let go of their description and sprite first, and from then
  // on draw and flicker no more.
  [[nodiscard]] bool Load(const char* path);
  // Reads one light file (disk first, then the virtual file system); members
  // the file leaves out keep their values. True when its root is "Light".
  [[nodiscard]] bool LoadLightFile(const char* path, TLightDesc& into);

  // A new light of a declared name at the position (null: (0, 0)), with its
  // sprite from the resource set, entered in the created lights; null for a
  // null or undeclared name.
  std::unique_ptr<CLight> Create(const char* name, const engVector* position);
  // Deletes a light this manager created and lists; any other is left alone.
  void Destroy(std::unique_ptr<CLight>& light);
  // Once a frame: the brightest level becomes 0, then every created
  // flickering light takes one flicker step.
  void UpdateAll(float dt);
  float BrightestLevel() const { return m_Brightest; }
  // At exit: deletes the resource set; descriptions stay. Lights still alive
  // let go of their description and sprite first, as at a load.
  void FreeResources();

  // The reader of the files' archive copies; tests put their own here.
  void SetFileReader(const VfsFileReader& reader) { m_Files = reader; }

 private:
  friend class CLight;
  void Forget(CLight* light) { m_Lights.erase(light); }
  // Lights alive drop their pointers into the descriptions and the resource
  // set, which are about to go.
  void ReleaseLights();
  void RaiseBrightest(float level) {
    if (level > m_Brightest) m_Brightest = level;
  }

  std::unique_ptr<engResourceSet> m_Resources;
  std::map<std::string, TLightDesc> m_Descriptions;
  std::set<CLight*> m_Lights;  // created and alive; owned by their creators
  float m_Brightest = 0.0f;
  VfsFileReader m_Files = kModuleVfs;
};

extern CLightManager g_LightManager;
