/*
 * Start-up checks that turn a missing layout or template into a JsonError, and otherwise pass the
 * found data on to the caller or to the binding check.
 */
#include "scene/builders/layout_checks.h"

#include <string>

#include "platform/io/json_error.h"

namespace builders {

const platform::UiLayout& RequireUiLayout(const platform::UiLayouts& layouts,
                                          const std::filesystem::path& uiFolder,
                                          std::string_view name) {
    const platform::UiLayout* layout = layouts.Find(name);
    if (layout == nullptr) {
        // The layout is absent, so the path is put together from the folder and the name:
        // assets/ui and menu give assets/ui/menu.json.
        throw platform::JsonError((uiFolder / (std::string(name) + ".json")).string(), "",
                                  "missing layout file");
    }
    return *layout;
}

void CheckUiTemplate(const platform::UiLayout& layout, std::string_view templateName,
                     std::span<const platform::UiBindingCheck> checks) {
    const platform::UiNodeData* root = layout.FindTemplate(templateName);
    if (root == nullptr) {
        throw platform::JsonError(layout.source, "templates/" + std::string(templateName),
                                  "missing template");
    }
    // A span of one node lets the template's root take the place of a layout's element list, so
    // both kinds go through the same check.
    platform::CheckUiBindings(layout, std::span(root, 1), checks);
}

}  // namespace builders
