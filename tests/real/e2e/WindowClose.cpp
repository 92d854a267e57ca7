// WM_DELETE_WINDOW as a client message under WM_PROTOCOLS, through xcb.
#include "WindowClose.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

// The 0 makes the server create the atom if the name is new; a failed request gives XCB_ATOM_NONE.
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

bool sendDeleteWindow(const std::string& display, std::uint32_t window)
{
    // xcb_connect returns an object even when it fails, so the error is asked for separately and
    // the connection still has to be released.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atomNamed(connection, "WM_PROTOCOLS");
    event.data.data32[0] = atomNamed(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                            reinterpret_cast<const char*>(&event));
    // Waits for the server's verdict, so the event has been handled before the connection closes;
    // a window that no longer exists comes back as an error.
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    const bool sent = error == nullptr && event.type != XCB_ATOM_NONE;
    std::free(error);
    xcb_disconnect(connection);
    return sent;
}

} // namespace testsupport
