/*
 * Dresses a player and checks that the body meshes, worn objects, inventory, character record and
 * resistances stay in step. Garments come from the catalogue, pass through the inventory and are
 * put on with ChangeCloth or taken off with RemoveCloth, while SetCharacterInfo dresses a whole
 * record at once. The tests call SetCharacterInfo first, because it chooses the gender whose
 * meshes are used and puts the hair on. Meshes are compared by identity with the variants the
 * clothing component holds.
 */
#include "../interaction/PlayerLifeWorld.h"

#include "core/data/ItemClothingDatabase.h"
#include "engine/core/Lifetime.h"
#include "game/clothing/PlayerClothing.h"

#include <string>
#include <vector>

namespace {

using namespace LifeTests;
using Engine::GameObject;
using G = ClothingItem::GarmentType;

class PlayerClothingTest : public PlayerLifeWorld {
protected:
    void SetUp() override
    {
        PlayerLifeWorld::SetUp();
        // The clothing database goes on the same object as the item catalogue, which the base
        // set-up must already have created.
        wardrobe = catalogue->gameObject()->AddComponent<ItemClothingDatabase>();
        clothing = setup->CharacterClothing.Get();
        // A fatal failure during set-up keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(clothing, nullptr);
    }

    // The catalogue garment of this name, held in the inventory like one the player picked up.
    std::shared_ptr<ClothingItem> Held(const std::string& name)
    {
        const int id = catalogue->GetItemID(name);
        int added = 0;
        inventory->AddItem(wardrobe->GetClothing(id), true, added, false);
        // Empty slots hold null, hence the check before the name. What comes back is the entry the
        // inventory itself holds, and the cast is unchecked, so the name must be that of a
        // garment.
        for (const auto& item : inventory->CurrentItems())
            if (item && item->itemName == name) return std::static_pointer_cast<ClothingItem>(item);
        ADD_FAILURE() << name << " did not reach the inventory";
        return nullptr;
    }
    static std::size_t Named(const std::string& name)
    {
        std::size_t n = 0;
        // Templates are skipped because only objects living in the scene should count, and null
        // entries are passed over. The condition adds 1 or 0 for an object.
        for (const GameObject* go : Engine::Runtime::AllObjects()) n += go != nullptr && !go->IsTemplate() && go->name == name;
        return n;
    }
    int Id(const std::string& name) const { return catalogue->GetItemID(name); }
    int Count(const std::string& name) { return inventory->GetCurrentAmount(name); }
    int Warnings(const std::string& content) const
    {
        int n = 0;
        // Matches the message text alone, whatever its level or title.
        for (const auto& m : reports.messages) n += m.content == content;
        return n;
    }
    // The raw pointers serve only for comparison and own nothing; a body variant counts as shown
    // when the renderer shares that very mesh.
    const Engine::Mesh* Upper() const { return setup->CharacterUpperBodyMesh->sharedMesh().get(); }
    const Engine::Mesh* Lower() const { return setup->CharacterLowerBodyMesh->sharedMesh().get(); }
    // Fills in looks but no garments, so what a player wears after dressing comes from the hair
    // style or from ids a test adds.
    static CharacterInfo Look(int gender, std::string hair)
    {
        CharacterInfo info;
        info.Name = "Ana";
        info.Gender = gender;
        info.HairStyle = std::move(hair);
        info.SkinColor = "C08060";
        info.HairColor = "302010";
        return info;
    }

