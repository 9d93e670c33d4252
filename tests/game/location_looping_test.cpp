/*
 * Checks how LocationLoopingController keeps two ground tiles in front of a hero who drives along
 * z. The fixture builds a small scene by hand, the tests move the hero and step frames, and the
 * controller answers by dropping the back tile and making a new front one. Changes are observed
 * from three sides: the list of tiles, a counter in the tile template and the log line written for
 * a change. lastZuvaPosZ is the mark from which the next tile length is measured.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "game/location_looping_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/log/log_capture.h"
#include "platform/time/headless_driver.h"
#include "units/zuva_controller.h"

namespace {

constexpr float kLength = 83.7f;
constexpr float kThreshold = 0.2f;

class Tiles : public ::testing::Test {
protected:
    // The lambda fills the scene, and isLevel is set once that is done, so the looping runs as in
    // a level from the first stepped frame.
    Tiles()
        : engine([this](platform::Scene& scene) {
              scene.CreateObject("GameManager")
                  .AddComponent<GameManager>(std::make_shared<GameProperties>());
              auto& levels =
                  scene.CreateObject("LevelsController").AddComponent<LevelsController>();
              // The level never ends here: only the ground is under test.
              levels.levelTimer = 1e9f;
              levels.zuvaController = scene.CreateObject("Hero").AddComponent<ZuvaController>();
              holder = &scene.CreateObject("Tiles");
              auto& looping =
                  scene.CreateObject("Location").AddComponent<LocationLoopingController>();
              // The recipe counts the tiles built, which shows a needless rebuild even when the
              // list still holds two.
              looping.locationTalePrefab = std::make_shared<const platform::ObjectTemplate>(
                  "Tale", [this](platform::GameObject&) { ++talesMade; });
              looping.locationTalesHolder = *holder;
              looping.respawnTaleThreshold = kThreshold;
          }),
          driver(engine) {
        GameManager::instance->isLevel = true;
    }

    LocationLoopingController& looping() const { return *LocationLoopingController::instance; }
    // Moves the hero without running anything; the controller sees the new place on the next
    // stepped frame.
    void HeroAt(float z) {
        LevelsController::instance->zuvaController->transform().SetPosition({0.0f, 0.0f, z});
    }
    // In list order, so index 0 is the back tile and index 1 the front one.
    std::vector<float> TileZs() const {
        std::vector<float> zs;
        for (const auto& tale : looping().locationTales)
            zs.push_back(tale->transform().Position().z);
        return zs;
    }
    int Changes() const {
        int count = 0;
        for (const platform::LogRecord& line : log.Lines())
            count += line.text == "Repos first tale" ? 1 : 0;
        return count;
    }

    // Member order matters. The scene lambda writes holder and talesMade, so their initialisers
    // must have run before the engine exists, and the driver needs a finished engine. Destruction
    // runs backwards, so the log and the counter outlive the scene that uses them.
    platform::LogCapture log;
    platform::GameObject* holder = nullptr;
    int talesMade = 0;
    platform::Engine engine;
    platform::HeadlessDriver driver;
};

TEST_F(Tiles, TwoTilesAreLaidWhenTheControllerStarts) {
    EXPECT_EQ(talesMade, 2);
    ASSERT_EQ(looping().locationTales.size(), 2u);
    // With threshold 0.2 the tiles start at 0.3 and 1.3 lengths, about 25.11 and 108.81.
    EXPECT_FLOAT_EQ(TileZs()[0], kLength * (0.5f - kThreshold));
    EXPECT_FLOAT_EQ(TileZs()[1], kLength * (0.5f - kThreshold) + kLength);
    for (const auto& tale : looping().locationTales) {
        EXPECT_EQ(tale->transform().parent(), &holder->transform());
        EXPECT_EQ(tale->transform().Position().x, 0.0f);
        EXPECT_EQ(tale->transform().Position().y, 0.0f);
    }
    EXPECT_FLOAT_EQ(looping().locationTaleLength, 83.7f);
}

TEST_F(Tiles, TheFirstChangeComesOnTheFirstFrameBeyondOneTileLength) {
    // A copy of the references, because the controller's own list no longer holds the back tile
    // after the change.
    const std::vector<platform::Ref<platform::GameObject>> first = looping().locationTales;
    // Exactly one length from the mark at 0 is not enough; the comparison is strict.
    HeroAt(kLength);
    driver.StepFrames(1);
    EXPECT_EQ(Changes(), 0);

    HeroAt(kLength + 0.01f);
    driver.StepFrames(1);
    EXPECT_EQ(Changes(), 1);
    EXPECT_FALSE(first[0]);  // the back tile is gone
    ASSERT_EQ(looping().locationTales.size(), 2u);
    EXPECT_EQ(looping().locationTales[0], first[1]);
    // The new tile goes one length beyond the old front tile: 1.3 + 1 = 2.3 lengths, about 192.51.
    EXPECT_NEAR(TileZs()[1], kLength * (2.5f - kThreshold), 1e-3f);
    EXPECT_FLOAT_EQ(looping().lastZuvaPosZ, kLength + 0.01f);
    EXPECT_EQ(talesMade, 3);
}

struct DriveCase {
    const char* name;
    std::vector<float> heroZs;  // one per frame
    int changes;
    float lastZuvaPosZ;
};

void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class Drives : public Tiles, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(Drives, EachChangeIsLoggedOnceAndAtMostOneHappensPerFrame) {
    const DriveCase& c = GetParam();
    for (float z : c.heroZs) {
        HeroAt(z);
        driver.StepFrames(1);
    }
    EXPECT_EQ(Changes(), c.changes);
    EXPECT_FLOAT_EQ(looping().lastZuvaPosZ, c.lastZuvaPosZ);
    ASSERT_EQ(looping().locationTales.size(), 2u);
    // The tiles always sit one length apart, the front one made last.
    EXPECT_NEAR(TileZs()[1] - TileZs()[0], kLength, 1e-3f);
    // The front tile depends on the number of changes, not on the hero's place. After LongFrame it
    // is at 2.3 lengths although the hero is at 1000.
    EXPECT_NEAR(TileZs()[1],
                kLength * (1.5f - kThreshold) + kLength * static_cast<float>(c.changes), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Drives,
    ::testing::Values(
        // The mark moves to where the hero is, not one length on.
        DriveCase{"MarkIsTheHerosZ", {100.0f, 170.0f, 183.0f, 183.8f}, 2, 183.8f},
        // A long frame still makes one change.
        DriveCase{"LongFrame", {1000.0f, 1000.0f, 1000.0f}, 1, 1000.0f},
        DriveCase{"SteadyDrive", {50.0f, 84.0f, 130.0f, 168.0f, 200.0f, 260.0f}, 3, 260.0f}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(Tiles, NothingChangesOnceTheRunHasEnded) {
    GameManager::instance->isLevel = false;
    // Far beyond one length, so the ended run is the one thing that can hold the change back. The
    // mark must stay too.
    HeroAt(500.0f);
    driver.StepFrames(3);
    EXPECT_EQ(Changes(), 0);
    EXPECT_FLOAT_EQ(looping().lastZuvaPosZ, 0.0f);
}

TEST_F(Tiles, ActivatingAgainLaysNoMoreTiles) {
    // Switching the object off and on must not lay the starting tiles a second time.
    looping().gameObject().SetActive(false);
    looping().gameObject().SetActive(true);
    EXPECT_EQ(talesMade, 2);
    EXPECT_EQ(looping().locationTales.size(), 2u);
}

}  // namespace
