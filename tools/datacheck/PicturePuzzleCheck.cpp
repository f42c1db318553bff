/*
 * Checks puzzles made from pictures. CheckJigsawDescription reads its description file and decodes
 * the main picture first, because the four cuts that follow compare their region map and edge
 * picture with its size before the map is flood filled into pieces. CheckPicturePuzzle instead
 * takes a description that is already read and chooses between the rules for linked star chains
 * and those for tile grids. Faults are gathered in a TPuzzleCheck, which CheckPicturePuzzle gets
 * from its caller and adds to.
 */
#include "PicturePuzzleCheck.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/Image.h"
#include "xml/ClassicPuzzleDesc.h"
#include "xml/DescriptionFile.h"
#include "xml/PuzzleDesc.h"
#include "xml/WordsDesc.h"

namespace {

constexpr int kJigsaw = 13, kTileSwap = 55, kLinkPoints = 56, kSliding = 57;
constexpr int kSpark = 100;
constexpr int kSlidingSide = 4;    // the empty tile's id (15) and the slide rule assume 4 by 4
constexpr int kSmallestPiece = 6;  // a region's box must pass 5 texels to become a piece

std::string Size(int width, int height) {
  return std::to_string(width) + " by " + std::to_string(height);
}

// An inside texel of a region map: red, green and blue all non-zero.
bool Inside(uint32_t texel) { return (texel & 0xFFu) && (texel & 0xFF00u) && (texel & 0xFF0000u); }

// The regions of a region map as the engine's cut finds them: four-neighbour
// areas of inside texels, each boxed with the outline texels beside it.
// (The engine's own cut keeps its fill in ordered sets, far too slow to run
// over every bundled map on each check; the data tests cut them with it.)
struct TRegions {
  // Counts the regions big enough for a piece; the others are listed in tooSmall and not counted
  // here.
  int pieces = 0;
  std::vector<std::pair<int, int>> tooSmall;  // top-left corners of boxes too small for a piece
};

// Scans the map row by row and floods outwards from each inside texel not seen yet, so every
// region is counted once, when the scan meets its first texel. Areas that touch only at a corner
// are separate regions.
TRegions FindRegions(const imgImage& map) {
  const int w = map.width, h = map.height;
  // Only inside texels are ever marked. The sides are widened before multiplying so that the
  // product is not formed in int.
  std::vector<uint8_t> seen(size_t(w) * size_t(h), 0);
  TRegions regions;
  std::deque<std::pair<int, int>> queue;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (seen[size_t(y) * w + x] || !Inside(map.pixels[size_t(y) * w + x])) continue;
      int minX = x, maxX = x, minY = y, maxY = y;
      seen[size_t(y) * w + x] = 1;
      queue.push_back({x, y});
      while (!queue.empty()) {
        const auto [px, py] = queue.front();
        queue.pop_front();
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
        const std::pair<int, int> around[] = {
            {px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& [nx, ny] : around) {
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const bool inside = Inside(map.pixels[size_t(ny) * w + nx]);
          // Outline texels join the box but end the fill.
          if (!inside) {
            // The texel is not marked as seen, so an outline one texel wide widens the boxes of
            // the regions on both its sides.
            minX = std::min(minX, nx), maxX = std::max(maxX, nx);
            minY = std::min(minY, ny), maxY = std::max(maxY, ny);
            continue;
          }
          if (seen[size_t(ny) * w + nx]) continue;
          // Marked on entering the queue, not on leaving it, so a texel reached from several
          // neighbours is queued once.
          seen[size_t(ny) * w + nx] = 1;
          queue.push_back({nx, ny});
        }
      }
      // The box includes both end texels and the outline. A lone inside texel gives at most 3 by 3
      // and is too small, while a 4 by 4 area away from the map's border gives 6 by 6 and passes.
      // In a corner of the map the same area reaches only 5 by 5.
      if (maxX - minX + 1 < kSmallestPiece || maxY - minY + 1 < kSmallestPiece)
        regions.tooSmall.push_back({minX, minY});
      else
        ++regions.pieces;
    }
  return regions;
}

// A picture file the jigsaw reads: missing, not decoding, or (when a size is
// given) of another size than the picture are faults.
bool ReadPicture(const TFileReader& read, const std::string& member, const std::string& name,
                 const imgImage* picture, std::vector<uint8_t>& bytes, imgImage& image,
                 TPuzzleCheck& out) {
  // The tests run from name to file to decoding to size and stop at the first failure, so one
  // picture gives at most one fault. The later tests need what the earlier ones produced.
  if (name.empty()) {
    out.faults.push_back({member, "no file named"});
    return false;
  }
  // The reader's empty result stands for a missing file, so a file of no bytes is reported as
  // missing too.
  bytes = read(name);
  if (bytes.empty()) {
    out.faults.push_back({member, "missing file \"" + name + "\""});
    return false;
  }
  if (!imgDecode(bytes, image)) {
    out.faults.push_back({member, "\"" + name + "\" does not decode"});
    return false;
  }
  // A null picture means that there is no size to compare with, and any decoded image passes.
  if (picture && (image.width != picture->width || image.height != picture->height)) {
    out.faults.push_back(
        {member, "\"" + name + "\" is " + Size(image.width, image.height) + ", not the picture's " +
                     Size(picture->width, picture->height) + ": the engine cuts no piece"});
    return false;
  }
  return true;
}

void CheckCut(const TFileReader& read, int n, const std::string& mapName,
              const std::string& edgeName, const imgImage* picture, TPuzzleCheck& out) {
  const std::string mapMember = "mask_alghorithm" + std::to_string(n);
  const std::string edgeMember = "mask_blur" + std::to_string(n);
  std::vector<uint8_t> mapBytes, edgeBytes;
  imgImage map, edges;
  // Both files are read before either result is looked at, so a bad map does not hide a fault in
  // the edge picture.
  const bool mapRead = ReadPicture(read, mapMember, mapName, picture, mapBytes, map, out);
  const bool edgesRead = ReadPicture(read, edgeMember, edgeName, picture, edgeBytes, edges, out);
  // Without the main picture the sizes were never compared, so the map is not searched for
  // regions.
  if (!mapRead || !edgesRead || !picture) return;
  const TRegions regions = FindRegions(map);
  for (const auto& [x, y] : regions.tooSmall)
    out.faults.push_back({mapMember, "the region at " + std::to_string(x) + "," +
                                         std::to_string(y) +
                                         " is too small to become a piece: a stray texel?"});
  // Regions that are too small do not count. A map with one large region and three stray texels
  // gets three faults above and this one as well.
  if (regions.pieces < 2)
    out.faults.push_back({mapMember, "\"" + mapName + "\" cuts " + std::to_string(regions.pieces) +
                                         " piece, fewer than two"});
}

// A star's predecessor list as the game reads it: cut at every "|", each
// piece read with C atoi rules.
std::vector<int> Neighbors(const std::string& text) {
  std::vector<int> ids;
  // Empty text must give an empty list, since that marks the head of a chain. The loop below would
  // turn it into a single 0, which names element 0.
  if (text.empty()) return ids;
  size_t from = 0;
  while (true) {
    const size_t bar = text.find('|', from);
    // At the last piece bar is npos and the length runs past the end, so substr takes what is
    // left. "3|-1" gives 3 and -1, and "3|" gives 3 and 0.
    ids.push_back(std::atoi(text.substr(from, bar - from).c_str()));
    if (bar == std::string::npos) return ids;
    from = bar + 1;
  }
}

// The first pass sorts the stars into chains by mutex and tests each star's link; the second
// judges each chain as a whole. Three stars of one chain at elements 0, 1 and 2 with neighbors "",
// "0" and "1|-1" have one head and one end, and pass.
void CheckStarChart(const TWordsDesc& desc, TPuzzleCheck& out) {
  const auto& stars = desc.Sprites_Desc_States;
  bool spark = false;
  // Per chain: its stars in element order, its ends and its starts.
  struct TChain {
    std::vector<size_t> stars;
    int ends = 0, starts = 0;
  };
  std::map<int, TChain> chains;
  for (size_t i = 0; i < stars.size(); ++i) {
    const TSpriteStates& star = stars[i];
    // The spark belongs to no chain, so it is kept out of the counts.
    if (star.mutex == kSpark) {
      spark = true;
      continue;
    }
    TChain& chain = chains[star.mutex];
    chain.stars.push_back(i);
    const std::vector<int> ids = Neighbors(star.neighbors);
    if (ids.empty()) ++chain.starts;
    // The end mark is looked for in the second place only, as the first holds the predecessor.
    if (ids.size() >= 2 && ids[1] == -1) ++chain.ends;
    // A negative predecessor is passed over without a fault. Cast to size_t below, it would become
    // huge and be reported as an element beyond the list.
    if (ids.empty() || ids[0] < 0) continue;
    const std::string where = "Sprite " + std::to_string(i) + " <neighbors>";
    // The range has to be tested before the predecessor's chain is looked up by index.
    if (static_cast<size_t>(ids[0]) >= stars.size())
      out.faults.push_back({where, "names element " + std::to_string(ids[0]) + " of " +
                                       std::to_string(stars.size()) + ": never linked"});
    else if (stars[size_t(ids[0])].mutex != star.mutex)
      out.faults.push_back({where, "names element " + std::to_string(ids[0]) + " of chain " +
                                       std::to_string(stars[size_t(ids[0])].mutex) +
                                       ", not of its own chain " + std::to_string(star.mutex) +
                                       ": never linked"});
  }
  for (const auto& [number, chain] : chains) {
    // The game starts a chain at its first star in element order.
    const bool firstStarts = Neighbors(stars[chain.stars.front()].neighbors).empty();
    // The counts alone do not settle it: two stars with "1|-1" and "" have one end and one head,
    // but the head is not the first star, so the chain is a fault.
    if (chain.ends != 1 || chain.starts != 1 || !firstStarts)
      out.faults.push_back(
          {"Sprites_Desc_States", "chain " + std::to_string(number) + " has " +
                                      std::to_string(chain.ends) + " ends (-1) and " +
                                      std::to_string(chain.starts) +
                                      " stars without a predecessor, not one end and one head (its "
                                      "first star): it cannot be linked through"});
  }
  if (!spark)
    out.faults.push_back(
        {"Sprites_Desc_States", "no spark element (mutex 100): a wrong click shows nothing"});
}

void CheckTiles(const TWordsDesc& desc, int gameType, const TPictureLookup& pictures,
                TPuzzleCheck& out) {
  const TPuzzleDesc& board = desc.Puzzle;
  const int columns = board.field_data.width, rows = board.field_data.height;
  const std::pair<const char*, const std::string*> looks[] = {
      {"Puzzle <inactive_image>", &board.inactive_image},
      {"Puzzle <active_image>", &board.active_image},
      {"Puzzle <over_image>", &board.over_image}};
  // The names are collected before the grid is tested, so an early return does not lose them.
  // Empty active and over images are allowed, while an empty inactive image is a fault further
  // down.
  for (const auto& [member, name] : looks)
    if (!name->empty()) out.pictures.push_back({member, *name});
  // Returning here also keeps a zero from reaching the divisions below.
  if (columns <= 0 || rows <= 0) {
    out.faults.push_back(
        {"Puzzle <field_data>", "a grid of " + Size(columns, rows) + ": the game refuses it"});
    return;
  }
  // There is no return after this fault, so a 3 by 3 sliding board still has its picture checked.
  if (gameType == kSliding && (columns != kSlidingSide || rows != kSlidingSide))
    out.faults.push_back({"Puzzle <field_data>", "a sliding board of " + Size(columns, rows) +
                                                     ", not 4 by 4: the game refuses it"});
  if (board.inactive_image.empty()) {
    out.faults.push_back({"Puzzle <inactive_image>", "no picture: no tile is made"});
    return;
  }
  // With no lookup, or no pixels for the name, the size rule is skipped.
  const TPicturePixels* picture = pictures ? pictures(board.inactive_image) : nullptr;
  // The division is in whole pixels: a picture 3 wide over 4 columns gives 0 and is a fault, while
  // 7 over 4 gives 1 and passes, as the remainder is not tested.
  if (picture && (picture->width / columns < 1 || picture->height / rows < 1))
    out.faults.push_back(
        {"Puzzle <inactive_image>", "picture \"" + board.inactive_image + "\" of " +
                                        Size(picture->width, picture->height) +
                                        " is smaller than one pixel a cell of " +
                                        Size(columns, rows) + ": the game refuses it"});
}

}  // namespace

