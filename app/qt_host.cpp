/*
 * Serves the core's requests for file dialogs, confirmation, error boxes, the browser and closing
 * the window. The dialog methods run their lambdas through ask on the window's mailbox and return
 * the answer. openUrl and closeWindow only post their work and do not wait for it. showModal and
 * confirm record the open dialog in shown_, so cancelDialogs can reject that dialog; cancelling_
 * then makes every later dialog return at once. Until attach supplies the confirmation dialog,
 * confirm answers false.
 */
#include "app/qt_host.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QUrl>
#include <cstdio>

#include "app/confirm_dialog.h"
#include "app/file_filter.h"

namespace servotune::app {

namespace {
// A single ASCII decimal point is used as it is; anything else falls back to '.'. For example, a
// locale using ',' gives ',', while a multi-character point gives '.'.
char localeDecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  if (point.size() == 1 && point.front().unicode() < 0x80)
    return point.front().toLatin1();
  return '.';
}
}  // namespace

QtHost::QtHost(Mailbox& window) : window_(window), decimalSeparator_(localeDecimalSeparator()) {}

void QtHost::attach(QWidget* window, ConfirmDialog* dialog) {
  windowWidget_ = window;
  dialog_ = dialog;
}

int QtHost::showModal(QDialog& dialog) {
  // Once cancelling has begun, the dialog is never shown and counts as rejected.
  if (cancelling_)
    return QDialog::Rejected;
  shown_ = &dialog;
  const int result = dialog.exec();
  shown_ = nullptr;
  return result;
}

void QtHost::cancelDialogs() {
  cancelling_ = true;
  if (shown_)
    shown_->reject();
}

std::optional<form::FileChoice> QtHost::chooseFile(const std::string& filter, int filterIndex,
                                                   bool forSaving) {
  const QStringList filters = nameFilters(filter);
  QFileDialog dialog(windowWidget_);
  dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The name is used exactly as chosen: no suffix added, no question before replacing.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(filters);
  // filterIndex is 1-based; a value outside 1..size leaves the dialog's default filter selected.
  if (filterIndex >= 1 && filterIndex <= filters.size())
    dialog.selectNameFilter(filters[filterIndex - 1]);
  if (showModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  form::FileChoice choice;
  // encodeName turns the chosen name into the local file system's byte encoding.
  choice.path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
  // If the chosen filter is not in the list, indexOf gives -1, so the result is 0, which the next
  // line clamps to 1.
  choice.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (choice.filterIndex < 1)
    choice.filterIndex = 1;
  return choice;
}

std::optional<form::FileChoice> QtHost::openFile(const std::string& filter, int filterIndex) {
  return ask<std::optional<form::FileChoice>>(
      window_, [&] { return chooseFile(filter, filterIndex, false); });
}

std::optional<form::FileChoice> QtHost::saveFile(const std::string& filter, int filterIndex) {
  return ask<std::optional<form::FileChoice>>(
      window_, [&] { return chooseFile(filter, filterIndex, true); });
}

bool QtHost::confirm(const std::string& question, form::DialogOffset offset) {
  return ask<bool>(window_, [&] {
    if (!dialog_)
      return false;
    if (windowWidget_)
      dialog_->move(windowWidget_->pos() + QPoint(offset.left, offset.top));
    if (cancelling_)
      return false;
    shown_ = dialog_.data();
    const bool yes = dialog_->ask(QString::fromStdString(question));
    shown_ = nullptr;
    return yes;
  });
}

void QtHost::showError(const std::string& caption, const std::string& text) {
  ask<void>(window_, [&] {
    if (cancelling_) {
      // While the program ends, the error is written to stderr and no box is shown.
      std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
      return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, windowWidget_);
    showModal(box);
  });
}

void QtHost::openUrl(const std::string& address) {
  // address is captured by copy because post returns before the lambda runs.
  window_.post([address] { QDesktopServices::openUrl(QUrl(QString::fromStdString(address))); });
}

void QtHost::closeWindow() {
  window_.post([this] {
    if (windowWidget_)
      windowWidget_->close();
  });
}

}  // namespace servotune::app
