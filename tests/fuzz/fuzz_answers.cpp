// libFuzzer target: reads and judges any text the answer box could hold, for
// any stage, figure and counters, and checks each verdict against the rules
// computed here a second, independent way.
//
// Input: five header bytes (stage, N, P, right answers, wrong answers), then
// the box's text. A header byte up to 250 is its own value; 251 to 255 stand
// for the extremes of the 32-bit range.
#include "logic/AnswerJudging.h"
#include "logic/AnswerReading.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

using namespace tavolim;

namespace {

// Aborts on a broken rule, which libFuzzer takes as a crash and for which it saves the input.
// Unlike assert, it stays active in builds that define NDEBUG.
void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "broken rule: %s\n", what);
        std::abort();
    }
}

// The stage goes through this mapping too, so only the bytes 1 to 3 give a stage with something to
// judge. Values at and next to the limits try the sums N - 1 and N + 1 where 32 bits would
// overflow.
int headerValue(std::uint8_t byte)
{
    switch (byte) {
    case 251:
        return INT_MIN;
    case 252:
        return INT_MIN + 1;
    case 253:
        return -1;
    case 254:
        return INT_MAX - 1;
    case 255:
        return INT_MAX;
    default:
        return byte;
    }
}

// The reading rule again, by the length of the digit run rather than by
// accumulating: leading zeros dropped, more than 10 decimal or 8 hexadecimal
// digits are out of range, the rest is parsed by std::from_chars.
std::optional<std::int64_t> referenceReading(std::string_view text)
{
    // Only spaces are skipped, not tabs. An empty or blank text reads as 0.
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return 0;
    bool negative = false;
    // One sign at most: in "--5" the second '-' ends the digit run before it starts, and the
    // result is 0.
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    int base = 10;
    const std::string_view rest = text.substr(at);
    // The prefix comes after the sign, so "-$1F" reads as -31. After a lone sign rest is empty,
    // and substr() still accepts a position equal to the size.
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        at += 2;
    } else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) {
        base = 16;
        at += 1;
    }
    // Takes digits up to the first character that isn't one and ignores what follows: "12/5" gives
    // 12.
    const std::string_view digits =
        text.substr(at, text.substr(at).find_first_not_of(base == 16 ? "0123456789abcdefABCDEF"
                                                                     : "0123456789"));
    // Covers both a run of zeros and no digits at all, so "abc" is 0 and not an error.
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string_view::npos)
        return 0;
    const std::string_view significant = digits.substr(firstNonZero);
    // Ten decimal or eight hexadecimal digits fit easily into 64 bits, so from_chars below can't
    // overflow and its result needs no check.
    if (significant.size() > (base == 16 ? 8u : 10u))
        return std::nullopt;
    std::int64_t magnitude = 0;
    std::from_chars(significant.data(), significant.data() + significant.size(), magnitude, base);
    const std::int64_t value = negative ? -magnitude : magnitude;
    // "$FFFFFFFF" is 4294967295 and thus out of range; it does not wrap round to -1.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

void checkReading(std::string_view text)
{
    const std::optional<std::int32_t> number = readAnswerNumber(text);
    const std::optional<std::int64_t> expected = referenceReading(text);
    // Must come first: once both sides agree that there is a number, reading *expected below is
    // valid.
    require(number.has_value() == expected.has_value(), "reading: in range");
    require(!number || *number == *expected, "reading: value");
}

// Works out the expected verdict from the context and the text, and compares whether it is right,
// its reply and its face.
void checkVerdict(const AnswerContext &context, std::string_view text)
{
    const Verdict verdict = judgeAnswer(context, text);
    if (context.etapa < 1 || context.etapa > 3) {
        require(!verdict.judged(), "nothing to judge outside stages 1 to 3");
        return;
    }
    require(verdict.judged(), "every answer is judged at stages 1 to 3");
    require(verdict.right() == (verdict.face == 0), "a face for every wrong answer only");
    require(verdict.right() || verdict.face == WrongAnswerFace || verdict.face == SlapFace,
            "wrong answers show face 5 or 11");

    // Relies on readAnswerNumber(), which checkReading() has already tested on the same text.
    const std::optional<std::int32_t> number = readAnswerNumber(text);
    // Widened to 64 bits because N may be INT_MIN or INT_MAX, where n - 1 or n + 1 would overflow
    // an int.
    const std::int64_t n = context.n;
    switch (context.etapa) {
    case 1: {
        const bool right = number && *number == context.n;
        const bool near = number && (*number == n - 1 || *number == n + 1);
        require(verdict.right() == right, "parts: right iff the number is N");
        require(verdict.reply == (right  ? FraseAcertouPartes
                                  : near ? FraseQuasePartes
                                         : FraseErrouPartes),
                "parts: reply");
        break;
    }
    case 2: {
        const bool right = number && *number == context.p;
        require(verdict.right() == right, "painted: right iff the number is P");
        require(verdict.reply == (right ? FraseAcertouPintadas : FraseErrouPintadas),
                "painted: reply");
        break;
    }
    case 3: {
        // Compared as text and not by value, so any other spelling than expectedFraction()'s
        // counts as wrong.
        const bool right = text == expectedFraction(context.n, context.p);
        // 11 wrong and 10 right answers are too fast; 11 and 11 are not, nor are 10 and 0.
        const bool tooFast = context.erros > 10 && context.erros > context.acertos;
        const bool upsideDown = text == upsideDownFraction(context.n, context.p);
        require(verdict.right() == right, "fraction: right iff the text is P/N");
        // The order is part of the rule: a right answer wins over too fast, and too fast over
        // upside down.
        const Frase reply = right        ? FraseAcertouFracao
                            : tooFast    ? FraseRapidoDemais
                            : upsideDown ? FraseFracaoInvertida
                                         : FraseErrouFracao;
        require(verdict.reply == reply, "fraction: reply");
        // For a wrong answer the slap face and a reply other than FraseErrouFracao must occur
        // together.
        require(right || (verdict.face == SlapFace) == (reply != FraseErrouFracao),
                "fraction: face 11 for too fast and upside down");
        break;
    }
    }
}

void checkFilter(std::string_view text)
{
    // Unsigned, so that bytes above 127 reach the filter as 128 to 255 and not as negative
    // numbers.
    for (unsigned char c : text) {
        const KeyAction action = filterAnswerKey(c);
        // 8 is Backspace and 13, below, is Enter. Both rules are equivalences, so an action given
        // to the wrong key fails as well as one withheld.
        const bool through = c == 8 || c == '/' || (c >= '0' && c <= '9');
        require((action == KeyAction::PressAcertei) == (c == 13), "filter: Enter");
        require((action == KeyAction::LetThrough) == through, "filter: let through");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Inputs too short for the header are passed over, which keeps the reads of data[0] to data[4]
    // in bounds.
    if (size < 5)
        return 0;
    const AnswerContext context{headerValue(data[0]), headerValue(data[1]), headerValue(data[2]),
                                headerValue(data[3]), headerValue(data[4])};
    // A view into the fuzzer's buffer, without copy or terminator; zero bytes stay part of the
    // text, which may also be empty.
    const std::string_view text(reinterpret_cast<const char *>(data + 5), size - 5);
    checkReading(text);
    checkVerdict(context, text);
    checkFilter(text);
    return 0;
}
