// A contact sheet for looking at the pictures: every piece enlarged, and a
// few board rows at the game's real cell size on a light and a dark ground.
#pragma once

#include <QColor>
#include <QImage>
#include <vector>

#include "Tiles.h"

namespace artgen {

// Every kind on a board as the game draws it, with the arrows over each
// kind and over the gems round a selected piece.
QImage kindsBoard(const std::vector<NamedSprite>& tiles, const std::vector<NamedSprite>& arrows,
                  QColor ground);

QImage contactSheet(const std::vector<NamedSprite>& tiles, const std::vector<NamedSprite>& arrows,
                    const std::vector<QImage>& icons, const QImage& ending);

}  // namespace artgen
