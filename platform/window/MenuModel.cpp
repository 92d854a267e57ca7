// The menu model.
#include "platform/window/MenuModel.h"

namespace platform::window {

namespace {

// Deep enough for any real menu; stops a menu that holds itself from looping.
constexpr int MAX_DEPTH = 16;

} // namespace

// A handle is the menu's position plus one, so the first is 1 and 0 stays None. Menus are not
// removed, which keeps handles valid as long as the model lives.
MenuHandle MenuModel::create()
{
    menus.emplace_back();
    return static_cast<MenuHandle>(menus.size());
}

const std::vector<MenuItem>* MenuModel::items(MenuHandle menu) const
{
    const auto index = static_cast<std::size_t>(menu);
    if (index == 0 || index > menus.size()) {
        return nullptr;
    }
    return &menus[index - 1];
}

bool MenuModel::append(MenuHandle menu, const MenuItem& item)
{
    // A sub-menu has to be created before the item that opens it is appended.
    if (items(menu) == nullptr || (item.kind == MenuItemKind::Popup && items(item.submenu) == nullptr)) {
        return false;
    }
    menus[static_cast<std::size_t>(menu) - 1].push_back(item);
    return true;
}

// Searches depth first in item order, so among items with the same command the first one met is
// found, even inside a pop-up that precedes a direct item.
MenuItem* MenuModel::find(MenuHandle menu, std::uint32_t command, int depth)
{
    if (items(menu) == nullptr || depth > MAX_DEPTH) {
        return nullptr;
    }
    for (MenuItem& item : menus[static_cast<std::size_t>(menu) - 1]) {
        if (item.kind == MenuItemKind::String && item.command == command) {
            return &item;
        }
        if (item.kind == MenuItemKind::Popup) {
            if (MenuItem* found = find(item.submenu, command, depth + 1)) {
                return found;
            }
        }
    }
    return nullptr;
}

bool MenuModel::setChecked(MenuHandle menu, std::uint32_t command, bool checked)
{
    MenuItem* item = find(menu, command, 0);
    if (item == nullptr) {
        return false;
    }
    item->checked = checked;
    return true;
}

} // namespace platform::window
