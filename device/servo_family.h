#pragma once

namespace servotune::device {

enum class ServoFamily { None, Type3, Type4, Type2, Legacy };

}  // namespace servotune::device
