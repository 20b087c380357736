#pragma once
// The data sources the manager offers, each with its identity:
//  - "Folder feeder": the folder named by $OMR_TWAIN_FOLDER (sheets through a feeder),
//  - "Folder flatbed": the folder named by $OMR_TWAIN_FLATBED_FOLDER (no feeder),
//  - every SANE device, by its SANE name (e.g. "test:0"), looked for only when needed.
// The default source is the one the user last selected (kept in the registry store), else the
// first folder source, else the first SANE device.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataSource.h"
#include "SaneLibrary.h"

namespace omr::twain {

struct SourceEntry {
  TW_IDENTITY identity{};
  std::function<std::unique_ptr<DataSource>()> create;
};

class SourceCatalog {
 public:
  explicit SourceCatalog(SaneLibrary& sane);

  // Every source, the SANE devices included.
  const std::vector<SourceEntry>& all();
  // The source `wanted` names: by Id when it has one, else by product name; an empty identity
  // (Id 0, no name) is the default source. nullptr when there is no such source.
  const SourceEntry* find(const TW_IDENTITY& wanted);
  const SourceEntry* defaultSource();
  // Makes `entry` the default source from now on, for every program.
  void storeDefault(const SourceEntry& entry);

 private:
  // Among the entries made so far, or (search) among all after looking for SANE devices.
  const SourceEntry* byName(const std::string& name, bool search);
  void addSaneEntry(const SaneDeviceInfo& device);
  void addEntry(const std::string& name, const std::string& family, const std::string& maker,
                std::function<std::unique_ptr<DataSource>()> create);

  SaneLibrary& m_sane;
  std::vector<SourceEntry> m_entries;
  std::size_t m_folderCount = 0;  // the first entries
  bool m_saneListed = false;
};

}  // namespace omr::twain
