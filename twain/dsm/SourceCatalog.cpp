/*
 * Keeps the list of sources the manager offers. The constructor adds folder sources named by two
 * environment variables. SANE devices are appended only on the first call to all(), so the slow
 * device scan happens only when a full list or a search needs it. Each entry gets a sequential Id
 * and a factory that builds its DataSource when the source is opened. Returned entry pointers
 * point into m_entries, so a later addition through all() or defaultSource can move the entries
 * they point to.
 */
#include "SourceCatalog.h"

#include <cstdlib>
#include <cstring>

#include "FolderFeeder.h"
#include "SaneBridge.h"
#include "omr/platform/Registry.h"

namespace omr::twain {
namespace {

constexpr const char* kSettingsKey = "SOFTWARE\\omr\\twain";
constexpr const char* kDefaultSourceValue = "DefaultSource";
// Ids are the entry's index plus 100, e.g. the third entry gets 102.
constexpr TW_UINT32 kFirstSourceId = 100;  // apart from the application Ids the manager gives

// At most 33 characters are kept and longer text is cut. The last byte is set explicitly because
// strncpy leaves no terminator when the text reaches the limit.
void copyText(char (&to)[34], const std::string& text) {
  std::strncpy(to, text.c_str(), sizeof to - 1);
  to[sizeof to - 1] = '\0';
}

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one both mean no folder source.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace

SourceCatalog::SourceCatalog(SaneLibrary& sane) : m_sane(sane) {
  if (const auto folder = environment("OMR_TWAIN_FOLDER")) {
    // The path is captured by value, so the entry keeps it regardless of the environment. The
    // second FolderFeeder argument is true here and false for the flatbed entry below.
    addEntry("Folder feeder", "Folder", "omr",
             [path = *folder] { return std::make_unique<FolderFeeder>(path, true); });
  }
  if (const auto folder = environment("OMR_TWAIN_FLATBED_FOLDER")) {
    addEntry("Folder flatbed", "Folder", "omr",
             [path = *folder] { return std::make_unique<FolderFeeder>(path, false); });
  }
  // Folder entries are always the first m_folderCount entries, because SANE entries are only
  // appended afterwards.
  m_folderCount = m_entries.size();
}

void SourceCatalog::addEntry(const std::string& name, const std::string& family,
                             const std::string& maker,
                             std::function<std::unique_ptr<DataSource>()> create) {
  SourceEntry entry;
  TW_IDENTITY& id = entry.identity;
  // The Id comes from the size before push_back, so it matches the entry's index plus
  // kFirstSourceId.
  id.Id = kFirstSourceId + static_cast<TW_UINT32>(m_entries.size());
  id.Version = {1, 0, 13, 1, {}};
  copyText(id.Version.Info, "omr scanner source 1.0");
  id.ProtocolMajor = 1;
  id.ProtocolMinor = 7;
  id.SupportedGroups = DG_CONTROL_AND_IMAGE;
  copyText(id.Manufacturer, maker);
  copyText(id.ProductFamily, family);
  copyText(id.ProductName, name);
  entry.create = std::move(create);
  m_entries.push_back(std::move(entry));
}

const std::vector<SourceEntry>& SourceCatalog::all() {
  if (!m_saneListed) {
    m_saneListed = true;
    // A device whose name is already listed, such as one added by defaultSource from the stored
    // name, is not added again. Passing false keeps byName from calling back into all().
    for (const SaneDeviceInfo& device : m_sane.devices()) {
      if (byName(device.name, false) == nullptr) addSaneEntry(device);
    }
  }
  return m_entries;
}

void SourceCatalog::addSaneEntry(const SaneDeviceInfo& device) {
  // The factory captures this, so the catalog must outlive any call to an entry's create. It calls
  // m_sane.ready() before building each bridge.
  addEntry(device.name, device.model, device.vendor, [this, name = device.name]() -> std::unique_ptr<DataSource> {
    m_sane.ready();
    return std::make_unique<SaneBridge>(name);
  });
}

const SourceEntry* SourceCatalog::byName(const std::string& name, bool search) {
  const std::vector<SourceEntry>& entries = search ? all() : m_entries;
  for (const SourceEntry& entry : entries) {
    if (name == entry.identity.ProductName) return &entry;
  }
  return nullptr;
}

const SourceEntry* SourceCatalog::find(const TW_IDENTITY& wanted) {
  // A nonzero Id is matched against all entries, which runs the SANE device scan if it has not
  // happened yet.
  if (wanted.Id != 0) {
    for (const SourceEntry& entry : all()) {
      if (entry.identity.Id == wanted.Id) return &entry;
    }
    return nullptr;
  }
  // strnlen stops at the array's end, so a name that fills all 34 bytes without a NUL is still
  // read within bounds.
  const std::string name(wanted.ProductName, strnlen(wanted.ProductName, sizeof wanted.ProductName));
  if (name.empty()) return defaultSource();
  // Known entries are checked first, so a folder source or an already-added device name needs no
  // device scan.
  if (const SourceEntry* folder = byName(name, false)) return folder;
  return byName(name, true);
}

const SourceEntry* SourceCatalog::defaultSource() {
  const std::optional<std::string> stored = platform::RegistryStore().read(
      platform::Hive::CurrentUser, kSettingsKey, kDefaultSourceValue);
  if (stored) {
    if (const SourceEntry* entry = byName(*stored, false)) return entry;
  }
  // This is reached only when the stored name matches no known entry, or nothing was stored.
  if (m_folderCount > 0) return &m_entries.front();
  if (stored && !stored->empty()) {
    // The device the user chose from the list before: opened by its name without searching
    // the network and every port again, which takes seconds.
    addSaneEntry({*stored, "", "SANE"});
    return &m_entries.back();
  }
  // This is the only path where choosing a default scans for devices: no usable stored name and no
  // folder sources.
  return all().empty() ? nullptr : &m_entries.front();
}

void SourceCatalog::storeDefault(const SourceEntry& entry) {
  // A default that cannot be stored only means the next program starts with the first source.
  (void)platform::RegistryStore().write(platform::Hive::CurrentUser, kSettingsKey,
                                        kDefaultSourceValue, entry.identity.ProductName);
}

}  // namespace omr::twain
