/*
 * Looks up nodes in authored layout data and reports failures in words an author can act on.
 * FindUiNode does the searching, by path or by bare name; CheckUiBindings runs a controller's
 * expected paths through it and turns the first problem into a JsonError. UiLayouts owns the
 * loaded layouts by shared pointer and refuses a template name that another layout already holds.
 * The raw node pointers returned here point into the layout's own vectors, so they last only as
 * long as the layout does.
 */
#include "platform/ui/ui_layout.h"

#include <fmt/format.h>

#include <utility>

#include "platform/io/json_error.h"

namespace platform {

namespace {

// Looks at one level only, without descending, which is what a single step of a path needs.
const UiNodeData* FindNamed(std::span<const UiNodeData> nodes, std::string_view name) {
    for (const UiNodeData& node : nodes) {
        if (node.name == name) return &node;
    }
    return nullptr;
}

// Keeps searching below a match too, so a node nested in another of the same name is also counted
// as a duplicate.
void CollectNamed(std::span<const UiNodeData> nodes, std::string_view name,
                  std::vector<const UiNodeData*>& out) {
    for (const UiNodeData& node : nodes) {
        if (node.name == name) out.push_back(&node);
        CollectNamed(node.children, name, out);
    }
}

std::string WidgetList(const UiNodeData& node) {
    if (node.widgets.empty()) return "none";
    std::string list;
    for (const UiWidgetData& widget : node.widgets) {
        if (!list.empty()) list += ", ";
        list += ToString(KindOf(widget));
    }
    return list;
}

}  // namespace

const UiWidgetData* UiNodeData::Widget(UiWidgetKind kind) const {
    for (const UiWidgetData& widget : widgets) {
        if (KindOf(widget) == kind) return &widget;
    }
    return nullptr;
}

// Without a slash the name is searched at every depth and must be unique; with one, each segment
// is matched only among the children of the node before it. problem is written only on failure.
const UiNodeData* FindUiNode(std::span<const UiNodeData> scope, std::string_view pathOrName,
                             std::string& problem) {
    if (pathOrName.find('/') == std::string_view::npos) {
        std::vector<const UiNodeData*> found;
        CollectNamed(scope, pathOrName, found);
        if (found.size() == 1) return found.front();
        if (found.empty()) {
            problem = fmt::format("no element named \"{}\"", pathOrName);
        } else {
            problem = fmt::format("{} elements are named \"{}\" ({} and {}); bind one by its path",
                                  found.size(), pathOrName, found[0]->path, found[1]->path);
        }
        return nullptr;
    }
    std::span<const UiNodeData> level = scope;
    const UiNodeData* node = nullptr;
    std::string_view rest = pathOrName;
    std::string walked;
    while (true) {
        const std::size_t slash = rest.find('/');
        // On the last segment slash is npos, and substr then takes all that remains. For "A/B" the
        // first pass finds A in scope and leaves "B"; the second finds B among A's children and
        // returns it.
        const std::string_view name = rest.substr(0, slash);
        node = FindNamed(level, name);
        if (node == nullptr) {
            problem = walked.empty() ? fmt::format("no top-level element \"{}\"", name)
                                     : fmt::format("no element \"{}\" under \"{}\"", name, walked);
            return nullptr;
        }
        if (slash == std::string_view::npos) return node;
        // walked holds the segments matched so far, so a failure can name the parent under which
        // the search stopped.
        if (!walked.empty()) walked += '/';
        walked += name;
        level = node->children;
        rest = rest.substr(slash + 1);
    }
}

const UiNodeData* UiLayout::FindTemplate(std::string_view templateName) const {
    return FindNamed(templates, templateName);
}

void CheckUiBindings(const UiLayout& layout, std::span<const UiNodeData> scope,
                     std::span<const UiBindingCheck> checks) {
    for (const UiBindingCheck& check : checks) {
        std::string problem;
        const UiNodeData* node = FindUiNode(scope, check.path, problem);
        if (node == nullptr) throw JsonError(layout.source, std::string(check.path), problem);
        // A check without a kind is satisfied by the element's mere existence.
        if (check.kind && node->Widget(*check.kind) == nullptr) {
            throw JsonError(
                layout.source, std::string(check.path),
                fmt::format("bound as {}, but the element has no {} (it has: {})",
                            ToString(*check.kind), ToString(*check.kind), WidgetList(*node)));
        }
    }
}

// All names are checked before the map is touched, so a throw leaves the stored layouts as they
// were.
void UiLayouts::Add(std::shared_ptr<const UiLayout> layout) {
    for (const UiNodeData& added : layout->templates) {
        if (const auto owner = FindTemplateOwner(added.name)) {
            throw JsonError(layout->source, added.path,
                            fmt::format("a template of this name is also in {}", owner->source));
        }
    }
    // The key is copied out while layout still owns its data, before the pointer is given up.
    std::string name = layout->name;
    _layouts.emplace(std::move(name), std::move(layout));
}

const UiLayout* UiLayouts::Find(std::string_view name) const {
    const auto found = _layouts.find(name);
    return found == _layouts.end() ? nullptr : found->second.get();
}

std::vector<const UiLayout*> UiLayouts::All() const {
    std::vector<const UiLayout*> all;
    all.reserve(_layouts.size());
    for (const auto& [name, layout] : _layouts) all.push_back(layout.get());
    return all;
}

// Hands out shared ownership, unlike Find, so that a template can keep its layout alive. Add lets
// at most one layout match.
std::shared_ptr<const UiLayout> UiLayouts::FindTemplateOwner(std::string_view templateName) const {
    for (const auto& [name, layout] : _layouts) {
        if (layout->FindTemplate(templateName)) return layout;
    }
    return nullptr;
}

}  // namespace platform
