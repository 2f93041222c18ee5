// Event handler types: a bound handler that takes its sender, and one that
// takes nothing. An event is "assigned" when the function is set.
#pragma once

#include <functional>

class QObject;

namespace tavolim {

using TNotifyEvent = std::function<void(QObject *sender)>;

} // namespace tavolim
