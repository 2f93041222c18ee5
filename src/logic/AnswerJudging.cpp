// The verdicts of the three questions. Stage 3 compares text, not numbers, so
// that the pupil writes the fraction in its plain form (03/8 is not 3/8).
#include "logic/AnswerJudging.h"

#include "logic/AnswerReading.h"

#include <cstdint>

namespace tavolim {

namespace {

Verdict rightVerdict(Frase reply)
{
    return {Judgement::Right, reply, 0};
}

Verdict wrongVerdict(Frase reply, int face)
{
    return {Judgement::Wrong, reply, face};
}

Verdict judgeParts(std::string_view text, int n)
{
    const std::optional<std::int32_t> number = readAnswerNumber(text);
    if (number && *number == n)
        return rightVerdict(FraseAcertouPartes);
    // 64 bits so that a number at the ends of the 32-bit range is no near miss.
    const bool nearMiss = number && (std::int64_t{*number} == std::int64_t{n} - 1 ||
                                     std::int64_t{*number} == std::int64_t{n} + 1);
    return wrongVerdict(nearMiss ? FraseQuasePartes : FraseErrouPartes, WrongAnswerFace);
}

Verdict judgePainted(std::string_view text, int p)
{
    const std::optional<std::int32_t> number = readAnswerNumber(text);
    if (number && *number == p)
        return rightVerdict(FraseAcertouPintadas);
    return wrongVerdict(FraseErrouPintadas, WrongAnswerFace);
}

Verdict judgeFraction(const AnswerContext &context, std::string_view text)
{
    if (text == expectedFraction(context.n, context.p))
        return rightVerdict(FraseAcertouFracao);
    if (answeringTooFast(context.acertos, context.erros))
        return wrongVerdict(FraseRapidoDemais, SlapFace);
    if (text == upsideDownFraction(context.n, context.p))
        return wrongVerdict(FraseFracaoInvertida, SlapFace);
    return wrongVerdict(FraseErrouFracao, WrongAnswerFace);
}

} // namespace

bool answeringTooFast(int acertos, int erros)
{
    return erros > 10 && erros > acertos;
}

Verdict judgeAnswer(const AnswerContext &context, std::string_view text)
{
    switch (context.etapa) {
    case 1:
        return judgeParts(text, context.n);
    case 2:
        return judgePainted(text, context.p);
    case 3:
        return judgeFraction(context, text);
    default:
        return {};
    }
}

KeyAction filterAnswerKey(int code)
{
    if (code == 13)
        return KeyAction::PressAcertei;
    if (code == 8 || code == '/' || (code >= '0' && code <= '9'))
        return KeyAction::LetThrough;
    return KeyAction::Discard;
}

} // namespace tavolim
