#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// Puts every catalogue on the object, the item catalogue first (the other tables find items
// in it) and the cars before the car spawn sets.
void AddGameDatabases(Engine::GameObject* holder);

} // namespace Content
