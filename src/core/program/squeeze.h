// The squeeze: blanks dropped, double quotes that meet cancel.
#ifndef PICTOR_CORE_PROGRAM_SQUEEZE_H_
#define PICTOR_CORE_PROGRAM_SQUEEZE_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace pictor {

/// The code of `c` as the program reads it: signed, -128 to 127, whatever
/// the signedness of plain char on this platform.
constexpr int SignedCode(char c) { return static_cast<signed char>(c); }

/// True for the characters that the squeeze keeps: signed code above 32.
constexpr bool IsKept(char c) { return SignedCode(c) > 32; }

/// Squeezes in place the text at the start of `buffer`, up to its first
/// zero, exactly as the program does: every character is copied to the write
/// position, which advances only for kept characters; a kept double quote
/// that lands right after another one moves the write position back instead.
/// Returns the length of the squeezed text. The cells after it keep whatever
/// the in-place work left there. `buffer` must hold a zero.
size_t SqueezeInPlace(std::span<char> buffer);

/// The squeeze of `text` up to its first zero (or its end), as a new string.
std::string Squeeze(std::string_view text);

}  // namespace pictor

#endif  // PICTOR_CORE_PROGRAM_SQUEEZE_H_
