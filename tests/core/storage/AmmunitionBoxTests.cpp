// The game's ammunition boxes carry their cartridges in their own records, so a storage must
// keep every box apart.
#include "core/data/ItemDatabase.h"
#include "core/items/FillerItem.h"
#include "core/storage/StorageDatabaseBase.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class AmmunitionBoxTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        catalogue = Engine::GameObject::Create("Databases")->AddComponent<ItemDatabase>();
        bag = Engine::GameObject::Create("Bag")->AddComponent<StorageDatabaseBase>();
    }

    std::shared_ptr<FillerItem> Box(const std::string& name, int rounds) const
    {
        auto box = std::dynamic_pointer_cast<FillerItem>(catalogue->GetItem(name));
        EXPECT_TRUE(box) << name;
        if (box) box->usedSpace = rounds;
        return box;
    }

    // Rounds in every box of `id` the bag holds: what reloads can draw.
    int RoundsHeld(int id)
    {
        int rounds = 0;
        for (const auto& record : bag->CurrentItems()) {
            if (const auto* box = dynamic_cast<const FillerItem*>(record.get()); box && box->itemID == id)
                rounds += box->usedSpace;
        }
        return rounds;
    }

    TestSupport::GameMessageCapture reports;
    ItemDatabase* catalogue = nullptr;
    StorageDatabaseBase* bag = nullptr;
};

TEST_F(AmmunitionBoxTest, TwoBoxesPickedUpKeepTheirRoundsAndAReloadDrawsFromOne)
{
    for (const char* name : {"Ammunition_Light", "Ammunition_Heavy", "Ammunition_Shotgun", "Ammunition_Sniper"}) {
        SCOPED_TRACE(name);
        bag->InitializeItemPlaceholders();
        const auto full = Box(name, 0);
        const auto partial = Box(name, 3);
        ASSERT_TRUE(full && partial);
        full->usedSpace = full->maxSpace;
        const int id = full->itemID;

        // As a pick-up from the world: a copy of each box, partial fits allowed.
        int added = 0;
        EXPECT_TRUE(bag->AddItem(full, true, added, true));
        EXPECT_TRUE(bag->AddItem(partial, true, added, true));
        EXPECT_EQ(RoundsHeld(id), full->usedSpace + 3);

        // One reload empties one box only.
        EXPECT_EQ(bag->GetAndRemoveFillerUsedSpace(id, full->usedSpace, false), full->usedSpace);
        EXPECT_EQ(RoundsHeld(id), 3);
    }
}

} // namespace
