/*
 * Reads and writes the capture dialog's settings as strings under one current-user registry key,
 * with one value per field and one "effectNN" value per retouch effect. Loading starts from the
 * defaults and replaces a field only when its stored text parses and lies in range, so a missing
 * or damaged value leaves that field at its default instead of failing the load. Saving writes the
 * same names in the same text forms that loading parses, so a save followed by a load gives the
 * same settings back.
 */
#include "omr/capture/CaptureSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "omr/capture/PageGeometry.h"

namespace omr::capture {
namespace {

using platform::Hive;

constexpr int kFormatCount = 3;
// The counter field takes up to 7 digits, but a step may carry it up to the wrap.
constexpr long long kCounterLimit = 4000000000LL;

std::optional<long long> readNumber(const platform::RegistryStore& store, const char* name) {
  const auto text = store.read(Hive::CurrentUser, kSettingsKey, name);
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  // A missing or empty value counts as absent. strtoll reads a leading number and ignores what
  // follows, so "12abc" gives 12, while "abc" leaves `end` at the start and gives nothing.
  const long long value = std::strtoll(text->c_str(), &end, 10);
  if (end == text->c_str()) return std::nullopt;
  return value;
}

// A number within [low, high], or the fallback when missing, unreadable or outside.
template <class T>
T readInRange(const platform::RegistryStore& store, const char* name, T fallback, long long low,
              long long high) {
  const auto value = readNumber(store, name);
  // Out-of-range numbers, strtoll's clamped results on overflow among them, take the fallback
  // rather than being clamped: a stored counter of 5000000000 loads as 1.
  if (!value || *value < low || *value > high) return fallback;
  return static_cast<T>(*value);
}

std::string effectValueName(int index) {
  char name[16];
  // The index is padded to two digits, so effect 3 is "effect03" and the eighteen effects run from
  // "effect00" to "effect17".
  std::snprintf(name, sizeof name, "effect%02d", index);
  return name;
}

EffectSetting readEffect(const platform::RegistryStore& store, int index) {
  EffectSetting effect;
  const auto text = store.read(Hive::CurrentUser, kSettingsKey, effectValueName(index));
  int on = 0;
  int parameter = kDefaultEffectParameter;
  // Both numbers must parse, or the effect keeps its defaults (off, parameter 127) even when the
  // first one was read. "1 300" gives an effect that is on with parameter 255, because the
  // parameter is clamped rather than rejected.
  if (text && std::sscanf(text->c_str(), "%d %d", &on, &parameter) == 2) {
    effect.on = on != 0;
    effect.parameter = std::clamp(parameter, 0, 255);
  }
  return effect;
}

PreviewRect readPreviewRect(const platform::RegistryStore& store) {
  PreviewRect rect;
  const auto text = store.read(Hive::CurrentUser, kSettingsKey, "preview_rect");
  // The text is parsed into a separate rectangle, so a value with fewer than four numbers leaves
  // the default whole instead of half overwritten.
  PreviewRect read;
  if (text && std::sscanf(text->c_str(), "%d,%d,%d,%d", &read.left, &read.top, &read.right,
                          &read.bottom) == 4) {
    rect = read;
  }
  return rect;
}

}  // namespace

CaptureSettings CaptureSettings::defaults(const std::filesystem::path& documentsFolder) {
  CaptureSettings settings;
  settings.page.naming.folder = documentsFolder / kDefaultFolderName;
  return settings;
}

void resetNaming(CaptureSettings& settings) {
  // A default-constructed CaptureSettings supplies the values. The folder is kept, and the output
  // size and retouch are left for resetRetouch.
  const CaptureSettings fresh;
  PageNaming& naming = settings.page.naming;
  naming.counter = fresh.page.naming.counter;
  naming.digits = fresh.page.naming.digits;
  naming.prefix.clear();
  naming.format = fresh.page.naming.format;
  naming.useCounter = fresh.page.naming.useCounter;
  settings.page.step = fresh.page.step;
  settings.page.jpegQuality = fresh.page.jpegQuality;
}

void resetRetouch(CaptureSettings& settings) {
  settings.page.retouch = RetouchSettings{};
  settings.page.outputSizeIndex = 0;
}

CaptureSettings loadCaptureSettings(const platform::RegistryStore& store,
                                    const std::filesystem::path& documentsFolder,
                                    bool* folderWasStored) {
  // Any value that is not stored keeps the default set here, including the folder under the
  // documents folder.
  CaptureSettings settings = CaptureSettings::defaults(documentsFolder);
  PageOptions& page = settings.page;
  const auto folder = store.read(Hive::CurrentUser, kSettingsKey, "folder");
  if (folder) page.naming.folder = *folder;
  // folderWasStored may be null. When it is given, it tells whether the folder came from the store
  // rather than from the default.
  if (folderWasStored) *folderWasStored = folder.has_value();
  page.naming.useCounter = readInRange(store, "usecounter", 1, 0, 1) == 1;
  // The range 0 to kCounterLimit fits in 32 bits, so the cast to the unsigned counter keeps the
  // value.
  page.naming.counter = readInRange<std::uint32_t>(store, "counter", 1, 0, kCounterLimit);
  page.step = readInRange<std::int64_t>(store, "step", 1, INT32_MIN, INT32_MAX);
  page.naming.digits = readInRange(store, "digit", 4, kMinDigits, kMaxDigits);
  page.naming.prefix = store.read(Hive::CurrentUser, kSettingsKey, "prefix").value_or("");
  // Only 0, 1 and 2 pass, so the cast always gives a named PageFormat.
  page.naming.format = PageFormat(readInRange(store, "format", 0, 0, kFormatCount - 1));
  page.jpegQuality = readInRange(store, "jpeg_quality", 75, 0, kMaxJpegQuality);
  page.outputSizeIndex = readInRange(store, "size", 0, 0, long(kOutputSizeCaptions.size()) - 1);
  settings.clipboard = readInRange(store, "clipboard", 0, 0, 1) == 1;
  settings.preview = readInRange(store, "preview", 0, 0, 1) == 1;
  settings.previewRect = readPreviewRect(store);
  for (int k = 0; k < kEffectCount; ++k) page.retouch[std::size_t(k)] = readEffect(store, k);
  return settings;
}

platform::Status saveCaptureSettings(platform::RegistryStore& store,
                                     const CaptureSettings& settings) {
  const PageOptions& page = settings.page;
  const PreviewRect& r = settings.previewRect;
  std::vector<std::pair<std::string, std::string>> values = {
      {"folder", page.naming.folder.string()},
      {"usecounter", page.naming.useCounter ? "1" : "0"},
      {"counter", std::to_string(page.naming.counter)},
      {"step", std::to_string(page.step)},
      {"digit", std::to_string(page.naming.digits)},
      {"prefix", page.naming.prefix},
      {"format", std::to_string(int(page.naming.format))},
      {"jpeg_quality", std::to_string(page.jpegQuality)},
      {"size", std::to_string(page.outputSizeIndex)},
      {"clipboard", settings.clipboard ? "1" : "0"},
      {"preview", settings.preview ? "1" : "0"},
      {"preview_rect", std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                           std::to_string(r.right) + "," + std::to_string(r.bottom)}};
  for (int k = 0; k < kEffectCount; ++k) {
    const EffectSetting& e = page.retouch[std::size_t(k)];
    values.emplace_back(effectValueName(k),
                        std::to_string(e.on ? 1 : 0) + " " + std::to_string(e.parameter));
  }
  for (const auto& [name, value] : values) {
    // Stops at the first failed write and returns its status. Values written before it stay
    // written, so the store can then hold a mix of old and new settings.
    if (auto written = store.write(Hive::CurrentUser, kSettingsKey, name, value); !written) {
      return written;
    }
  }
  return platform::success();
}

}  // namespace omr::capture
