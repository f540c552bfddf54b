#include "engine/prefs/ProgressFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/prefs/Sha256.h"

namespace engine {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using Verdict = ProgressFileRead::Verdict;

// The text the checksum covers. nlohmann::json keeps an object's keys in byte order and dump()
// writes no spaces, so the same values always give the same text, however the file was laid out.
std::string Canonical(const json& values) { return values.dump(); }

ProgressFileRead Refused(Verdict verdict, std::string problem) {
  ProgressFileRead read;
  read.verdict = verdict;
  read.problem = std::move(problem);
  return read;
}

bool IsHexDigest(const std::string& text) {
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A whole JSON number the store's int holds (nlohmann keeps large positive ones unsigned).
bool FitsInt(const json& value) {
  if (value.is_number_unsigned()) {
    return value.get<unsigned long long>() <=
           static_cast<unsigned long long>(std::numeric_limits<int>::max());
  }
  return value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
         value.get<long long>() <= std::numeric_limits<int>::max();
}

// A key that is no UTF-8 would print as garbage; every byte from 0x80 on is shown as "\xNN".
std::string EveryByteShown(const std::string& key) {
  std::string shown;
  for (const char c : Prefs::Quoted(key)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      shown += c;
      continue;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xf];
  }
  return shown;
}

}  // namespace

std::optional<std::string> ProgressFileText(const std::vector<Prefs::Entry>& values,
                                            std::string& problem) {
  json object = json::object();
  for (const Prefs::Entry& e : values) {
    object[e.key] = e.isString ? json(e.stringValue) : json(e.intValue);
  }
  std::string canonical;
  try {
    canonical = Canonical(object);
  } catch (const json::type_error&) {
    // Find the culprit to name it: dump() only says that some string was no UTF-8.
    for (const Prefs::Entry& e : values) {
      try {
        (void)json(e.key).dump();
        if (e.isString) (void)json(e.stringValue).dump();
      } catch (const json::type_error&) {
        problem =
            "the saved value " + EveryByteShown(e.key) + " holds bytes that are no UTF-8 text";
        return std::nullopt;
      }
    }
    problem = "a saved value holds bytes that are no UTF-8 text";
    return std::nullopt;
  }

  // Written in the order a reader looks: what the file is first, the values last.
  ordered_json file;
  file["format"] = kProgressFormat;
  file["version"] = kProgressVersion;
  file["checksum"] = Sha256Hex(canonical);
  ordered_json& out = file["values"] = ordered_json::object();
  for (const auto& [key, value] : object.items()) {
    out[key] =
        value.is_string() ? ordered_json(value.get<std::string>()) : ordered_json(value.get<int>());
  }
  return file.dump(2) + "\n";
}

ProgressFileRead ReadProgressFile(std::string_view text) {
  json file;
  try {
    file = json::parse(text);
  } catch (const json::parse_error& e) {
    return Refused(Verdict::Damaged,
                   "it is damaged: no valid JSON at byte " + std::to_string(e.byte) +
                       (e.byte >= text.size() ? " (the file ends too early)" : ""));
  }

  if (!file.is_object() || !file.contains("format")) {
    return Refused(Verdict::Foreign, "it is no Kickshot progress file (it names no \"format\")");
  }
  const json& format = file["format"];
  if (!format.is_string() || format.get<std::string>() != kProgressFormat) {
    return Refused(Verdict::Foreign, "it is no Kickshot progress file (its \"format\" is " +
                                         format.dump() + ", not \"" + std::string(kProgressFormat) +
                                         "\")");
  }

  const json* version = file.contains("version") ? &file["version"] : nullptr;
  if (version == nullptr || !version->is_number_integer() || version->get<long long>() < 1) {
    return Refused(Verdict::Damaged, "it is damaged: its \"version\" is no whole number from 1 on");
  }
  if (version->get<long long>() > kProgressVersion) {
    return Refused(Verdict::Newer, "it was written by a newer Kickshot (progress file version " +
                                       version->dump() + "; this build reads version " +
                                       std::to_string(kProgressVersion) + ")");
  }

  if (!file.contains("values") || !file["values"].is_object()) {
    return Refused(Verdict::Damaged, "it is damaged: it holds no \"values\" object");
  }
  if (!file.contains("checksum") || !file["checksum"].is_string() ||
      !IsHexDigest(file["checksum"].get<std::string>())) {
    return Refused(Verdict::Damaged, "it is damaged: its \"checksum\" is no SHA-256 digest");
  }
  const json& values = file["values"];
  if (Sha256Hex(Canonical(values)) != file["checksum"].get<std::string>()) {
    return Refused(Verdict::Damaged,
                   "it is damaged: its checksum does not match its values (changed or cut after "
                   "it was written)");
  }

  ProgressFileRead read;
  for (const auto& [key, value] : values.items()) {
    Prefs::Entry entry;
    entry.key = key;
    if (value.is_string()) {
      entry.isString = true;
      entry.stringValue = value.get<std::string>();
    } else if (FitsInt(value)) {
      entry.intValue = value.get<int>();
    } else {
      // A store holds whole numbers that fit an int and text, nothing else; taking 2.5 as 2 or
      // true as 1 would be guessing at what the file meant.
      return Refused(Verdict::Damaged, "it is damaged: the value of " + Prefs::Quoted(key) +
                                           " is " + value.dump() +
                                           ", neither a whole number the store can hold nor text");
    }
    read.values.push_back(std::move(entry));
  }
  return read;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string& error) {
  const std::filesystem::path folder =
      file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  const std::filesystem::path temp =
      folder / ("." + file.filename().string() + ".tmp-" + std::to_string(getpid()));
  auto fail = [&](const std::string& what) {
    error = what + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  };

  ::unlink(temp.c_str());  // one an earlier run of this process number left behind
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = "cannot create " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return fail("cannot write " + temp.string());
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return fail("cannot flush " + temp.string());
  }
  if (::close(fd) != 0) return fail("cannot close " + temp.string());
  if (::rename(temp.c_str(), file.c_str()) != 0)
    return fail("cannot rename it to " + file.string());
  // The rename itself lives in the folder: flushed too, so the new name survives a power cut.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace engine
