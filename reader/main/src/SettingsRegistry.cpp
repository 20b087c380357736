#include "omr/reader/SettingsRegistry.h"

#include "omr/platform/CodePage.h"

namespace omr::reader {
namespace {

using platform::Hive;
using platform::Status;

// Room for the text once the terminating NUL has its byte of the buffer.
constexpr std::size_t kMaxTextBytes = kMaxSettingBytes - 1;

bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// Length of the character (or the run of stray bytes) that starts at `pos`.
std::size_t characterLength(std::string_view text, std::size_t pos) {
  std::size_t end = pos + 1;
  while (end < text.size() && isUtf8Continuation(text[end])) ++end;
  return end - pos;
}

// The longest prefix whose CP932 form fits `maxBytes`, never ending inside a character.
// Characters CP932 cannot hold count as the one '?' byte they would become.
std::string_view cutToCp932Bytes(std::string_view text, std::size_t maxBytes) {
  // CP932 never needs more bytes than UTF-8 for the same text.
  if (text.size() <= maxBytes) return text;
  std::size_t used = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = characterLength(text, pos);
    used += platform::utf8ToCp932Lossy(text.substr(pos, length)).size();
    if (used > maxBytes) break;
    pos += length;
  }
  return text.substr(0, pos);
}

Status withContext(Status status, std::string_view action, std::string_view name) {
  if (status) return status;
  return platform::Error{"cannot " + std::string(action) + " setting \"" + std::string(name) +
                         "\": " + status.error().message};
}

}  // namespace

std::optional<std::string> readSetting(const platform::RegistryStore& store, std::string_view key,
                                       std::string_view name) {
  const std::optional<std::string> stored = store.read(Hive::CurrentUser, key, name);
  if (!stored) return std::nullopt;
  std::string_view text = *stored;
  text = text.substr(0, text.find('\0'));
  return std::string(cutToCp932Bytes(text, kMaxTextBytes));
}

Status writeSetting(platform::RegistryStore& store, std::string_view key, std::string_view name,
                    std::string_view text) {
  return withContext(store.write(Hive::CurrentUser, key, name, text), "write", name);
}

Status deleteSetting(platform::RegistryStore& store, std::string_view key,
                     std::string_view name) {
  return withContext(store.deleteValue(Hive::CurrentUser, key, name), "delete", name);
}

}  // namespace omr::reader
