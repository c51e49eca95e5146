#pragma once

// The dialogs' filter strings ("Text|*.ext|Other|*.x") as Qt name filters, one per type.

#include <QStringList>
#include <string>

namespace servotune::app {

// "Servo config file(*.svo)|*.svo" gives "Servo config file(*.svo)"; a text that does not
// end with its pattern gets the pattern appended, so that Qt filters by it.
QStringList nameFilters(const std::string& filter);

}  // namespace servotune::app
