#pragma once
// The source manager behind DSM_Entry: its states (2 loaded, 3 open) and the triplets meant for
// it (DAT_PARENT, DAT_IDENTITY, DAT_STATUS), the one open source, and the routing of every other
// triplet to that source. One program at a time, one open source at a time.

#include <memory>
#include <mutex>
#include <optional>

#include "OpenSource.h"
#include "SaneLibrary.h"
#include "SourceCatalog.h"
#include "SourceEvents.h"

namespace omr::twain {

class SourceManager {
 public:
  SourceManager() = default;
  ~SourceManager();

  TW_UINT16 entry(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat,
                  TW_UINT16 msg, TW_MEMREF data);

 private:
  Reply dispatch(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat,
                 TW_UINT16 msg, TW_MEMREF data);
  Reply parent(TW_IDENTITY& origin, TW_UINT16 msg, TW_MEMREF data);
  Reply identity(TW_UINT16 msg, TW_IDENTITY& identity);
  Reply openSource(TW_IDENTITY& identity);
  Reply closeSource(const TW_IDENTITY& identity);
  Reply selectSource(TW_IDENTITY& identity);
  Reply status(const TW_IDENTITY* dest, TW_STATUS& status);
  Reply toSource(const TW_IDENTITY& dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                 TW_MEMREF data);

  std::mutex m_mutex;
  int m_state = 2;
  TW_IDENTITY m_application{};
  TW_HWND m_window = 0;
  TW_UINT32 m_nextApplicationId = 1;
  std::unique_ptr<SaneLibrary> m_sane;
  std::unique_ptr<SourceCatalog> m_catalog;
  std::size_t m_listPosition = 0;  // MSG_GETNEXT
  SourceEvents m_events;
  std::unique_ptr<OpenSource> m_source;
  TW_UINT16 m_managerCondition = TWCC_SUCCESS;
  TW_UINT16 m_sourceCondition = TWCC_SUCCESS;
};

}  // namespace omr::twain
