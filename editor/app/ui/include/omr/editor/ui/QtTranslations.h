#pragma once
// Qt's own texts (dialog buttons, file dialogs) in Japanese, like the editor's, whatever the
// system locale says.

#include <QCoreApplication>

namespace omr::editor::ui {

// False when Qt's Japanese translation is not installed (its texts then stay in English).
bool installQtTranslations(QCoreApplication& app);

}  // namespace omr::editor::ui
