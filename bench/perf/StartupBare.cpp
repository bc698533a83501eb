// The baseline for the start-up: a bare Qt main window built the way the game builds its own
// (same flags, client size and menu bar), with one plain panel where the board would be.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

#include "FirstPaint.h"

namespace {

class Panel : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // WA_OpaquePaintEvent, set in main, tells Qt not to clear the background first, so this fill
    // has to cover the panel's whole rectangle or stale pixels could show through.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ミルトカver2.00"));
    // CustomizeWindowHint drops the default title bar hints, so the window gets just those listed
    // here and has no maximize button. They are set before show() because changing the flags of a
    // visible window hides it.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    auto* client = new QWidget(&window);
    client->setFixedSize(466, 369);
    window.setCentralWidget(client);
    auto* panel = new Panel(client);
    panel->setAttribute(Qt::WA_OpaquePaintEvent);
    // The panel ends at 8 + 357 = 365 of the client's 369 pixels in height, leaving 109 free to
    // its right.
    panel->setGeometry(0, 8, 357, 357);

    // The actions are connected to nothing; they are here for the work of building the menu bar.
    QMenu* game = window.menuBar()->addMenu(QStringLiteral("ゲーム(&G)"));
    game->addAction(QStringLiteral("スタート(&S)"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    game->addAction(QStringLiteral("ヤメル(&E)"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    game->addSeparator();
    game->addAction(QStringLiteral("ステージファイルを読む(&L)"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QMenu* options = window.menuBar()->addMenu(QStringLiteral("オプション(&O)"));
    options->addAction(QStringLiteral("ブロックのスピード"));
    options->addAction(QStringLiteral("ステージ変更"));
    options->addAction(QStringLiteral("背景BMPヲ設定する"));
    window.menuBar()->addAction(QStringLiteral("ヘルプ(&H)"));
    // The window's height includes the menu bar, whose size hint depends on its entries, so this
    // comes after the menus are filled. A hint of 22 would give 369 + 22 = 391.
    window.setFixedSize(466, 369 + window.menuBar()->sizeHint().height());
    window.move(143, 137);

    // Created before show(), so that it is in place when the panel is first painted.
    vantrel2::perf::FirstPaintReporter reporter(panel);
    window.show();
    return app.exec();
}
