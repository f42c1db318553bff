// The bundled particle effects: every effect the data's "magic.xml" names
// loads through the file system module and the particle layer, and its
// images exist with the sizes the effect gives.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "media/ParticleManager.h"
#include "platform/image/Image.h"
#include "platform/modules/VfsModule.h"
#include "xml/DataPath.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The effect names of the list, in file order.
std::vector<std::string> ListedNames(const fs::path& list) {
  TiXmlDocument document(list.string());
  std::vector<std::string> names;
  if (!document.LoadFile()) return names;
  const TiXmlElement* array = document.RootElement()->FirstChildElement("array");
  for (const TiXmlElement* p = array ? array->FirstChildElement("particle") : nullptr; p;
       p = p->NextSiblingElement("particle"))
    if (const TiXmlElement* name = p->FirstChildElement("name"); name && name->GetText())
      names.emplace_back(name->GetText());
  return names;
}

TEST(ParticleData, EveryListedEffectLoadsWithItsImages) {
  const fs::path source = ENGINE_SOURCE_DIR, built = ENGINE_BUILD_DIR;
  const std::vector<std::string> names =
      ListedNames(source / "data" / "Data" / "Scripts" / "Particles" / "magic.xml");
  // Every effect the scenes name is listed (a set's >= would compare in order).
  const std::set<std::string> listed(names.begin(), names.end());
  const std::set<std::string> needed{"fire", "sparkles", "find_object", "void_click",
                                     "cursor_motes"};
  EXPECT_TRUE(std::includes(listed.begin(), listed.end(), needed.begin(), needed.end()));

  SetDataRoot(built);
  ASSERT_TRUE(LoadVfsModule(ENGINE_VFS_MODULE_PATH, built.c_str()));
  {
    CParticleManager manager;
    ASSERT_TRUE(manager.LoadList(kParticleListFile));
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const int id = manager.Create(name.c_str());
      ASSERT_NE(id, FX_NO_EMITTER) << manager.Layer().LastError();
      const fxEffectDesc& effect = manager.Layer().Emitter(id)->Effect().desc;
      for (const fxImageDesc& image : effect.images) {
        const std::vector<uint8_t> bytes =
            image.png.empty()
                ? ReadFile(built / "Data" / "Sprites" / "fx_textures" / image.fileName)
                : image.png;
        imgImage decoded;
        ASSERT_TRUE(imgDecode(bytes, decoded)) << image.fileName;
        EXPECT_EQ(decoded.width, image.width) << image.fileName;
        EXPECT_EQ(decoded.height, image.height) << image.fileName;
      }
    }
  }
  UnloadVfsModule();
  SetDataRoot({});
}

}  // namespace
