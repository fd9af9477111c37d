/*
 * While an instance lives it is the sink for the game's debug messages, and it keeps them in order
 * so a test can search them by exact level and title.
 */
#pragma once

#include "core/common/Debugging.h"

#include <string_view>
#include <vector>

namespace TestSupport {

// Collects what the game reports through Debugging::Print while it lives.
class GameMessageCapture {
public:
    GameMessageCapture()
    {
        Global::Debugging::SetSink([this](const Global::Debugging::Message& m) { messages.push_back(m); });
    }
    ~GameMessageCapture() { Global::Debugging::SetSink(nullptr); }
    // The sink captures this object's address, so a copy would clear it while the original still
    // lives.
    GameMessageCapture(const GameMessageCapture&) = delete;
    GameMessageCapture& operator=(const GameMessageCapture&) = delete;

    bool Has(Global::Debugging::MessageLevel level, std::string_view title) const
    {
        for (const auto& m : messages) {
            if (m.level == level && m.title == title) return true;
        }
        return false;
    }

    std::vector<Global::Debugging::Message> messages;
};

} // namespace TestSupport