    ItemClothingDatabase* wardrobe = nullptr;
    PlayerClothing* clothing = nullptr;
};

TEST_F(PlayerClothingTest, DressingAnEmptyRecord_LeavesWholeBodyAndHair)
{
    setup->SetCharacterInfo(Look(0, "M_Hair_Short"));
    // One message for each of the six empty slots: head, body, trousers, backpack, eye wear and
    // lower face. The hair is named in the record and adds none.
    EXPECT_EQ(Warnings("Clothing prefab doesn't exist"), 6);
    // Index 0 of a mesh pair is the male cut and index 1 the female one, matching the gender
    // number in the record.
    EXPECT_EQ(Upper(), clothing->Upper_Whole[0].get());
    EXPECT_EQ(Lower(), clothing->Lower_Whole[0].get());
    EXPECT_EQ(setup->CharacterHeadMesh->sharedMesh().get(), clothing->Head_Whole[0].get());
    EXPECT_EQ(setup->CharacterClothingUpperBodyMesh->sharedMesh(), nullptr);
    // The output objects are indexed by garment type, so the enum's values double as positions in
    // that array.
    ASSERT_TRUE(clothing->outputObjects[static_cast<std::size_t>(G::Hair)]);
    EXPECT_EQ(clothing->outputObjects[static_cast<std::size_t>(G::Hair)]->transform()->parent(), setup->CharacterHead.Get());
    // The hair is the only garment worn.
    ASSERT_EQ(clothing->_equippedClothings.size(), 1u);
    EXPECT_EQ(clothing->_equippedClothings[0]->garmentType, G::Hair);
    for (G type : {G::Head, G::Body, G::Pants, G::Backpack, G::EyeGear, G::LowerFace})
        EXPECT_EQ(setup->GetCharacterInfo().GetClothingIDByGarmentType(type), -1);
}

TEST_F(PlayerClothingTest, BodyVariants_FollowWhatTheGarmentCovers)
{
    setup->SetCharacterInfo(Look(1, "F_Hair_Bob"));
    // Member pointers let a row name a mesh pair before choosing the gender: variant is the body
    // shown under the garment, whole the one shown again once it is off.
    struct Case {
        const char* garment;
        bool upper;
        PlayerClothing::MeshPerGender PlayerClothing::*variant;
        PlayerClothing::MeshPerGender PlayerClothing::*whole;
    };
    const std::vector<Case> cases{
        {"BlackTShirt", true, &PlayerClothing::Upper_TShirt, &PlayerClothing::Upper_Whole},
        {"DenimJacket", true, &PlayerClothing::Upper_LongSleeves, &PlayerClothing::Upper_Whole},
        {"GrayUndershirt", true, &PlayerClothing::Upper_Undershirt, &PlayerClothing::Upper_Whole},
        {"DenimJeans", false, &PlayerClothing::Lower_Pants, &PlayerClothing::Lower_Whole},
        {"BlackShorts", false, &PlayerClothing::Lower_Shorts, &PlayerClothing::Lower_Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.garment);
        const auto garment = Held(c.garment);
        // The garment comes off again before the next row, so the rows do not affect one another
        // and the check after removal can expect the whole body.
        ASSERT_TRUE(clothing->ChangeCloth(garment, false));
        EXPECT_EQ((c.upper ? Upper() : Lower()), (clothing->*c.variant)[1].get()) << "the female cut";
        EXPECT_EQ(Count(c.garment), 0) << "taken out of the inventory";
        clothing->RemoveCloth(garment);
        EXPECT_EQ((c.upper ? Upper() : Lower()), (clothing->*c.whole)[1].get());
        EXPECT_EQ(Count(c.garment), 1) << "given back";
    }
    const auto shirt = Held("BlackTShirt");
    clothing->ChangeCloth(shirt, false);
    EXPECT_EQ(setup->GetCharacterInfo().Clothing_Shirt, Id("BlackTShirt"));
    EXPECT_NE(setup->CharacterClothingUpperBodyMesh->sharedMesh(), nullptr) << "the shirt's female mesh";
}

TEST_F(PlayerClothingTest, SecondHat_GivesTheFirstBackAndKeepsResistancesPaired)
{
    setup->SetCharacterInfo(Look(0, "M_Hair_Short"));
    // Resistances are compared as sums against this starting value, so what the player has from
    // elsewhere drops out of the check.
    const float heat = Sum(health->_heatResist);
    const auto first = Held("FarmerHat");
    GameObject* firstObject = clothing->ChangeCloth(first, false);
    ASSERT_NE(firstObject, nullptr);
    EXPECT_EQ(firstObject->transform()->parent(), setup->CharacterHead.Get());
    // The farmer hat adds 0.1. After the change to the beanie the sum is back at the start, which
    // shows that the first hat's share was taken away and that the beanie brings no heat
    // resistance.
    EXPECT_NEAR(Sum(health->_heatResist), heat + 0.1f, 1e-5f);
    // A Ref turns false once its object is destroyed, whereas the plain pointer would be left
    // dangling. The step below gives the destruction a frame to happen.
    Engine::Ref<GameObject> firstRef = firstObject;
    clothing->ChangeCloth(Held("Beanie"), false);
    Steps(1);
    EXPECT_FALSE(firstRef) << "the first hat's object is gone";
    EXPECT_EQ(Count("FarmerHat"), 1);
    EXPECT_EQ(Count("Beanie"), 0);
    EXPECT_EQ(setup->GetCharacterInfo().Clothing_Head, Id("Beanie"));
    EXPECT_NEAR(Sum(health->_heatResist), heat, 1e-5f);
    ASSERT_EQ(clothing->_equippedClothings.size(), 2u) << "the hair and the second hat";
}

TEST_F(PlayerClothingTest, RemoveCloth_WithAFullBagDropsAheadAndTwiceGivesOne)
{
    setup->SetCharacterInfo(Look(0, "M_Hair_Short"));
    const auto shirt = Held("BlackTShirt");
    clothing->ChangeCloth(shirt, false);
    const auto trousers = Held("FarmerPants");
    clothing->ChangeCloth(trousers, false);
    Steps(1);   // the templates' copies go once their meshes are taken
    ASSERT_EQ(setup->GetCharacterInfo().Clothing_Pants, Id("FarmerPants"));
    // Fill every slot.
    while (!inventory->CheckIfBagFull()) {
        // CheckIfBagFull decides when to stop, but a stack that adds nothing also ends the loop;
        // without that break it would never finish if the bag refused planks while not reporting
        // itself full.
        int added = 0;
        inventory->AddItem(Copy("Plank", 30), true, added, true);
        if (added == 0) break;
    }
    // A shirt adds no bag space, so its drop is the last word.
    clothing->RemoveCloth(shirt);
    EXPECT_EQ(tips->LastTitle(), "Dropped clothing");
    EXPECT_EQ(tips->LastDescription(), "Dropped Black T-Shirt");
    EXPECT_EQ(Upper(), clothing->Upper_Whole[0].get());
    // Taking off the trousers must clear the record, the list of worn garments, the clothing mesh
    // and the body variant together, which leaves the hair as the only thing worn.
    clothing->RemoveCloth(trousers);
    EXPECT_EQ(setup->GetCharacterInfo().Clothing_Pants, -1);
    ASSERT_EQ(clothing->_equippedClothings.size(), 1u);
    EXPECT_EQ(clothing->_equippedClothings[0]->garmentType, G::Hair);
    EXPECT_EQ(setup->CharacterClothingLowerBodyMesh->sharedMesh(), nullptr);
    EXPECT_EQ(Lower(), clothing->Lower_Whole[0].get());
    // The dropped object carries the template's name with the clone suffix, which tells it apart
    // from the template.
    GameObject* dropped = GameObject::Find("FarmerPants(Clone)");
    ASSERT_NE(dropped, nullptr);
    // The forward vector has length 1, so the drop lies one unit ahead of the player. Height is
    // not compared.
    const Vector3 ahead = setup->transform()->position() + setup->transform()->forward();
    const Vector3 at = dropped->transform()->position();
    EXPECT_NEAR(at.x, ahead.x, 0.05f);
    EXPECT_NEAR(at.z, ahead.z, 0.05f);
    // The garment is no longer worn, so a second call must not produce another copy on the ground.
    clothing->RemoveCloth(trousers);
    EXPECT_EQ(Named("FarmerPants(Clone)"), 1u) << "only the worn garment comes off";
}

TEST_F(PlayerClothingTest, FirstPerson_HidesHeadWearAndShowsTheFirstPersonBody)
{
    setup->SetCharacterInfo(Look(0, "M_Hair_Short"));
    GameObject* cap = clothing->ChangeCloth(Held("MilitaryHelmet"), false);
    clothing->ChangeCloth(Held("WhiteShirt"), false);
    // The argument also admits inactive children, so the renderer is found whether or not its
    // object is active.
    auto* capRenderer = cap->GetComponentInChildren<Engine::MeshRenderer>(true);
    ASSERT_NE(capRenderer, nullptr);
    clothing->FirstPersonView(true);
    EXPECT_FALSE(capRenderer->enabled());
    EXPECT_FALSE(setup->CharacterHeadMesh->enabled());
    // The first-person upper body takes precedence over the variant the shirt calls for. Leaving
    // the view must pick that variant again and not the whole body, because the shirt is still on.
    EXPECT_EQ(Upper(), clothing->Upper_FirstPerson[0].get());
    clothing->FirstPersonView(false);
    EXPECT_TRUE(capRenderer->enabled());
    EXPECT_EQ(Upper(), clothing->Upper_TShirt[0].get());
}

TEST_F(PlayerClothingTest, DressingFromTheRecord_KeepsSlotsAndReportsBadEntries)
{
    // Gender 2 dresses as 1, as the record's own reading shows it.
    CharacterInfo info = Look(2, "F_Hair_Long");
    info.Clothing_Shirt = Id("PoliceShirt");
    info.Clothing_Head = Id("DenimJeans");   // a garment of the wrong kind
    info.Clothing_Eyes = 9999;               // no such item
    // A catalogue garment whose record names slot 3 empties no slot while dressing.
    for (auto& item : catalogue->items)
        if (item->itemName == "PoliceShirt") item->indexOnInventory = 3;
    // The slots are rebuilt after the size is set to 8, then five stacks of planks go in, so slot
    // 3 is occupied. Were dressing to use the shirt's slot number as if it came from the bag, the
    // planks there would vanish.
    inventory->StorageSpace = 8;
    inventory->InitializeItemPlaceholders();
    int added = 0;
    for (int i = 0; i < 5; ++i) inventory->AddItem(Copy("Plank", 30), true, added, true);
    // The shirt is valid, while the head entry names trousers and the eye entry names nothing. The
    // bad entries are skipped with a warning and must not stop the rest from being dressed.
    setup->SetCharacterInfo(info);
    EXPECT_EQ(info.GetGender(), "Female");
    EXPECT_EQ(Upper(), clothing->Upper_TShirt[1].get());
    EXPECT_EQ(setup->CharacterHeadMesh->sharedMesh().get(), clothing->Head_Whole[1].get());
    ASSERT_TRUE(inventory->CurrentItems()[3]);
    EXPECT_EQ(inventory->CurrentItems()[3]->itemName, "Plank");
    EXPECT_FALSE(clothing->outputObjects[static_cast<std::size_t>(G::Head)]) << "trousers are not a hat";
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Warning, "Cannot Set Clothing"));
    EXPECT_EQ(setup->GetCharacterInfo().Clothing_Head, Id("DenimJeans")) << "the record is kept";
    // Eyes and eyebrows are not worn through the clothing.
    auto eyes = wardrobe->GetClothing(Id("M_Eyes_1"));
    // A null result means nothing was put on; the item itself exists in the catalogue, so it is
    // refused for its kind.
    EXPECT_EQ(clothing->ChangeCloth(eyes, false), nullptr);
}

