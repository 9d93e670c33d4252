/*
 * Joins file, field path and problem into the one-line what() text, then keeps the three parts
 * separately.
 */
#include "platform/io/json_error.h"

namespace platform {
namespace {

std::string OneLine(const std::string& file, const std::string& fieldPath,
                    const std::string& problem) {
    std::string line;
    if (!file.empty()) line += file + ": ";
    if (!fieldPath.empty()) line += fieldPath + ": ";
    return line + problem;
}

}  // namespace

// The base is initialised before the members, so OneLine reads the strings before they are moved.
JsonError::JsonError(std::string file, std::string fieldPath, std::string problem)
    : std::runtime_error(OneLine(file, fieldPath, problem)),
      _file(std::move(file)),
      _fieldPath(std::move(fieldPath)),
      _problem(std::move(problem)) {}

}  // namespace platform
