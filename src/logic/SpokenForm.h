// How a text of the dialogue is said to a screen reader. The memo shows the
// texts as they are written; read aloud with a screen reader's default
// punctuation, "..." comes out as "ponto ponto ponto", ";" as "ponto e
// vírgula", "3/8" as "3 barra 8" and quotes as "aspas". The spoken form says
// the same sentence as a person would read it.
#pragma once

#include <string>
#include <string_view>

namespace tavolim {

/// \a text (UTF-8) as it is to be spoken:
/// - a fraction of two plain numbers is read as a fraction: "3/8" as
///   "3 oitavos", "1/2" as "1 meio", "5/12" as "5 doze avos";
/// - any other "/" is the word "barra" (the key the pupil types);
/// - "..." (and "…") is a pause, the end of a sentence;
/// - a run of "!" or "?" is one mark; ";" is a comma; double quotes are left out;
/// - blanks are single, none at either end.
std::string spokenForm(std::string_view text);

/// The name of the fraction \a numerator / \a denominator, its numerator in
/// digits: "3 oitavos", "1 terço", "7 onze avos". Empty for a denominator
/// below 2, which names no part.
std::string fractionWords(long long numerator, long long denominator);

} // namespace tavolim
