#pragma once
// JsonError: the one error JSON reading throws, caught where a loader starts.
// what() is one line, "file: field.path[2].name: problem", with the file or
// the path left out when there is none.

#include <stdexcept>
#include <string>

namespace platform {

class JsonError : public std::runtime_error {
public:
    JsonError(std::string file, std::string fieldPath, std::string problem);

    const std::string& File() const { return _file; }
    const std::string& FieldPath() const { return _fieldPath; }
    const std::string& Problem() const { return _problem; }

private:
    std::string _file;
    std::string _fieldPath;
    std::string _problem;
};

}  // namespace platform
