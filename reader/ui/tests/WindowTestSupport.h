#pragma once
// What the offscreen window tests share: a user of their own, and waiting for a window to be
// the active one.

#include <QApplication>
#include <QByteArray>
#include <QWidget>
#include <QtTest>

#include "omr/testing/TempDir.h"

namespace omr::reader::testing {

// The settings store and the home folder (documents, work folder) in `dir`, so that no test
// reads or changes the person's own.
inline void useUserFoldersIn(const omr::testing::TempDir& dir) {
  qputenv("OMR_REGISTRY_FILE", QByteArray::fromStdString((dir / "registry").string()));
  qputenv("HOME", QByteArray::fromStdString(dir.path().string()));
}

inline void activate(QWidget* window) {
  window->activateWindow();
  QApplication::processEvents();  // a transient window counts as active while its parent is
  QVERIFY(QTest::qWaitForWindowActive(window));
}

}  // namespace omr::reader::testing