bool IsJigsawType(int gameType) { return gameType == kJigsaw; }

// Leaves out the jigsaw, which has a description type and a check of its own.
bool IsPicturePuzzleType(int gameType) {
  return gameType == kTileSwap || gameType == kLinkPoints || gameType == kSliding;
}

TPuzzleCheck CheckJigsawDescription(const std::string& path, const TFileReader& read,
                                    const TNameCheck& particleDeclared) {
  TPuzzleCheck out;
  TClassicPuzzleDesc desc;
  // No fault is added on this return. The caller has to look at the read flag, which is set just
  // below, to tell an unreadable description from a faultless one.
  if (!ReadDescriptionFile(path.c_str(), kPuzzleDescRoot, &desc)) return out;
  out.read = true;
  std::vector<uint8_t> pictureBytes, backBytes;
  imgImage picture, back;
  const bool pictureRead =
      ReadPicture(read, "Name_Puzzle", desc.Name_Puzzle, nullptr, pictureBytes, picture, out);
  // The back picture is optional, and its size is not compared with anything.
  if (!desc.back.empty())
    static_cast<void>(ReadPicture(read, "back", desc.back, nullptr, backBytes, back, out));
  const std::pair<const std::string*, const std::string*> cuts[] = {
      {&desc.mask_alghorithm1, &desc.mask_blur1},
      {&desc.mask_alghorithm2, &desc.mask_blur2},
      {&desc.mask_alghorithm3, &desc.mask_blur3},
      {&desc.mask_alghorithm4, &desc.mask_blur4}};
  int n = 1;
  // When the main picture failed, the cuts get null: they still report files that are missing or
  // do not decode, but compare no sizes and cut nothing. The counter n gives the member names
  // their numbers 1 to 4.
  for (const auto& [map, edges] : cuts)
    CheckCut(read, n++, *map, *edges, pictureRead ? &picture : nullptr, out);
  if (desc.rects.empty())
    out.faults.push_back({"rects",
                          "empty: the loose pieces have nowhere to go and the game "
                          "refuses the description"});
  // Having no particle is allowed, and without a particleDeclared function the name goes
  // unchecked.
  if (!desc.particle.empty() && particleDeclared && !particleDeclared(desc.particle))
    out.faults.push_back({"particle", "\"" + desc.particle +
                                          "\" is no particle system of the location's resources"});
  return out;
}

void CheckPicturePuzzle(const TWordsDesc& desc, int gameType, const TPictureLookup& pictures,
                        TPuzzleCheck& out) {
  // A game type that is none of the three leaves the result as the caller passed it.
  if (gameType == kLinkPoints) CheckStarChart(desc, out);
  if (gameType == kTileSwap || gameType == kSliding) CheckTiles(desc, gameType, pictures, out);
}
