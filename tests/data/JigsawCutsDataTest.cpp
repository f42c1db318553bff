// The bundled jigsaw's region maps: drawn without a blended texel (a grey
// texel on a line would join two pieces) and cut by the engine into the
// pieces each cut promises.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BuiltData.h"
#include "engine/RegionMapCutting.h"
#include "platform/image/Image.h"
#include "xml/ClassicPuzzleDesc.h"
#include "xml/DescriptionFile.h"
#include "xml/PuzzleDesc.h"

namespace {

// Takes the four map and edge file pairs named in the puzzle description through one loop, which
// decodes each map to count its texels, then cuts the shared picture with it and compares the
// number of pieces.
class JigsawCuts : public BuiltData {};

// A file that can't be read gives an empty vector, just as an empty file does. The bytes are
// copied out before the VFS buffer is freed, so callers have nothing to release.
std::vector<uint8_t> Bytes(const std::string& name) {
  uint32_t size = 0;
  void* data = VfsReadFile(name.c_str(), &size);
  if (!data) return {};
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::vector<uint8_t> copy(bytes, bytes + size);
  VfsFreeFile(data);
  return copy;
}

TEST_F(JigsawCuts, EachRegionMapIsCrispAndCutsIntoItsPieces) {
  TClassicPuzzleDesc desc;
  ASSERT_TRUE(ReadDescriptionFile("Data/Maps/village/Puzzles/jigsaw.xml", kPuzzleDescRoot, &desc));
  const std::vector<uint8_t> picture = Bytes(desc.Name_Puzzle);
  ASSERT_FALSE(picture.empty());
  // The names are references into desc, which has to outlive the table.
  struct TCut {
    const std::string& map;
    const std::string& edges;
    size_t pieces;
  };
  for (const TCut& cut : {TCut{desc.mask_alghorithm1, desc.mask_blur1, 12},
                          TCut{desc.mask_alghorithm2, desc.mask_blur2, 20},
                          TCut{desc.mask_alghorithm3, desc.mask_blur3, 30},
                          TCut{desc.mask_alghorithm4, desc.mask_blur4, 42}}) {
    SCOPED_TRACE(cut.map);
    const std::vector<uint8_t> map = Bytes(cut.map), edges = Bytes(cut.edges);
    imgImage decoded;
    ASSERT_TRUE(imgDecode(map, decoded));
    size_t blended = 0;
    // Only opaque black and opaque white pass: 0xFF808080 counts as blended, and so does a
    // half-transparent white, 0x80FFFFFF.
    for (uint32_t texel : decoded.pixels)
      if (texel != 0xFF000000u && texel != 0xFFFFFFFFu) ++blended;
    EXPECT_EQ(blended, 0u);

    engPieceMap pieces;
    ASSERT_TRUE(CutPiecesByRegionMap(map.data(), uint32_t(map.size()), picture.data(),
                                     uint32_t(picture.size()), edges.data(), uint32_t(edges.size()),
                                     pieces));
    // A wrong count doesn't end the test here, so the textures below are still freed.
    EXPECT_EQ(pieces.size(), cut.pieces);
    for (auto& [at, sprite] : pieces) g_Engine->Texture_Free(sprite->quad.tex);
  }
}

}  // namespace
