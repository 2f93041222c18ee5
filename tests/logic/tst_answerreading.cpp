// Reading the answer box's text as a number, as typed and as pasted.
#include "logic/AnswerReading.h"

#include <QTest>

using namespace tavolim;

namespace {

// Checks readAnswerNumber(), which turns the start of the box's text into a 32-bit number. Text
// without a leading number gives 0, while a number too large or too small gives no value at all,
// and the rows keep those two results apart. Both tests share the columns text, inRange and value,
// and both go through reading(), which calls this helper to pass the bytes with their length.
std::optional<std::int32_t> read(const QByteArray &utf8)
{
    return readAnswerNumber(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

} // namespace

class TestAnswerReading : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void megabyte_data();
    void megabyte();
};

void TestAnswerReading::reading_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<int>("value");

    const auto number = [](const char *name, const QByteArray &text, int value) {
        QTest::newRow(name) << text << true << value;
    };
    // The 0 only fills the value column; reading() ignores it when inRange is false.
    const auto outOfRange = [](const char *name, const QByteArray &text) {
        QTest::newRow(name) << text << false << 0;
    };

    // What the keyboard can put into the box: digits and slashes.
    number("empty", "", 0);
    number("08", "08", 8);
    number("8/3", "8/3", 8);
    // No digit comes before the slash, so the result is 0 and the 8 is never reached.
    number("/8", "/8", 0);
    number("007", "007", 7);
    number("12", "12", 12);
    number("only slashes", "///", 0);
    // Thirty characters, yet in range: the value decides, not the number of digits.
    number("zeros before the digits", "000000000000000000000000000008", 8);
    outOfRange("twenty digits", "12345678901234567890");
    number("largest", "2147483647", 2147483647);
    outOfRange("one past the largest", "2147483648");

    // What only pasting can put there.
    number("leading blanks", "   8", 8);
    number("trailing text", "8 partes", 8);
    number("blanks only", "    ", 0);
    number("+8", "+8", 8);
    number("-8", "-8", -8);
    number("blank then sign", " -8", -8);
    // Blanks are skipped before the sign but not after it, so no digits are found and the result
    // is 0.
    number("blank after the sign", "- 8", 0);
    number("two signs", "--8", 0);
    // Written as a subtraction because 2147483648 doesn't fit in an int, so the literal would have
    // a wider type before the minus applied.
    number("smallest", "-2147483648", -2147483647 - 1);
    outOfRange("one below the smallest", "-2147483649");
    number("$8", "$8", 8);
    number("x8", "x8", 8);
    number("X8", "X8", 8);
    number("0x8", "0x8", 8);
    // 1 * 16 + 15 = 31.
    number("0X1f", "0X1f", 31);
    number("$fF", "$fF", 255);
    number("-0x10", "-0x10", -16);
    number("hex prefix without digits", "0x", 0);
    number("hex stops at a non-digit", "$1g", 1);
    number("hex digits without a prefix", "1f", 1);
    number("largest in hex", "0x7FFFFFFF", 2147483647);
    // Kept to 32 bits, this pattern would be -1. It has to be out of range instead.
    outOfRange("hex past the largest does not wrap", "$FFFFFFFF");
    // The magnitude 2147483648 is one past the largest positive value and fits only with the minus
    // sign.
    number("smallest in hex", "-$80000000", -2147483647 - 1);
    number("letters", "oito", 0);
    number("decimal comma", "8,5", 8);
    // The three bytes are the UTF-8 form of a single character, a fullwidth 8.
    number("fullwidth digit is no digit", "\xEF\xBC\x98", 0);
    number("tab is no blank", "\t8", 0);
}

void TestAnswerReading::reading()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, inRange);
    QFETCH(int, value);

    const std::optional<std::int32_t> number = read(text);
    QCOMPARE(number.has_value(), inRange);
    // Without a value there is nothing to compare, and dereferencing an empty optional is
    // undefined.
    if (inRange)
        QCOMPARE(*number, value);
}

// The box has no length limit and a megabyte can be pasted into it.
void TestAnswerReading::megabyte_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<int>("value");

    constexpr int Megabyte = 1 << 20;
    QTest::newRow("nines") << QByteArray(Megabyte, '9') << false << 0;
    // More than a million digits whose value is still 7, so leading zeros must not count towards
    // overflow.
    QTest::newRow("zeros, then 7") << QByteArray(Megabyte, '0') + "7" << true << 7;
    QTest::newRow("blanks, then 8") << QByteArray(Megabyte, ' ') + "8" << true << 8;
    QTest::newRow("hex zeros, then f") << "0x" + QByteArray(Megabyte, '0') + "f" << true << 15;
    QTest::newRow("8, then slashes") << "8" + QByteArray(Megabyte, '/') << true << 8;
}

void TestAnswerReading::megabyte()
{
    // QFETCH looks columns up by name in the row now running, so reading() works here as long as
    // megabyte_data() declares the same three columns.
    reading();
}

QTEST_APPLESS_MAIN(TestAnswerReading)
#include "tst_answerreading.moc"
