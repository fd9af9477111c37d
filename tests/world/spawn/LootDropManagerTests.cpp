/*
 * Checks how LootDropManager turns an item record into a world object. A template qualifies when
 * its first child carries an ItemsDescription, and the clone's description then holds the very
 * record that was passed in. The fixture's wood is given no template, so a test that wants a drop
 * builds one and sets itemPrefab before calling DropItem. A refused drop shows in two places: the
 * null result and the captured error message.
 */
#include "world/spawn/LootDropManager.h"

#include "core/items/MaterialItem.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"
#include "world/spawn/ItemsDescription.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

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

TEST_F(LootDropManagerTest, DropItem_OfATemplateWithoutPlaceForTheRecordMakesNothing)
{
    // Templates that would leave the record nowhere: no child, or the description not first.
    const std::function<Engine::GameObject*()> templates[] = {
        [] { return Engine::GameObject::CreateTemplate("Wood"); },
        [] {
            auto* root = Engine::GameObject::CreateTemplate("Wood");
            Engine::GameObject::CreateTemplate("Shape")->transform()->SetParent(root->transform(), false);
            auto* late = Engine::GameObject::CreateTemplate("Wood_Desc");
            // The description ends up on the second child, behind Shape, so a lookup on the first
            // child finds none.
            late->AddComponent<ItemsDescription>();
            late->transform()->SetParent(root->transform(), false);
            return root;
        },
    };
    for (std::size_t i = 0; i < std::size(templates); ++i) {
        SCOPED_TRACE(i);
        // Messages pile up across calls, so without this the error from the first template would
        // also satisfy the check for the second.
        reports.messages.clear();
        wood->itemPrefab = templates[i]();
        EXPECT_EQ(loot->DropItem(wood, {}, true), nullptr);
        EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Can't drop item."));
        // Looks for the clone's name, because the template itself is plain Wood. A refused drop
        // must not leave a clone behind.
        EXPECT_EQ(Engine::GameObject::Find("Wood(Clone)"), nullptr);
    }
}

} // namespace

TEST_F(LootDropManagerTest, NewestManagerTakesOver)
{
    // The fixture's manager is still there when the second one is added, so Instance has to move
    // on to the newer one instead of staying with the first.
    auto* newer = Engine::GameObject::Create("Loot 2")->AddComponent<LootDropManager>();
    EXPECT_EQ(LootDropManager::Instance.Get(), newer);
}
