// Menus as data: menu bars and pop-ups with string items, separators and
// sub-menus, and each item's checked state. Backends keep one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::window {

enum class MenuHandle : std::uintptr_t { None = 0 };

enum class MenuItemKind : std::uint32_t { String, Popup, Separator };

struct MenuItem {
    MenuItemKind kind = MenuItemKind::String;
    std::string name;                    // Shift-JIS
    std::uint32_t command = 0;           // String items
    MenuHandle submenu = MenuHandle::None; // Popup items
    bool checked = false;
};

class MenuModel {
public:
    // A new empty menu (bar or pop-up alike).
    MenuHandle create();
    // Appends an item; false when the menu (or the pop-up's sub-menu) does not exist.
    bool append(MenuHandle menu, const MenuItem& item);
    // Sets the checked state of the item with the command, searching sub-menus too;
    // false when no item has it.
    bool setChecked(MenuHandle menu, std::uint32_t command, bool checked);
    // The menu's items, or null when it does not exist.
    const std::vector<MenuItem>* items(MenuHandle menu) const;

private:
    MenuItem* find(MenuHandle menu, std::uint32_t command, int depth);
    std::vector<std::vector<MenuItem>> menus;
};

} // namespace platform::window
