// Tones through the evdev interface of the kernel's pcspkr driver.
#include "sound/PcSpeakerDevice.h"

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace tavolim {

namespace {

constexpr const char *SpeakerLink = "/dev/input/by-path/platform-pcspkr-event-spkr";
constexpr const char *InputDir = "/dev/input";

bool offersTones(int fd)
{
    unsigned long bits[(SND_MAX + CHAR_BIT * sizeof(unsigned long)) /
                       (CHAR_BIT * sizeof(unsigned long))] = {};
    if (ioctl(fd, EVIOCGBIT(EV_SND, sizeof bits), bits) < 0)
        return false;
    const unsigned perWord = CHAR_BIT * sizeof(unsigned long);
    return (bits[SND_TONE / perWord] >> (SND_TONE % perWord)) & 1u;
}

// Opening for writing only is enough to send events and never needs the
// read access that would also expose key presses.
int openForWriting(const std::string &path)
{
    return ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
}

std::vector<std::string> eventNodes()
{
    std::vector<std::string> nodes;
    if (DIR *dir = opendir(InputDir)) {
        while (const dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.rfind("event", 0) == 0)
                nodes.push_back(std::string(InputDir) + "/" + name);
        }
        closedir(dir);
    }
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

} // namespace

std::unique_ptr<PcSpeakerDevice> PcSpeakerDevice::find()
{
    std::unique_ptr<PcSpeakerDevice> device(new PcSpeakerDevice);
    std::vector<std::string> candidates{SpeakerLink};
    const auto nodes = eventNodes();
    candidates.insert(candidates.end(), nodes.begin(), nodes.end());
    for (const auto &path : candidates) {
        const int fd = openForWriting(path);
        if (fd < 0)
            continue;
        if (offersTones(fd)) {
            device->m_fd = fd;
            device->m_path = path;
            break;
        }
        ::close(fd);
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
