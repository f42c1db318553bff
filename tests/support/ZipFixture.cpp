/*
 * Writes the entries one by one through minizip, either deflated or as raw bytes with a claimed
 * size. After the first failure the remaining entry calls are skipped, but the archive is still
 * closed.
 */
#include "support/ZipFixture.h"

#include <minizip/zip.h>
#include <zlib.h>

bool WriteZip(const std::filesystem::path& file, const std::vector<ZipFixtureEntry>& entries) {
  std::filesystem::create_directories(file.parent_path());
  zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const ZipFixtureEntry& entry : entries) {
    zip_fileinfo info{};
    const auto* bytes = reinterpret_cast<const Bytef*>(entry.contents.data());
    const auto length = static_cast<unsigned>(entry.contents.size());
    // Taken over the plain contents and needed twice: at opening for encryption, and at a raw
    // close, where minizip does not work it out itself.
    const uLong crc = crc32(crc32(0, nullptr, 0), bytes, length);
    // A claimed size of 0 counts as set; only negative values mean none.
    const bool raw = entry.claimedSize >= 0;
    const char* password = entry.password.empty() ? nullptr : entry.password.c_str();
    ok = ok && zipOpenNewFileInZip3(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    raw ? 0 : Z_DEFLATED, raw ? 0 : Z_DEFAULT_COMPRESSION,
                                    raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                    password, crc) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, entry.contents.data(), length) == ZIP_OK;
    if (raw)
      ok = ok &&
           zipCloseFileInZipRaw64(zip, static_cast<ZPOS64_T>(entry.claimedSize), crc) == ZIP_OK;
    else
      ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  // zipClose stands first so that it runs even when ok is already false.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}
