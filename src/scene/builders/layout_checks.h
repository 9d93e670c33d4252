#pragma once
// Start-up checks shared by the screen builders: each names the layout's
// file and the element in one JsonError, so a broken screen stops the game
// with exit status 2 before anything is built.

#include <filesystem>
#include <span>
#include <string_view>

#include "platform/ui/ui_layout.h"

namespace builders {

// The layout of that name, or a JsonError naming its missing file.
const platform::UiLayout& RequireUiLayout(const platform::UiLayouts& layouts,
                                          const std::filesystem::path& uiFolder,
                                          std::string_view name);

// The template's bindings checked against its root; a missing template reads
// "templates/<name>: missing template".
void CheckUiTemplate(const platform::UiLayout& layout, std::string_view templateName,
                     std::span<const platform::UiBindingCheck> checks);

}  // namespace builders
