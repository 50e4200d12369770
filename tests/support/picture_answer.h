// Pictures for the fake back end to serve, so that the pages' Image items
// load real PNG files (a picture that fails to load warns, and any QML
// warning fails a window test).
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include "fake_backend.h"

// A picture of one colour with `label` in white in its middle, its letters
// `pixelSize` high; no label leaves it plain.
QImage labelledPicture(QSize size, const QColor& colour, const QString& label = {},
                       int pixelSize = 12);

// The picture as a PNG answer ("image/png").
Answer pngAnswer(const QImage& picture);
