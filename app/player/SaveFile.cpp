/*
 * Turns a player's progress into the bytes of a .save file and back. The file carries no field
 * tags, so the order of the calls is the format: EncodeSave and ReadProgress, with their helpers
 * for nested records, must handle the same fields in the same order and width. Writer and reader
 * remember their first error, which the caller gets as text. Loading takes three steps: DecodeSave
 * fills a separate TSaveImage, IsWholeSave tells whether the file ended too soon or ran on, and
 * ApplySave merges the image into existing progress.
 */
#include "app/player/SaveFile.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/files/LittleEndian.h"
#include "xml/InventoryEntryList.h"

namespace {

// A string is read in chunks of this size; each keeps its text up to its
// first zero byte.
constexpr size_t kStringChunk = 4096;

// The limit of every count and length.
constexpr size_t kMaxCount = static_cast<size_t>(std::numeric_limits<int32_t>::max());

// ---------------------------------------------------------------- writing

class SaveWriter {
 public:
  // Int32, Flag32 and Trunc32 take four bytes in the file and U8 takes one, so changing a field
  // from one width to the other shifts whatever follows it.
  void Int32(int32_t value) { m_Out.WriteInt32(value); }
  void U8(uint8_t value) { m_Out.WriteUInt8(value); }
  // Any nonzero value becomes 1, so a byte of 5 comes back as 1 after a load; U8 keeps the byte
  // itself.
  void Flag32(uint8_t value) { m_Out.WriteInt32(value != 0 ? 1 : 0); }
  // The fraction is lost: 12.75 is stored as 12 and read back as 12.0.
  void Trunc32(float value) { m_Out.WriteInt32(TruncateToInt32(value)); }
  // The text goes out behind its length, so an empty one still takes four bytes; the minimum entry
  // sizes in the reading half build on that.
  void String(std::string_view field, const std::string& text) {
    if (!m_Out.WriteSizedBytes(text)) Refuse(field, text.size());
  }
  void Count(std::string_view field, size_t count) {
    // A larger count would not survive the cast to int32. Zero is written in its place, and since
    // the recorded error makes EncodeSave drop the bytes, the mismatch with the entries that
    // follow does not reach its caller.
    if (count > kMaxCount) {
      Refuse(field, count);
      count = 0;
    }
    m_Out.WriteInt32(static_cast<int32_t>(count));
  }
  // A std::set iterates in sorted order, so equal sets give equal bytes whatever order they were
  // filled in.
  void StringSet(std::string_view field, const std::set<std::string>& set) {
    Count(field, set.size());
    for (const std::string& text : set) String(field, text);
  }

  bool Failed() const { return !m_Error.empty(); }
  const std::string& Error() const { return m_Error; }
  const std::vector<uint8_t>& Bytes() const { return m_Out.Bytes(); }

 private:
  void Refuse(std::string_view field, size_t size) {
    // Keeps the first error and lets writing go on, which is why the write helpers return nothing
    // and EncodeSave checks Failed once, at the end.
    if (Failed()) return;
    m_Error = "field '";
    m_Error.append(field).append("': ").append(std::to_string(size));
    m_Error.append(" entries or bytes do not fit an int32 count");
  }

