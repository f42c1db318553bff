/*
 * Reads the list of wind files into a map by name and builds effects from it on request. Create
 * finds only what a Load has stored before, and each call gives a separate effect with its own
 * textures.
 */
#include "media/WindManager.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ServiceTrace.h"

CWindManager g_WindManager;

void CWindManager::Init() {
  TraceService("wind", EServiceCall::Created);
  (void)Load(kWindListFile);
}

bool CWindManager::Load(const char* path) {
  const std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs, m_Files);
  const TiXmlElement* root = document ? DescriptionRoot(*document, kWindListRoot) : nullptr;
  if (!root) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Wind list %s refused: %s", path ? path : "(null)",
                                  document ? "no root Declarations" : "missing or unreadable");
    return false;
  }
  TDeclarations list;
  (void)ReadFromElement(*root, &list);
  // A file that fails leaves an earlier entry of its name in place, and the rest of the list is
  // still read.
  for (const TDeclaration& declaration : list.declaration_array) {
    TWindStruct wind;
    if (ReadDescriptionFile(declaration.Dir.c_str(), kWindFileRoot, &wind,
                            DescriptionSource::DiskThenVfs, m_Files))
      m_Declarations[declaration.Name] = wind;
    else if (g_Engine)
      g_Engine->System_LogRefusal(
          "Wind file %s refused: missing, no root Wind or a member out of place",
          declaration.Dir.c_str());
  }
  return true;
}

std::unique_ptr<CWindEffect> CWindManager::Create(const std::string& name) const {
  const auto it = m_Declarations.find(name);
  if (it == m_Declarations.end()) return nullptr;
  auto effect = std::make_unique<CWindEffect>();
  // Has to come before Setup, which reads the images through it.
  effect->SetFileReader(m_Files);
  effect->Setup(it->second);
  return effect;
}
