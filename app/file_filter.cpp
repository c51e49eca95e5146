/*
 * Turns "text|pattern|text|pattern" pairs into Qt name filters, with semicolon-separated patterns
 * joined by spaces; a last text without a pattern is dropped.
 */
#include "app/file_filter.h"

namespace servotune::app {

QStringList nameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& text = parts[i];
    const QString pattern = parts[i + 1].split(';').join(' ');
    const QString suffix = '(' + pattern + ')';
    filters << (text.endsWith(suffix) ? text : text + ' ' + suffix);
  }
  return filters;
}

}  // namespace servotune::app
