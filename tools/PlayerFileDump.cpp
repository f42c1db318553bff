// playerfile-dump FILE...: prints player files as indented text with their
// members' names: options.cfg, a .prf, a .save, or the short record the
// stand-alone mini-game host writes in place of a .save. Reads only.
// Exit 0; 1 when a file is missing or damaged (the reader's field and
// offset on stderr); 2 for bad usage.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/player/MiniGameRecord.h"
#include "app/player/OptionsCfg.h"
#include "app/player/PrfFile.h"
#include "app/player/ProfileFolder.h"
#include "app/player/SaveFile.h"
#include "platform/files/SafeFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "usage: playerfile-dump FILE...\n";

// Quoted, with '"', '\\' and every byte outside printable ASCII escaped.
std::string Quote(std::string_view bytes) {
  std::string text = "\"";
  for (char c : bytes) {
    // char may be signed. Without the cast a byte such as 0xE9 would be negative, and %02X would
    // print it widened, as FFFFFFE9, cut short by the buffer.
    const auto byte = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      // Room for a backslash, an x, two hex digits and the ending zero: a tab becomes \x09.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text + "\"";
}

// A UTF-16 name as UTF-8, quoted; only control characters, '"' and '\\'
// are escaped.
std::string QuoteName(std::u16string_view name) {
  const std::string utf8 = ProfileNameToUtf8(name);
  std::string text = "\"";
  for (char c : utf8) {
    // Bytes from 0x80 up are parts of UTF-8 sequences and pass through unchanged, so accented and
    // non-Latin names stay readable. Quote would escape each of those bytes.
    const auto byte = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    } else {
      text += c;
    }
  }
  return text + "\"";
}

// "(a, b)" and "[i]", built by appending: g++ 12 at -O3 warns falsely
// (-Wrestrict) about a literal put before a temporary string.
std::string Pair(const std::string& a, const std::string& b) {
  std::string s = "(";
  s += a;
  s += ", ";
  s += b;
  s += ')';
  return s;
}

std::string Index(size_t i) {
  std::string s = "[";
  s += std::to_string(i);
  s += ']';
  return s;
}

