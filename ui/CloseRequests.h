// Takes the window system's close requests for the game's windows in hand (on X11), so that no
// close is lost to Qt's own count of modal windows: while no box of the game is open, a window
// whose close is asked for is closed as the program closes it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>
#include <cstdint>
#include <functional>

namespace vantrel2::ui {

class CloseRequests : public QAbstractNativeEventFilter {
  public:
    // Given the X window a close is asked for; true when it closed that window itself.
    using Close = std::function<bool(quintptr window)>;

    // The two atoms that name a close request: WM_PROTOCOLS and WM_DELETE_WINDOW.
    CloseRequests(std::uint32_t protocols, std::uint32_t deleteWindow, Close close);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    std::uint32_t protocols_, deleteWindow_;
    Close close_;
};

// Installs the filter on the application when it runs on X11; does nothing elsewhere. The filter
// lives as long as the application.
void TakeCloseRequests(CloseRequests::Close close);

}  // namespace vantrel2::ui
