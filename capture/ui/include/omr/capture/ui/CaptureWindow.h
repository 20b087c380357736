#pragma once
// capturex's main window: the output settings of saved pages, the retouch list, the scanner
// buttons and menus, the last page shown, and the scanner session behind them.

#include <QImage>
#include <QMainWindow>
#include <filesystem>
#include <memory>
#include <thread>

#include "omr/capture/CaptureSettings.h"
#include "omr/capture/TwainSession.h"
#include "omr/capture/ui/CapturePrompts.h"
#include "omr/platform/Registry.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;

namespace omr::capture::ui {

class PageView;

inline constexpr const char* kFolderMissingQuestion =
    "指定された出力フォルダが存在しません。フォルダを作成して処理を継続しますか？";
inline constexpr const char* kFolderMissingStatus =
    "出力フォルダが存在しません。ファイル出力をキャンセルしました。";
inline constexpr const char* kNoScannerStatus = "スキャナを開けませんでした。";
inline constexpr const char* kClipboardError =
    "クリップボードにコピーできません。より小さな出力画像サイズを選択してください。";

class CaptureWindow : public QMainWindow, private SessionWindow {
  Q_OBJECT

 public:
  // `prompts` null: modal message boxes. The settings come from `store` at once.
  CaptureWindow(platform::RegistryStore store, std::filesystem::path sourceManager,
                Diagnostics diagnostics = {}, CapturePrompts* prompts = nullptr);
  ~CaptureWindow() override;

  // "スキャナ選択" and "スキャン開始".
  void selectScanner();
  void startScan();
  // Names the source the next scan opens (as a selection would), e.g. for pictures and tests.
  void chooseSource(const std::string& productName) { m_chosenSource = productName; }
  // The source's own dialog is shown on a scan (on by default).
  void setShowSourceDialog(bool show) { m_showSourceDialog = show; }

  // The page-done message on the UI thread: shows and saves the page; `dib` may be null.
  void takePage(TW_HANDLE dib);

  // The dialog's fields as they stand, and setting them (a reset, start-up).
  CaptureSettings commitFields();
  void showSettings(const CaptureSettings& settings);

  QString statusText() const;
  QString outputFileName() const;
  QString resolutionText() const;
  PageView* previewWindow() const { return m_preview; }
  bool scanning() const { return m_transfer.joinable() || m_session.sourceOpen(); }

 signals:
  // Every page handled (saved, failed or cancelled); for tests and pictures.
  void pageHandled();
  // The scan has ended: the source is closed again.
  void scanEnded();

 protected:
  void closeEvent(class QCloseEvent* event) override;

 private:
  TW_HWND windowHandle() const override { return m_messageWindow; }
  void pageDone(TW_HANDLE dib) override;

  void buildMenus();
  QWidget* buildFields();
  QWidget* buildRetouch();
  // A "ﾘｾｯﾄ" button that applies `reset` to the fields as they stand.
  QPushButton* resetButton(const char* name, void (*reset)(CaptureSettings&));
  void connectFields();
  void routeSourceEvent(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  void finishTransfers();
  void savePageFile(DibPage page);
  void copyToClipboard(const QImage& image);
  void openOutputFolder();
  void showEffect(int row);
  void setStatus(const QString& text);
  void updateEnabledFields();

  platform::RegistryStore m_store;
  std::unique_ptr<CapturePrompts> m_ownPrompts;
  CapturePrompts* m_prompts;
  CaptureSettings m_settings;
  TW_HWND m_messageWindow = 0;
  TwainSession m_session;
  std::thread m_transfer;
  bool m_showSourceDialog = true;
  std::string m_chosenSource;  // set by chooseSource; empty: the manager's default
  TW_HANDLE m_currentPage = nullptr;

  QLineEdit* m_folder = nullptr;
  QCheckBox* m_useCounter = nullptr;
  QSpinBox* m_counter = nullptr;
  QSpinBox* m_step = nullptr;
  QSpinBox* m_digits = nullptr;
  QLineEdit* m_prefix = nullptr;
  QComboBox* m_format = nullptr;
  QLabel* m_qualityLabel = nullptr;
  QSpinBox* m_quality = nullptr;
  QComboBox* m_size = nullptr;
  QCheckBox* m_clipboard = nullptr;
  QCheckBox* m_previewCheck = nullptr;
  QListWidget* m_effects = nullptr;
  QSlider* m_parameterSlider = nullptr;
  QSpinBox* m_parameter = nullptr;
  QLineEdit* m_fileName = nullptr;
  QLabel* m_dpi = nullptr;
  PageView* m_pageView = nullptr;
  PageView* m_preview = nullptr;
};

}  // namespace omr::capture::ui
