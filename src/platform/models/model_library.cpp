#include "platform/models/model_library.h"

// Placeholder until the models land: an empty library.

namespace platform {

struct Model::Data {
    std::string name;
};

PrimitiveMesh BuildPrimitive(PrimitiveKind) { return PrimitiveMesh{}; }

Model::Model() : _data(std::make_unique<Data>()) {}
Model::~Model() = default;
Model::Model(Model&&) noexcept = default;
Model& Model::operator=(Model&&) noexcept = default;

const std::string& Model::name() const { return _data->name; }
int Model::ClipIndex(std::string_view) const { return PoseRequest::kNoClip; }
float Model::ClipLength(int) const { return 0.0f; }
bool Model::ClipLoops(int) const { return false; }
std::size_t Model::PartCount() const { return 0; }
void Model::Pose(const PoseRequest&, std::vector<PosedPart>&) const {}

ModelLibrary::ModelLibrary() = default;
ModelLibrary::~ModelLibrary() = default;
ModelLibrary::ModelLibrary(ModelLibrary&&) noexcept = default;
ModelLibrary& ModelLibrary::operator=(ModelLibrary&&) noexcept = default;

ModelLibrary ModelLibrary::LoadFolder(const std::filesystem::path&) { return ModelLibrary(); }

const Model* ModelLibrary::Find(std::string_view name) const {
    const auto it = _models.find(name);
    return it == _models.end() ? nullptr : &it->second;
}

std::vector<std::string> ModelLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, model] : _models) names.push_back(name);
    return names;
}

}  // namespace platform
