#include "world/spawn/LootDropManager.h"

#include "core/items/MaterialItem.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"
#include "world/spawn/ItemsDescription.h"

#include <gtest/gtest.h>

namespace {

class LootDropManagerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        loot = Engine::GameObject::Create("Loot")->AddComponent<LootDropManager>();
        wood = MaterialItem::CreateInstance(0, "Wood", "Wood", "", 3, 0.5f, 1, 10, true, false,
                                            IItem::ItemType::Material, IItem::AnimType::None);
    }

    LootDropManager* loot = nullptr;
    std::shared_ptr<IItem> wood;
    TestSupport::GameMessageCapture reports;
};

TEST_F(LootDropManagerTest, DropItem_HandsTheRecordItselfToTheWorldItem)
{
    auto* root = Engine::GameObject::CreateTemplate("Wood");
    auto* child = Engine::GameObject::CreateTemplate("Wood_Desc");
    child->AddComponent<ItemsDescription>();
    child->transform()->SetParent(root->transform(), false);
    wood->itemPrefab = root;

    Engine::GameObject* dropped = loot->DropItem(wood, {1, 2, 3}, true);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->transform()->position(), Engine::Vector3(1, 2, 3));
    const auto* description = dropped->transform()->GetChild(0)->gameObject()->GetComponent<ItemsDescription>();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->ItemDescription, wood);
    EXPECT_TRUE(description->droppedByPlayer);
}

TEST_F(LootDropManagerTest, DropItem_WithoutWorldTemplateMakesNothingAndReports)
{
    EXPECT_EQ(loot->DropItem(wood, {}, true), nullptr);
    EXPECT_EQ(loot->DropItem(nullptr, {}, true), nullptr);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Can't drop item."));
}

} // namespace
