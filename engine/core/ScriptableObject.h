#pragma once

#include <memory>
#include <string>

namespace Engine {

// Lets a data asset be cloned with its own class; put it in every concrete asset class.
#define QV_ASSET(ClassName)                                                           \
public:                                                                               \
    std::shared_ptr<::Engine::ScriptableObject> CloneObject() const override          \
    {                                                                                 \
        return std::make_shared<ClassName>(*this);                                    \
    }                                                                                 \
                                                                                      \
private:

// Base of data assets (catalogue records, configs, clips): plain classes shared by pointer;
// a clone copies values and lists and shares what the asset refers to.
class ScriptableObject {
public:
    virtual ~ScriptableObject() = default;
    virtual std::shared_ptr<ScriptableObject> CloneObject() const
    {
        return std::make_shared<ScriptableObject>(*this);
    }
    std::string name;
};

template <class T>
std::shared_ptr<T> CreateInstance() { return std::make_shared<T>(); }

// A copy with the original's own class (nullptr for nullptr).
template <class T>
std::shared_ptr<T> InstantiateAsset(const std::shared_ptr<T>& original)
{
    if (!original) return nullptr;
    return std::dynamic_pointer_cast<T>(original->CloneObject());
}

} // namespace Engine