TEST_F(PlayerClothingTest, Backpacks_StitchOnceEvenWhenTwoArriveInOneFrame)
{
    setup->SetCharacterInfo(Look(0, "M_Hair_Short"));
    const std::size_t bag = static_cast<std::size_t>(G::Backpack);
    clothing->ChangeCloth(Held("Backpack_Small"), false);
    // No frame passes between the two changes, so the second bag arrives before the first one's
    // work over later frames is done. That work must not attach the small bag afterwards.
    clothing->ChangeCloth(Held("Backpack_Large"), false);
    EXPECT_EQ(Count("Backpack_Small"), 1) << "the first one is given back";
    // Stitching takes time, so the result is read only after 2.5 seconds of frames.
    Seconds(2.5f);
    ASSERT_TRUE(clothing->outputObjects[bag]);
    EXPECT_EQ(clothing->outputObjects[bag]->name, "Backpack_Large(Clone)");
    EXPECT_EQ(setup->GetCharacterInfo().Clothing_Bag, Id("Backpack_Large"));
    // Only the worn bag hangs on the skeleton, with the male cut only.
    Engine::Transform* skeleton = setup->CharacterAnimator->transform();
    // Counts direct children of the skeleton whose name contains the word, so a leftover small bag
    // would raise the count to 2.
    int stitched = 0;
    for (std::size_t i = 0; i < skeleton->childCount(); ++i)
        stitched += skeleton->GetChild(i)->gameObject()->name.find("Backpack") != std::string::npos;
    EXPECT_EQ(stitched, 1);
    EXPECT_EQ(Named("Backpack_Small(Clone)"), 0u);
    EXPECT_EQ(clothing->outputObjects[bag]->transform()->childCount(), 2u);
}

} // namespace
