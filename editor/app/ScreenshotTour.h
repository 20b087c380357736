#pragma once
// Pictures of the editor's window for checking how it looks: the sample layout over the sample
// scan, and a question being entered with its preview ovals.

#include <QString>

namespace omr::editor::app {

// Writes "sheetwright-layout.png" and "sheetwright-entry.png" into `folder`; 0 on success.
int saveScreenshots(const QString& folder, const QString& scan, const QString& layout);

}  // namespace omr::editor::app
