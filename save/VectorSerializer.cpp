/*
 * Writes the three components as a JSON object and reads them back in place, so a component whose
 * key is absent keeps the value it had.
 */
#include "save/VectorSerializer.h"

#include "engine/platform/JsonFields.h"

nlohmann::json VectorSerializer::ToJson() const
{
    nlohmann::json out = nlohmann::json::object();
    Engine::Json::Write(out, "x", x);
    Engine::Json::Write(out, "y", y);
    Engine::Json::Write(out, "z", z);
    return out;
}

bool VectorSerializer::FromJson(const nlohmann::json& value)
{
    if (!value.is_object()) return false;
    Engine::Json::Read(value, "x", x);
    Engine::Json::Read(value, "y", y);
    Engine::Json::Read(value, "z", z);
    return true;
}
