// The list the user picks a source from ("スキャナ選択").

#include <QApplication>
#include <QInputDialog>
#include <QStringList>
#include <QThread>

#include "ScannerDialogAbi.h"

extern "C" __attribute__((visibility("default"))) int omrChooseSource(const char* const* names,
                                                                      int count, int current) {
  QCoreApplication* app = QCoreApplication::instance();
  // Without a widget application on this thread, -2 means no window.
  if (qobject_cast<QApplication*>(app) == nullptr || QThread::currentThread() != app->thread()) {
    return -2;
  }
  QStringList items;
  for (int i = 0; i < count; ++i) items << QString::fromUtf8(names[i]);
  bool ok = false;
  // Blocks until the user answers; the list cannot be edited, and `current` selects the starting
  // row.
  const QString chosen = QInputDialog::getItem(
      QApplication::activeWindow(), QString::fromUtf8("スキャナ選択"),
      QString::fromUtf8("使用するスキャナを選んでください:"), items, current, false, &ok);
  // Maps the chosen text back to its index; with duplicate names this gives the first match.
  return ok ? static_cast<int>(items.indexOf(chosen)) : -1;
}
