#pragma once

#include "engine/di/Container.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Configs {
class UtilityConfig;
}

namespace Tolvane::Scripts::GridObjects {

// The flags a kind starts with (the kinds' table of game/levels/format/GridKinds.h). A level file
// may override them per object.
struct KindFlags {
    bool Solid = true;
    bool Movable = true;
    bool Rotatable = true;
    bool ApplyTilt = false;
};

// The object template of every grid object kind, registered under its class
// name ("StoneObject", "PistonObject", ...). A template builds, under the
// dormant root it is given:
//  - on the root: the grid object component with its kind's default flags and
//    a box collider that receives taps;
//  - a "View" child with the view component; every animated part is a child of
//    the view (plate, pole segments, cogs, flag, pointer, target marker), so the
//    failure shake and the chests' tilt move the whole look and never the
//    logical object;
//  - for chests, a "TiltPoints" child with one pivot per tilt direction.
// The parts carry their transforms only; the renderer adds meshes and
// materials to the same parts, in these builders.
//
// Instantiate one through the container so that it receives its references:
//     container.Instantiate("PistonObject", GridObjectTemplates::Default().Get("PistonObject"), parent);
class GridObjectTemplates {
public:
    using Template = Engine::Container::TemplateBuilder;

    // Every kind of the game.
    static const GridObjectTemplates& Default();

    const Template* Find(std::string_view className) const;
    // An error naming the class when it has no template.
    const Template& Get(std::string_view className) const;
    // Registered class names, in registration order.
    const std::vector<std::string>& ClassNames() const { return m_classNames; }
    void Register(const std::string& className, Template builder);

private:
    std::map<std::string, Template, std::less<>> m_templates;
    std::vector<std::string> m_classNames;
};

// The default flags of a kind, or none for an unknown class name.
std::optional<KindFlags> DefaultFlags(std::string_view className);

// Fills the grid's template slots of UtilityConfig (the elevator's pull-up).
void InstallGridTemplates(Configs::UtilityConfig& utilityConfig);

} // namespace Tolvane::Scripts::GridObjects
