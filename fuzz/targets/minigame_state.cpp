// Mini-game state texts from saved progress. The first byte picks the state
// form; a state that reads is written again, and what is written must read
// back.
#include <cstdlib>
#include <string>
#include <vector>

#include "support/FuzzTarget.h"
#include "xml/Match3Serialize.h"
#include "xml/MemoryCellSave.h"
#include "xml/MiniGameState.h"
#include "xml/MiniGameWordsSerialize.h"
#include "xml/PairStrExVec.h"
#include "xml/SVecStringSerialize.h"
#include "xml/SerializeArrays.h"
#include "xml/SpriteFlower.h"

namespace {

// What is written reads back; the parser's rules for blanks (and for the
// byte-order marks it takes for blanks) may change a text once, after which
// writing and reading give the same text.
template <class T>
void RoundTrip(const std::string& text) {
  T state{};
  if (!ReadMiniGameState(text.c_str(), &state)) return;
  const std::string written = WriteStateText(state);
  T back{};
  if (written.empty() || !ReadMiniGameState(written.c_str(), &back)) std::abort();
  const std::string again = WriteStateText(back);
  T third{};
  if (!ReadMiniGameState(again.c_str(), &third) || WriteStateText(third) != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzSplit input(data, size);
  const std::string text(reinterpret_cast<const char*>(input.rest), input.restSize);
  switch (input.selector % 11) {
    case 0:
      return RoundTrip<TSerializeIntArray>(text), 0;
    case 1:
      return RoundTrip<TSerializeEngVectorArray>(text), 0;
    case 2:
      return RoundTrip<TSerializeFloatArray>(text), 0;
    case 3:
      return RoundTrip<TSerializePaletteFlower>(text), 0;
    case 4:
      return RoundTrip<std::vector<TSpriteFlower>>(text), 0;
    case 5:
      return RoundTrip<std::vector<TMiniGameFieldSerialize>>(text), 0;
    case 6:
      return RoundTrip<TMiniGameWordsSerialize>(text), 0;
    case 7:
      return RoundTrip<TMatch3Serialize>(text), 0;
    case 8:
      return RoundTrip<TSVecStringSerialize>(text), 0;
    case 9:
      return RoundTrip<TPairStrExVec>(text), 0;
    default:
      return RoundTrip<std::vector<TMemoryCellSave>>(text), 0;
  }
}
