// Items and score popups: the bounce at ±45, homing on the ship, items with no ship,
// taking them (distance 0 included), bomb items, and the popup's fade.
#include "gameplay/bombs/BombWave.h"
#include "gameplay/combat/CombatTestSupport.h"
#include "gameplay/items/PowerItem.h"
#include "gameplay/items/ScoreItem.h"
#include "gameplay/items/ScorePopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using combat::countOf;
using combat::objectsOf;

namespace {

PowerItem* powerItemAt(float x, float y, float velocityX, float velocityY, bool isPower = true)
{
    auto* item = new PowerItem(x, y, isPower);
    item->velocityX = velocityX;
    item->velocityY = velocityY;
    return item;
}

int itemCount()
{
    return test::GameDriver::countObjects(gameInstance->itemPool.get());
}

} // namespace

TEST(Items, PowerItemStartsOnADiagonal)
{
    test::GameDriver driver;
    for (int i = 0; i < 20; ++i) {
        auto* item = new PowerItem(0, 0, true);
        EXPECT_EQ(std::abs(item->velocityX), 0.3f);
        EXPECT_EQ(std::abs(item->velocityY), 0.3f);
    }
}

// At exactly 45 moving out the item turns back; at exactly -45 moving out it goes on
// until it is below -45.
TEST(Items, PowerItemBouncesAtFortyFive)
{
    struct Case {
        float x, y, velocityX, velocityY;
        float afterX, afterY;
    };
    const Case cases[] = {
        {45, 0, 0.3f, 0.3f, 44.7f, 0.3f},      {-45, 0, -0.3f, 0.3f, -45.3f, 0.3f},
        {-45.3f, 0, -0.3f, 0.3f, -45.0f, 0.3f}, {44.9f, 0, 0.3f, 0.3f, 45.2f, 0.3f},
        {0, 45, 0.3f, 0.3f, 0.3f, 44.7f},      {0, -45, 0.3f, -0.3f, 0.3f, -45.3f},
        {0, -45.3f, 0.3f, -0.3f, 0.3f, -45.0f}, {45, 0, -0.3f, 0.3f, 44.7f, 0.3f},
    };
    for (const Case& c : cases) {
        test::GameDriver driver;
        PowerItem* item = powerItemAt(c.x, c.y, c.velocityX, c.velocityY);
        driver.tick();
        EXPECT_NEAR(item->x, c.afterX, 1e-5f) << c.x << "," << c.y;
        EXPECT_NEAR(item->y, c.afterY, 1e-5f) << c.x << "," << c.y;
        EXPECT_NEAR(item->angle, 0.01f, 1e-6f);
    }
}

TEST(Items, PowerItemNeverLeavesTheField)
{
    test::GameDriver driver;
    PowerItem* item = powerItemAt(0, 0, 0.3f, -0.3f);
    for (int i = 0; i < 2000; ++i) {
        driver.tick();
        ASSERT_LE(std::abs(item->x), 45.3f);
        ASSERT_LE(std::abs(item->y), 45.3f);
    }
    EXPECT_EQ(itemCount(), 1);
}

// Drawn to the ship at 1.2 only within 20; farther off it keeps bouncing about.
TEST(Items, PowerItemComesOnlyToANearShip)
{
    struct Case {
        float x, y;
        float afterX, afterY;
    };
    const Case cases[] = {{0, 30, 0.3f, 30.3f}, {0, 19, 0, 17.8f}, {12, 0, 10.8f, 0}};
    for (const Case& c : cases) {
        test::GameDriver driver;
        combat::placeActiveShip(0, 0);
        PowerItem* item = powerItemAt(c.x, c.y, 0.3f, 0.3f);
        driver.tick();
        EXPECT_NEAR(item->x, c.afterX, 1e-5f) << c.x << "," << c.y;
        EXPECT_NEAR(item->y, c.afterY, 1e-5f) << c.x << "," << c.y;
    }
}

// 0.5 a tick toward the ship from anywhere, 1.2 within 20.
TEST(Items, ScoreItemDriftsToTheShip)
{
    struct Case {
        float y;
        float afterY;
    };
    const Case cases[] = {{-40, -39.5f}, {-21, -20.5f}, {-19, -17.8f}};
    for (const Case& c : cases) {
        test::GameDriver driver;
        combat::placeActiveShip(0, 0);
        auto* item = new ScoreItem(0, c.y);
        driver.tick();
        EXPECT_NEAR(item->y, c.afterY, 1e-5f) << c.y;
        EXPECT_EQ(item->x, 0.0f);
    }
}

// With no ship score items fall on below the field, and come back to the next ship;
// power items bounce on.
TEST(Items, ItemsWithNoShip)
{
    test::GameDriver driver;
    auto* score = new ScoreItem(10, 40);
    PowerItem* power = powerItemAt(0, 0, 0.3f, 0.3f);
    driver.tick(100);
    EXPECT_NEAR(score->y, 90.0f, 1e-3f);
    EXPECT_EQ(score->x, 10.0f);
    EXPECT_NEAR(power->x, 30.0f, 1e-3f);
    EXPECT_EQ(itemCount(), 2);
    combat::placeActiveShip(10, 0);
    driver.tick();
    EXPECT_NEAR(score->y, 89.5f, 1e-3f);
    driver.tick(200);
    EXPECT_EQ(countOf<ScoreItem>(gameInstance->itemPool.get()), 0) << "taken by the new ship";
    EXPECT_EQ(combat::score(), 10);
}

