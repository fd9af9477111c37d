#pragma once

// JSON form of the serializable containers, as editor data writes them: a dictionary is
// {"m_Keys": [...], "m_Values": [...]}, a list {"m_List": [...]}, a pair {"Key": .., "Value": ..}.
// Includes the full JSON header: include it only where such data is read or written.

#include "core/common/Debugging.h"
#include "core/common/SerializableDictionary.h"
#include "core/common/SerializableList.h"
#include "core/common/SerializableValuePair.h"
#include "engine/platform/Text.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <vector>

namespace Brindlecap::Serializables {

namespace JsonDetail {

// An absent member is an empty list; a member of the wrong kind throws.
template <class T>
std::shared_ptr<std::vector<T>> ReadList(const nlohmann::json& json, const char* key)
{
    auto list = std::make_shared<std::vector<T>>();
    const auto it = json.find(key);
    if (it != json.end()) *list = it->template get<std::vector<T>>();
    return list;
}

} // namespace JsonDetail

template <class TKey, class TValue>
void to_json(nlohmann::json& json, const SerializableDictionary<TKey, TValue>& dictionary)
{
    json = nlohmann::json{{"m_Keys", dictionary.Keys()}, {"m_Values", dictionary.Values()}};
}

// Lists of different lengths are kept as written and reported: only the entries both lists
// hold take part in lookups.
template <class TKey, class TValue>
void from_json(const nlohmann::json& json, SerializableDictionary<TKey, TValue>& dictionary)
{
    if (!json.is_object()) throw std::invalid_argument("A SerializableDictionary is read from a JSON object");
    auto keys = JsonDetail::ReadList<TKey>(json, "m_Keys");
    auto values = JsonDetail::ReadList<TValue>(json, "m_Values");
    if (keys->size() != values->size()) {
        Global::Debugging::Print(
            Global::Debugging::MessageLevel::Warning, "Mismatched dictionary data",
            Engine::Text::Format("The dictionary holds {0} keys and {1} values; only the first {2} entries are used.",
                                 keys->size(), values->size(), std::min(keys->size(), values->size())),
            "", "SerializableDictionary");
    }
    dictionary = SerializableDictionary<TKey, TValue>(std::move(keys), std::move(values));
}

template <class T>
void to_json(nlohmann::json& json, const SerializableList<T>& list)
{
    json = nlohmann::json{{"m_List", list.Items()}};
}

template <class T>
void from_json(const nlohmann::json& json, SerializableList<T>& list)
{
    if (!json.is_object()) throw std::invalid_argument("A SerializableList is read from a JSON object");
    list = SerializableList<T>(JsonDetail::ReadList<T>(json, "m_List"));
}

} // namespace Brindlecap::Serializables

template <class TKey, class TValue>
void to_json(nlohmann::json& json, const SerializableValuePair<TKey, TValue>& pair)
{
    json = nlohmann::json{{"Key", pair.Key}, {"Value", pair.Value}};
}

// Members that are absent keep their values.
template <class TKey, class TValue>
void from_json(const nlohmann::json& json, SerializableValuePair<TKey, TValue>& pair)
{
    if (!json.is_object()) throw std::invalid_argument("A SerializableValuePair is read from a JSON object");
    if (const auto it = json.find("Key"); it != json.end()) pair.Key = it->template get<TKey>();
    if (const auto it = json.find("Value"); it != json.end()) pair.Value = it->template get<TValue>();
}
