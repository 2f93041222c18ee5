// Reading a typed or pasted answer as a whole number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavolim {

/// Reads the number at the start of an answer: leading blanks are skipped,
/// then an optional "+" or "-", then hexadecimal digits after "$", "x", "X",
/// "0x" or "0X", or else decimal digits, up to the first character that is not
/// a digit; what follows is ignored and no digits at all read as 0.
/// Returns nothing when the digits give a value outside the signed 32-bit range,
/// so such an answer matches nothing. Linear in the length of the text.
std::optional<std::int32_t> readAnswerNumber(std::string_view text);

} // namespace tavolim
