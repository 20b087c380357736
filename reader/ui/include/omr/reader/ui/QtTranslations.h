#pragma once
// Qt's own texts (dialog buttons, file dialogs, their messages) in Japanese, like the program's
// texts, whatever the system locale says.

#include <QCoreApplication>

namespace omr::reader::ui {

// Loads Qt's Japanese translation into the application; false when it is not installed (the
// standard texts then stay in English).
bool installQtTranslations(QCoreApplication& app);

}  // namespace omr::reader::ui
