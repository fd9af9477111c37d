/*
 * Registers the item content and checks it against the item catalogue: each catalogue entry needs
 * a template and an icon of its own name, and each world item needs its record, collider and
 * listener where pick-up code looks for them. The fixture unregisters the item templates and icons
 * again after a test. A last test registers the catalogue content and looks up the growth stages
 * of the plants by path.
 */
#include "content/CatalogContent.h"
#include "content/ItemContent.h"

#include "core/data/ItemDatabase.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "support/EngineFixture.h"
#include "world/building/InteractListener.h"
#include "world/spawn/ItemsDescription.h"

#include <gtest/gtest.h>

namespace {

class ItemContentTest : public TestSupport::EngineFixture {
protected:
    // Resources hold the registered templates and icons outside the scene, so both folders are
    // emptied by path before the base fixture is torn down.
    void TearDown() override
    {
        for (const auto& path : Engine::Resources::PathsIn("ItemPrefab")) Engine::Resources::Unregister(path);
        for (const auto& path : Engine::Resources::PathsIn("ItemIcons")) Engine::Resources::Unregister(path);
        EngineFixture::TearDown();
    }
};

TEST_F(ItemContentTest, EveryCatalogueItemGetsItsTemplateAndIcon)
{
    Content::RegisterItemContent();
    auto* db = Engine::GameObject::Create("Databases")->AddComponent<ItemDatabase>();
    ASSERT_FALSE(db->items.empty());
    // Earlier log lines are dropped so that the check sees just what DebugItems reports. The
    // failure text calls front() only when the check has failed, which means the list has a line.
    logLines.clear();
    db->DebugItems();
    EXPECT_TRUE(logLines.empty()) << logLines.front();

    for (const auto& item : db->items) {
        ASSERT_TRUE(item->itemPrefab) << item->itemName;
        EXPECT_EQ(item->itemPrefab->name, item->itemName);
        EXPECT_TRUE(item->itemPrefab->IsTemplate());
        EXPECT_EQ(item->itemIcon->name, item->itemName);
    }
    // GetItem hands out a copy of the record, yet its prefab must be the same object as the
    // catalogue's, not a duplicate per copy.
    const auto copy = db->GetItem("Axe");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->itemPrefab.Get(), db->GetItemPrefab("Axe").Get()) << "copies share the template";
}

TEST_F(ItemContentTest, EveryWorldItemCarriesItsRecordOnItsFirstChild)
{
    Content::RegisterItemContent();
    const auto paths = Engine::Resources::PathsIn("ItemPrefab");
    ASSERT_FALSE(paths.empty());
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        const Engine::GameObject* root = Engine::Resources::Load<Engine::GameObject>(path);
        ASSERT_NE(root, nullptr);
        // The child count is asserted because the record, the box and the listener are all read
        // from child 0.
        ASSERT_GT(root->transform()->childCount(), 0);
        Engine::GameObject* first = root->transform()->GetChild(0)->gameObject();
        EXPECT_NE(first->GetComponent<ItemsDescription>(), nullptr);
        const auto* box = first->GetComponent<Engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_GT(box->size().y, 0.0f);
        // The sum is the height of the box's bottom face above the root. A box 0.4 high with its
        // centre at 0.2, on a child at height 0, gives 0.2 - 0.2 + 0 = 0.
        EXPECT_FLOAT_EQ(box->center().y - box->size().y * 0.5f + first->transform()->localPosition().y, 0.0f)
            << "the box rests on the object's origin";
        const auto* listener = first->GetComponent<InteractListener>();
        ASSERT_NE(listener, nullptr);
        EXPECT_EQ(listener->_listenerType, InteractListener::ListenerType::Item);
    }
}

} // namespace

TEST_F(ItemContentTest, EverySeedItemFindsItsThreeGrowthStages)
{
    Content::RegisterCatalogContent();
    // Six plants with three stages make 18 paths, such as ItemBuildingPrefab/Apple_Seed. A missing
    // one is named in the failure and the loop goes on to the rest.
    for (const char* plant : {"Apple", "Carrot", "Potato", "Tomato", "Pumpkin", "Watermelon"}) {
        for (const char* stage : {"_Seed", "_Medium", "_Ready"}) {
            const std::string path = std::string("ItemBuildingPrefab/") + plant + stage;
            EXPECT_NE(Engine::Resources::Load<Engine::GameObject>(path), nullptr) << path;
        }
    }
}
