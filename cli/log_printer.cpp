/*
 * Echoes the form's log and update progress to a stream. On a terminal a replaced last line is not
 * printed, because the bar drawn with a carriage return shows that progress. endBar closes an open
 * bar with a newline before any new line.
 */
#include "cli/log_printer.h"

#include "core/printable_text.h"

namespace servotune::cli {

namespace {
constexpr int kBarWidth = 40;
}  // namespace

void LogPrinter::logChanged() {
  if (log_.lastChange() == form::Memo::Change::Clear || log_.lines().empty())
    return;
  const std::string& line = log_.lines().back();
  if (log_.lastChange() == form::Memo::Change::ReplaceLast) {
    if (terminal_)
      return;
  } else {
    endBar();
  }
  // Device text (the servo name, the adapter's product string) reaches the log.
  out_ << core::printableText(line) << std::endl;
}

void LogPrinter::progressChanged() {
  if (!terminal_)
    return;
  if (!progress_.visible()) {
    endBar();
    return;
  }
  // With kBarWidth 40, 55 percent gives 55*40/100 = 22 filled cells and 18 blanks.
  const int filled = progress_.percent() * kBarWidth / 100;
  out_ << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << "] "
       << progress_.percent() << "%" << std::flush;
  barShown_ = true;
}

void LogPrinter::endBar() {
  if (barShown_)
    out_ << '\n';
  barShown_ = false;
}

}  // namespace servotune::cli
