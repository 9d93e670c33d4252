/*
 * Sets up a game for tests in two steps: the constructor fills the context and Start() builds the
 * scene from it, so changes to the context belong in between.
 */
#include "support/game_fixture.h"

#include "scene/assets/asset_folder.h"
#include "scene/game_scene.h"

const GameAssets& RealAssets() {
    // Loaded at the first call and then shared by all later ones.
    static const GameAssets assets = LoadGameAssets(ResolveAssetFolder(std::nullopt));
    return assets;
}

GameFixture::GameFixture(bool firstRunKnown) {
    context.assets = RealAssets();
    context.dataFolder = folder.Path();
    context.preferences = std::make_shared<platform::Preferences>(folder.Path());
    if (firstRunKnown) context.preferences->SetInt(JsonDataManager::kFirstRunKey, 1);
}

void GameFixture::Start() {
    engine = std::make_unique<platform::Engine>(
        [this](platform::Scene& scene) { BuildGameScene(scene, context); });
    driver = std::make_unique<platform::HeadlessDriver>(*engine);
}

// Needs Start() first, since engine is null until then.
void GameFixture::Reload() { engine->Rebuild(); }
