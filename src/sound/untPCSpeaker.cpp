// The tone generator's routines, over the devices chosen at start-up.
#include "sound/untPCSpeaker.h"

#include "sound/PortBus.h"
#include "sound/TickClock.h"
#include "sound/ToneDevices.h"
#include "sound/TonePlayer.h"

namespace tavolim {

namespace {

constexpr std::uint16_t CounterPort = 0x42;       // timer channel 2's count
constexpr std::uint16_t ControlPort = 0x43;       // the timer's mode/command register
constexpr std::uint16_t SpeakerPort = 0x61;       // system control port B
constexpr std::uint8_t SpeakerBits = 0x03;        // channel 2's gate and the speaker data enable
constexpr std::uint8_t Channel2SquareWave = 0xB6; // channel 2, low then high byte, mode 3, binary
constexpr std::uint32_t TimerClock = 1193181;
// The divisor of 18 Hz would not fit the channel's 16-bit count.
constexpr std::uint16_t LowestSpeakerFrequency = 19;

} // namespace

void PlayTone(std::int32_t Frequency, std::int32_t Duration)
{
    if (TonePlayer *player = ActiveTonePlayer()) {
        player->play(Frequency, Duration);
        return;
    }
    StartSpeakerTone(static_cast<std::uint16_t>(Frequency & 0xFFFF));
    WaitMilliseconds(Duration);
    WritePortByte(SpeakerPort, ReadPortByte(SpeakerPort) & ~SpeakerBits);
}

void StartSpeakerTone(std::uint16_t Frequency)
{
    if (Frequency < LowestSpeakerFrequency)
        return;
    const std::uint32_t divisor = TimerClock / Frequency;
    const std::uint8_t portB = ReadPortByte(SpeakerPort);
    if ((portB & SpeakerBits) == 0) {
        WritePortByte(SpeakerPort, portB | SpeakerBits);
        WritePortByte(ControlPort, Channel2SquareWave);
    }
    WritePortByte(CounterPort, divisor & 0xFF);
    WritePortByte(CounterPort, divisor >> 8);
}

void WaitMilliseconds(std::int32_t Duration)
{
    TickClock &clock = ActiveTickClock();
    const std::int64_t begin = clock.microseconds();
    const std::uint32_t start = clock.tickCount();
    std::uint32_t elapsed = 0;
    do {
        clock.sleep(1);
        elapsed = clock.tickCount() - start; // unsigned: right across the count's wrap-around
    } while (std::int64_t(elapsed) < Duration);
    // A tick count read part-way through a tick ends the loop up to one tick early;
    // hold on to the precise clock so the wait never comes up short.
    if (Duration > 0)
        clock.sleepUntil(begin + std::int64_t(Duration) * 1000);
}

void WritePortByte(std::uint16_t Port, std::uint16_t Value)
{
    ActivePortBus().writeByte(Port, static_cast<std::uint8_t>(Value & 0xFF));
}

std::uint8_t ReadPortByte(std::uint16_t Port)
{
    return ActivePortBus().readByte(Port);
}

} // namespace tavolim
