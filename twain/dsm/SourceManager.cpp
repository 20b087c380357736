/*
 * Implements DSM_Entry's logic. entry answers DAT_EVENT without taking m_mutex and serialises
 * every other call under it. Under the lock, dispatch hands the call to the manager's own handlers
 * or passes it to the single OpenSource. After each non-status call, the reply's condition code is
 * stored for the source or for the manager, depending on whose triplet it was; a later DAT_STATUS
 * MSG_GET reads and clears it. MSG_OPENDSM creates the SANE library and the catalog, and
 * MSG_CLOSEDSM drops them.
 */
#include "SourceManager.h"

#include <string>
#include <vector>

namespace omr::twain {
namespace {

// Only decides which condition code a reply updates. DG_IMAGE triplets, and DG_CONTROL ones other
// than DAT_PARENT, DAT_IDENTITY and DAT_STATUS, count as the source's; DAT_CAPABILITY, for
// example, is the source's.
bool forSource(TW_UINT32 dg, TW_UINT16 dat) {
  return dg == DG_IMAGE || (dat != DAT_PARENT && dat != DAT_IDENTITY && dat != DAT_STATUS);
}

}  // namespace

// The source is reset first, and the catalog is reset before the SaneLibrary it refers to. The
// order is explicit rather than left to member declaration order.
SourceManager::~SourceManager() {
  m_source.reset();
  m_catalog.reset();
  m_sane.reset();
}

TW_UINT16 SourceManager::entry(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg,
                               TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  // Events are answered from their own queue so that a waiting transfer never holds them up.
  if (dg == DG_CONTROL && dat == DAT_EVENT && msg == MSG_PROCESSEVENT && data != nullptr &&
      dest != nullptr) {
    // While no source is enabled, every event is reported as not the source's.
    if (!m_events.enabled()) return TWRC_NOTDSEVENT;
    return m_events.processEvent(*static_cast<TW_EVENT*>(data));
  }
  // The same mutex is handed to OpenSource, so it and the manager share one lock.
  const std::lock_guard lock(m_mutex);
  const Reply reply = dispatch(origin, dest, dg, dat, msg, data);
  // DAT_STATUS itself leaves the condition codes alone.
  if (dat != DAT_STATUS) {
    // The code is stored as the source's only when dest names the open source. A call to a wrong
    // Id fails with TWCC_BADDEST, which is stored as the manager's condition.
    const bool fromSource = dest != nullptr && forSource(dg, dat) && m_source &&
                            dest->Id == m_source->identity().Id;
    (fromSource ? m_sourceCondition : m_managerCondition) = reply.condition;
  }
  return reply.returnCode;
}

Reply SourceManager::dispatch(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg,
                              TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  // A missing origin fails before any state check, since later steps read its Id.
  if (origin == nullptr) return failure(TWCC_BADVALUE);
  if (dg == DG_CONTROL && dat == DAT_PARENT) return parent(*origin, msg, data);
  // The manager's own status can be asked in every state, so a failed open can be explained.
  if (dg == DG_CONTROL && dat == DAT_STATUS && data != nullptr && msg == MSG_GET &&
      (dest == nullptr || m_state >= 3)) {
    return status(dest, *static_cast<TW_STATUS*>(data));
  }
  if (m_state < 3) return failure(TWCC_SEQERROR);
  // Only the program that opened the manager may make further calls.
  if (origin->Id != m_application.Id) return failure(TWCC_BADPROTOCOL);
  if (dg == DG_CONTROL && dat == DAT_IDENTITY && data != nullptr) {
    return identity(msg, *static_cast<TW_IDENTITY*>(data));
  }
  if (dest == nullptr) return failure(TWCC_BADDEST);
  return toSource(*dest, dg, dat, msg, data);
}

Reply SourceManager::parent(TW_IDENTITY& origin, TW_UINT16 msg, TW_MEMREF data) {
  if (msg == MSG_OPENDSM) {
    // A second open while in state 3 fails, which keeps it to one program. After a close, the next
    // open gets a new Id because m_nextApplicationId only grows, e.g. 1 and then 2.
    if (m_state == 3) return failure(TWCC_SEQERROR);
    m_window = data != nullptr ? *static_cast<const TW_HWND*>(data) : 0;
    origin.Id = m_nextApplicationId++;
    m_application = origin;
    m_sane = std::make_unique<SaneLibrary>();
    m_catalog = std::make_unique<SourceCatalog>(*m_sane);
    m_state = 3;
    return {};
  }
  if (msg == MSG_CLOSEDSM) {
    // The manager cannot be closed while a source is open.
    if (m_state != 3 || m_source) return failure(TWCC_SEQERROR);
    if (origin.Id != m_application.Id) return failure(TWCC_BADPROTOCOL);
    m_catalog.reset();
    m_sane.reset();
    m_state = 2;
    return {};
  }
  return failure(TWCC_BADPROTOCOL);
}

Reply SourceManager::identity(TW_UINT16 msg, TW_IDENTITY& identity) {
  switch (msg) {
    case MSG_OPENDS: return openSource(identity);
    case MSG_CLOSEDS: return closeSource(identity);
    case MSG_USERSELECT: return selectSource(identity);
    case MSG_GETDEFAULT:
      if (const SourceEntry* entry = m_catalog->defaultSource()) {
        identity = entry->identity;
        return {};
      }
      return failure(TWCC_NODS);
    // MSG_GETFIRST resets the cursor and continues as MSG_GETNEXT. The first all() call may append
    // SANE devices to the list being walked.
    case MSG_GETFIRST: m_listPosition = 0; [[fallthrough]];
    case MSG_GETNEXT:
      if (m_listPosition >= m_catalog->all().size()) return {TWRC_ENDOFLIST, TWCC_SUCCESS};
      identity = m_catalog->all()[m_listPosition++].identity;
      return {};
    default: return failure(TWCC_BADPROTOCOL);
  }
}

Reply SourceManager::openSource(TW_IDENTITY& identity) {
  if (m_source) return failure(TWCC_MAXCONNECTIONS);
  const SourceEntry* entry = m_catalog->find(identity);
  if (entry == nullptr) return failure(TWCC_NODS);
  std::unique_ptr<DataSource> source = entry->create();
  // When open fails, the new source is destroyed here and nothing is stored.
  if (!source->open()) return failure(TWCC_OPERATIONERROR);
  // The caller gets the catalog's full identity, including the Id it must later pass as dest.
  identity = entry->identity;
  m_source = std::make_unique<OpenSource>(identity, std::move(source), m_events, m_window, m_mutex);
  return {};
}

Reply SourceManager::closeSource(const TW_IDENTITY& identity) {
  if (!m_source || identity.Id != m_source->identity().Id) return failure(TWCC_NODS);
  // A source can be closed only in state 4, i.e. opened but not enabled.
  if (m_source->state() != 4) return failure(TWCC_SEQERROR);
  m_source.reset();
  // The condition is cleared so a source opened later does not report the old code.
  m_sourceCondition = TWCC_SUCCESS;
  return {};
}

Reply SourceManager::selectSource(TW_IDENTITY& identity) {
  if (m_source) return failure(TWCC_SEQERROR);
  const std::vector<SourceEntry>& sources = m_catalog->all();
  if (sources.empty()) return failure(TWCC_NODS);
  const SourceEntry* current = m_catalog->find(identity);
  if (current == nullptr) current = m_catalog->defaultSource();
  std::vector<std::string> names;
  for (const SourceEntry& entry : sources) names.emplace_back(entry.identity.ProductName);
  // The index is the entry's offset in the vector, e.g. the third entry gives 2. sources.data() is
  // read after find and defaultSource, which may have appended to the vector.
  const int preselected = current != nullptr ? static_cast<int>(current - sources.data()) : 0;
  // Without a window the selection stays what it was.
  const int chosen = chooseSource(names, preselected).value_or(preselected);
  // An index outside the list counts as a cancel and leaves the stored default unchanged.
  if (chosen < 0 || chosen >= static_cast<int>(sources.size())) return {TWRC_CANCEL, TWCC_SUCCESS};
  identity = sources[static_cast<std::size_t>(chosen)].identity;
  m_catalog->storeDefault(sources[static_cast<std::size_t>(chosen)]);
  return {};
}

Reply SourceManager::status(const TW_IDENTITY* dest, TW_STATUS& status) {
  status.Reserved = 0;
  // A null dest asks for the manager's code; reading it resets the code to success.
  if (dest == nullptr) {
    status.ConditionCode = m_managerCondition;
    m_managerCondition = TWCC_SUCCESS;
    return {};
  }
  if (!m_source || dest->Id != m_source->identity().Id) return failure(TWCC_BADDEST);
  status.ConditionCode = m_sourceCondition;
  m_sourceCondition = TWCC_SUCCESS;
  return {};
}

Reply SourceManager::toSource(const TW_IDENTITY& dest, TW_UINT32 dg, TW_UINT16 dat,
                              TW_UINT16 msg, TW_MEMREF data) {
  // With no source open the call fails with TWCC_SEQERROR; with a different Id it fails with
  // TWCC_BADDEST.
  if (!m_source) return failure(TWCC_SEQERROR);
  if (dest.Id != m_source->identity().Id) return failure(TWCC_BADDEST);
  return m_source->handle(dg, dat, msg, data);
}

}  // namespace omr::twain
