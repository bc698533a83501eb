/*
 * Picks close requests out of the X11 event stream before Qt handles them and offers each to a
 * callback, whose answer decides whether Qt still sees the event. TakeCloseRequests looks up the
 * two atoms on the application's own connection and installs one filter; nativeEventFilter then
 * compares events against them. Built without VANTREL2_X11, both do nothing.
 */
#include "ui/CloseRequests.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(VANTREL2_X11)
#include <xcb/xcb.h>
#endif

namespace vantrel2::ui {

CloseRequests::CloseRequests(std::uint32_t protocols, std::uint32_t deleteWindow, Close close)
    : protocols_(protocols), deleteWindow_(deleteWindow), close_(std::move(close)) {}

bool CloseRequests::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#if defined(VANTREL2_X11)
    if (eventType != "xcb_generic_event_t" || !message) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by a client, as a window manager's close request is: 161 &
    // 0x7F gives 33, XCB_CLIENT_MESSAGE.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* request = static_cast<const xcb_client_message_event_t*>(message);
    if (request->format != 32 || request->type != protocols_ ||
        request->data.data32[0] != deleteWindow_)
        return false;
    // Taken here, Qt does not see it: it would drop it while it counts a modal window.
    return close_(request->window);
#else
    (void)eventType;
    (void)message;
    return false;
#endif
}

void TakeCloseRequests(CloseRequests::Close close) {
#if defined(VANTREL2_X11)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    auto atom = [c](const char* name) -> std::uint32_t {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        // The caller owns the reply and must release it with free; a failed lookup yields null and
        // so atom 0.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
        return reply ? reply->atom : 0;
    };
    const std::uint32_t protocols = atom("WM_PROTOCOLS"), deleteWindow = atom("WM_DELETE_WINDOW");
    if (!protocols || !deleteWindow) return;
    // Static because Qt does not take ownership of the filter, which must outlive this call.
    static CloseRequests filter(protocols, deleteWindow, std::move(close));
    qGuiApp->installNativeEventFilter(&filter);
#else
    (void)close;
#endif
}

}  // namespace vantrel2::ui
