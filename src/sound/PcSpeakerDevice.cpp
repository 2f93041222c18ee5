// Tones through the evdev interface of the kernel's pcspkr driver.
#include "sound/PcSpeakerDevice.h"

#include <algorithm>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <linux/input.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace tavolim {

namespace {

// The name the kernel's pcspkr driver gives its input device.
constexpr const char *SpeakerName = "PC Speaker";
constexpr unsigned ToneBit = SND_TONE;

std::string firstLine(const std::string &path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The sound capabilities as the kernel prints them: words in hexadecimal, the highest
// first, so the lowest bits are in the last word.
bool offersTones(const std::string &capabilities)
{
    std::istringstream words(capabilities);
    std::string word;
    std::string last;
    while (words >> word)
        last = word;
    if (last.empty())
        return false;
    try {
        return (std::stoull(last, nullptr, 16) >> ToneBit) & 1u;
    } catch (const std::exception &) {
        return false;
    }
}

// Opening for writing only is enough to send events and never needs the
// read access that would also expose key presses.
int openForWriting(const std::string &path)
{
    return ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
}

std::vector<std::string> entries(const std::string &dir, const std::string &prefix)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (const dirent *entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name.rfind(prefix, 0) == 0)
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::unique_ptr<PcSpeakerDevice> PcSpeakerDevice::find(const std::string &inputClassDir,
                                                       const std::string &deviceDir)
{
    std::unique_ptr<PcSpeakerDevice> device(new PcSpeakerDevice);
    // Only what the kernel says of each input device is read; none is opened but the one
    // that is the speaker.
    for (const std::string &input : entries(inputClassDir, "input")) {
        const std::string dir = inputClassDir + "/" + input;
        if (firstLine(dir + "/name") != SpeakerName ||
            !offersTones(firstLine(dir + "/capabilities/snd")))
            continue;
        for (const std::string &event : entries(dir, "event")) {
            const std::string path = deviceDir + "/" + event;
            const int fd = openForWriting(path);
            if (fd >= 0) {
                device->m_fd = fd;
                device->m_path = path;
                return device;
            }
        }
    }
    return device;
}

PcSpeakerDevice::PcSpeakerDevice(const std::string &path) : m_fd(openForWriting(path))
{
    if (m_fd >= 0)
        m_path = path;
}

PcSpeakerDevice::~PcSpeakerDevice()
{
    if (m_fd < 0)
        return;
    // The driver keeps sounding after its device is closed.
    if (m_sounding)
        setTone(0);
    ::close(m_fd);
}

void PcSpeakerDevice::setTone(int frequency)
{
    if (m_fd < 0)
        return;
    input_event event{};
    event.type = EV_SND;
    event.code = SND_TONE;
    event.value = frequency;
    // A lost event only costs a tone; there is nobody to tell.
    [[maybe_unused]] const auto written = ::write(m_fd, &event, sizeof event);
    m_sounding = frequency != 0;
}

} // namespace tavolim
