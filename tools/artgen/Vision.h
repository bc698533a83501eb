// How the pictures look to players who see colour differently: a greyscale
// rendering (no colour at all) and a simulated deuteranopia (no green cones,
// the commonest colour blindness, which mixes up red and green).
#pragma once

#include <QImage>
#include <QString>

namespace artgen {

// Luminance only, weighted as Qt's qGray() weights the channels.
QImage greyscale(const QImage& image);

// Deuteranopia after Machado, Oliveira and Fernandes (2009), full severity,
// applied to linear light.
QImage deuteranopia(const QImage& image);

// Writes BASE-grey.png and BASE-deutan.png beside a picture BASE.png.
bool writeVisionCopies(const QString& path);

}  // namespace artgen
