// A copy of the bundled data set (Data and branding) in a temporary folder,
// removed with the object, for tests that show the effect of one fault.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class CDataCopy {
 public:
  CDataCopy()
      : m_Root(std::filesystem::temp_directory_path() /
               ("datacopy-" + std::to_string(::getpid()) + "-" + std::to_string(++Count()))) {
    std::filesystem::remove_all(m_Root);
    std::filesystem::create_directories(m_Root);
    for (const char* top : {"Data", "branding"})
      std::filesystem::copy(std::filesystem::path(ENGINE_BUILD_DIR) / top, m_Root / top,
                            std::filesystem::copy_options::recursive);
  }
  ~CDataCopy() {
    std::error_code error;
    std::filesystem::remove_all(m_Root, error);
  }
  CDataCopy(const CDataCopy&) = delete;
  CDataCopy& operator=(const CDataCopy&) = delete;

  const std::filesystem::path& Root() const { return m_Root; }

  // Replaces the first occurrence of a text in a file of the copy.
  [[nodiscard]] bool Replace(const char* file, const std::string& from,
                             const std::string& to) const {
    std::stringstream text;
    text << std::ifstream(m_Root / file).rdbuf();
    std::string content = text.str();
    const size_t at = content.find(from);
    if (at == std::string::npos) return false;
    content.replace(at, from.size(), to);
    std::ofstream(m_Root / file, std::ios::trunc) << content;
    return true;
  }

 private:
  static int& Count() {
    static int count = 0;
    return count;
  }

  std::filesystem::path m_Root;
};
