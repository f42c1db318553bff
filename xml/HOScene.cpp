#include "xml/HOScene.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>
#include <string_view>

#include "engine/XmlText.h"
#include "platform/files/SafeFile.h"
#include "xml/DataPath.h"
#include "xml/MiniGameState.h"

namespace {

ISceneWorld* g_SceneWorld = nullptr;

void CaptureGameWorldObjects(std::vector<TWorldField>& out, CWorldGame* owner) {
  if (g_SceneWorld) g_SceneWorld->CaptureFields(out, owner);
}

void CreateWorldObjectsFromScene(const THOScene& scene, CWorldGame* owner) {
  if (g_SceneWorld) g_SceneWorld->CreateObjects(scene, owner);
}

TiXmlDocument NewSceneDocument() {
  TiXmlDocument document;
  document.InsertEndChild(TiXmlDeclaration("1.0", "", ""));
  return document;
}

// Adds the "Scene" element with the fields of the owner's world objects;
// false when a field could not be written.
[[nodiscard]] bool AddCapturedScene(TiXmlDocument& document, CWorldGame* owner) {
  THOScene scene;
  CaptureGameWorldObjects(scene.fields, owner);
  TiXmlElement root(kSceneRoot);
  if (!GetBinding<THOScene>()->WriteXml(&root, scene, TBindParams{})) return false;
  document.InsertEndChild(root);
  return true;
}

// Written as the saved texts are (UTF-8, so that it reads back), whole
// through the crash-safe writer.
bool SaveSceneDocument(const std::string& path) {
  TiXmlDocument document = NewSceneDocument();
  if (!AddCapturedScene(document, nullptr)) return false;
  std::unique_ptr<char[]> text;
  (void)XmlDocumentToText(document, text);  // always true
  const std::string_view bytes(text.get());
  return WriteFileSafely(path,
                         std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Reads the scene under root and creates it. Scene files of the data are
// taken as far as they read: a field list that fails to read whole stays
// empty, which creates nothing.
void CreateFromRoot(const TiXmlElement& root, CWorldGame* owner) {
  THOScene scene;
  (void)ReadFromElement(root, &scene);  // taken as far as it read
  CreateWorldObjectsFromScene(scene, owner);
}

}  // namespace

void SetSceneWorld(ISceneWorld* world) { g_SceneWorld = world; }

bool LoadSceneFromText(const char* text, CWorldGame* owner) {
  // Saved texts come from player files: they nest no deeper than states.
  if (!text) return false;
  TiXmlDocument document;
  if (!ParseXmlText(text, document, kMaxStateNesting)) return false;
  const TiXmlElement* root = DescriptionRoot(document, kSceneRoot);
  if (!root) return false;
  THOScene scene;
  // An empty "Scene" (what WriteEmptySceneText writes) is a scene without
  // fields; a field list that is there must read whole.
  if (root->FirstChildElement() && !ReadFromElement(*root, &scene)) return false;
  CreateWorldObjectsFromScene(scene, owner);
  return true;
}

bool LoadSceneFile(const char* path, CWorldGame* owner, const VfsFileReader& vfs) {
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs, vfs);
  if (!document) return false;
  const TiXmlElement* root = DescriptionRoot(*document, kSceneRoot);
  if (!root) return false;
  CreateFromRoot(*root, owner);
  return true;
}

bool ReadSceneText(const char* text, THOScene& scene) {
  scene = THOScene();
  if (!text) return false;
  TiXmlDocument document;
  if (!ParseXmlText(text, document, kMaxStateNesting)) return false;
  const TiXmlElement* root = DescriptionRoot(document, kSceneRoot);
  if (!root) return false;
  if (root->FirstChildElement() && !ReadFromElement(*root, &scene)) {
    scene = THOScene();
    return false;
  }
  return true;
}

bool ReadSceneFile(const char* path, THOScene& scene, const VfsFileReader& vfs) {
  scene = THOScene();
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs, vfs);
  if (!document) return false;
  const TiXmlElement* root = DescriptionRoot(*document, kSceneRoot);
  if (!root) return false;
  (void)ReadFromElement(*root, &scene);  // taken as far as it read
  return true;
}

bool WriteEmptySceneText(std::unique_ptr<char[]>* out) {
  if (!out) return false;
  TiXmlDocument document = NewSceneDocument();
  document.InsertEndChild(TiXmlElement(kSceneRoot));
  return XmlDocumentToText(document, *out);
}

bool SaveSceneToText(std::unique_ptr<char[]>* out, CWorldGame* owner) {
  if (!out) return false;
  TiXmlDocument document = NewSceneDocument();
  if (!AddCapturedScene(document, owner)) return false;
  return XmlDocumentToText(document, *out);
}

bool SaveSceneFile(const char* path) {
  std::string resolved;
  if (!path || !ResolveDataPath(path, resolved)) return false;
  return SaveSceneDocument(resolved);
}

bool SaveSceneFileAtPath(const std::string& path) { return SaveSceneDocument(path); }

bool LoadSceneFileAtPath(const std::string& path, CWorldGame* owner) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  return LoadSceneFromText(text.str().c_str(), owner);
}
