/*
 * Loads Qt's Japanese base translation from Qt's translations folder and reports whether it was
 * installed.
 */
#include "omr/platform/QtTranslations.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace omr::platform {

bool installQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);  // lives as long as the application
  if (!translator->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // A translator that failed to load is freed at once instead of staying with the application.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace omr::platform
