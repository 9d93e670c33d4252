/*
 * Loads a folder of JSON files into a map of models keyed by file stem, and answers simple
 * questions about a model's clips and parts. LoadFolder parses each file and hands the result to
 * ReadModel; an error in any file throws, so no partly filled library is returned.
 */
#include "platform/models/model_library.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/io/json_parse.h"
#include "platform/models/model_data.h"
#include "platform/models/model_loader.h"

namespace platform {

Model::Model() : _data(std::make_unique<Data>()) {}
// Defaulted here, where Data is a complete type, as unique_ptr needs to delete it. A moved-from
// model has no data, so the accessors must not be called on it.
Model::~Model() = default;
Model::Model(Model&&) noexcept = default;
Model& Model::operator=(Model&&) noexcept = default;

const std::string& Model::name() const { return _data->name; }

int Model::ClipIndex(std::string_view clip) const {
    for (std::size_t i = 0; i < _data->clips.size(); ++i) {
        if (_data->clips[i].name == clip) return static_cast<int>(i);
    }
    return PoseRequest::kNoClip;
}

float Model::ClipLength(int clip) const {
    // Covers kNoClip (-1) as well as an index past the end.
    if (clip < 0 || static_cast<std::size_t>(clip) >= _data->clips.size()) return 0.0f;
    return _data->clips[static_cast<std::size_t>(clip)].length;
}

bool Model::ClipLoops(int clip) const {
    if (clip < 0 || static_cast<std::size_t>(clip) >= _data->clips.size()) return false;
    return _data->clips[static_cast<std::size_t>(clip)].loop;
}

std::size_t Model::PartCount() const { return _data->parts.size(); }

ModelLibrary::ModelLibrary() = default;
ModelLibrary::~ModelLibrary() = default;
ModelLibrary::ModelLibrary(ModelLibrary&&) noexcept = default;
ModelLibrary& ModelLibrary::operator=(ModelLibrary&&) noexcept = default;

ModelLibrary ModelLibrary::LoadFolder(const std::filesystem::path& folder) {
    // A missing folder would leave every mesh undrawn: say so at start.
    std::error_code error;
    // With an error code, a failed lookup returns false instead of throwing, so it too ends as a
    // JsonError.
    if (!std::filesystem::is_directory(folder, error))
        throw JsonError(folder.string(), "", "not a folder of models");
    ModelLibrary library;
    for (const std::filesystem::path& file : json::JsonFilesIn(folder, "model folder")) {
        const JsonValue root = json::LoadFile(file);
        std::string name = file.stem().string();
        // The name is passed as a copy, because it is still needed as the map key below.
        Model model = ReadModel(root, file.string(), name);
        library._models.emplace(std::move(name), std::move(model));
    }
    return library;
}

const Model* ModelLibrary::Find(std::string_view name) const {
    const auto it = _models.find(name);
    // Map nodes stay put, so the pointer holds for as long as the model stays in the map.
    return it == _models.end() ? nullptr : &it->second;
}

std::vector<std::string> ModelLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(_models.size());
    for (const auto& [name, model] : _models) names.push_back(name);
    return names;
}

}  // namespace platform
