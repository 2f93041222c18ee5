// The fixed texts of the dialogue and the questions and answers built from
// them and from the numbers of the drawing. Texts are UTF-8.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavolim {

/// Index of each fixed text in Frases; the order is the dialogue's own.
enum Frase : int {
    FrasePerguntaPartes = 0,
    FraseAcertouPartes = 1,
    FraseAcertouFracao = 2,
    FraseAcertouPintadas = 3,
    FraseErrouPintadas = 4,
    FraseErrouPartes = 5,
    FraseQuasePartes = 6,
    FrasePintadasInicio = 7,
    FrasePintadasFim = 8,
    FraseVoceTem = 9,
    FrasePedacosE = 10,
    FraseDelesPlural = 11,
    FraseDelesSingular = 12,
    FraseErrouFracao = 13,
    FraseFracaoInvertida = 14,
    FraseRapidoDemais = 15,
    FraseAResposta = 16,
    FraseDas = 17,
    FrasePartesPlural = 18,
    FraseParteSingular = 19,
    FraseDos = 20,
    FrasePedacosIguais = 21,
};

inline constexpr int FraseCount = 22;

/// The 22 fixed texts, indexed by Frase.
extern const std::array<std::string_view, FraseCount> Frases;

/// The three wordings of the fraction question.
enum class Wording : int {
    VoceTem = 1, ///< "Você tem N pedaços, e P deles ..."
    Das = 2,     ///< "P das N partes ..."
    Dos = 3,     ///< "Dos N pedaços iguais, P deles ..."
};

/// The wording picked by a draw from 0 to 2; any other draw gives the first wording.
Wording wordingForDraw(int draw);

/// "Dessas N partes iguais, quantas estão pintadas?"
std::string paintedQuestion(int n);

/// The fraction question for N parts of which P are painted; singular when P is 1.
std::string fractionQuestion(Wording wording, int n, int p);

/// The expected answer to the fraction question: "P/N".
std::string expectedFraction(int n, int p);

/// The fraction given upside down: "N/P".
std::string upsideDownFraction(int n, int p);

/// "A resposta é " and the answer of stage 1 (N), 2 (P) or 3 (P/N);
/// nothing at any other stage.
std::optional<std::string> shownAnswer(int etapa, int n, int p);

} // namespace tavolim
