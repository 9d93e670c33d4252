// Every mesh the game draws has a model, and every model that an animator
// poses has each clip that animator's states play, as long as the state and
// looping as it does. The check runs over the
// built scene and over every template the game instantiates later (pools,
// monsters, ground tiles).
//
// ShippedModels.* checks the authored files of assets/models/ (skipped
// while that folder holds no model). ModelCoverage.* checks the check
// itself on fixture models.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "effects/object_pooler.h"
#include "game/location_looping_controller.h"
#include "game/monster_spawner.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/models/model_library.h"
#include "platform/render_state/mesh_renderer.h"
#include "scene/shipped_assets_copy.h"
#include "support/game_fixture.h"

namespace {

using platform::GameObject;
using platform::MeshRenderer;

// The game turns the wheels itself: they stay at rest under the vehicle's
// animator, which poses the cart.
const std::set<std::string> kRestUnderAnimator = {"wheel"};

std::string PathOf(const GameObject& object) {
    std::vector<const std::string*> names;
    for (const platform::Transform* t = &object.transform(); t; t = t->parent())
        names.push_back(&t->gameObject().name());
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty()) path += '/';
        path += **name;
    }
    return path;
}

// The animator the renderer poses a mesh with: on its object or the nearest ancestor.
const platform::Animator* AnimatorOf(GameObject& object) {
    for (platform::Transform* t = &object.transform(); t; t = t->parent()) {
        if (const auto* animator = t->gameObject().GetComponent<platform::Animator>())
            return animator;
    }
    return nullptr;
}

void Check(const std::vector<MeshRenderer*>& renderers, const std::string& source,
           const platform::ModelLibrary& models, std::vector<std::string>& problems) {
    for (MeshRenderer* renderer : renderers) {
        GameObject& object = renderer->gameObject();
        const std::string where = "mesh \"" + renderer->mesh + "\" on " + source + PathOf(object);
        // A pool holds many copies of one object: report each place once.
        const auto report = [&problems](const std::string& problem) {
            if (std::find(problems.begin(), problems.end(), problem) == problems.end())
                problems.push_back(problem);
        };
        const platform::Model* model = models.Find(renderer->mesh);
        if (!model) {
            report(where + ": no model");
            continue;
        }
        const platform::Animator* animator = AnimatorOf(object);
        if (!animator || kRestUnderAnimator.contains(renderer->mesh)) continue;
        for (const platform::AnimatorStateData& state : animator->controller().states) {
            const int clip = model->ClipIndex(state.clip);
            if (clip == platform::PoseRequest::kNoClip) {
                report(where + ": no clip \"" + state.clip + "\" (state \"" + state.name + "\")");
                continue;
            }
            // The animator's clock runs over the state's length: a clip of
            // another length, or that loops where the state does not, jumps.
            if (std::abs(model->ClipLength(clip) - state.length) > 1e-3f ||
                model->ClipLoops(clip) != state.loop)
                report(fmt::format("{}: clip \"{}\" is {} s{}, its state \"{}\" {} s{}", where,
                                   state.clip, model->ClipLength(clip),
                                   model->ClipLoops(clip) ? " looping" : "", state.name,
                                   state.length, state.loop ? " looping" : ""));
        }
    }
}

void CheckTemplate(platform::Scene& scene, const platform::ObjectTemplate& recipe,
                   const platform::ModelLibrary& models, std::vector<std::string>& problems) {
    GameObject& root = scene.Instantiate(recipe);
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    Check(renderers, "template " + recipe.name() + ": ", models, problems);
}

// Every problem, and how many meshes were looked at (so an empty scene
// cannot pass unnoticed).
struct Coverage {
    std::vector<std::string> problems;
    std::set<std::string> meshes;
};

Coverage CheckGame(const platform::ModelLibrary& models) {
    GameFixture game;
    game.Start();
    platform::Scene& scene = game.engine->scene();
    Coverage coverage;
    std::vector<MeshRenderer*> renderers;
    scene.FindComponents(renderers, true);
    Check(renderers, "", models, coverage.problems);

    const auto* pooler = scene.FindComponent<ObjectPooler>(true);
    const auto* spawner = scene.FindComponent<MonsterSpawner>(true);
    const auto* ground = scene.FindComponent<LocationLoopingController>(true);
    if (!pooler || !spawner || !ground) {
        coverage.problems.push_back("the scene lacks its pooler, spawner or ground");
        return coverage;
    }
    for (const Pool& pool : pooler->pools)
        CheckTemplate(scene, *pool.objectTemplate, models, coverage.problems);
    for (const MonsterSpawner::MonsterPref& pref : spawner->monstersPrefs)
        CheckTemplate(scene, pref.objectTemplate, models, coverage.problems);
    CheckTemplate(scene, *ground->locationTalePrefab, models, coverage.problems);

    renderers.clear();
    scene.FindComponents(renderers, true);
    for (const MeshRenderer* renderer : renderers) coverage.meshes.insert(renderer->mesh);
    return coverage;
}

