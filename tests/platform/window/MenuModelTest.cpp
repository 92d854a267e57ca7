// The menu model: items, sub-menus, checked states by command.
#include "platform/window/MenuModel.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::window;

// Menus are created as handles in one model and linked by popup items, then searched by command
// number through setChecked(). The first test builds a chain of three, bar to file to recent, and
// reads the checked flags back through items(). The second gives the model handles it never made
// and a menu that contains itself.
TEST(MenuModel, BuildsMenusAndChecksItemsInSubMenus)
{
    MenuModel model;
    const MenuHandle bar = model.create();
    const MenuHandle file = model.create();
    const MenuHandle recent = model.create();
    EXPECT_TRUE(model.append(bar, MenuItem{MenuItemKind::Popup, "File", 0, file, false}));
    EXPECT_TRUE(model.append(file, MenuItem{MenuItemKind::String, "Open", 10, MenuHandle::None, false}));
    EXPECT_TRUE(model.append(file, MenuItem{MenuItemKind::Separator, "", 0, MenuHandle::None, false}));
    EXPECT_TRUE(model.append(file, MenuItem{MenuItemKind::Popup, "Recent", 0, recent, false}));
    EXPECT_TRUE(model.append(recent, MenuItem{MenuItemKind::String, "One", 11, MenuHandle::None, false}));

    struct Case {
        MenuHandle menu;
        std::uint32_t command;
        bool found;
    };
    // The search runs downwards only: from the bar, command 10 lies one level down and 11 two
    // levels, but from recent the Open item in its parent is not found.
    for (const Case c : {Case{bar, 10, true}, Case{bar, 11, true}, Case{recent, 10, false}, Case{file, 99, false},
                         Case{MenuHandle::None, 10, false}}) {
        EXPECT_EQ(model.setChecked(c.menu, c.command, true), c.found) << c.command;
    }
    EXPECT_TRUE((*model.items(file))[0].checked);
    EXPECT_TRUE((*model.items(recent))[0].checked);
    // The return value tells whether the command was found, not the new state, so clearing a mark
    // also gives true.
    EXPECT_TRUE(model.setChecked(bar, 11, false));
    EXPECT_FALSE((*model.items(recent))[0].checked);
}

TEST(MenuModel, RefusesUnknownMenusAndLoops)
{
    MenuModel model;
    const MenuHandle a = model.create();
    EXPECT_FALSE(model.append(static_cast<MenuHandle>(5), MenuItem{}));
    // The sub-menu's handle is checked as well as the menu appended to; only one menu exists here.
    EXPECT_FALSE(model.append(a, MenuItem{MenuItemKind::Popup, "x", 0, static_cast<MenuHandle>(9), false}));
    EXPECT_EQ(model.items(MenuHandle::None), nullptr);
    // A menu that holds itself is searched to a bounded depth only.
    EXPECT_TRUE(model.append(a, MenuItem{MenuItemKind::Popup, "self", 0, a, false}));
    // No item has command 1, so the search keeps entering the same menu until the depth limit ends
    // it.
    EXPECT_FALSE(model.setChecked(a, 1, true));
}

} // namespace
