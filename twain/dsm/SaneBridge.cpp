/*
 * Adapts a SANE device to DataSource. open() reads the device's modes, resolution range and
 * sources into abilities and remembers which mode and source name serves each choice. startBatch()
 * writes the chosen settings back to the device. nextPage() then runs one sane_start per sheet
 * until the page count, an empty feeder or a failure ends the batch. cancel() may come from
 * another thread, and nextPage sees it through m_cancelled.
 */
#include "SaneBridge.h"

#include <algorithm>
#include <cctype>

#include "SaneOptions.h"
#include "SaneReader.h"

namespace omr::twain {
namespace {

std::string lowered(std::string text) {
  // tolower takes the character as unsigned char, because a negative char is outside its range.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool mentions(const std::string& text, std::initializer_list<const char*> words) {
  const std::string lower = lowered(text);
  return std::any_of(words.begin(), words.end(),
                     [&](const char* word) { return lower.find(word) != std::string::npos; });
}

// The pixel type a SANE mode name stands for; no value for modes we do not deliver (halftone).
std::optional<TW_UINT16> pixelTypeOf(const std::string& mode) {
  // Checked first because "color lineart" also contains "color" and "lineart".
  if (mentions(mode, {"halftone", "color lineart"})) return std::nullopt;
  // Example: "Color" maps to RGB, "Gray" to grey and "Lineart" to black and white; an unknown name
  // maps to nothing and is skipped.
  if (mentions(mode, {"color", "colour", "rgb"})) return TWPT_RGB;
  if (mentions(mode, {"gray", "grey"})) return TWPT_GRAY;
  if (mentions(mode, {"lineart", "binary", "black"})) return TWPT_BW;
  return std::nullopt;
}

}  // namespace

platform::Status SaneBridge::open() {
  const SANE_Status status = sane_open(m_deviceName.c_str(), &m_handle);
  if (status != SANE_STATUS_GOOD) {
    m_handle = nullptr;
    return platform::Error{m_deviceName + ": " + saneStatusText(status)};
  }
  const SaneOptions options(m_handle);
  m_abilities = {};
  // Emptied explicitly so that only the types found below are offered.
  m_abilities.pixelTypes.clear();
  const std::optional<std::string> current = options.currentMode();
  for (const std::string& mode : options.modes()) {
    const std::optional<TW_UINT16> type = pixelTypeOf(mode);
    // Only the first mode of each pixel type is kept.
    if (!type || m_modeOf.count(*type)) continue;
    m_modeOf[*type] = mode;
    const bool isCurrent = current && *current == mode;
    // The current mode's type goes to the front: modes Lineart, Gray (current) and Color give
    // GRAY, BW, RGB.
    m_abilities.pixelTypes.insert(isCurrent ? m_abilities.pixelTypes.begin()
                                            : m_abilities.pixelTypes.end(), *type);
  }
  // A device without a mode option scans in the one mode it has; colour is what we expect.
  if (m_abilities.pixelTypes.empty()) m_abilities.pixelTypes.push_back(TWPT_RGB);
  // Without a settable numeric resolution the dpi values stay as value-initialised.
  if (const auto range = options.resolutionRange()) {
    m_abilities.minDpi = range->min;
    m_abilities.maxDpi = range->max;
    m_abilities.defaultDpi = range->current;
  }
  for (const std::string& source : options.sources()) {
    // The first feeder-like source becomes the feeder. Among the others the first becomes the
    // flatbed unless a later one is named flatbed. Example: Normal, Flatbed, ADF Front gives
    // flatbed Flatbed and feeder ADF Front.
    if (mentions(source, {"feeder", "adf", "duplex"})) {
      if (m_feederSource.empty()) m_feederSource = source;
    } else if (m_flatbedSource.empty() || mentions(source, {"flatbed"})) {
      m_flatbedSource = source;
    }
  }
  m_abilities.hasFeeder = !m_feederSource.empty();
  return platform::success();
}

void SaneBridge::close() {
  if (m_handle == nullptr) return;
  // A scan still running is cancelled before the handle is closed.
  if (m_scanning) sane_cancel(m_handle);
  sane_close(m_handle);
  m_handle = nullptr;
}

platform::Status SaneBridge::applySettings(const ScanSettings& settings) {
  SaneOptions options(m_handle);
  // A type without a mode name, such as the RGB assumed for a device with no mode option, leaves
  // the device's mode as it is.
  if (const auto mode = m_modeOf.find(settings.pixelType); mode != m_modeOf.end()) {
    if (auto set = options.setMode(mode->second); !set) return set;
  }
  const bool useFeeder = settings.feederEnabled && !m_feederSource.empty();
  const std::string& source = useFeeder ? m_feederSource : m_flatbedSource;
  // A device with no source option has neither name, and its source is left alone.
  if (!source.empty()) {
    if (auto set = options.setSource(source); !set) return set;
  }
  // Set last: a mode or source change may change the allowed resolutions.
  if (settings.dpi > 0 && m_abilities.maxDpi > 0) {
    if (auto set = options.setResolution(settings.dpi); !set) return set;
  }
  // -1 reads until the feeder is empty; a flatbed, or a feeder without autofeed, gives one sheet.
  m_pagesLeft = useFeeder && settings.autofeed ? -1 : 1;
  return platform::success();
}

platform::Status SaneBridge::startBatch(const ScanSettings& settings) {
  // Reset first so a cancel from an earlier batch does not end this one.
  m_cancelled = false;
  if (m_handle == nullptr) return platform::Error{m_deviceName + " is not open"};
  return applySettings(settings);
}

PageOutcome SaneBridge::nextPage() {
  // Cancels any scan in progress and returns End; later calls return End too until startBatch sets
  // a new count.
  if (m_cancelled || m_pagesLeft == 0) {
    if (m_scanning) sane_cancel(m_handle);
    m_scanning = false;
    return {};
  }
  // -1 is never counted down.
  if (m_pagesLeft > 0) --m_pagesLeft;
  // Read before the start: some backends answer no option while they scan.
  const double dpi = SaneOptions(m_handle).resolution();
  const SANE_Status status = sane_start(m_handle);
  // Marked even when the start fails, so the End path or close() cancels it.
  m_scanning = true;
  // An empty feeder or a cancel is the normal end of a batch: the count is zeroed and the
  // recursive call goes straight to the End path above.
  if (status == SANE_STATUS_NO_DOCS || status == SANE_STATUS_CANCELLED) {
    m_pagesLeft = 0;
    return nextPage();
  }
  if (status != SANE_STATUS_GOOD) {
    m_pagesLeft = 0;  // a jam or an open cover ends the batch
    return {PageOutcome::Kind::Failed, {}, m_deviceName + ": " + saneStatusText(status)};
  }
  PageOutcome page = readSanePage(m_handle, dpi);
  // A failed read ends the batch after this outcome is handed on.
  if (page.kind != PageOutcome::Kind::Page) m_pagesLeft = 0;
  return page;
}

void SaneBridge::cancel() {
  m_cancelled = true;
  // SANE allows this from another thread: it makes a running sane_read return CANCELLED.
  if (m_handle != nullptr && m_scanning) sane_cancel(m_handle);
}

}  // namespace omr::twain
