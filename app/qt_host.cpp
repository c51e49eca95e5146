#include "app/qt_host.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QUrl>

#include "app/confirm_dialog.h"
#include "app/file_filter.h"
#include "app/paint_events.h"

namespace servotune::app {

void QtHost::attach(QWidget* window, ConfirmDialog* dialog) {
  window_ = window;
  dialog_ = dialog;
}

std::optional<form::FileChoice> QtHost::chooseFile(const std::string& filter, int filterIndex,
                                                   bool forSaving) {
  const QStringList filters = nameFilters(filter);
  QFileDialog dialog(window_);
  dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The name is used exactly as chosen: no suffix added, no question before replacing.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size())
    dialog.selectNameFilter(filters[filterIndex - 1]);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  form::FileChoice choice;
  choice.path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
  choice.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (choice.filterIndex < 1)
    choice.filterIndex = 1;
  return choice;
}

std::optional<form::FileChoice> QtHost::openFile(const std::string& filter, int filterIndex) {
  return chooseFile(filter, filterIndex, false);
}

std::optional<form::FileChoice> QtHost::saveFile(const std::string& filter, int filterIndex) {
  return chooseFile(filter, filterIndex, true);
}

bool QtHost::confirm(const std::string& question, form::DialogOffset offset) {
  if (!dialog_)
    return false;
  if (window_)
    dialog_->move(window_->pos() + QPoint(offset.left, offset.top));
  return dialog_->ask(QString::fromStdString(question));
}

void QtHost::showError(const std::string& caption, const std::string& text) {
  QMessageBox::critical(window_, QString::fromStdString(caption), QString::fromStdString(text));
}

bool QtHost::shiftHeld() {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void QtHost::openUrl(const std::string& address) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

void QtHost::closeWindow() {
  if (window_)
    window_->close();
}

// Ten pictures a second keep the progress moving. Each picture of the bar and the log costs
// about a millisecond, and the bus waits for it, so painting more often slows an update down.
void QtHost::repaintLog() {
  if (!window_ || (sincePaint_.isValid() && sincePaint_.elapsed() < kPaintIntervalMs))
    return;
  sincePaint_.start();
  processPaintEvents(window_);
}

char QtHost::decimalSeparator() const {
  const QString point = QLocale().decimalPoint();
  if (point.size() == 1 && point.front().unicode() < 0x80)
    return point.front().toLatin1();
  return '.';
}

}  // namespace servotune::app
