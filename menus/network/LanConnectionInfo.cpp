/*
 * Turns a sender's address and the text of a network offer into connection fields. The constructor
 * cuts the text at its colons, then cuts the last piece at its "<|>" marks, and hands the number
 * parts to ReadInt. Parts that cannot be read end up with defaults; the caller gets no error.
 */
#include "menus/network/LanConnectionInfo.h"

#include "core/common/Debugging.h"

#include <charconv>

namespace {

// Passes only when the whole text is one number that fits an int: "12" passes, while "12a", " 12"
// and empty text fail. On failure out keeps its old value.
bool ReadInt(std::string_view text, int& out)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    out = value;
    return true;
}

} // namespace

LanConnectionInfo::LanConnectionInfo(std::string_view fromAddress, std::string_view data)
{
    const auto lastColon = fromAddress.rfind(':');
    ipAddress = std::string(lastColon == std::string_view::npos ? fromAddress : fromAddress.substr(lastColon + 1));
    // "a:b:port:name<|>world": the port lies between the second and third ":".
    const auto first = data.find(':');
    const auto second = first == std::string_view::npos ? first : data.find(':', first + 1);
    const auto third = second == std::string_view::npos ? second : data.find(':', second + 1);
    if (third == std::string_view::npos) return;
    std::string_view portText = data.substr(second + 1, third - second - 1);
    // With "a:b:7778:Bob<|>2" the port text is "7778" and the offer is "Bob<|>2", which gives name
    // "Bob" and world 2.
    const std::string_view offer = data.substr(data.rfind(':') + 1);
    const auto separator = offer.find("<|>");
    name = std::string(offer.substr(0, separator));
    const std::string_view world = separator == std::string_view::npos ? std::string_view() : offer.substr(separator + 3);
    // Anything after a second "<|>" is cut off before the number is read, so "2<|>x" still gives
    // world 2.
    const auto secondSeparator = world.find("<|>");
    if (!ReadInt(world.substr(0, secondSeparator), worldToLoad)) {
        worldToLoad = 0;
        Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Lan connection info",
                                 "[Lan connection info decoding Error] \n" +
                                     std::string(separator == std::string_view::npos ? "no world index in the offer"
                                                                                     : "the world index is no number"),
                                 {}, "LanConnectionInfo");
    }
    if (!ReadInt(portText, port)) port = 7777;
}
