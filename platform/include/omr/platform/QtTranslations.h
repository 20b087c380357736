#pragma once
// Qt's own texts (dialog buttons, file dialogs, their messages) in Japanese, like the programs'
// own texts, whatever the system locale says. For every program with windows.

#include <QCoreApplication>

namespace omr::platform {

// Loads Qt's Japanese translation into the application; false when it is not installed (the
// standard texts then stay in English).
bool installQtTranslations(QCoreApplication& app);

}  // namespace omr::platform
