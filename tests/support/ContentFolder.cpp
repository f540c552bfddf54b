/*
 * Turns strings into the files of a content folder: the JSON and sound writers build their bytes
 * in memory and pass them to Write, which makes the parent folders.
 */
#include "tests/support/ContentFolder.h"

#include <cmath>
#include <cstdint>
#include <fstream>

namespace kstest {

void ContentFolder::Write(const std::string& relative, std::string_view text) const {
  const std::filesystem::path file = path() / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void ContentFolder::Scene(const std::string& name, std::string_view objects) const {
  Write("scenes/" + name + ".json", R"({"objects": [)" + std::string(objects) + "]}");
}

void ContentFolder::Template(const std::string& name, std::string_view json) const {
  Write("templates/" + name + ".json", json);
}

void ContentFolder::BuildList(const std::vector<std::string>& scenes) const {
  std::string list;
  // The comma goes before each name but the first, so the list never ends in one, which JSON
  // forbids.
  for (const std::string& s : scenes) list += (list.empty() ? "\"" : ", \"") + s + "\"";
  Write("build.json", R"({"scenes": [)" + list + "]}");
}

void ContentFolder::SilentClip(const std::string& clip, double seconds) const {
  const uint32_t rate = 8000;
  // At one byte a sample this is also the data size: 0.1 s gives 800.
  const auto samples = static_cast<uint32_t>(std::lround(seconds * rate));
  std::string wav;
  // Appends the low `bytes` bytes of `v`, lowest first as RIFF wants: put(8000, 4) writes 40 1f 00
  // 00 in hex.
  auto put = [&wav](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>(v >> (8 * i) & 0xff));
  };
  wav += "RIFF";
  put(36 + samples, 4);
  wav += "WAVEfmt ";
  put(16, 4);
  put(1, 2);     // PCM
  put(1, 2);     // mono
  put(rate, 4);  // samples a second
  put(rate, 4);  // bytes a second
  put(1, 2);     // block size
  put(8, 2);     // bits a sample
  wav += "data";
  put(samples, 4);
  wav.append(samples, static_cast<char>(0x80));  // the 8-bit zero level
  Write("audio/" + clip + ".wav", wav);
}

}  // namespace kstest
