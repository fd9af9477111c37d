#pragma once

#include <cstdint>

// Holder of the message-box kinds.
class UIToastType {
public:
    UIToastType() = delete;

    enum class ToastType : std::int32_t {
        Confirm = 0,   // one button
        YesNo = 1,     // two buttons
    };
};
