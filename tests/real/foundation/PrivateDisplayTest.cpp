// The private display stays the same server while the tests' clients come and go. An X
// server that starts itself again when its last client leaves refuses the connections
// that come meanwhile: a test's window system made right after another test's ended
// then found no X and drew nowhere (no GL device). A root window property set by one
// client and still there for the next shows that the server did not start again.
#include "PrivateDisplay.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char MARK_NAME[] = "VALMORET_DISPLAY_MARK";
const char MARK[] = "still here";

xcb_atom_t markAtom(xcb_connection_t* client)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(client, xcb_intern_atom(client, 0, sizeof MARK_NAME - 1, MARK_NAME), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
}

xcb_window_t rootOf(xcb_connection_t* client)
{
    return xcb_setup_roots_iterator(xcb_get_setup(client)).data->root;
}

// The mark on the root window, or "" when the client was not served or it is not there.
std::string readMark(xcb_connection_t* client)
{
    if (xcb_connection_has_error(client))
        return "";
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        client, xcb_get_property(client, 0, rootOf(client), markAtom(client), XCB_ATOM_STRING, 0, 64), nullptr);
    std::string value;
    if (reply != nullptr)
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    free(reply);
    return value;
}

TEST(PrivateDisplay, StaysTheSameServerWhenItsLastClientLeaves)
{
    testsupport::PrivateDisplay display;
    ASSERT_TRUE(display.started());
    xcb_connection_t* first = xcb_connect(display.name().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(first), 0);
    xcb_change_property(first, XCB_PROP_MODE_REPLACE, rootOf(first), markAtom(first), XCB_ATOM_STRING, 8,
                        sizeof MARK - 1, MARK);
    EXPECT_EQ(readMark(first), MARK); // a round trip: the server has the mark
    xcb_disconnect(first);
    // Each client the last: it comes as the one before has just left.
    for (int i = 0; i < 10; ++i) {
        xcb_connection_t* next = xcb_connect(display.name().c_str(), nullptr);
        EXPECT_EQ(readMark(next), MARK) << "client " << i;
        xcb_disconnect(next);
    }
}

} // namespace