  LittleEndianWriter m_Out;
  std::string m_Error;
};

int32_t SaturatedSum(int32_t a, int32_t b) {
  // Adding in 64 bits cannot overflow, so the range tests see the true sum: 2147483647 + 1 gives
  // 2147483648 and is held at 2147483647.
  const int64_t sum = int64_t{a} + int64_t{b};
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

// The file's order is not the struct's: map_room, mood and location_extra come before the items.
// ReadLocationState must follow the order used here.
void WriteLocationState(SaveWriter& w, const TLocationState& state) {
  w.Int32(state.player_index);
  w.Int32(state.sub_location);
  w.Int32(state.game_time);
  w.Int32(state.map_room);
  w.Int32(state.mood);
  w.Int32(state.location_extra);
  w.Count("items", state.items.size());
  for (const TInventoryItemState& item : state.items) {
    w.String("items.name", item.name);
    // One number holds both counts: count 3 with arriving 2 is stored as 5. Saturating keeps a
    // count near the limit from overflowing.
    w.Int32(SaturatedSum(item.count, item.arriving));
    w.Trunc32(item.aux_float);
    w.Int32(item.leaving);
    w.Int32(item.state_index);
    w.Int32(item.tag);
    w.Int32(item.use_count);
  }
}

void WriteIntStringMap(SaveWriter& w, std::string_view field,
                       const std::map<int32_t, std::string>& map) {
  w.Count(field, map.size());
  for (const auto& [key, text] : map) {
    w.Int32(key);
    w.String(field, text);
  }
}

void WriteIntIntMap(SaveWriter& w, std::string_view field, const std::map<int32_t, int32_t>& map) {
  w.Count(field, map.size());
  for (const auto& [key, value] : map) {
    w.Int32(key);
    w.Int32(value);
  }
}

void WriteIntSet(SaveWriter& w, std::string_view field, const std::set<int32_t>& set) {
  w.Count(field, set.size());
  for (int32_t value : set) w.Int32(value);
}

// Mirrored by ReadGameProgress. The record carries its own sub_location_number, which matters
// because EncodeSave leaves out the map key.
void WriteGameProgress(SaveWriter& w, const TGameProgress& record) {
  w.String("caption", record.caption);
  w.String("name_desc", record.name_desc);
  w.U8(record.is_sub_game);
  w.Int32(record.game_counter);
  w.Int32(record.game_stored_value);
  w.Int32(record.level_score);
  w.Int32(record.game_play_time);
  w.Trunc32(record.saved_float);
  w.U8(record.sub_location_lock);
  w.U8(record.sub_location_done);
  w.Int32(record.sub_location_number);
  w.Int32(record.game_number);
  w.Int32(record.carried_number);
  w.String("scene_text", record.scene_text);
  w.String("list_scene_text", record.list_scene_text);
  w.String("initial_scene_text", record.initial_scene_text);
  WriteIntStringMap(w, "game_texts", record.game_texts);
  WriteIntSet(w, "done_games", record.done_games);
  WriteIntStringMap(w, "game_texts_outer", record.game_texts_outer);
  WriteIntIntMap(w, "game_times", record.game_times);
  WriteIntIntMap(w, "game_values_a", record.game_values_a);
  WriteIntIntMap(w, "game_values_b", record.game_values_b);
  w.Count("view_offsets", record.view_offsets.size());
  // Offsets lose their fractions: x 10.5 and y -3.9 are stored as 10 and -3.
  for (const auto& [key, offset] : record.view_offsets) {
    w.Int32(key);
    w.Trunc32(offset.x);
    w.Trunc32(offset.y);
  }
  WriteIntIntMap(w, "game_states", record.game_states);
  w.String("sub_game_text", record.sub_game_text);
  w.String("counter_text", record.counter_text);
  w.U8(record.game_flag_a);
  w.U8(record.game_state_flag);
  w.StringSet("found_names", record.found_names);
  w.Count("name_game_pairs", record.name_game_pairs.size());
  // The map key is itself a pair, written as name, then number. With an empty name an entry takes
  // 4 + 4 + 4 = 12 bytes, the minimum ReadGameProgress passes to Count.
  for (const auto& [key, value] : record.name_game_pairs) {
    w.String("name_game_pairs", key.first);
    w.Int32(key.second);
    w.Int32(value);
  }
  WriteIntSet(w, "sub_game_ids", record.sub_game_ids);
}

void WriteStringIntMap(SaveWriter& w, std::string_view field,
                       const std::map<std::string, int32_t>& map) {
  w.Count(field, map.size());
  for (const auto& [key, value] : map) {
    w.String(field, key);
    w.Int32(value);
  }
}

void WriteIntVector(SaveWriter& w, std::string_view field, const std::vector<int32_t>& values) {
  w.Count(field, values.size());
  for (int32_t value : values) w.Int32(value);
}

void WriteIntSetMap(SaveWriter& w, std::string_view field,
                    const std::map<int32_t, std::set<std::string>>& map) {
  w.Count(field, map.size());
  for (const auto& [key, set] : map) {
    w.Int32(key);
    w.StringSet(field, set);
  }
}

// Smallest encodings, taken from the encoding of an empty record so they
// follow the format.
size_t EncodedSize(const TGameProgress& record) {
  // Encodes into a writer that is thrown away, just to measure it; a field added to
  // WriteGameProgress thus raises the minimum in ReadProgress without a second edit.
  SaveWriter w;
  WriteGameProgress(w, record);
  return w.Bytes().size();
}
// For a default state this is 28: six int32 fields of 4 bytes and an items count of zero.
size_t EncodedSize(const TLocationState& state) {
  SaveWriter w;
  WriteLocationState(w, state);
  return w.Bytes().size();
}

// ---------------------------------------------------------------- reading

// Reads numbers as the file's loader does: a file that ends early reads as
// zeros. Lengths and counts are checked against the bytes left.
class SaveReader {
 public:
  explicit SaveReader(std::span<const uint8_t> bytes) : m_In(bytes) {}

  // An error can come from the checks here or from m_In. Refuse records nothing once either has
  // failed, so Error gives the first reason.
  bool Failed() const { return !m_Error.empty() || m_In.Failed(); }
  const std::string& Error() const { return m_Error.empty() ? m_In.Error() : m_Error; }
  size_t Offset() const { return m_In.Offset(); }
  size_t Remaining() const { return m_In.Remaining(); }

  // Running out of bytes is not a failure here: the value is filled up with zeros, EndedAt
  // remembers the place and the call returns true. False means an earlier error or one from m_In.
  bool Int32(std::string_view field, int32_t& value) {
    value = 0;
    if (Failed()) return false;
    if (m_In.Remaining() >= 4) return m_In.ReadInt32(field, value);
    // Marked before the leftover bytes are consumed, so the offset is where the cut number starts.
    MarkEnd();
    // The file ends inside the number: the bytes there, the rest zero.
    uint32_t bits = 0;
    // Fewer than four bytes are left, so no byte is shifted by more than 16. Leftover bytes 42 and
    // 1 give 42 + 1 * 256 = 298; with none left the value is 0.
    for (int shift = 0; m_In.Remaining() > 0; shift += 8) {
      uint8_t byte = 0;
      if (!m_In.ReadUInt8(field, byte)) return false;
      bits |= uint32_t{byte} << shift;
    }
    value = static_cast<int32_t>(bits);
    return true;
  }
  bool U8(std::string_view field, uint8_t& value) {
    value = 0;
    if (Failed()) return false;
    // A single byte is either there or not, so no partial value needs building as in Int32.
    if (m_In.Remaining() == 0) {
      MarkEnd();
      return true;
    }
    return m_In.ReadUInt8(field, value);
  }
  bool Flag32(std::string_view field, uint8_t& value) {
    int32_t number = 0;
    const bool ok = Int32(field, number);
    value = number != 0 ? 1 : 0;
    return ok;
  }
  // Whole numbers up to 2^24 convert to float exactly; beyond that they may be rounded, so
  // 16777217 comes back as 16777216.
  bool Trunc32(std::string_view field, float& value) {
    int32_t number = 0;
    const bool ok = Int32(field, number);
    value = static_cast<float>(number);
    return ok;
  }
  bool String(std::string_view field, std::string& text) {
    text.clear();
    if (Failed()) return false;
    std::string bytes;
    // The length needs four bytes. With fewer left, Int32 pads it with zeros and uses up the file,
    // so a length of 0 is the one that can still be met: a lone last byte 0 reads as an empty
    // string, while a lone 5 asks for five bytes where none are left and is refused.
    if (m_In.Remaining() >= 4) {
      if (!m_In.ReadSizedBytes(field, bytes)) return false;
    } else {
      const size_t start = Offset();
      int32_t length = 0;
      if (!Int32(field, length)) return false;
      if (length != 0) return Refuse(field, start, LengthReason(length));
    }
    // Example: 5000 bytes form chunks of 4096 and 904. A zero byte at position 10 of the first
    // drops the rest of that chunk, yet the second is still appended, giving 10 + 904 = 914 bytes
    // when it holds no zero.
    for (size_t at = 0; at < bytes.size(); at += kStringChunk) {
      const size_t size = std::min(kStringChunk, bytes.size() - at);
      const char* chunk = bytes.data() + at;
      const void* zero = std::memchr(chunk, 0, size);
      text.append(chunk, zero ? static_cast<size_t>(static_cast<const char*>(zero) - chunk) : size);
    }
    return true;
  }
  // A count of items each at least minItemSize bytes long.
  bool Count(std::string_view field, size_t minItemSize, size_t& count) {
    count = 0;
    // Taken before reading, so a refusal names the place of the count and not the one behind it.
    const size_t start = Offset();
    int32_t number = 0;
    if (!Int32(field, number)) return false;
    if (number < 0) return Refuse(field, start, "negative count " + std::to_string(number));
    // Stops a damaged count before anything is reserved or looped over: 1000 entries of at least 8
    // bytes need 8000, which 100 remaining bytes cannot hold. A count read past the end is 0 and
    // passes. minItemSize must not exceed the true smallest entry, or valid files would be
    // refused.
    const size_t needed = static_cast<size_t>(number) * minItemSize;
    if (needed > Remaining())
      return Refuse(field, start,
                    "count " + std::to_string(number) + " needs at least " +
                        std::to_string(needed) + " bytes, " + std::to_string(Remaining()) +
                        " left");
    count = static_cast<size_t>(number);
    return true;
  }
  // Where the file ended before its last field; npos while it has not.
  size_t EndedAt() const { return m_EndedAt; }

  // Returns false in either case, so callers can return its result directly. ReadProgress uses it
  // too, for a header that reads well but has the wrong text.
  bool Refuse(std::string_view field, size_t offset, const std::string& reason) {
    if (!Failed()) {
      m_Error = "field '";
      m_Error.append(field).append("' at offset ").append(std::to_string(offset)).append(": ");
      m_Error.append(reason);
    }
    return false;
  }

 private:
  void MarkEnd() {
    // Fields after the cut find the end as well, so the first offset must not be overwritten.
    if (m_EndedAt == std::string_view::npos) m_EndedAt = Offset();
  }
  std::string LengthReason(int32_t length) const {
    if (length < 0) return "negative length " + std::to_string(length);
    return "length " + std::to_string(length) + " beyond the " + std::to_string(Remaining()) +
           " bytes left";
  }

  LittleEndianReader m_In;
  std::string m_Error;
  // DecodeSave copies this into ended_early_at, which IsWholeSave compares with
  // TSaveImage::kWhole, so the two values must be equal.
  size_t m_EndedAt = std::string_view::npos;
};

// Field names of nested records: "location_states[0].items[2].name".
std::string Nested(std::string_view parent, size_t index, std::string_view member) {
  // An empty member leaves out the dot: "items", 2 and "" give "items[2]", to which
  // ReadLocationState then appends ".name" itself.
  std::string name(parent);
  name.append("[").append(std::to_string(index)).append("]");
  if (!member.empty()) name.append(".").append(member);
  return name;
}

// The 4 is the length field of an empty string. Repeated texts collapse into one, so the set can
// end up smaller than the stored count. Texts are added to the set passed in, which is not cleared
// first.
bool ReadStringSet(SaveReader& r, const std::string& field, std::set<std::string>& set) {
  size_t count = 0;
  if (!r.Count(field, 4, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    std::string text;
    if (!r.String(Nested(field, i, ""), text)) return false;
    set.insert(std::move(text));
  }
  return true;
}

bool ReadIntVector(SaveReader& r, const std::string& field, std::vector<int32_t>& values) {
  values.clear();
  size_t count = 0;
  if (!r.Count(field, 4, count)) return false;
  // Count has checked that four bytes per entry are left, so the file's size bounds this
  // reservation.
  values.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    int32_t value = 0;
    if (!r.Int32(Nested(field, i, ""), value)) return false;
    values.push_back(value);
  }
  return true;
}

bool ReadIntSet(SaveReader& r, const std::string& field, std::set<int32_t>& set) {
  size_t count = 0;
  if (!r.Count(field, 4, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    int32_t value = 0;
    if (!r.Int32(Nested(field, i, ""), value)) return false;
    set.insert(value);
  }
  return true;
}

// An entry takes at least 8 bytes: a four-byte key and the length of an empty text. When a key
// occurs twice, the later text wins.
bool ReadIntStringMap(SaveReader& r, const std::string& field,
                      std::map<int32_t, std::string>& map) {
  size_t count = 0;
  if (!r.Count(field, 8, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    int32_t key = 0;
    std::string text;
    if (!r.Int32(Nested(field, i, "key"), key) || !r.String(Nested(field, i, "value"), text))
      return false;
    map[key] = std::move(text);
  }
  return true;
}

bool ReadIntIntMap(SaveReader& r, const std::string& field, std::map<int32_t, int32_t>& map) {
  size_t count = 0;
  if (!r.Count(field, 8, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    int32_t key = 0, value = 0;
    if (!r.Int32(Nested(field, i, "key"), key) || !r.Int32(Nested(field, i, "value"), value))
      return false;
    map[key] = value;
  }
  return true;
}

bool ReadStringIntMap(SaveReader& r, const std::string& field,
                      std::map<std::string, int32_t>& map) {
  size_t count = 0;
  if (!r.Count(field, 8, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    std::string key;
    int32_t value = 0;
    if (!r.String(Nested(field, i, "key"), key) || !r.Int32(Nested(field, i, "value"), value))
      return false;
    map[std::move(key)] = value;
  }
  return true;
}

bool ReadIntSetMap(SaveReader& r, const std::string& field,
                   std::map<int32_t, std::set<std::string>>& map) {
  size_t count = 0;
  if (!r.Count(field, 8, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    int32_t key = 0;
    if (!r.Int32(Nested(field, i, "key"), key)) return false;
    // map[key] creates the set even when the file lists no texts for it, and a repeated key adds
    // to the set already read instead of replacing it. The minimum of 8 above covers the key and
    // this inner count.
    if (!ReadStringSet(r, Nested(field, i, "value"), map[key])) return false;
  }
  return true;
}

bool ReadLocationState(SaveReader& r, const std::string& field, TLocationState& state) {
  if (!r.Int32(field + ".player_index", state.player_index) ||
      !r.Int32(field + ".sub_location", state.sub_location) ||
      !r.Int32(field + ".game_time", state.game_time) ||
      !r.Int32(field + ".map_room", state.map_room) || !r.Int32(field + ".mood", state.mood) ||
      !r.Int32(field + ".location_extra", state.location_extra))
    return false;
  const std::string items = field + ".items";
  size_t count = 0;
  // 28 bytes is an item with an empty name: its length and six int32 fields. A field added to the
  // item raises this number by its size.
  if (!r.Count(items, 28, count)) return false;
  state.items.clear();
  state.items.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // arriving is not in the file and keeps its default, as WriteLocationState has already added
    // it to count.
    TInventoryItemState item;
    const std::string at = Nested(items, i, "");
    if (!r.String(at + ".name", item.name) || !r.Int32(at + ".count", item.count) ||
        !r.Trunc32(at + ".aux_float", item.aux_float) || !r.Int32(at + ".leaving", item.leaving) ||
        !r.Int32(at + ".state_index", item.state_index) || !r.Int32(at + ".tag", item.tag) ||
        !r.Int32(at + ".use_count", item.use_count))
      return false;
    state.items.push_back(std::move(item));
  }
  return true;
}

bool ReadGameProgress(SaveReader& r, const std::string& field, TGameProgress& record) {
  // Builds the full path for error texts, such as "sub_location_progress[3].caption".
  auto name = [&](std::string_view member) {
    std::string text = field;
    return text.append(".").append(member);
  };
  // The || chain runs from left to right and stops at the first failure, so its order is the
  // reading order; swapping two lines would misread the file.
  if (!r.String(name("caption"), record.caption) ||
      !r.String(name("name_desc"), record.name_desc) ||
      !r.U8(name("is_sub_game"), record.is_sub_game) ||
      !r.Int32(name("game_counter"), record.game_counter) ||
      !r.Int32(name("game_stored_value"), record.game_stored_value) ||
      !r.Int32(name("level_score"), record.level_score) ||
      !r.Int32(name("game_play_time"), record.game_play_time) ||
      !r.Trunc32(name("saved_float"), record.saved_float) ||
      !r.U8(name("sub_location_lock"), record.sub_location_lock) ||
      !r.U8(name("sub_location_done"), record.sub_location_done) ||
      !r.Int32(name("sub_location_number"), record.sub_location_number) ||
      !r.Int32(name("game_number"), record.game_number) ||
      !r.Int32(name("carried_number"), record.carried_number) ||
      !r.String(name("scene_text"), record.scene_text) ||
      !r.String(name("list_scene_text"), record.list_scene_text) ||
      !r.String(name("initial_scene_text"), record.initial_scene_text) ||
      !ReadIntStringMap(r, name("game_texts"), record.game_texts) ||
      !ReadIntSet(r, name("done_games"), record.done_games) ||
      !ReadIntStringMap(r, name("game_texts_outer"), record.game_texts_outer) ||
      !ReadIntIntMap(r, name("game_times"), record.game_times) ||
      !ReadIntIntMap(r, name("game_values_a"), record.game_values_a) ||
      !ReadIntIntMap(r, name("game_values_b"), record.game_values_b))
    return false;
  const std::string offsets = name("view_offsets");
  size_t count = 0;
  // Key, x and y at four bytes apiece make 12.
  if (!r.Count(offsets, 12, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    int32_t key = 0;
    TViewOffset offset;
    if (!r.Int32(Nested(offsets, i, "key"), key) || !r.Trunc32(Nested(offsets, i, "x"), offset.x) ||
        !r.Trunc32(Nested(offsets, i, "y"), offset.y))
      return false;
    record.view_offsets[key] = offset;
  }
  if (!ReadIntIntMap(r, name("game_states"), record.game_states) ||
      !r.String(name("sub_game_text"), record.sub_game_text) ||
      !r.String(name("counter_text"), record.counter_text) ||
      !r.U8(name("game_flag_a"), record.game_flag_a) ||
      !r.U8(name("game_state_flag"), record.game_state_flag) ||
      !ReadStringSet(r, name("found_names"), record.found_names))
    return false;
  const std::string pairs = name("name_game_pairs");
  if (!r.Count(pairs, 12, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    std::string object;
    int32_t number = 0, value = 0;
    if (!r.String(Nested(pairs, i, "name"), object) ||
        !r.Int32(Nested(pairs, i, "number"), number) || !r.Int32(Nested(pairs, i, "value"), value))
      return false;
    // Name and number together are the key, so one name may occur under several numbers; a
    // repeated pair keeps the later value.
    record.name_game_pairs[{std::move(object), number}] = value;
  }
  return ReadIntSet(r, name("sub_game_ids"), record.sub_game_ids);
}

// Reads the fields in EncodeSave's order. On failure the image is left partly filled and the
// reader holds the reason.
bool ReadProgress(SaveReader& r, TSaveImage& image) {
  TProgress& p = image.progress;
  std::string header;
  if (!r.String("header", header)) return false;
  // An empty file is no read error: it yields an empty header, and the refusal comes from this
  // comparison. IsMiniGameRecord in ProfileSave.cpp holds the same header as raw bytes, so a
  // change must be made in both places.
  if (header != kSaveHeader)
    return r.Refuse("header", 0, "\"" + header + "\" where \"" + kSaveHeader + "\" belongs");

  if (!r.String("location_name", p.location_name) ||
      !r.String("previous_location_name", p.previous_location_name) || !r.Int32("money", p.money) ||
      !r.Int32("start_game_player0", p.start_game_player0) ||
      !r.Int32("start_game_player1", p.start_game_player1) ||
      !r.Int32("active_player", p.active_player) || !r.Flag32("reserved", p.reserved) ||
      !r.Trunc32("play_time", p.play_time) || !r.Int32("last_player_index", p.last_player_index) ||
      !r.U8("next_game_started", p.next_game_started) || !r.U8("hints_enabled", p.hints_enabled) ||
      !r.Int32("current_sub_location", p.current_sub_location) ||
      !r.Flag32("laboratory_shown", p.laboratory_shown) ||
      !r.Flag32("story_completed", p.story_completed) ||
      !r.Flag32("free_play_unlocked", p.free_play_unlocked) ||
      !r.U8("level_started_flag", p.level_started_flag) ||
      !r.Flag32("inventory_hint_seen", p.inventory_hint_seen) ||
      !r.Flag32("match3_mode6_seen", p.match3_mode6_seen) ||
      !r.Flag32("match3_mode5_seen", p.match3_mode5_seen) ||
      !r.Int32("saved_counter", p.saved_counter) ||
      !r.U8("collection_initialized", p.collection_initialized) ||
      !r.U8("palette_enabled", p.palette.palette_enabled) ||
      !r.U8("palette_flag", p.palette.palette_flag) || !r.String("notepad_text", p.notepad_text) ||
      !r.String("notepad_ids_text", p.notepad_ids_text) ||
      !r.String("global_objects_text", p.global_objects_text) ||
      !ReadIntVector(r, "palette_entries", p.palette.palette_entries) ||
      !ReadIntVector(r, "palette_extra_entries", p.palette.palette_extra_entries) ||
      !ReadStringIntMap(r, "name_values", p.name_values) ||
      !ReadIntVector(r, "collection_ids", p.collection_ids) ||
      !ReadIntSetMap(r, "object_name_sets", p.object_name_sets))
    return false;

  size_t count = 0;
  if (!r.Count("object_name_pairs", 8, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    int32_t key = 0;
    if (!r.Int32(Nested("object_name_pairs", i, "key"), key)) return false;
    const std::string entries = Nested("object_name_pairs", i, "value");
    size_t inner = 0;
    // An inner entry is a name's length and two counts, hence 12.
    if (!r.Count(entries, 12, inner)) return false;
    // Taken before the inner loop, so a key whose list is empty still gets its entry.
    auto& pairs = p.object_name_pairs[key];
    for (size_t k = 0; k < inner; ++k) {
      std::string object;
      std::pair<int32_t, int32_t> counts;
      if (!r.String(Nested(entries, k, "name"), object) ||
          !r.Int32(Nested(entries, k, "first"), counts.first) ||
          !r.Int32(Nested(entries, k, "second"), counts.second))
        return false;
      pairs[std::move(object)] = counts;
    }
  }

  if (!ReadIntSetMap(r, "object_name_sets_2", p.object_name_sets_2) ||
      !ReadIntVector(r, "shown_tutorials", p.shown_tutorials))
    return false;

  if (!r.Count("string_list", 4, count)) return false;
  p.string_list.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    std::string text;
    if (!r.String(Nested("string_list", i, ""), text)) return false;
    p.string_list.push_back(std::move(text));
  }

  if (!ReadStringSet(r, "stored_names", p.stored_names) ||
      !ReadStringIntMap(r, "item_counts", p.item_counts))
    return false;

  // 16 bytes are the name's length, x, y and bed. The plant's extra is not stored and stays 0.
  if (!r.Count("garden_plants", 16, count)) return false;
  p.garden_plants.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    TGardenPlant plant;
    if (!r.String(Nested("garden_plants", i, "name"), plant.name) ||
        !r.Trunc32(Nested("garden_plants", i, "x"), plant.x) ||
        !r.Trunc32(Nested("garden_plants", i, "y"), plant.y) ||
        !r.Int32(Nested("garden_plants", i, "bed"), plant.bed))
      return false;
    p.garden_plants.push_back(std::move(plant));
  }

  if (!ReadStringSet(r, "story_names", p.story_names) ||
      !ReadStringSet(r, "level_keys", p.level_keys))
    return false;

  // Static, so the trial encoding runs on the first load that gets this far and not again.
  static const size_t kMinLocationState = EncodedSize(TLocationState{});
  if (!r.Count("location_states", kMinLocationState, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    TLocationState state;
    if (!ReadLocationState(r, Nested("location_states", i, ""), state)) return false;
    // The file stores no separate key; the record's player_index serves as one, and the later of
    // two states with the same index stays.
    p.location_states[state.player_index] = std::move(state);
  }

  if (!ReadStringSet(r, "world_object_names", p.world_object_names)) return false;
  // The minimum of 5 is a name's four-byte length and a one-byte value.
  if (!r.Count("condition_flags", 5, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    std::string key;
    uint8_t value = 0;
    if (!r.String(Nested("condition_flags", i, "key"), key) ||
        !r.U8(Nested("condition_flags", i, "value"), value))
      return false;
    p.condition_flags[std::move(key)] = value;
  }

  if (!r.Int32("saved_score", p.saved_score) || !ReadStringSet(r, "achievements", p.achievements) ||
      !ReadStringSet(r, "bonus_keys", p.bonus_keys))
    return false;

  if (!r.Count("global_object_finds", 8, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    std::string key;
    // A new set for each entry, so unlike in ReadIntSetMap a repeated key replaces the earlier
    // finds.
    std::set<std::string> finds;
    if (!r.String(Nested("global_object_finds", i, "key"), key) ||
        !ReadStringSet(r, Nested("global_object_finds", i, "value"), finds))
      return false;
    p.global_object_finds[std::move(key)] = std::move(finds);
  }

  if (!ReadStringSet(r, "condition_names", p.condition_names)) return false;

  static const size_t kMinGameProgress = EncodedSize(TGameProgress{});
  if (!r.Count("sub_location_progress", kMinGameProgress, count)) return false;
  // Kept as a list in file order, because PlaceRecord can write one record over another and the
  // outcome depends on which comes later.
  image.sub_location_records.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    TGameProgress record;
    if (!ReadGameProgress(r, Nested("sub_location_progress", i, ""), record)) return false;
    image.sub_location_records.push_back(std::move(record));
  }
  return true;
}

// Merges without removing: {a: 1, b: 2} with {b: 5, c: 3} from the file gives {a: 1, b: 5, c: 3}.
// A map's value is replaced whole, so a set stored under a key is swapped, not united.
template <class Container>
void MergeInto(Container& to, const Container& from) {
  for (const auto& entry : from) {
    // Map entries are pairs and have a first member; set elements such as strings do not and take
    // the other branch, where one already present changes nothing.
    if constexpr (requires { entry.first; })
      to.insert_or_assign(entry.first, entry.second);
    else
      to.insert(entry);
  }
}

// Stores a record under its own number and, for two ranges of numbers, may also copy it over a
// parent record. It is taken by value because the copy gets renumbered.
void PlaceRecord(std::map<int32_t, TGameProgress>& records, TGameProgress record,
                 TSaveLoadFlags flags) {
  const int32_t n = record.sub_location_number;
  // A -1 in either number means the record is skipped and leaves the map as it is.
  if (n == -1 || record.game_number == -1) return;
  records.insert_or_assign(n, record);
  int32_t parent = 0;
  bool replace = false;
  // Number 1205 belongs to parent 205. The copy overwrites a parent that is itself no sub-game;
  // one that is gives way only when return_to_parent is set.
  if (record.is_sub_game == 0 && n >= 1000 && n <= 9999) {
    parent = n - 1000;
    auto [it, inserted] = records.try_emplace(parent);
    // A parent made here stays even when nothing is copied over it. It needs its number, because a
    // save writes the record without the map key.
    if (inserted) it->second.sub_location_number = parent;
    replace = it->second.is_sub_game == 0 || flags.return_to_parent;
  } else if (record.is_sub_game != 0 && n >= 10000) {
    // Number 10205 also leads to 205, but here both conditions must hold: the parent is no
    // sub-game and switch_game is set.
    parent = n - 10000;
    auto [it, inserted] = records.try_emplace(parent);
    if (inserted) it->second.sub_location_number = parent;
    replace = it->second.is_sub_game == 0 && flags.switch_game;
  } else {
    return;
  }
  if (!replace) return;
  // Without the new number the copy under 205 would still say 1205, and after the next save and
  // load it would be placed under 1205 again.
  record.sub_location_number = parent;
  records.insert_or_assign(parent, std::move(record));
}

}  // namespace

// Converting a float outside the int32 range is undefined in C++, so such values are clamped: 3e9
// gives 2147483647. Within the range the fraction is dropped toward zero, -3.9 to -3.
int32_t TruncateToInt32(float value) {
  // Tested first: comparisons with NaN are false, so it would slip past both range tests and reach
  // the cast.
  if (std::isnan(value)) return 0;
  // 2^31 is the first float above the int32 range.
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Writes all fields before looking for errors. On failure error names the first field that did not
// fit, and bytes is left as it was.
bool EncodeSave(const TProgress& p, std::vector<uint8_t>& bytes, std::string& error) {
  SaveWriter w;
  w.String("header", kSaveHeader);
  w.String("location_name", p.location_name);
  w.String("previous_location_name", p.previous_location_name);
  w.Int32(p.money);
  w.Int32(p.start_game_player0);
  w.Int32(p.start_game_player1);
  w.Int32(p.active_player);
  w.Flag32(p.reserved);
  w.Trunc32(p.play_time);
  w.Int32(p.last_player_index);
  w.U8(p.next_game_started);
  w.U8(p.hints_enabled);
  w.Int32(p.current_sub_location);
  w.Flag32(p.laboratory_shown);
  w.Flag32(p.story_completed);
  w.Flag32(p.free_play_unlocked);
  w.U8(p.level_started_flag);
  w.Flag32(p.inventory_hint_seen);
  w.Flag32(p.match3_mode6_seen);
  w.Flag32(p.match3_mode5_seen);
  w.Int32(p.saved_counter);
  w.U8(p.collection_initialized);
  w.U8(p.palette.palette_enabled);
  w.U8(p.palette.palette_flag);
  w.String("notepad_text", p.notepad_text);
  w.String("notepad_ids_text", p.notepad_ids_text);
  w.String("global_objects_text", p.global_objects_text);
  WriteIntVector(w, "palette_entries", p.palette.palette_entries);
  WriteIntVector(w, "palette_extra_entries", p.palette.palette_extra_entries);
  WriteStringIntMap(w, "name_values", p.name_values);
  WriteIntVector(w, "collection_ids", p.collection_ids);
  WriteIntSetMap(w, "object_name_sets", p.object_name_sets);
  w.Count("object_name_pairs", p.object_name_pairs.size());
  for (const auto& [key, pairs] : p.object_name_pairs) {
    w.Int32(key);
    // A second count under the same field name: the outer one counts the keys, this one the names
    // under a key.
    w.Count("object_name_pairs", pairs.size());
    for (const auto& [object, counts] : pairs) {
      w.String("object_name_pairs", object);
      w.Int32(counts.first);
      w.Int32(counts.second);
    }
  }
  WriteIntSetMap(w, "object_name_sets_2", p.object_name_sets_2);
  WriteIntVector(w, "shown_tutorials", p.shown_tutorials);
  w.Count("string_list", p.string_list.size());
  for (const std::string& text : p.string_list) w.String("string_list", text);
  w.StringSet("stored_names", p.stored_names);
  WriteStringIntMap(w, "item_counts", p.item_counts);
  w.Count("garden_plants", p.garden_plants.size());
  for (const TGardenPlant& plant : p.garden_plants) {
    w.String("garden_plants", plant.name);
    w.Trunc32(plant.x);
    w.Trunc32(plant.y);
    w.Int32(plant.bed);
  }
  w.StringSet("story_names", p.story_names);
  w.StringSet("level_keys", p.level_keys);
  w.Count("location_states", p.location_states.size());
  // The map key is not written; a load takes it from player_index, so the two must agree, as
  // GetLocationState ensures for the states it inserts.
  for (const auto& entry : p.location_states) WriteLocationState(w, entry.second);
  w.StringSet("world_object_names", p.world_object_names);
  w.Count("condition_flags", p.condition_flags.size());
  for (const auto& [key, value] : p.condition_flags) {
    w.String("condition_flags", key);
    w.U8(value);
  }
  w.Int32(p.saved_score);
  w.StringSet("achievements", p.achievements);
  w.StringSet("bonus_keys", p.bonus_keys);
  w.Count("global_object_finds", p.global_object_finds.size());
  for (const auto& [key, finds] : p.global_object_finds) {
    w.String("global_object_finds", key);
    w.StringSet("global_object_finds", finds);
  }
  w.StringSet("condition_names", p.condition_names);
  w.Count("sub_location_progress", p.sub_location_progress.size());
  // Written in ascending key order. For records keyed by their own number, 205 thus comes before
  // 1205, and on loading the copy made from 1205 lands on top of 205's record instead of being
  // overwritten by it.
  for (const auto& entry : p.sub_location_progress) WriteGameProgress(w, entry.second);

  if (w.Failed()) {
    error = w.Error();
    return false;
  }
  bytes = w.Bytes();
  return true;
}

// True means that the fields could be read, not that the file was complete: one cut off near its
// end can decode with zeros for the rest. IsWholeSave has to be asked before the image is used.
bool DecodeSave(std::span<const uint8_t> bytes, TSaveImage& image, std::string& error) {
  image = TSaveImage{};
  SaveReader reader(bytes);
  if (!ReadProgress(reader, image)) {
    error = reader.Error();
    return false;
  }
  image.ended_early_at = reader.EndedAt();
  // Bytes behind the last field are counted, not refused, so that IsWholeSave can report how many
  // there are.
  image.bytes_after = reader.Remaining();
  return true;
}

// TProfile::SaveOrLoad applies nothing unless this returns true. The offset in the error is that
// of the first field the file could not fill.
bool IsWholeSave(const TSaveImage& image, std::string& error) {
  if (image.ended_early_at != TSaveImage::kWhole) {
    error = "the file ends at offset " + std::to_string(image.ended_early_at) +
            ", before its last field";
    return false;
  }
  if (image.bytes_after > 0) {
    error = std::to_string(image.bytes_after) + " bytes after the last field";
    return false;
  }
  return true;
}

// Treats fields in three ways: plain assignment overwrites, MergeInto keeps entries the file
// lacks, and sub-location records go through PlaceRecord. A new field of TProgress needs a line
// here as well, or a load leaves it unchanged.
void ApplySave(const TSaveImage& image, TProgress& to, TSaveLoadFlags flags) {
  const TProgress& from = image.progress;
  to.location_name = from.location_name;
  to.previous_location_name = from.previous_location_name;
  to.money = from.money;
  to.start_game_player0 = from.start_game_player0;
  to.start_game_player1 = from.start_game_player1;
  to.active_player = from.active_player;
  to.reserved = from.reserved;
  to.play_time = from.play_time;
  to.last_player_index = from.last_player_index;
  to.next_game_started = from.next_game_started;
  to.hints_enabled = from.hints_enabled;
  to.current_sub_location = from.current_sub_location;
  to.laboratory_shown = from.laboratory_shown;
  to.story_completed = from.story_completed;
  to.free_play_unlocked = from.free_play_unlocked;
  to.level_started_flag = from.level_started_flag;
  to.inventory_hint_seen = from.inventory_hint_seen;
  to.match3_mode6_seen = from.match3_mode6_seen;
  to.match3_mode5_seen = from.match3_mode5_seen;
  to.saved_counter = from.saved_counter;
  to.collection_initialized = from.collection_initialized;
  to.palette = from.palette;
  to.notepad_text = from.notepad_text;
  to.notepad_ids_text = from.notepad_ids_text;
  to.global_objects_text = from.global_objects_text;
  // A name that is in the progress but not in the file survives the load. The collection_ids and
  // object_name fields below are replaced instead, so whatever the file lacks is gone from them.
  MergeInto(to.name_values, from.name_values);
  to.collection_ids = from.collection_ids;
  to.object_name_sets = from.object_name_sets;
  to.object_name_pairs = from.object_name_pairs;
  to.object_name_sets_2 = from.object_name_sets_2;
  to.shown_tutorials = from.shown_tutorials;
  to.string_list = from.string_list;
  MergeInto(to.stored_names, from.stored_names);
  // Counts are replaced, not added: 2 in memory and 3 in the file give 3.
  MergeInto(to.item_counts, from.item_counts);
  to.garden_plants = from.garden_plants;
  MergeInto(to.story_names, from.story_names);
  MergeInto(to.level_keys, from.level_keys);
  // Replaces the whole state, items included, of a player found in the file. Players absent from
  // it keep theirs, and the normalizing loop at the end leaves those alone.
  MergeInto(to.location_states, from.location_states);
  MergeInto(to.world_object_names, from.world_object_names);
  MergeInto(to.condition_flags, from.condition_flags);
  to.saved_score = from.saved_score;
  MergeInto(to.achievements, from.achievements);
  MergeInto(to.bonus_keys, from.bonus_keys);
  MergeInto(to.global_object_finds, from.global_object_finds);
  MergeInto(to.condition_names, from.condition_names);
  // Records in the progress that the file lacks stay, except where a parent copy replaces them.
  for (const TGameProgress& record : image.sub_location_records)
    PlaceRecord(to.sub_location_progress, record, flags);
  // The inventories read hold what the inventory operations expect: one
  // entry per name, no negative counts.
  for (const auto& entry : from.location_states)
    NormalizeInventoryEntryList(to.location_states[entry.first].items);
}
