/*
 * Queues the messages a player should see about files that could not be read or written, and turns
 * them into text when they are taken. One mutex guards both the queue and the once-a-run mark, so
 * any thread may raise a notice. A queued notice holds table keys and raw values; translating and
 * filling in wait until TakePlayerNotice. ResetPlayerNotices clears both pieces of state under one
 * lock.
 */
#include "app/player/ProfileNotice.h"

#include <deque>
#include <mutex>

#include "app/player/ProfileLog.h"
#include "engine/TextConvert.h"
#include "engine/TranslationTable.h"

namespace {

struct TNotice {
  const char* title;     // in the translation table
  const char* fallback;  // when the table has no such title
  std::string file, folder, reason;
};

std::mutex g_NoticeMutex;
std::deque<TNotice> g_Notices;
bool g_CannotSaveTold = false;

// The search resumes after the inserted text, so a value that itself contains the key, such as a
// file named "{file}", is not expanded again and the loop ends.
void Replace(std::u16string& text, std::u16string_view key, std::string_view value) {
  std::u16string wide;
  Utf8ToWide(value, wide);
  for (size_t at = text.find(key); at != std::u16string::npos;
       at = text.find(key, at + wide.size()))
    text.replace(at, key.size(), wide);
}

}  // namespace

void NoticeDamagedFile(PlayerFileKind kind, std::string_view keptAs) {
  TNotice notice{};
  switch (kind) {
    case PlayerFileKind::Profile:
      notice.title = "notice_profile_unreadable";
      notice.fallback = "Your player settings could not be read; a copy was kept as {file}.";
      break;
    case PlayerFileKind::Save:
      notice.title = "notice_save_unreadable";
      notice.fallback = "Your saved game could not be read; a copy was kept as {file}.";
      break;
    case PlayerFileKind::OptionsCfg:
      notice.title = "notice_options_unreadable";
      notice.fallback = "The last player's name could not be read; a copy was kept as {file}.";
      break;
  }
  notice.file = keptAs;
  std::lock_guard lock(g_NoticeMutex);
  g_Notices.push_back(std::move(notice));
}

void ReportCannotWrite(const std::filesystem::path& path, std::string_view reason, bool isFolder) {
  // The view need not end in a zero byte, which %s requires.
  const std::string text(reason);
  LogProfileError("Can't write %s: %s", path.c_str(), text.c_str());
  // Logging comes before the once-a-run test, so repeated failures still reach the log.
  std::lock_guard lock(g_NoticeMutex);
  if (g_CannotSaveTold) return;
  g_CannotSaveTold = true;
  g_Notices.push_back({"notice_cannot_save",
                       "Your progress cannot be saved: the folder {folder} cannot be written "
                       "({reason}).",
                       {},
                       (isFolder ? path : path.parent_path()).string(),
                       text});
}

void ResetPlayerNotices() {
  std::lock_guard lock(g_NoticeMutex);
  g_Notices.clear();
  g_CannotSaveTold = false;
}

bool HasPlayerNotice() {
  std::lock_guard lock(g_NoticeMutex);
  return !g_Notices.empty();
}

std::u16string TakePlayerNotice() {
  TNotice notice;
  {
    // The lock covers just the queue, so translating does not hold up threads that raise notices.
    std::lock_guard lock(g_NoticeMutex);
    if (g_Notices.empty()) return {};
    notice = std::move(g_Notices.front());
    g_Notices.pop_front();
  }
  std::u16string text = g_Translations.Translate(notice.title);
  if (text.empty()) Utf8ToWide(notice.fallback, text);
  Replace(text, u"{file}", notice.file);
  Replace(text, u"{folder}", notice.folder);
  Replace(text, u"{reason}", notice.reason);
  return text;
}