std::string Number(float value) {
  char text[32];
  // Nine significant digits are enough to tell any two floats apart, so 0.1f prints as 0.100000001
  // and not as 0.1. The cast only spells out the promotion that printf makes anyway.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// Writes "name: value" lines to stdout at the current indentation. Each Open needs its own Close,
// since nothing checks the balance: a missing Close shifts everything after it to the right.
// Values go out as given, so text taken from a file should come through Text, Texts or one of the
// quoting functions.
class Printer {
 public:
  void Line(std::string_view name, std::string_view value) {
    // "%*s" with an empty string prints m_Indent spaces. The "%.*s" pairs pass explicit lengths
    // because a string_view need not end in a zero byte.
    std::printf("%*s%.*s: %.*s\n", m_Indent, "", static_cast<int>(name.size()), name.data(),
                static_cast<int>(value.size()), value.data());
  }
  // Takes integers and flags, so true prints as 1. A float would also convert to int64_t without
  // complaint and lose its fraction, 1.5 printing as 1, which is why float members go through
  // Number first.
  void Line(std::string_view name, int64_t value) { Line(name, std::to_string(value)); }
  void Text(std::string_view name, std::string_view value) { Line(name, Quote(value)); }
  void Open(std::string_view name) {
    std::printf("%*s%.*s:\n", m_Indent, "", static_cast<int>(name.size()), name.data());
    m_Indent += 2;
  }
  void Close() { m_Indent -= 2; }
  // Deepens the level without printing a name. Dump uses it after printing the heading line
  // itself.
  void Indent() { m_Indent += 2; }

  template <class Container, class Format>
  void List(std::string_view name, const Container& items, Format format) {
    std::string text = "[";
    for (const auto& item : items) {
      // The text starts as "[", so a length above 1 means an item is already there and a comma is
      // due.
      if (text.size() > 1) text += ", ";
      text += format(item);
    }
    Line(name, text + "]");
  }
  void Ints(std::string_view name, const auto& items) {
    List(name, items, [](int32_t v) { return std::to_string(v); });
  }
  void Texts(std::string_view name, const auto& items) {
    List(name, items, [](const std::string& v) { return Quote(v); });
  }
  // One line per entry, "key: value", or "{}" for an empty map.
  template <class Entries, class Key, class Value>
  void Map(std::string_view name, const Entries& map, Key key, Value value) {
    // Written on the name's own line, so an empty map can be told from one whose entries follow
    // below.
    if (map.empty()) {
      Line(name, "{}");
      return;
    }
    Open(name);
    for (const auto& [k, v] : map) Line(key(k), value(v));
    Close();
  }

 private:
  int m_Indent = 0;
};

std::string IntText(int32_t v) { return std::to_string(v); }

// Prints the members one level inside whatever the caller opened, here the location's number. The
// items list takes a block of its own only when it has entries.
void PrintLocationState(Printer& out, const TLocationState& state) {
  out.Line("player_index", state.player_index);
  out.Line("sub_location", state.sub_location);
  out.Line("game_time", state.game_time);
  out.Line("map_room", state.map_room);
  out.Line("mood", state.mood);
  out.Line("location_extra", state.location_extra);
  if (state.items.empty())
    out.Line("items", "[]");
  else
    out.Open("items");
  for (size_t i = 0; i < state.items.size(); ++i) {
    const TInventoryItemState& item = state.items[i];
    out.Open(Index(i));
    out.Text("name", item.name);
    out.Line("count", item.count);
    out.Line("aux_float", Number(item.aux_float));
    out.Line("leaving", item.leaving);
    out.Line("state_index", item.state_index);
    out.Line("tag", item.tag);
    out.Line("use_count", item.use_count);
    out.Close();
  }
  // Has to repeat the test made before Open. Closing after "[]" would move every later line two
  // columns to the left.
  if (!state.items.empty()) out.Close();
}

// Prints one record inside the index block that PrintSave opens. The scene and state texts are
// quoted, so one that holds line breaks still takes a single output line.
void PrintGameProgress(Printer& out, const TGameProgress& r) {
  out.Text("caption", r.caption);
  out.Text("name_desc", r.name_desc);
  out.Line("is_sub_game", r.is_sub_game);
  out.Line("game_counter", r.game_counter);
  out.Line("game_stored_value", r.game_stored_value);
  out.Line("level_score", r.level_score);
  out.Line("game_play_time", r.game_play_time);
  out.Line("saved_float", Number(r.saved_float));
  out.Line("sub_location_lock", r.sub_location_lock);
  out.Line("sub_location_done", r.sub_location_done);
  out.Line("sub_location_number", r.sub_location_number);
  out.Line("game_number", r.game_number);
  out.Line("carried_number", r.carried_number);
  out.Text("scene_text", r.scene_text);
  out.Text("list_scene_text", r.list_scene_text);
  out.Text("initial_scene_text", r.initial_scene_text);
  out.Map("game_texts", r.game_texts, IntText, Quote);
  out.Ints("done_games", r.done_games);
  out.Map("game_texts_outer", r.game_texts_outer, IntText, Quote);
  out.Map("game_times", r.game_times, IntText, IntText);
  out.Map("game_values_a", r.game_values_a, IntText, IntText);
  out.Map("game_values_b", r.game_values_b, IntText, IntText);
  // An entry looks like "4: (1.5, 0)".
  out.Map("view_offsets", r.view_offsets, IntText,
          [](const TViewOffset& o) { return Pair(Number(o.x), Number(o.y)); });
  out.Map("game_states", r.game_states, IntText, IntText);
  out.Text("sub_game_text", r.sub_game_text);
  out.Text("counter_text", r.counter_text);
  out.Line("game_flag_a", r.game_flag_a);
  out.Line("game_state_flag", r.game_state_flag);
  out.Texts("found_names", r.found_names);
  out.Map(
      "name_game_pairs", r.name_game_pairs,
      [](const std::pair<std::string, int32_t>& k) {
        return Pair(Quote(k.first), std::to_string(k.second));
      },
      IntText);
  out.Ints("sub_game_ids", r.sub_game_ids);
}

// Follows the image's members, with nested records one level deeper. It runs only after DecodeSave
// has succeeded, so it makes no checks of its own.
void PrintSave(Printer& out, const TSaveImage& image) {
  const TProgress& p = image.progress;
  // This is the constant, not a value kept in the image.
  out.Text("header", kSaveHeader);
  out.Text("location_name", p.location_name);
  out.Text("previous_location_name", p.previous_location_name);
  out.Line("money", p.money);
  out.Line("start_game_player0", p.start_game_player0);
  out.Line("start_game_player1", p.start_game_player1);
  out.Line("active_player", p.active_player);
  out.Line("reserved", p.reserved);
  out.Line("play_time", Number(p.play_time));
  out.Line("last_player_index", p.last_player_index);
  out.Line("next_game_started", p.next_game_started);
  out.Line("hints_enabled", p.hints_enabled);
  out.Line("current_sub_location", p.current_sub_location);
  out.Line("laboratory_shown", p.laboratory_shown);
  out.Line("story_completed", p.story_completed);
  out.Line("free_play_unlocked", p.free_play_unlocked);
  out.Line("level_started_flag", p.level_started_flag);
  out.Line("inventory_hint_seen", p.inventory_hint_seen);
  out.Line("match3_mode6_seen", p.match3_mode6_seen);
  out.Line("match3_mode5_seen", p.match3_mode5_seen);
  out.Line("saved_counter", p.saved_counter);
  out.Line("collection_initialized", p.collection_initialized);
  out.Open("palette");
  out.Line("palette_enabled", p.palette.palette_enabled);
  out.Line("palette_flag", p.palette.palette_flag);
  out.Ints("palette_entries", p.palette.palette_entries);
  out.Ints("palette_extra_entries", p.palette.palette_extra_entries);
  out.Close();
  out.Text("notepad_text", p.notepad_text);
  out.Text("notepad_ids_text", p.notepad_ids_text);
  out.Text("global_objects_text", p.global_objects_text);
  out.Map("name_values", p.name_values, Quote, IntText);
  out.Ints("collection_ids", p.collection_ids);
  // Turns a set into one bracketed line for use as a map's value, where Printer::List would print
  // a line of its own. A std::set iterates in sorted order, so equal sets give equal text.
  auto textSet = [](const std::set<std::string>& set) {
    std::string text = "[";
    for (const std::string& item : set) text += (text.size() > 1 ? ", " : "") + Quote(item);
    return text + "]";
  };
  out.Map("object_name_sets", p.object_name_sets, IntText, textSet);
  if (p.object_name_pairs.empty())
    out.Line("object_name_pairs", "{}");
  else
    out.Open("object_name_pairs");
  // The outer map is walked by hand because each value is a map too. Map then prints every inner
  // one under its number, or as "{}" when it is empty. With no outer entries the loop does
  // nothing, and the "{}" line stands alone.
  for (const auto& [game, pairs] : p.object_name_pairs)
    out.Map(std::to_string(game), pairs, Quote, [](const std::pair<int32_t, int32_t>& counts) {
      return Pair(std::to_string(counts.first), std::to_string(counts.second));
    });
  if (!p.object_name_pairs.empty()) out.Close();
  out.Map("object_name_sets_2", p.object_name_sets_2, IntText, textSet);
  out.Ints("shown_tutorials", p.shown_tutorials);
  out.Texts("string_list", p.string_list);
  out.Texts("stored_names", p.stored_names);
  out.Map("item_counts", p.item_counts, Quote, IntText);
  if (p.garden_plants.empty())
    out.Line("garden_plants", "[]");
  else
    out.Open("garden_plants");
  for (size_t i = 0; i < p.garden_plants.size(); ++i) {
    const TGardenPlant& plant = p.garden_plants[i];
    // One plant to a line, for example: [0]: "rose" at (1.5, 2) bed 3.
    out.Line(Index(i), Quote(plant.name) + " at (" + Number(plant.x) + ", " + Number(plant.y) +
                           ") bed " + std::to_string(plant.bed));
  }
  if (!p.garden_plants.empty()) out.Close();
  out.Texts("story_names", p.story_names);
  out.Texts("level_keys", p.level_keys);
  if (p.location_states.empty())
    out.Line("location_states", "{}");
  else
    out.Open("location_states");
  // The index is the map's key, not a position in a list, so the numbers printed may have gaps.
  for (const auto& [index, state] : p.location_states) {
    out.Open(std::to_string(index));
    PrintLocationState(out, state);
    out.Close();
  }
  if (!p.location_states.empty()) out.Close();
  out.Texts("world_object_names", p.world_object_names);
  // to_string promotes the byte to int, so a flag of 1 prints as the digit 1 and not as a control
  // character.
  out.Map("condition_flags", p.condition_flags, Quote, [](uint8_t v) { return std::to_string(v); });
  out.Line("saved_score", p.saved_score);
  out.Texts("achievements", p.achievements);
  out.Texts("bonus_keys", p.bonus_keys);
  out.Map("global_object_finds", p.global_object_finds, Quote, textSet);
  out.Texts("condition_names", p.condition_names);
  // These records belong to the image and not to its progress part, and they are printed under a
  // different name from the member's.
  if (image.sub_location_records.empty())
    out.Line("sub_location_progress", "[]");
  else
    out.Open("sub_location_progress");
  for (size_t i = 0; i < image.sub_location_records.size(); ++i) {
    out.Open(Index(i));
    PrintGameProgress(out, image.sub_location_records[i]);
    out.Close();
  }
  if (!image.sub_location_records.empty()) out.Close();
}

// The profile name is UTF-16 and needs QuoteName, while the rank name is a byte string and goes
// through Text. The options form a block of their own.
void PrintPrf(Printer& out, const TProfile& profile) {
  out.Line("name", QuoteName(profile.name));
  out.Text("rank_name", profile.rank_name);
  const TProfileOptions& o = profile.options;
  out.Open("options");
  out.Line("music_volume", o.music_volume);
  out.Line("sound_volume", o.sound_volume);
  out.Line("puzzle_style", o.puzzle_style);
  out.Line("full_screen", o.full_screen);
  out.Line("system_cursor", o.system_cursor);
  out.Line("relax_mode", o.relax_mode);
  out.Line("play_back", o.play_back);
  out.Line("puzzle_show_image", o.puzzle_show_image);
  out.Line("puzzle_show_picture", o.puzzle_show_picture);
  out.Line("puzzle_show_cells", o.puzzle_show_cells);
  out.Line("puzzle_option_4", o.puzzle_option_4);
  out.Line("match3_mode", o.match3_mode);
  out.Line("inventory_opened", o.inventory_opened);
  out.Line("wide_screen", o.wide_screen);
  out.Line("difficulty", o.difficulty);
  out.Line("difficulty_flag_1", o.difficulty_flag_1);
  out.Line("difficulty_flag_2", o.difficulty_flag_2);
  out.Line("skip_allowed", o.skip_allowed);
  out.Line("hint_allowed", o.hint_allowed);
  out.Line("tutorial_enabled", o.tutorial_enabled);
  out.Close();
}

// The size test has to come first: std::equal reads seven bytes from the input without knowing
// where it ends. Shorter input, an empty file included, gives false.
bool StartsWithSaveHeader(std::span<const uint8_t> bytes) {
  constexpr uint8_t kHeader[] = {3, 0, 0, 0, '7', '.', '7'};
  return bytes.size() >= sizeof kHeader &&
         std::equal(std::begin(kHeader), std::end(kHeader), bytes.begin());
}

// Prints one file; false with the reason in error.
bool Dump(const fs::path& path, std::string& error) {
  // The kind is settled by file name first and by content after that, so a file named options.cfg
  // or ending in .prf is decoded as such whatever it holds. Each heading is printed only after
  // decoding succeeds, so a damaged file leaves nothing on stdout.
  std::vector<uint8_t> bytes;
  // Read is the one status that goes on to decoding. The others set the reason and return, and the
  // size limit for saves applies to every kind of file.
  switch (ReadSmallFile(path, kMaxSaveFileSize, bytes)) {
    case SmallFileStatus::Read:
      break;
    case SmallFileStatus::Missing:
      error = "no such file";
      return false;
    case SmallFileStatus::TooLarge:
      error = "larger than " + std::to_string(kMaxSaveFileSize) + " bytes";
      return false;
    case SmallFileStatus::Unreadable:
      error = "not a readable file";
      return false;
  }
  Printer out;
  const std::string fileName = path.filename().string();
  if (fileName == "options.cfg") {
    // The return value is the name, so failure shows only in error. That works because main passes
    // in an empty string for each file; text left from an earlier file would make a good one look
    // damaged.
    const std::u16string name = DecodeOptionsCfg(bytes, error);
    if (!error.empty()) return false;
    std::printf("%s: options.cfg\n", path.c_str());
    out.Indent();
    out.Line("name", QuoteName(name));
    return true;
  }
  // The match is exact: a name ending in .PRF is not taken here and goes on to the content tests.
  if (path.extension() == ".prf") {
    TProfile profile;
    if (!DecodePrf(bytes, profile, error)) return false;
    std::printf("%s: prf\n", path.c_str());
    out.Indent();
    PrintPrf(out, profile);
    return true;
  }
  TMiniGameRecord record;
  // Kept apart from error because failing to be a record is no fault yet: the bytes may still be a
  // save, and then DecodeSave's reason is the one to report.
  std::string recordError;
  // The header test comes first, so bytes that begin like a save are not even tried as a record.
  if (!StartsWithSaveHeader(bytes) && DecodeMiniGameRecord(bytes, record, recordError)) {
    std::printf("%s: mini-game record\n", path.c_str());
    out.Indent();
    out.Line("score", record.score);
    // Without an entry the record is printed as its score alone.
    if (record.has_entry) {
      out.Text("media_path", record.media_path);
      out.Text("state_text", record.state_text);
    }
    return true;
  }
  TSaveImage image;
  // Whatever is left is taken to be a save, so a file of an unknown kind fails here with the save
  // reader's message.
  if (!DecodeSave(bytes, image, error)) return false;
  std::printf("%s: save\n", path.c_str());
  out.Indent();
  PrintSave(out, image);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // All arguments are looked at before any file is opened, so a stray option prints the usage and
  // no partial output. A file whose name starts with a dash can be given as ./-name.
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    // Declared inside the loop so that each file starts with an empty reason, as the options.cfg
    // branch of Dump requires.
    std::string error;
    if (!Dump(argv[i], error)) {
      // stdout may be buffered while stderr is not. Flushing keeps the message after the dumps of
      // earlier files when both go to the same place.
      std::fflush(stdout);
      std::fprintf(stderr, "playerfile-dump: %s: %s\n", argv[i], error.c_str());
      // The loop goes on, so one bad file does not stop the rest, and a later success does not
      // clear the status.
      status = 1;
    }
  }
  return status;
}
