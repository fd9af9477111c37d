/*
 * Makes save session ids from the local time. NewSaveSessionID asks the replaceable source held in
 * CurrentSource, or SystemNow when that is empty, and Format writes the result as digits.
 */
#include "save/SaveSessionClock.h"

#include <fmt/core.h>

#include <chrono>
#include <ctime>
#include <utility>

namespace {

SaveSessionClock::Source& CurrentSource()
{
    static SaveSessionClock::Source source;
    return source;
}

} // namespace

std::string SaveSessionClock::NewSaveSessionID()
{
    const Source& source = CurrentSource();
    return Format(source ? source() : SystemNow());
}

// Zero padding keeps the width fixed for values in range: Month 3 becomes "03" and Millisecond 45
// becomes "045".
std::string SaveSessionClock::Format(const LocalDateTime& time)
{
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}{:03}", time.Year, time.Month, time.Day, time.Hour, time.Minute,
                       time.Second, time.Millisecond);
}

LocalDateTime SaveSessionClock::SystemNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // std::tm counts years from 1900 and months from 0. A negative remainder, from a time before
    // the epoch, is lifted into 0 to 999.
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min,         local.tm_sec,     static_cast<int>(millis < 0 ? millis + 1000 : millis)};
}

void SaveSessionClock::SetSourceForTesting(Source source) { CurrentSource() = std::move(source); }
