/*
 * Answers two startup questions: whether the data folder can take new files, and whether SDL's
 * video driver puts a window on a screen. The folder is tested by making it if needed and writing
 * a probe file, and a problem comes back as text. The driver functions compare names without
 * regard to case, so the driver in use can be matched against the user's list.
 */
#include "app/StartupChecks.h"

#include <SDL.h>
#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace App {

namespace {

std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

bool SameName(std::string_view a, std::string_view b)
{
    // The size test must come first, since this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The result points into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The nearest part of the path that exists, so "cannot be made" can name what is in the way.
fs::path NearestExisting(const fs::path& folder)
{
    std::error_code ec;
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        // symlink_status does not follow links, so a dangling link counts as existing and can be
        // named.
        if (fs::symlink_status(p, ec).type() != fs::file_type::not_found) return p;
        // The root is its own parent, so without this the walk would never end.
        if (p == p.parent_path()) break;
    }
    return {};
}

} // namespace

std::optional<std::string> DataFolderProblem(const fs::path& folder)
{
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (fs::exists(status) && !fs::is_directory(status)) return std::string("it is a file, not a folder");
    if (!fs::exists(status)) {
        // create_directories also returns false when there was nothing to make, so the error code
        // decides.
        if (!fs::create_directories(folder, ec) && ec) {
            const fs::path blocker = NearestExisting(folder);
            if (!blocker.empty() && !fs::is_directory(blocker, ec))
                return fmt::format("it cannot be created: '{}' is a file, not a folder", blocker.string());
            return fmt::format("it cannot be created ({})", ErrnoText(ec.value()));
        }
    }
    // A real write, not a permission check: read-only mounts, full disks and ACLs all show here.
    const fs::path probe = folder / fmt::format(".quorvale-write-check-{}", static_cast<long>(::getpid()));
    // O_EXCL fails on a name already taken instead of writing into that file, and the process id
    // keeps two running games apart.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fmt::format("a file cannot be written in it ({})", ErrnoText(errno));
    const char byte = '\n';
    // fsync pushes the byte to the disk, because write alone may succeed in the cache.
    const bool written = ::write(fd, &byte, 1) == 1 && ::fsync(fd) == 0;
    // Saved here because close and unlink can change errno.
    const int writeError = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written) return fmt::format("a file cannot be written in it ({})", ErrnoText(writeError));
    return std::nullopt;
}

bool DriverShowsWindows(std::string_view driver)
{
    static constexpr std::array<std::string_view, 3> kHidden{"offscreen", "dummy", "evdev"};
    return !driver.empty() &&
           std::none_of(kHidden.begin(), kHidden.end(), [&](std::string_view h) { return SameName(h, driver); });
}

bool DriverWasChosen(std::string_view driver, std::string_view choice)
{
    while (!choice.empty()) {
        const std::size_t comma = choice.find(',');
        const std::string_view name = Trimmed(choice.substr(0, comma));
        if (!name.empty() && SameName(name, driver)) return true;
        // Needed before the next line: npos + 1 wraps to 0, so nothing would be removed and the
        // loop would not end.
        if (comma == std::string_view::npos) break;
        choice.remove_prefix(comma + 1);
    }
    return false;
}

std::string CurrentVideoDriver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null before video starts, and a std::string must not be built from null.
    return driver ? driver : "";
}

std::string ChosenVideoDrivers()
{
    // The hint reads SDL_VIDEODRIVER from the environment when nothing set it in code.
    const char* choice = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return choice ? choice : "";
}

} // namespace App
