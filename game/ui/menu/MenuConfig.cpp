/*
 * Turns the menu's JSON table into two parallel lists, the section points and their button
 * colours, and answers whether a section is locked. ParseMenuConfig hands the text to
 * Tables::ReadTable, whose callback checks the points in order and then the colours, adding each
 * to the tables once it passes. Small readers resolve icon names to sprites and number lists to
 * colours, and throw JsonFormatError with the path of the bad field. Position ties it all
 * together: entry i is the section with enum value i, and colour i belongs to that same entry.
 */
#include "game/ui/menu/MenuConfig.h"

#include "game/economy/notifications/TableReading.h"
#include "game/ui/art/ItemIcons.h"
#include "game/ui/menu/ShippedMenuTables.h"

#include <stdexcept>

namespace Tolvane::Scripts::Configs {

namespace {

// The name is looked up with HasItemIcon before ItemIcon is called, so a misspelt icon fails while
// the table loads, with its path, and not when a button is drawn.
Engine::UI::SpritePtr ReadIcon(const Engine::Json& object, std::string_view key, const std::string& path) {
    const std::string name = Tables::ReadText(object, key, path);
    if (!UI::Art::HasItemIcon(name)) {
        throw Engine::JsonFormatError(Engine::JsonPath(path, key) + ": no icon named \"" + name + "\"");
    }
    return UI::Art::ItemIcon(name);
}

// Keeps the order of the names, which for an animation is the order of its frames. An empty list
// passes here; callers that need at least one icon check for that themselves.
std::vector<Engine::UI::SpritePtr> ReadIcons(const Engine::Json& object, std::string_view key,
                                             const std::string& path) {
    std::vector<Engine::UI::SpritePtr> icons;
    const std::string field = Engine::JsonPath(path, key);
    for (const std::string& name : Tables::ReadTexts(object, key, path)) {
        if (!UI::Art::HasItemIcon(name)) {
            throw Engine::JsonFormatError(field + ": no icon named \"" + name + "\"");
        }
        icons.push_back(UI::Art::ItemIcon(name));
    }
    return icons;
}

Engine::Color ReadColor(const Engine::Json& value, const std::string& path) {
    Engine::RequireArray(value, path);
    if (value.size() != 4) {
        throw Engine::JsonFormatError(path + ": needs four numbers (red, green, blue, alpha)");
    }
    float c[4];
    for (std::size_t i = 0; i < 4; ++i) {
        c[i] = Engine::ReadFloat(value[i], Engine::JsonPath(path, i));
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // together with values such as -0.1 or 1.5.
        if (!(c[i] >= 0.0f && c[i] <= 1.0f)) {
            throw Engine::JsonFormatError(Engine::JsonPath(path, i) + ": must be between 0 and 1");
        }
    }
    return {c[0], c[1], c[2], c[3]};
}

} // namespace

// Searches by the stored section and not by index, so it also works on a MenuConfig filled by hand
// in another order. The first match wins.
bool MenuConfig::IsPointLocked(Enums::HeadingPoint point) const {
    for (const MenuPoint& entry : m_menuPoints) {
        if (entry.HeadingPoint == point) {
            return entry.Locked;
        }
    }
    throw std::out_of_range("MenuConfig: no menu point for the section " + Engine::EnumName(point));
}

// Both tables are created empty and filled through the reference the callback captures. An
// exception that leaves ReadTable discards them, so a caller does not receive a half-filled pair.
MenuTables ParseMenuConfig(std::string_view json, const std::string& file) {
    MenuTables tables{std::make_unique<MenuConfig>(), std::make_unique<ColorPalette>()};
    Tables::ReadTable(file, json, [&](const Engine::Json& root) {
        Engine::RequireObject(root, "");
        const std::string listPath = "MenuPoints";
        const Engine::Json& list = Engine::Member(root, listPath, "");
        Engine::RequireArray(list, listPath);
        const auto sections = Engine::EnumMembers<Enums::HeadingPoint>();
        // Checked before the loop because sections[i] is read there for the error text. Together
        // with the index test below, it also rules out duplicates and gaps.
        if (list.size() != sections.size()) {
            throw Engine::JsonFormatError(listPath + ": needs one point per section (" +
                                          std::to_string(sections.size()) + "), has " +
                                          std::to_string(list.size()));
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = Engine::JsonPath(listPath, i);
            const Engine::Json& entry = list[i];
            Engine::RequireObject(entry, path);
            MenuPoint point;
            point.Name = Tables::ReadText(entry, "Name", path);
            point.HeadingPoint = Tables::ReadEnum<Enums::HeadingPoint>(entry, "HeadingPoint", path);
            // The position has to equal the enum value because MenuPanel casts a HeadingPoint to
            // int and uses it as a button id. A point whose enum value is 3 must therefore stand
            // at index 3.
            if (static_cast<std::size_t>(point.HeadingPoint) != i) {
                throw Engine::JsonFormatError(
                    Engine::JsonPath(path, "HeadingPoint") + ": point " + std::to_string(i) + " must be " +
                    std::string(sections[i].name) + ", the list follows the sections");
            }
            point.PointType = Tables::ReadEnum<Enums::MenuPointType>(entry, "PointType", path);
            if (entry.contains("Locked")) {
                point.Locked = Engine::ReadBool(entry["Locked"], Engine::JsonPath(path, "Locked"));
            }
            if (entry.contains("ShowNotificationEvent")) {
                point.ShowNotificationEvent =
                    Tables::ReadEnum<Enums::NotificationEvent>(entry, "ShowNotificationEvent", path);
            }
            if (entry.contains("HideNotificationEvent")) {
                point.HideNotificationEvent =
                    Tables::ReadEnum<Enums::NotificationEvent>(entry, "HideNotificationEvent", path);
            }
            // Each type reads just the fields it needs; icon fields meant for another type are
            // ignored if the entry has them.
            switch (point.PointType) {
            case Enums::MenuPointType::Static:
                point.Sprite = ReadIcon(entry, "Sprite", path);
                break;
            case Enums::MenuPointType::Animated:
                point.AnimationSprites = ReadIcons(entry, "AnimationSprites", path);
                // The button takes its size and first picture from the front frame, so an animated
                // point needs one.
                if (point.AnimationSprites.empty()) {
                    throw Engine::JsonFormatError(Engine::JsonPath(path, "AnimationSprites") +
                                                  ": needs a frame");
                }
                if (entry.contains("FrameDelay")) {
                    point.FrameDelay =
                        Engine::ReadFloat(entry["FrameDelay"], Engine::JsonPath(path, "FrameDelay"));
                    // The delay is the wait between two frames of the icon's loop. Without the
                    // field the default of 0.07 stays; zero, negative values and NaN are refused.
                    if (!(point.FrameDelay > 0.0f)) {
                        throw Engine::JsonFormatError(Engine::JsonPath(path, "FrameDelay") +
                                                      ": must be above 0");
                    }
                }
                break;
            case Enums::MenuPointType::Toggled:
                point.NormalIcon = ReadIcon(entry, "NormalIcon", path);
                point.ActiveIcon = ReadIcon(entry, "ActiveIcon", path);
                if (entry.contains("Variative")) {
                    point.Variative =
                        Engine::ReadBool(entry["Variative"], Engine::JsonPath(path, "Variative"));
                }
                // ActiveIcon stays required for a variative point, although the button then draws
                // from ActiveIcons, which must hold at least one icon to choose from.
                if (point.Variative) {
                    point.ActiveIcons = ReadIcons(entry, "ActiveIcons", path);
                    if (point.ActiveIcons.empty()) {
                        throw Engine::JsonFormatError(Engine::JsonPath(path, "ActiveIcons") +
                                                      ": needs an icon");
                    }
                }
                break;
            }
            if (entry.contains("VolumeColor")) {
                point.VolumeColor = ReadColor(entry["VolumeColor"], Engine::JsonPath(path, "VolumeColor"));
            }
            if (entry.contains("SizeMultiplier")) {
                point.SizeMultiplier =
                    Engine::ReadFloat(entry["SizeMultiplier"], Engine::JsonPath(path, "SizeMultiplier"));
                // The icon's size is multiplied by this, so zero would make the icon vanish and a
                // negative number would give it a negative size.
                if (!(point.SizeMultiplier > 0.0f)) {
                    throw Engine::JsonFormatError(Engine::JsonPath(path, "SizeMultiplier") +
                                                  ": must be above 0");
                }
            }
            tables.Menu->m_menuPoints.push_back(std::move(point));
        }
        const Engine::Json& colors = Engine::Member(root, "Colors", "");
        Engine::RequireArray(colors, "Colors");
        // InstantiateButtons picks the colour by button index, so a shorter list would leave the
        // last buttons without theirs.
        if (colors.size() != list.size()) {
            throw Engine::JsonFormatError("Colors: needs one colour per menu point");
        }
        for (std::size_t i = 0; i < colors.size(); ++i) {
            tables.Palette->Colors.push_back(ReadColor(colors[i], Engine::JsonPath("Colors", i)));
        }
    });
    return tables;
}

// The built-in text goes through the same checks as any other table, so a mistake in it throws
// here.
MenuTables LoadMenuConfig() {
    return ParseMenuConfig(Shipped::kMenuConfigJson, Shipped::kMenuConfigFile);
}

} // namespace Tolvane::Scripts::Configs
