#pragma once
// The message one program posts to another: an id and the sender's process,
// in a fixed 16-byte form {magic, version, id, pid}, little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

// The ids keep the numbers of the window messages and commands they replace.
namespace message_id {
constexpr uint32_t ScheduledUpdate = 32798;
constexpr uint32_t UpdateFilesReady = 33019;
constexpr uint32_t UpdateFilesReadyBefore105 = 32894; // what main programs before 1.0.5 expect
constexpr uint32_t DownloadForEmailAlerts = 1008;
constexpr uint32_t EditWorkingList = 1004;
constexpr uint32_t DownloadAndUpdate = 32769;
constexpr uint32_t EditListDownloadAndUpdate = 32770;
constexpr uint32_t Quit = 0x0012;
constexpr uint32_t Maximize = 0xF030;
// Above the 16-bit command range: desktops do not let one program raise or
// click in another's window, so the target does it itself.
constexpr uint32_t Raise = 0x10001;
constexpr uint32_t AnswerYes = 0x10002;
// A download-and-update the main program asked for ended with no update files,
// so an update it waits for (a scheduled one) is over.
constexpr uint32_t NoUpdateFiles = 0x10003;
// As UpdateFilesReady, for a download that nobody asked for at the time (the
// main program's own requests, the downloader's timers): the main program
// applies the files as unattended work.
constexpr uint32_t UnattendedUpdateFilesReady = 0x10004;
} // namespace message_id

struct ProgramMessage {
    uint32_t id = 0;
    int32_t senderPid = 0;
};

constexpr std::size_t programMessageSize = 16;

std::array<uint8_t, programMessageSize> EncodeProgramMessage(const ProgramMessage& message);
// None unless the bytes are exactly one message of our magic and version.
std::optional<ProgramMessage> DecodeProgramMessage(const uint8_t* data, std::size_t size);

} // namespace platform
