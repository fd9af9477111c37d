#pragma once

#include "core/data/Car.h"
#include "core/data/CatalogueTables.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

// The car models; a car's CarID is its index.
class CarDatabase : public Engine::MonoBehaviour {
    QV_COMPONENT(CarDatabase)

public:
    static Engine::Ref<CarDatabase> Instance;

    CarDatabase();
    // An empty path loads nothing.
    explicit CarDatabase(std::filesystem::path tableFile);

    std::vector<std::shared_ptr<Car>> Cars;

    void Awake() override;

    // Raised when a car catalogue has woken with its cars: car sets that woke before it load then.
    static Engine::Event<>& Arrived();

    // A copy of the car at that index; none outside the catalogue.
    std::shared_ptr<Car> GetCarByID(int ID) const;
    // The catalogue's own record, read-only; none when absent.
    std::shared_ptr<const Car> GetCarByName(std::string_view name) const;
    CatalogueTables::TemplateRef GetPrefabByName(std::string_view name) const;
    CatalogueTables::TemplateRef GetPrefabByID(int ID) const;

    // The thirty models, when Cars is empty.
    void Initialize();

    static std::filesystem::path GameTableFile();
    nlohmann::json ToJson() const;
    // Problems are reported; the cars that could be read are kept.
    bool LoadTableFile(const std::filesystem::path& file);

private:
    std::filesystem::path m_TableFile;
};
