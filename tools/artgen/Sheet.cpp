#include "Sheet.h"

#include <QPainter>
#include <algorithm>

namespace artgen {

namespace {

constexpr int kCell = 31;  // the board draws a cell this big, smoothly stretched

QImage scaled(const QImage& image, int factor) {
    return image.convertToFormat(QImage::Format_ARGB32)
        .scaled(image.width() * factor, image.height() * factor);  // nearest neighbour
}

// A small board: rows of pieces in cells, with arrows over neighbouring cells
// as the game shows them (at their own size, centred on the cell).
QImage board(const std::vector<NamedSprite>& tiles, const std::vector<NamedSprite>& arrows,
             QColor ground) {
    const int cols = 8, rows = 4;
    QImage out(cols * kCell, rows * kCell, QImage::Format_ARGB32);
    out.fill(ground);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto cell = [&](int col, int row, const QImage& image) {
        p.drawImage(QRect(col * kCell, row * kCell, kCell, kCell), image);
    };
    int i = 0;
    for (const NamedSprite& t : tiles) {
        cell(i % cols, i / cols, t.sprite.toImage());
        ++i;
    }
    // Row 3: gems side by side with the four arrows over gems and empty cells.
    for (int c = 0; c < cols; ++c)
        if (c % 2 == 0) cell(c, 3, tiles[static_cast<std::size_t>(c / 2)].sprite.toImage());
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int a = 0; a < 4; ++a) {
        const QImage arrow = arrows[static_cast<std::size_t>(a)].sprite.toImage();
        const int col = a * 2 + (a % 2);  // alternately over a gem and an empty cell
        p.drawImage(QPoint(col * kCell + (kCell - 32) / 2, 3 * kCell + (kCell - 32) / 2), arrow);
    }
    for (int a = 0; a < 4; ++a) {
        const QImage small = arrows[static_cast<std::size_t>(4 + a)].sprite.toImage();
        p.drawImage(QPoint((4 + a) * kCell + 8, 1 * kCell + 8), small);
    }
    return out;
}

}  // namespace

QImage kindsBoard(const std::vector<NamedSprite>& tiles, const std::vector<NamedSprite>& arrows,
                  QColor ground) {
    // Cells as the game draws them: 33 pixels with a black border, 32 apart,
    // the picture smoothly shrunk to the 31 pixels inside the border.
    constexpr int pitch = 32, inside = 31;
    const int kinds = static_cast<int>(tiles.size());
    const int cols = kinds + 1, rows = 6;
    QImage out(cols * pitch + 1, rows * pitch + 1, QImage::Format_ARGB32);
    out.fill(ground);
    QPainter p(&out);
    std::vector<QImage> shrunk;
    for (const NamedSprite& t : tiles)
        shrunk.push_back(
            t.sprite.toImage()
                .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                .scaled(inside, inside, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const auto cell = [&](int col, int row, int kind) {
        const QRect r(col * pitch, row * pitch, pitch + 1, pitch + 1);
        if (kind > 0)
            p.drawImage(r.left() + 1, r.top() + 1, shrunk[static_cast<std::size_t>(kind - 1)]);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    };
    const auto arrow = [&](int col, int row, int direction) {
        p.drawImage(col * pitch, row * pitch,
                    arrows[static_cast<std::size_t>(direction)].sprite.toImage());
    };
    // Row 0: every kind, then an empty cell. Rows 1 and 2: the same kinds
    // under each arrow in turn, the way a selection shows them.
    for (int k = 1; k <= kinds; ++k) {
        cell(k - 1, 0, k);
        cell(k - 1, 1, k);
        cell(k - 1, 2, k);
    }
    for (int r = 0; r < 3; ++r) cell(kinds, r, 0);
    for (int k = 0; k <= kinds; ++k) {
        arrow(k, 1, k % 4);
        arrow(k, 2, (k + 2) % 4);
    }
    // Rows 3 to 5: three selected pieces, each with gems under its arrows.
    for (int c = 0; c < cols; ++c)
        for (int r = 3; r < rows; ++r) cell(c, r, 0);
    const int around[][5] = {{10, 1, 2, 3, 4}, {6, 5, 9, 11, 8}, {2, 3, 5, 7, 1}};
    for (int s = 0; s < 3; ++s) {
        const int cx = 1 + 4 * s, cy = 4;
        cell(cx, cy, around[s][0]);
        cell(cx, cy - 1, around[s][1]);
        cell(cx - 1, cy, around[s][2]);
        cell(cx, cy + 1, around[s][3]);
        cell(cx + 1, cy, around[s][4]);
        arrow(cx, cy - 1, 0);
        arrow(cx - 1, cy, 1);
        arrow(cx, cy + 1, 2);
        arrow(cx + 1, cy, 3);
    }
    return out;
}

QImage contactSheet(const std::vector<NamedSprite>& tiles, const std::vector<NamedSprite>& arrows,
                    const std::vector<QImage>& icons, const QImage& ending) {
    const int zoom = 4;
    const int big = 32 * zoom + 8;
    const QImage light = board(tiles, arrows, QColor(0xF0, 0xF0, 0xF0));
    const QImage dark = board(tiles, arrows, QColor(0x20, 0x20, 0x40));
    const int width = std::max({big * 8, light.width() * 3 * 2 + 24, ending.width() * 2 + 16});
    const int height = big * 3 + light.height() * 3 + light.height() + 24 + ending.height() + 300;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0x60, 0x60, 0x60));
    QPainter p(&sheet);
    // Enlarged pieces on a checkerboard, so transparent pixels show.
    std::vector<QImage> all;
    for (const NamedSprite& t : tiles) all.push_back(t.sprite.toImage());
    for (const NamedSprite& a : arrows) all.push_back(a.sprite.toImage());
    if (!icons.empty()) all.push_back(icons.front());
    int i = 0;
    for (const QImage& image : all) {
        const int x = (i % 8) * big, y = (i / 8) * big;
        for (int cy = 0; cy < 32 * zoom; cy += 8)
            for (int cx = 0; cx < 32 * zoom; cx += 8)
                p.fillRect(
                    x + cx, y + cy, 8, 8,
                    ((cx + cy) / 8) % 2 ? QColor(0xD8, 0xD8, 0xD8) : QColor(0xA8, 0xA8, 0xA8));
        p.drawImage(x, y, scaled(image, zoom * 32 / std::max(1, image.width())));
        ++i;
    }
    int y = big * 3;
    // The boards at real size, then three times larger (nearest) to study.
    p.drawImage(0, y, light);
    p.drawImage(light.width() + 8, y, dark);
    y += light.height() + 8;
    p.drawImage(0, y, scaled(light, 3));
    p.drawImage(light.width() * 3 + 8, y, scaled(dark, 3));
    y += light.height() * 3 + 8;
    int x = 0;
    for (const QImage& icon : icons) {
        p.drawImage(x, y, icon);
        x += icon.width() + 8;
    }
    y += 264;
    if (!ending.isNull()) {
        p.drawImage(0, y, ending);
        p.drawImage(ending.width() + 8, y, scaled(ending.copy(280, 160, 125, 34), 4));
    }
    return sheet;
}

}  // namespace artgen
