#pragma once

// While the servo is being changed, a reader that goes away (a closed pipe) must cost the output,
// not the change: the signal that would end the program is ignored meanwhile.

namespace servotune::core {

// Ignores the signal, keeping what it did before.
void ignoreBrokenPipe();
// Gives the signal back what it did before ignoreBrokenPipe().
void restoreBrokenPipe();

}  // namespace servotune::core