// An item right on the ship has no direction: the score item stands, and both are
// taken since the boxes overlap.
TEST(Items, ItemAtDistanceZeroIsTaken)
{
    test::GameDriver driver;
    PlayerShipActive* ship = combat::placeActiveShip(5, 5, 2);
    combat::silence(gameInstance->capSound1.get());
    combat::silence(gameInstance->capSound2.get());
    new ScoreItem(5, 5);
    powerItemAt(5, 5, 0.3f, 0.3f);
    driver.tick();
    EXPECT_EQ(itemCount(), 0);
    EXPECT_EQ(combat::score(), 10);
    EXPECT_EQ(ship->optionCount, 3);
    EXPECT_TRUE(combat::playing(gameInstance->capSound1.get()));
    EXPECT_TRUE(combat::playing(gameInstance->capSound2.get()));
    const std::vector<ScorePopup*> popups = objectsOf<ScorePopup>(gameInstance->popupPool.get());
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->x, 5.0f);
    EXPECT_EQ(popups[0]->y, 5.0f);
    EXPECT_STREQ(popups[0]->text, "10");
    EXPECT_EQ(popups[0]->length, 2);
}

TEST(Items, PowerItemAtTenPodsScoresAHundred)
{
    test::GameDriver driver;
    PlayerShipActive* ship = combat::placeActiveShip(0, 0, 10);
    powerItemAt(0, 1, 0.3f, 0.3f);
    driver.tick();
    EXPECT_EQ(ship->optionCount, 10);
    EXPECT_EQ(combat::score(), 100);
}

// A bomb item sets off a wave; with two waves running it only plays its sound.
TEST(Items, BombItemTriggersAWaveWhileThereIsRoom)
{
    for (int running : {0, 1, 2}) {
        test::GameDriver driver;
        combat::placeActiveShip(0, 0);
        for (int i = 0; i < running; ++i) {
            new BombWave();
        }
        combat::silence(gameInstance->capSound2.get());
        powerItemAt(0, 0, 0.3f, 0.3f, false);
        driver.tick();
        EXPECT_EQ(itemCount(), 0) << running;
        EXPECT_TRUE(combat::playing(gameInstance->capSound2.get()));
        const int waves = countOf<BombWave>(gameInstance->bombPool.get());
        EXPECT_EQ(waves, running < 2 ? running + 1 : 2) << running;
        EXPECT_EQ(combat::score(), 0);
    }
}

// A full popup pool drops the popup; the points count all the same.
TEST(Items, FullPopupPoolStillScores)
{
    test::GameDriver driver;
    combat::placeActiveShip(0, 0);
    combat::fillPool(gameInstance->popupPool.get(), 0);
    new ScoreItem(0, 0);
    driver.tick();
    EXPECT_EQ(itemCount(), 0);
    EXPECT_EQ(combat::score(), 10);
}

TEST(Items, PopupTextIsThePointsInDecimal)
{
    test::GameDriver driver;
    auto* popup = new ScorePopup(0, 0, 123456);
    EXPECT_STREQ(popup->text, "123456");
    EXPECT_EQ(popup->length, 6);
    EXPECT_EQ(popup->life, 60);
}

// Made in the item pass and first updated in the same tick, the popup is drawn 59
// times, at alpha 59/60 down to 1/60, its text ending at the item's point.
TEST(Items, PopupFadesOverFiftyNineFrames)
{
    test::GameDriver driver;
    combat::placeActiveShip(10, 20);
    new ScoreItem(10, 20);
    driver.tick();
    const float width = static_cast<float>(gameInstance->graphics->width());
    const float height = static_cast<float>(gameInstance->graphics->height());
    for (int drawn = 59; drawn >= 1; --drawn) {
        ASSERT_EQ(countOf<ScorePopup>(gameInstance->popupPool.get()), 1) << drawn;
        driver.device().clearLog();
        driver.frame();
        const platform::fake::DrawRecord* first = nullptr;
        for (const auto& draw : driver.device().draws()) {
            if (draw.screenSpace) {
                first = &draw;
                break;
            }
        }
        ASSERT_NE(first, nullptr);
        const auto alpha = static_cast<std::uint32_t>(static_cast<float>(drawn) / 60.0f * 255.0f + 0.5f);
        EXPECT_EQ(first->vertices[0].colour, (alpha << 24) | 0x00FFFFFFu) << drawn;
        float left = first->vertices[0].x;
        float top = first->vertices[0].y;
        for (const auto& vertex : first->vertices) {
            left = std::min(left, vertex.x);
            top = std::min(top, vertex.y);
        }
        EXPECT_NEAR(left, 60.0f / 100.0f * width - 16.0f, 1.0f);
        EXPECT_NEAR(top, 70.0f / 100.0f * height - 16.0f, 1.0f);
        driver.tick();
    }
    EXPECT_EQ(countOf<ScorePopup>(gameInstance->popupPool.get()), 0);
}
