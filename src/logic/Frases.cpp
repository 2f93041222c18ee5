// The dialogue's texts and the composition of questions and answers.
#include "logic/Frases.h"

namespace tavolim {

// Each position must match its Frase value, so a new text needs its enum entry and FraseCount
// changed too. The blanks at the ends of the fragments are the only spacing between them and the
// numbers.
const std::array<std::string_view, FraseCount> Frases = {
    "A figura ao lado está dividida em quantas partes iguais?",
    "Muito bem!  Você acertou.",
    "Acertou!!!  Continue assim.",
    "Isso mesmo!!  Acertou!!!!",
    "Veja com calma... Tente novamente!",
    "Conte devagar... Tente novamente!",
    "Quaaaase acertou... Tente novamente!",
    "Dessas ",
    " partes iguais, quantas estão pintadas?",
    "Você tem ",
    " pedaços, e ",
    " deles estão pintados. Qual a fração que representa a parte pintada?",
    " deles está pintado. Qual a fração que representa a parte pintada?",
    "Veja com calma! A resposta tem o formato \"x / y\". Tente novamente! ",
    "Quase certo... O número de partes pintadas vem primeiro. Tente novamente!",
    "Calma! Você está indo rápido demais... Conte devagar e tente novamente!",
    "A resposta é ",
    " das ",
    " partes estão pintadas. Qual a fração que representa a parte pintada?",
    " partes está pintada. Qual a fração que representa a parte pintada?",
    "Dos ",
    " pedaços iguais, ",
};

namespace {

// The pieces are views, so their texts must outlive the call. A std::to_string temporary written
// in the argument list does, as it lasts until the full expression ends.
std::string join(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (std::string_view piece : pieces)
        text += piece;
    return text;
}

// Agrees with the painted count, not the total; 0 takes the plural.
std::string_view delesTail(int p)
{
    return Frases[p == 1 ? FraseDelesSingular : FraseDelesPlural];
}

} // namespace

Wording wordingForDraw(int draw)
{
    switch (draw) {
    case 1:
        return Wording::Das;
    case 2:
        return Wording::Dos;
    default:
        return Wording::VoceTem;
    }
}

std::string paintedQuestion(int n)
{
    return join({Frases[FrasePintadasInicio], std::to_string(n), Frases[FrasePintadasFim]});
}

std::string fractionQuestion(Wording wording, int n, int p)
{
    const std::string nText = std::to_string(n);
    const std::string pText = std::to_string(p);
    switch (wording) {
    case Wording::Das:
        // For n = 8 and p = 1 this begins "1 das 8 partes está pintada."; with p = 3 it begins "3
        // das 8 partes estão pintadas."
        return join({pText, Frases[FraseDas], nText,
                     Frases[p == 1 ? FraseParteSingular : FrasePartesPlural]});
    case Wording::Dos:
        return join({Frases[FraseDos], nText, Frases[FrasePedacosIguais], pText, delesTail(p)});
    case Wording::VoceTem:
        // Leaves the switch for the return below, which also serves any value outside the
        // enumeration.
        break;
    }
    return join({Frases[FraseVoceTem], nText, Frases[FrasePedacosE], pText, delesTail(p)});
}

std::string expectedFraction(int n, int p)
{
    // The fraction is not reduced: 2 painted parts of 4 give "2/4", and since judgeFraction
    // compares text, "1/2" does not match.
    return std::to_string(p) + '/' + std::to_string(n);
}

std::string upsideDownFraction(int n, int p)
{
    // Equals expectedFraction when n == p, as in "4/4", so judgeFraction has to test the expected
    // form first.
    return std::to_string(n) + '/' + std::to_string(p);
}

std::optional<std::string> shownAnswer(int etapa, int n, int p)
{
    // Holds the shared opening; each known stage appends its own number or fraction.
    std::string text(Frases[FraseAResposta]);
    switch (etapa) {
    case 1:
        return text + std::to_string(n);
    case 2:
        return text + std::to_string(p);
    case 3:
        return text + expectedFraction(n, p);
    default:
        return std::nullopt;
    }
}

} // namespace tavolim
