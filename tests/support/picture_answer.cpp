/*
 * Paints plain or labelled test images and encodes them as PNG replies.
 */
#include "picture_answer.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>

QImage labelledPicture(QSize size, const QColor& colour, const QString& label, int pixelSize) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    if (label.isEmpty()) return image;
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, label);
    return image;
}

Answer pngAnswer(const QImage& picture) {
    Answer answer;
    // The buffer writes straight into the answer's body, so save() needs no copy afterwards; it
    // must be open for writing first.
    QBuffer buffer(&answer.body);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    answer.contentType = "image/png";
    return answer;
}
