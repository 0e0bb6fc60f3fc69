// Shared by the fuzz targets that open real files: one scratch folder for the whole run (in memory
// where there is a tmpfs, since the stores flush every write), removed at exit, and a plain reader
// of a file's bytes that does not go through the code under test.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fuzz {

// Each target is a program of its own, so one folder per program: `prefix` names it.
inline const std::filesystem::path& ScratchFolder(const char* prefix) {
  namespace fs = std::filesystem;
  static const fs::path folder = [prefix] {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string name = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(name.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(folder, ec);
    });
    return fs::path(name);
  }();
  return folder;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace fuzz
