// See SpokenForm.h.
#include "logic/SpokenForm.h"

#include <array>
#include <cctype>

namespace tavolim {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits of a plain number (no sign, no leading zero) starting at \a at;
// 0 when there is none there. Numbers too long to be a part count are no fraction.
std::size_t plainNumberAt(std::string_view s, std::size_t at)
{
    std::size_t end = at;
    while (end < s.size() && isDigit(s[end]))
        ++end;
    const std::size_t length = end - at;
    if (length == 0 || length > 9 || (length > 1 && s[at] == '0'))
        return 0;
    return length;
}

long long valueOf(std::string_view digits)
{
    long long v = 0;
    for (char c : digits)
        v = v * 10 + (c - '0');
    return v;
}

// Ends \a out in one blank, unless it is empty (no blank at the start) or does already.
void appendBlank(std::string &out)
{
    if (!out.empty() && out.back() != ' ')
        out += ' ';
}

} // namespace

std::string fractionWords(long long numerator, long long denominator)
{
    // Ordinals name the parts up to tenths; beyond, the number and "avos".
    static const std::array<const char *, 13> names = {
        "",       "",       "meio", "terço",  "quarto", "quinto", "sexto",
        "sétimo", "oitavo", "nono", "décimo", "onze",   "doze",
    };
    if (denominator < 2)
        return {};
    std::string words = std::to_string(numerator) + ' ';
    if (denominator <= 10) {
        words += names[static_cast<std::size_t>(denominator)];
        if (numerator != 1)
            words += 's';
    } else if (denominator <= 12) {
        words += std::string(names[static_cast<std::size_t>(denominator)]) + " avos";
    } else {
        words += std::to_string(denominator) + " avos";
    }
    return words;
}

std::string spokenForm(std::string_view text)
{
    static constexpr std::string_view ellipsis = "\xE2\x80\xA6"; // U+2026
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A fraction: a plain number, "/", a plain number, not inside a longer run of them.
        if (isDigit(c) && (i == 0 || (!isDigit(text[i - 1]) && text[i - 1] != '/'))) {
            const std::size_t num = plainNumberAt(text, i);
            const std::size_t slash = i + num;
            if (num > 0 && slash < text.size() && text[slash] == '/') {
                const std::size_t den = plainNumberAt(text, slash + 1);
                const std::size_t end = slash + 1 + den;
                const bool alone = end >= text.size() || (text[end] != '/' && !isDigit(text[end]));
                const std::string words = den > 0 && alone
                                              ? fractionWords(valueOf(text.substr(i, num)),
                                                              valueOf(text.substr(slash + 1, den)))
                                              : std::string();
                if (!words.empty()) {
                    out += words;
                    i = end;
                    continue;
                }
            }
            out.append(text.substr(i, num > 0 ? num : 1));
            i += num > 0 ? num : 1;
            continue;
        }
        if (c == '/') {
            appendBlank(out);
            out += "barra ";
            ++i;
            continue;
        }
        if (text.substr(i, 3) == "..." || text.substr(i, ellipsis.size()) == ellipsis) {
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
            out += '.';
            while (i < text.size() &&
                   (text[i] == '.' || text.substr(i, ellipsis.size()) == ellipsis))
                i += text[i] == '.' ? 1 : ellipsis.size();
            continue;
        }
        if (c == '!' || c == '?') {
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
            out += c;
            while (i < text.size() && (text[i] == '!' || text[i] == '?'))
                ++i;
            continue;
        }
        if (c == ';') {
            out += ',';
            ++i;
            continue;
        }
        if (c == '"') {
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            appendBlank(out);
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace tavolim
