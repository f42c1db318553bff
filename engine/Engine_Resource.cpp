// Resource files through the load/free hooks, zip packs or the disk; path
// building and file search below the data root; the ini file; the engine's
// random generator; the timer getters.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/Engine_Impl.h"
#include "platform/files/DataRoot.h"
#include "platform/files/PackIndex.h"
#include "platform/files/PathResolver.h"
#include "platform/files/ProfileFile.h"
#include "platform/files/ZipReader.h"
#include "platform/text/AsciiCase.h"

namespace {

// One seed for the whole process; 0 until the first Random_Seed. Loader
// threads draw numbers too, so each draw takes exactly one step of the
// sequence, whichever thread makes it.
std::atomic<uint32_t> g_RandomSeed{0};

uint32_t NextRandom() {
  uint32_t seed = g_RandomSeed.load(std::memory_order_relaxed);
  uint32_t next = 0;
  do {
    next = seed * 214013u + 2531011u;
  } while (!g_RandomSeed.compare_exchange_weak(seed, next, std::memory_order_relaxed));
  return next;
}

bool IsAbsoluteName(const char* name) { return PathResolver::IsAbsoluteName(name); }

// '*' any run, '?' any one character; letters compare ignoring ASCII case.
bool MatchWildcard(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

// The data root with its trailing separator.
static std::string RootFolder() {
  std::string folder = DataRoot().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Resource_MakePath without touching the path buffer.
static std::string BuildPath(const char* name) {
  std::string path;
  if (!name)
    path = RootFolder();
  else if (IsAbsoluteName(name))
    path = name;
  else
    path = RootFolder() + name;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool Engine_Impl::RefuseResourceName(const char* what, const char* name) {
  const char* reason = PathResolver::RefusalReason(name);
  if (reason) PostError("%s: %s (%s)", what, name, reason);
  return reason != nullptr;
}

void* Engine_Impl::Resource_Load(const char* name, uint32_t* size) {
  constexpr const char* kCantLoad = "Can't load resource";
  if (engLoadHook hook = m_System.loadHook) {
    void* data = hook(name, size);
    // The hook tells no reason: the disk says whether the file is there.
    if (!data && !RefuseResourceName(kCantLoad, name ? name : ""))
      PostError("%s: %s (%s)", kCantLoad, name ? name : "",
                name && ProgramDataFiles().Find(name) ? "unreadable" : "missing");
    return data;
  }
  if (!name) {
    PostError("%s: ", kCantLoad);
    return nullptr;
  }
  // Names that leave the data root are read from neither the packs nor the disk.
  if (RefuseResourceName(kCantLoad, name)) return nullptr;

  for (engPackEntry& pack : m_Resources.packs) {
    if (!pack.index->Contains(name)) continue;
    // The first pack holding the name decides, also when it fails.
    void* data = pack.index->Read(name, size);
    if (!data) PostError("%s: %s (unreadable in its pack)", kCantLoad, name);
    return data;
  }
  if (void* data = ProgramDataFiles().Read(name, size)) return data;
  PostError("%s: %s (%s)", kCantLoad, name, ProgramDataFiles().Find(name) ? "unreadable" : "missing");
  return nullptr;
}

void Engine_Impl::Resource_Free(void* data) {
  if (engFreeHook hook = m_System.freeHook) {
    hook(data);
    return;
  }
  std::free(data);
}

bool Engine_Impl::Resource_AttachPack(const char* path, const char* password) {
  if (!path || RefuseResourceName("Can't attach pack", path)) return false;
  const std::string key = PackEntryKey(BuildPath(path));
  for (const engPackEntry& pack : m_Resources.packs)
    if (pack.path == key) return false;

  std::optional<std::filesystem::path> file = ProgramDataFiles().Find(path);
  if (!file) return false;
  // The pack is opened and indexed once here; loads go straight to their entry.
  auto index =
      std::make_unique<PackIndex>(*file, password ? std::string(password).substr(0, 63) : "");
  if (!index->IsOpen()) return false;

  engPackEntry entry;
  entry.path = key;
  entry.index = std::move(index);
  m_Resources.packs.insert(m_Resources.packs.begin(), std::move(entry));
  return true;
}

void Engine_Impl::Resource_RemovePack(const char* path) {
  const std::string key = PackEntryKey(BuildPath(path));
  for (auto it = m_Resources.packs.begin(); it != m_Resources.packs.end(); ++it) {
    if (it->path == key) {
      m_Resources.packs.erase(it);
      return;
    }
  }
}

void Engine_Impl::Resource_RemoveAllPacks() { m_Resources.packs.clear(); }

const char* Engine_Impl::Resource_MakePath(const char* name) {
  m_Resources.pathBuffer = BuildPath(name);
  return m_Resources.pathBuffer.c_str();
}

// Starts the shared search on a wildcard: the folder part is located like any
// name, the last component is the pattern matched on the folder's entries.
static void StartSearch(engResourceArea& area, const char* wildcard) {
  area.searchOpen = false;
  area.searchEntries.clear();
  area.searchNext = 0;

  std::string_view text(wildcard);
  size_t cut = text.find_last_of("/\\");
  std::string folderName(cut == std::string_view::npos ? std::string_view() : text.substr(0, cut));
  std::string_view pattern = cut == std::string_view::npos ? text : text.substr(cut + 1);
  // "*.*" means every entry, also those without a dot.
  if (pattern == "*.*") pattern = "*";

  std::optional<std::filesystem::path> folder;
  if (folderName.empty()) {
    folder = DataRoot();
    if (!text.empty() && (text[0] == '/' || text[0] == '\\')) folder = "/";
  } else if (IsAbsoluteName(folderName.c_str())) {
    folder = std::filesystem::path(BuildPath(folderName.c_str()));
  } else {
    folder = ProgramDataFiles().Find(folderName);
  }
  if (!folder) return;

  std::error_code error;
  std::filesystem::directory_iterator it(*folder, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::string name = it->path().filename().string();
    if (!MatchWildcard(pattern, name)) continue;
    std::error_code kindError;
    area.searchEntries.push_back({std::move(name), it->is_directory(kindError)});
  }
  // Listing order is the folder's, which the system leaves open: sort by
  // name, ignoring case, so a search gives the same order every time.
  std::sort(area.searchEntries.begin(), area.searchEntries.end(),
            [](const engSearchEntry& a, const engSearchEntry& b) {
              return std::lexicographical_compare(
                  a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                  [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
            });
  area.searchOpen = !area.searchEntries.empty();
}

// Next entry of the wanted kind from the open search, or null at its end.
static const char* NextSearchEntry(engResourceArea& area, bool folders) {
  if (!area.searchOpen) return nullptr;
  while (area.searchNext < area.searchEntries.size()) {
    engSearchEntry& entry = area.searchEntries[area.searchNext++];
    if (entry.folder != folders) continue;
    if (folders && (entry.name == "." || entry.name == "..")) continue;
    area.searchName = entry.name;
    return area.searchName.c_str();
  }
  area.searchOpen = false;
  area.searchEntries.clear();
  area.searchNext = 0;
  return nullptr;
}

const char* Engine_Impl::Resource_EnumFiles(const char* wildcard) {
  if (wildcard) StartSearch(m_Resources, wildcard);
  return NextSearchEntry(m_Resources, false);
}

const char* Engine_Impl::Resource_EnumFolders(const char* wildcard) {
  if (wildcard) StartSearch(m_Resources, wildcard);
  return NextSearchEntry(m_Resources, true);
}

void Engine_Impl::Resource_CloseSearch() {
  m_Resources.searchOpen = false;
  m_Resources.searchEntries.clear();
  m_Resources.searchNext = 0;
}

// Writes the key, posting the file, section and key when it cannot be written.
static void WriteIniKey(Engine_Impl& engine, const char* section, const char* key,
                        const char* value) {
  if (!WriteProfileString(engine.m_System.iniFile, section, key, value))
    engine.PostError("Can't write ini file: %s [%s] %s", engine.m_System.iniFile.c_str(), section,
                     key);
}

void Engine_Impl::Ini_SetInt(const char* section, const char* key, int value) {
  if (m_System.iniFile.empty() || !section || !key) return;
  WriteIniKey(*this, section, key, std::to_string(value).c_str());
}

// The key's text, or an empty one when there is no ini file or no such key.
static std::string IniText(const engSystemArea& system, const char* section, const char* key) {
  if (system.iniFile.empty() || !section || !key) return {};
  return ReadProfileString(system.iniFile, section, key).value_or(std::string());
}

int Engine_Impl::Ini_GetInt(const char* section, const char* key, int def) {
  std::string text = IniText(m_System, section, key);
  if (text.empty()) return def;
  long value = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

void Engine_Impl::Ini_SetFloat(const char* section, const char* key, float value) {
  if (m_System.iniFile.empty() || !section || !key) return;
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  WriteIniKey(*this, section, key, text);
}

float Engine_Impl::Ini_GetFloat(const char* section, const char* key, float def) {
  std::string text = IniText(m_System, section, key);
  if (text.empty()) return def;
  return static_cast<float>(std::atof(text.c_str()));
}

void Engine_Impl::Ini_SetString(const char* section, const char* key, const char* value) {
  if (m_System.iniFile.empty() || !section || !key) return;
  WriteIniKey(*this, section, key, value);
}

const char* Engine_Impl::Ini_GetString(const char* section, const char* key, const char* def) {
  std::optional<std::string> text;
  if (!m_System.iniFile.empty() && section && key)
    text = ReadProfileString(m_System.iniFile, section, key);
  m_Resources.iniStringBuffer = text ? *text : std::string(def ? def : "");
  return m_Resources.iniStringBuffer.c_str();
}

void Engine_Impl::Random_Seed(uint32_t seed) {
  if (seed == 0) {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    seed =
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
  g_RandomSeed.store(seed, std::memory_order_relaxed);
}

int Engine_Impl::Random_IntInRange(int min, int max) {
  const uint32_t seed = NextRandom();
  // An inverted range has no value in it: its low bound stands for it.
  if (max < min) return min;
  const uint32_t mixed = seed ^ (seed >> 15);
  const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
  // span wraps to 0 only for the full int range, where every value is fine.
  const uint32_t offset = span == 0 ? mixed : mixed % span;
  return static_cast<int>(static_cast<uint32_t>(min) + offset);
}

float Engine_Impl::Random_FloatInRange(float min, float max) {
  const uint32_t seed = NextRandom();
  return min + (max - min) * (static_cast<float>(seed >> 16) * (1.0f / 65535.0f));
}

float Engine_Impl::Timer_GetTotalTime() { return m_System.totalTime; }

float Engine_Impl::Timer_GetFrameDelta() { return m_System.frameDelta; }

int Engine_Impl::Timer_GetFps() { return m_System.framesPerSecond; }
