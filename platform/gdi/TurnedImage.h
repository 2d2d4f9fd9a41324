#pragma once

#include <QImage>
#include <QTransform>

// How a picture is shown from its stored pixels: mirrored left to right when `mirrored`, then
// turned clockwise by `quarterTurns`. Every Exif orientation is one of the eight such
// transforms; the user's own turns come after it (Then).
struct PictureTransform {
  bool mirrored = false;
  int quarterTurns = 0;  // 0 to 3

  PictureTransform() = default;
  // A plain turn, without a mirror.
  PictureTransform(int turns) : quarterTurns(turns) {}
  PictureTransform(bool mirror, int turns) : mirrored(mirror), quarterTurns(turns) {}

  // This transform followed by `extraTurns` more clockwise quarter turns.
  PictureTransform Then(int extraTurns) const { return {mirrored, ((quarterTurns + extraTurns) % 4 + 4) % 4}; }
  // Whether the shown picture's width is the stored height.
  bool SwapsSides() const { return quarterTurns % 2 != 0; }
  bool IsIdentity() const { return !mirrored && quarterTurns % 4 == 0; }
  bool operator==(const PictureTransform&) const = default;
};

// `image` as `transform` shows it: a transformed copy, or the image itself for the identity.
inline QImage TurnedImage(const QImage& image, PictureTransform transform) {
  if (transform.IsIdentity()) return image;
  const QImage mirrored = transform.mirrored ? image.mirrored(true, false) : image;
  return transform.quarterTurns % 4 ? mirrored.transformed(QTransform().rotate(90.0 * transform.quarterTurns))
                                    : mirrored;
}