bool Has(const std::vector<std::string>& problems, const std::string& problem) {
    return std::find(problems.begin(), problems.end(), problem) != problems.end();
}

// A fixture library: a hero model missing one clip and with one of the
// wrong length, the wheel without any, and nothing else.
TEST(ModelCoverage, NamesEachMeshWithoutAModelAndEachMissingClip) {
    TempFolder dir;
    WriteText(dir / "zuva.json", R"({"joints": [{"name": "root"}], "clips": [
        {"name": "hero_idle", "length": 2, "loop": true}, {"name": "hero_throw", "length": 1}]})");
    WriteText(dir / "wheel.json", R"({"joints": [{"name": "root"}]})");
    const platform::ModelLibrary models = platform::ModelLibrary::LoadFolder(dir.Path());
    const Coverage coverage = CheckGame(models);
    const std::vector<std::string>& problems = coverage.problems;
    EXPECT_TRUE(Has(problems,
                    "mesh \"zuva\" on ZuvaVehicle/Zuva/Model: no clip \"hero_fall\" "
                    "(state \"Die\")"));
    EXPECT_TRUE(Has(problems,
                    "mesh \"zuva\" on ZuvaVehicle/Zuva/Model: clip \"hero_throw\" is 1 "
                    "s, its state \"Attack\" 0.8 s"));
    EXPECT_TRUE(Has(problems, "mesh \"cart\" on ZuvaVehicle/Cart: no model"));
    EXPECT_TRUE(Has(problems,
                    "mesh \"monster_Boss_1\" on template MonsterBoss_1: "
                    "MonsterBoss_1/Model: no model"));
    EXPECT_TRUE(Has(problems,
                    "mesh \"ruins_tile\" on template LocationTale: LocationTale: no "
                    "model"));
    for (const std::string& problem : problems) {
        EXPECT_EQ(problem.find("\"wheel\""), std::string::npos) << problem;
        EXPECT_EQ(problem.find("hero_idle"), std::string::npos) << problem;
    }
    // Every mesh name the game uses was looked at.
    for (const char* mesh : {"zuva", "cart", "wheel", "horse", "monster_Simple", "monster_Fast",
                             "monster_Heavy", "monster_Boss_1", "bolt", "coin", "ruins_tile",
                             "fx_monster_spawn", "fx_bolt_hit", "fx_level_up", "fx_dirt"})
        EXPECT_TRUE(coverage.meshes.contains(mesh)) << mesh;
}

// A broken or missing model folder stops the start like any authored file.
TEST(ModelAssets, ABrokenModelFileStopsTheLoadNamingIt) {
    TempFolder dir;
    const std::filesystem::path assets = CopyShippedAssets(dir.Path());
    const std::filesystem::path file = assets / "models" / "cart.json";
    WriteText(file,
              R"({"joints": [{"name": "root", "parts": [{"shape": "tube", "size": [1, 1, 1]}]}]})");
    EXPECT_EQ(LoadError(assets), file.string() +
                                     ": joints[0].parts[0].shape: \"tube\" is not an allowed value "
                                     "(box, sphere, cylinder, capsule, cone)");
    std::filesystem::remove_all(assets / "models");
    EXPECT_EQ(LoadError(assets), (assets / "models").string() + ": not a folder of models");
}

TEST(ShippedModels, CoverEveryMeshAndEveryAnimatorClip) {
    // Skipped, not passed, while the folder holds no model at all: the
    // authored models land separately from the code that loads them.
    if (RealAssets().models->Names().empty()) GTEST_SKIP() << "assets/models/ holds no model yet";
    const Coverage coverage = CheckGame(*RealAssets().models);
    EXPECT_FALSE(coverage.meshes.empty());
    for (const std::string& problem : coverage.problems) ADD_FAILURE() << problem;
}

}  // namespace
