#pragma once

#include <functional>
#include <string>

// The local wall-clock time that names a save session.
struct LocalDateTime {
    int Year = 0;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

class SaveSessionClock {
public:
    using Source = std::function<LocalDateTime()>;

    // "yyyyMMddHHmmssfff" of the clock's time now: 17 digits, so text order is time order.
    static std::string NewSaveSessionID();
    static std::string Format(const LocalDateTime& time);
    // The system's local time.
    static LocalDateTime SystemNow();

    // Replaces the clock (tests); nullptr restores the system clock.
    static void SetSourceForTesting(Source source);
};
