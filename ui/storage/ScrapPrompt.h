#pragma once

#include <functional>
#include <string>

// The yes/no box of a scrap, in a unit of its own: the message box reaches the UI text header,
// which cannot meet the storage model's in one source.
namespace ScrapPrompt {

// False when there is no message-box service.
bool Show(const std::string& title, const std::string& body, std::function<void()> yes);

} // namespace ScrapPrompt
